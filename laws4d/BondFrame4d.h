// The frame and bond geometry shared by the four-dimensional bond laws.
// Every particle i gets, in this order: the self term of its fourth
// coordinate, its bond slots in slot order, its contact slots. A bond joins
// i with its neighbour j by a normal spring along d = x_j - x_i and a mirror
// spring to j's mirror image in the fourth coordinate (at -w_j). A law is a
// small type with
//   void Bond(int i, int slot, int j, double f[3], double& fw) const;
// which decides what the bond in slot `slot` (an index into the slot
// arrays) adds to the particle's force f and fourth-coordinate force fw,
// writing only i's state flag and i's own slot entries. A law may instead
// have
//   void Bonds(int i, double f[3], double& fw) const;  // all of i's bonds
// which adds the contributions of i's bonds in slot order. It may also have
//   void Contact(int i, int j, double f[3]) const;  // replaces the repulsion
//   void EndParticle(int i) const;                  // after i's last contact
// and a first loop of its own before the bonds (StartStep, see the launcher).
#pragma once

#include <cmath>

#include "model/Material.h"
#include "model/Model.h"
#include "model/ParticleArrays.h"
#include "model/SlotGeometry.h"
#include "run/ContactRepulsion.h"
#include "run/PairMeans.h"

namespace bond4d {

// A bond whose reference centre distance exceeds this many radius sums has
// its mirror spring softened to 0.75 k4. The ratio is 1.2 in single
// precision widened to double (1.2000000476837158) on purpose.
inline constexpr double kLongBondRatio = static_cast<double>(1.2f);
inline constexpr double kLongBondMirrorFactor = 0.75;

// Normal stiffness, mirror-spring stiffness and critical elongation.
struct PairValues {
    double kn;
    double k4;
    double c;
};

inline PairValues PairValuesOf(const Material* materials, int mi, int mj) {
    const Material& a = materials[mi];
    if (mi == mj) return {a.normalStiffness, a.secondStiffness, a.criticalNormal};
    const Material& b = materials[mj];
    return {PairStiffness(a.normalStiffness, b.normalStiffness), PairStiffness(a.secondStiffness, b.secondStiffness),
            PairCritical(a.criticalNormal, b.criticalNormal)};
}

inline double Distance(const double* p, const double* q) {
    const double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// The lengths of one bond: d and L = |d| between the current points, L0
// between the reference points, the elongation E = L - L0, and the
// fourth-coordinate differences to the neighbour's mirror image,
// dw = -w_j - w_i and dw0 = -w0_j - w0_i.
struct Bond {
    double d[3];
    double L;
    double L0;
    double E;
    double dw;
    double dw0;
};

// Measures a bond between two current points xi, xj (the centres, or the
// eccentric points of prx4d_ecc) whose reference length is L0. False when
// the current points coincide (L = 0): the bond then has no direction and
// is passed over in that evaluation, so that no division by zero enters the
// forces. Valid models never bring two bonded points together.
inline bool MeasureBond(const double* xi, const double* xj, double L0, double wi, double wj, double w0i, double w0j,
                        Bond& b) {
    for (int k = 0; k < 3; ++k) b.d[k] = xj[k] - xi[k];
    b.L = std::sqrt(b.d[0] * b.d[0] + b.d[1] * b.d[1] + b.d[2] * b.d[2]);
    if (b.L == 0.0) return false;
    b.L0 = L0;
    b.E = b.L - b.L0;
    b.dw = -wj - wi;
    b.dw0 = -w0j - w0i;
    return true;
}

// The mirror-spring stiffness after the long-bond reduction, decided on the
// reference distance of the centres.
inline double MirrorStiffness(double k4, double centreReferenceDistance, double ri, double rj) {
    return centreReferenceDistance > kLongBondRatio * (ri + rj) ? kLongBondMirrorFactor * k4 : k4;
}

// fn = kn E / L, the normal factor.
inline double NormalFactor(const Bond& b, double kn) { return kn * b.E / b.L; }

// f4 = k4' (L4 - L40) / L4 with the mirror-spring lengths
// L4 = sqrt(L^2 + dw^2) and L40 = sqrt(L0^2 + dw0^2).
inline double MirrorFactor(const Bond& b, double k4Reduced) {
    const double L4 = std::sqrt(b.L * b.L + b.dw * b.dw);
    const double L40 = std::sqrt(b.L0 * b.L0 + b.dw0 * b.dw0);
    return k4Reduced * (L4 - L40) / L4;
}

// force += (fn + f4) d and wForce += f4 dw: the whole bond at full strength.
inline void AddBondContribution(const Bond& b, double fn, double f4, double f[3], double& fw) {
    const double along = fn + f4;
    for (int k = 0; k < 3; ++k) f[k] += along * b.d[k];
    fw += f4 * b.dw;
}

// The same contribution scaled by a softening factor a (the three forces
// and the fourth-coordinate force alike).
inline void AddScaledBondContribution(const Bond& b, double a, double fn, double f4, double f[3], double& fw) {
    const double along = a * (fn + f4);
    for (int k = 0; k < 3; ++k) f[k] += along * b.d[k];
    fw += a * f4 * b.dw;
}

// The arrays that every four-dimensional bond law reads or writes; a law
// derives from it and adds its own.
struct BondArrays4d {
    explicit BondArrays4d(Model& model)
        : position(model.arrays->position.data()),
          referencePosition(model.arrays->referencePosition.data()),
          radius(model.arrays->radius.data()),
          w(model.arrays->w.data()),
          w0(model.arrays->w0.data()),
          materialId(model.arrays->materialId.data()),
          materials(model.materials.data()),
          stateFlag(model.arrays->stateFlag.data()),
          slotFactor(model.arrays->slotFactor.data()),
          slotIntact(model.arrays->slotIntact.data()) {}

    // Measures the bond of particle i with neighbour j between their centres.
    bool MeasureCentres(int i, int j, Bond& b) const {
        const double* const Xi = referencePosition + 3 * i;
        const double* const Xj = referencePosition + 3 * j;
        return MeasureBond(position + 3 * i, position + 3 * j, Distance(Xi, Xj), w[i], w[j], w0[i], w0[j], b);
    }

    // The bond in `slot` breaks at particle i's end: i counts as damaged and
    // the slot as broken for good.
    void BreakBond(int i, int slot) const {
        stateFlag[i] = 0.0;
        slotFactor[slot] = 0.0;
        slotIntact[slot] = 0;
    }

    const double* position;
    const double* referencePosition;
    const double* radius;
    const double* w;
    const double* w0;
    const int* materialId;
    const Material* materials;
    double* stateFlag;
    double* slotFactor;
    int* slotIntact;
};

// Loop body: per particle of the thread's block, its self term, bonds and
// contacts, summed in locals and stored once. It ends without a barrier: it
// is the last loop of the launcher's region, whose end is one.
template <class Law>
void ComputeForce_LCIIIBody(Model& model, const Law& law) {
    ParticleArrays& a = *model.arrays;
    const int n = model.particleCount;
    const double* const position = a.position.data();
    const double* const radius = a.radius.data();
    const double* const w = a.w.data();
    const double* const w0 = a.w0.data();
    const int* const materialId = a.materialId.data();
    const int* const bondSlots = a.bondSlots.data();
    const int* const contactSlots = a.contactSlots.data();
    const Material* const materials = model.materials.data();
    double* const force = a.force.data();
    double* const wForce = a.wForce.data();
#pragma omp for schedule(static) nowait
    for (int i = 0; i < n; ++i) {
        double f[3] = {force[3 * i], force[3 * i + 1], force[3 * i + 2]};
        // Self term: the spring between the particle and its own mirror image,
        // |2 w| apart, with the stiffness of its own material.
        double fw = wForce[i] + (std::fabs(2.0 * w[i]) - std::fabs(2.0 * w0[i])) *
                                    materials[materialId[i]].secondStiffness;
        if constexpr (requires { law.Bonds(i, f, fw); }) {
            law.Bonds(i, f, fw);
        } else {
            const int first = kSlotStride * i;
            const int count = bondSlots[first + kMaxSlots];
            for (int s = 0; s < count; ++s) law.Bond(i, first + s, bondSlots[first + s], f, fw);
        }
        AddContacts(law, i, position, radius, materialId, contactSlots, materials, f);
        force[3 * i] = f[0];
        force[3 * i + 1] = f[1];
        force[3 * i + 2] = f[2];
        wForce[i] = fw;
        if constexpr (requires { law.EndParticle(i); }) law.EndParticle(i);
    }
}

// Launcher: one parallel region whose only shared data are the model and
// the law Law(model, args...), a set of pointers into the model. A law may
// have
//   static void Prepare(Model& model);   // the slot values it keeps
// which models built by hand, not through the set-up, get here before the
// law takes its pointers, and
//   void StartStep(Model& model) const;
// a parallel loop of its own that completes before any bond is evaluated.
template <class Law, class... Args>
void ComputeForce_LCIII(Model& model, const Args&... args) {
    if (model.particleCount < 1) return;
    if constexpr (requires { Law::Prepare(model); })
        if (!HasSlotGeometry(model)) Law::Prepare(model);
    const Law law(model, args...);
#pragma omp parallel default(none) shared(model, law)
    {
        if constexpr (requires { law.StartStep(model); }) law.StartStep(model);
        ComputeForce_LCIIIBody(model, law);
    }
}

}  // namespace bond4d
