// The contact force of both families' bond-law frames: two particles whose
// spheres overlap push each other apart along the line of their centres.
#pragma once

#include <cmath>

#include "model/Material.h"
#include "model/ParticleArrays.h"
#include "run/PairMeans.h"

// Normal stiffness of a contact: the common material's own value, or the
// harmonic mean of two materials' values.
inline double ContactStiffness(const Material* materials, int mi, int mj) {
    return mi == mj ? materials[mi].normalStiffness
                    : PairStiffness(materials[mi].normalStiffness, materials[mj].normalStiffness);
}

// Adds to f the repulsion of every contact slot of particle i:
// kn_c * gap / D * (x_j - x_i) while the gap D - r_i - r_j is negative.
// A contact whose centres coincide (D = 0) has no direction and is passed
// over, so that no division by zero reaches the force.
inline void AddContactRepulsion(int i, const double* position, const double* radius, const int* materialId,
                                const int* contactSlots, const Material* materials, double f[3]) {
    const int* const slots = contactSlots + kSlotStride * i;
    const int count = slots[kMaxSlots];
    const double* const xi = position + 3 * i;
    for (int s = 0; s < count; ++s) {
        const int j = slots[s];
        const double* const xj = position + 3 * j;
        const double d[3] = {xj[0] - xi[0], xj[1] - xi[1], xj[2] - xi[2]};
        const double distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double gap = distance - radius[i] - radius[j];
        if (!(gap < 0.0) || distance == 0.0) continue;
        const double kn = ContactStiffness(materials, materialId[i], materialId[j]);
        const double factor = kn * gap / distance;
        f[0] += factor * d[0];
        f[1] += factor * d[1];
        f[2] += factor * d[2];
    }
}

// The contacts of particle i in slot order: through the law's own
//   void Contact(int i, int j, double f[3]) const;
// where it has one, otherwise by the repulsion above.
template <class Law>
inline void AddContacts(const Law& law, int i, const double* position, const double* radius, const int* materialId,
                        const int* contactSlots, const Material* materials, double f[3]) {
    if constexpr (requires { law.Contact(i, i, f); }) {
        const int* const slots = contactSlots + kSlotStride * i;
        const int count = slots[kMaxSlots];
        for (int s = 0; s < count; ++s) law.Contact(i, slots[s], f);
    } else {
        AddContactRepulsion(i, position, radius, materialId, contactSlots, materials, f);
    }
}
