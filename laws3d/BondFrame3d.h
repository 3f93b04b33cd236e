// The frame shared by the three-dimensional bond laws: the launcher, one
// parallel loop over the particles, each particle's bond slots and then its
// contact slots, the pair values and the contact repulsion. A law is a small
// type with one member,
//   void Bond(int i, int slot, int k, double f[3]) const;
// which evaluates the bond in slot `slot` (an index into the slot arrays,
// k its compact index, see model/SlotGeometry.h) of particle i, adds its
// force to f and writes only i's state flag and i's own slot entries. A law
// may also have
//   void Bonds(int i, double f[3]) const;  // all of i's bonds, in slot order
//   void Contact(int i, int j, double f[3]) const;  // replaces the repulsion
#pragma once

#include <cmath>

#include "model/Material.h"
#include "model/Model.h"
#include "model/ParticleArrays.h"
#include "model/SlotGeometry.h"
#include "run/ContactRepulsion.h"
#include "run/PairMeans.h"

namespace bond3d {

// Spring stiffnesses and critical deformations of a bond or contact.
struct PairValues {
    double kn;  // normal stiffness
    double ks;  // shear stiffness
    double cn;  // critical normal deformation
    double cs;  // critical shear deformation
};

// One material's own values, or the means of two different materials.
inline PairValues PairValuesOf(const Material* materials, int mi, int mj) {
    const Material& a = materials[mi];
    if (mi == mj) return {a.normalStiffness, a.secondStiffness, a.criticalNormal, a.criticalShear};
    const Material& b = materials[mj];
    return {PairStiffness(a.normalStiffness, b.normalStiffness), PairStiffness(a.secondStiffness, b.secondStiffness),
            PairCritical(a.criticalNormal, b.criticalNormal), PairCritical(a.criticalShear, b.criticalShear)};
}

inline double Length(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// The bond measured along its current direction: d = x_j - x_i, L = |d|,
// n = d / L, the reference length L0 and the normal deformation
// un = (u_j - u_i) . n.
struct CurrentBond {
    double d[3];
    double L;
    double n[3];
    double L0;
    double un;
};

// False when the two centres coincide (L = 0): such a bond has no direction
// and is passed over in that evaluation, so that no division by zero enters
// the forces. Valid models never bring two centres together.
inline bool MeasureCurrentBond(const double* position, const double* displacement, int i, int j, double L0,
                               CurrentBond& b) {
    for (int k = 0; k < 3; ++k) b.d[k] = position[3 * j + k] - position[3 * i + k];
    b.L = Length(b.d);
    if (b.L == 0.0) return false;
    for (int k = 0; k < 3; ++k) b.n[k] = b.d[k] / b.L;
    b.L0 = L0;
    const double du[3] = {displacement[3 * j] - displacement[3 * i], displacement[3 * j + 1] - displacement[3 * i + 1],
                          displacement[3 * j + 2] - displacement[3 * i + 2]};
    b.un = du[0] * b.n[0] + du[1] * b.n[1] + du[2] * b.n[2];
    return true;
}

// Mean of two strains, component by component.
inline void MeanStrain(const double* a, const double* b, double mean[6]) {
    for (int k = 0; k < 6; ++k) mean[k] = (a[k] + b[k]) * 0.5;
}

// v = length (eps n): the symmetric strain (xx, yy, zz, yz, xz, xy) applied
// to the unit vector n and scaled by a bond length.
inline void ApplyStrain(const double eps[6], const double n[3], double length, double v[3]) {
    v[0] = length * (eps[0] * n[0] + eps[5] * n[1] + eps[4] * n[2]);
    v[1] = length * (eps[5] * n[0] + eps[1] * n[1] + eps[3] * n[2]);
    v[2] = length * (eps[4] * n[0] + eps[3] * n[1] + eps[2] * n[2]);
}

// Splits v along the unit vector n: returns n . v and writes v - (n . v) n.
inline double SplitAlong(const double v[3], const double n[3], double across[3]) {
    const double along = n[0] * v[0] + n[1] * v[1] + n[2] * v[2];
    for (int k = 0; k < 3; ++k) across[k] = v[k] - along * n[k];
    return along;
}

// The shear deformation of a bond: g = L (eps n) and s = g - (n . g) n.
// Returns |s|.
inline double ShearDeformation(const double eps[6], const CurrentBond& b, double s[3]) {
    double g[3];
    ApplyStrain(eps, b.n, b.L, g);
    SplitAlong(g, b.n, s);
    return Length(s);
}

// The arrays that every three-dimensional bond law reads or writes; a law
// derives from it and adds its own.
struct BondArrays3d {
    explicit BondArrays3d(Model& model)
        : particleCount(model.particleCount),
          position(model.arrays->position.data()),
          referencePosition(model.arrays->referencePosition.data()),
          displacement(model.arrays->displacement.data()),
          tensor(model.arrays->tensor.data()),
          savedStateFlag(model.arrays->savedStateFlag.data()),
          materialId(model.arrays->materialId.data()),
          materials(model.materials.data()),
          slotStart(model.arrays->slotStart.data()),
          neighbour(model.arrays->slotNeighbour.data()),
          referenceLength(model.arrays->slotReferenceLength.data()),
          stateFlag(model.arrays->stateFlag.data()),
          slotFactor(model.arrays->slotFactor.data()),
          slotAlive(model.arrays->slotAlive.data()) {}

    // Particle i's slots: the first of its row in the 37-wide slot tables,
    // its first compact index and its bond count.
    struct Slots {
        int first;
        int start;
        int count;
    };
    Slots SlotsOf(int i) const { return {kSlotStride * i, slotStart[i], slotStart[i + 1] - slotStart[i]}; }

    // The bond in `slot` breaks at particle i's end: i counts as damaged and
    // the slot as broken for good.
    void BreakBond(int i, int slot) const {
        stateFlag[i] = 0.0;
        slotFactor[slot] = 0.0;
        slotAlive[slot] = 0;
    }
    // The same, and what the broken bond still adds: its normal force fn
    // while it is compressed by tn < 0; shear is never added.
    void BreakBond(int i, int slot, double tn, const double fn[3], double f[3]) const {
        BreakBond(i, slot);
        if (tn < 0.0)
            for (int c = 0; c < 3; ++c) f[c] += fn[c];
    }

    // Asks for the first entries of a later particle's row of a 37-wide
    // slot table that the law reads or writes every step. The rows lie too
    // far apart for the hardware to see a stream in them, so without this
    // each row would wait for the memory.
    void PrefetchRow(const double* table, int i) const {
        constexpr int kAhead = 8;
        const double* const row = table + kSlotStride * (i + kAhead < particleCount ? i + kAhead : i);
        __builtin_prefetch(row, 1);
        __builtin_prefetch(row + 8, 1);
        __builtin_prefetch(row + 15, 1);
    }

    const int particleCount;
    const double* position;
    const double* referencePosition;
    const double* displacement;
    const double* tensor;
    const double* savedStateFlag;
    const int* materialId;
    const Material* materials;
    const int* slotStart;
    const int* neighbour;
    const double* referenceLength;
    double* stateFlag;
    double* slotFactor;
    int* slotAlive;
};

// The compact slot geometry the laws read in place of the 37-wide slot
// table and the reference positions.
inline void PrepareBonds(Model& model) { BuildSlotGeometry(*model.arrays, model.particleCount); }

// Loop body: bonds in slot order, then contacts, per particle of the
// thread's block; the particle's force is summed locally and stored once.
template <class Law>
void ComputeForce_LCIIIBody(Model& model, const Law& law) {
    ParticleArrays& a = *model.arrays;
    const int n = model.particleCount;
    const double* const position = a.position.data();
    const double* const radius = a.radius.data();
    const int* const materialId = a.materialId.data();
    const int* const contactSlots = a.contactSlots.data();
    const Material* const materials = model.materials.data();
    double* const force = a.force.data();
#pragma omp for schedule(static)
    for (int i = 0; i < n; ++i) {
        law.PrefetchRow(law.slotFactor, i);
        double f[3] = {force[3 * i], force[3 * i + 1], force[3 * i + 2]};
        if constexpr (requires { law.Bonds(i, f); }) {
            law.Bonds(i, f);
        } else {
            const auto [first, start, count] = law.SlotsOf(i);
            for (int s = 0; s < count; ++s) law.Bond(i, first + s, start + s, f);
        }
        AddContacts(law, i, position, radius, materialId, contactSlots, materials, f);
        force[3 * i] = f[0];
        force[3 * i + 1] = f[1];
        force[3 * i + 2] = f[2];
    }
}

// Launcher: one parallel region whose only shared data are the model and
// the law (a set of pointers into the model). Models built by hand, not
// through the set-up, get their compact slot tables here.
template <class Law>
void ComputeForce_LCIII(Model& model) {
    if (model.particleCount < 1) return;
    if (!HasSlotGeometry(model)) PrepareBonds(model);
    const Law law(model);
#pragma omp parallel default(none) shared(model, law)
    ComputeForce_LCIIIBody(model, law);
}

}  // namespace bond3d
