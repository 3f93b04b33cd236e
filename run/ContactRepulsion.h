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

// The overlap of particles i and j: d = x_j - x_i, the centre distance and
// the gap between their surfaces. False unless they overlap (gap < 0) with
// distinct centres: touching spheres exert nothing, and coincident centres
// have no direction, so such a contact is passed over and no division by
// zero reaches a force.
struct Overlap {
    double d[3];
    double distance;
    double gap;
};

inline bool MeasureOverlap(const double* position, const double* radius, int i, int j, Overlap& o) {
    const double* const xi = position + 3 * i;
    const double* const xj = position + 3 * j;
    for (int k = 0; k < 3; ++k) o.d[k] = xj[k] - xi[k];
    o.distance = std::sqrt(o.d[0] * o.d[0] + o.d[1] * o.d[1] + o.d[2] * o.d[2]);
    o.gap = o.distance - radius[i] - radius[j];
    return o.gap < 0.0 && o.distance != 0.0;
}

// Adds to f the repulsion of every contact slot of particle i:
// kn_c * gap / D * (x_j - x_i) while the spheres overlap.
inline void AddContactRepulsion(int i, const double* position, const double* radius, const int* materialId,
                                const int* contactSlots, const Material* materials, double f[3]) {
    const int* const slots = contactSlots + kSlotStride * i;
    const int count = slots[kMaxSlots];
    for (int s = 0; s < count; ++s) {
        const int j = slots[s];
        Overlap o;
        if (!MeasureOverlap(position, radius, i, j, o)) continue;
        const double kn = ContactStiffness(materials, materialId[i], materialId[j]);
        const double factor = kn * o.gap / o.distance;
        f[0] += factor * o.d[0];
        f[1] += factor * o.d[1];
        f[2] += factor * o.d[2];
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
