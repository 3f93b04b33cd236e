// The Mohr-Coulomb macro-micro bond law of prx4d_mc, prx4d_mc_pelk,
// prx4d_mc_pelk_dif and, with its own variant, prx4d_jhb. Every step
// rebuilds each particle's stress from its bond and contact forces; an
// intact bond fails when the mean stress that its two particles carried in
// the previous step fails the variant's test. A failed bond then softens
// linearly with its elongation and breaks at the end of the softening range;
// a broken bond still transmits compression.
//
// A Variant is a type with
//   void StartStep(Model& model) const;   // first loop: at least the stress save
//   MicroPair Pair(int i, int j) const;   // the bond's pair values
//   double NormalFactor(int i, int j, const bond4d::Bond& b, const MicroPair& p) const;
// and a failure test, either on the mean stress
//   bool Fails(int i, int j, double strengthFactor, const double meanStress[6], const bond4d::Bond& b) const;
// or on its principal stresses s1 >= s2 >= s3
//   bool FailsOn(int i, int j, double strengthFactor, const double principal[3], const bond4d::Bond& b) const;
// The principal stresses of a bond are the same at its two ends; they are
// formed once a step, at its lower-numbered end, before the bonds are
// evaluated. MohrCoulombVariant gives the first three for the Mohr-Coulomb
// programs.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "laws4d/BondFrame4d.h"
#include "laws4d/PrincipalStresses.h"

namespace mohr_coulomb {

// previousStress := tensor, tensor := 0, for every particle: a parallel
// loop inside the caller's parallel region.
void SaveParticleStressBody(Model& model);

// The mean of the previous stresses of particles i and j, the same bits in
// either order.
inline void MeanStress(const double* previousStress, int i, int j, double S[6]) {
    for (int k = 0; k < 6; ++k) S[k] = (previousStress[6 * i + k] + previousStress[6 * j + k]) * 0.5;
}

// For every bond whose lower-numbered end is intact, the principal stresses
// of its mean stress; a not-a-number marks the others, which their other end
// forms itself. A parallel loop inside the caller's parallel region.
void SharePrincipalStressesBody(Model& model);

// The slot tables of the shared principal stresses.
void PreparePrincipalStresses(Model& model);

// Requires every intact bond's critical elongation c I (PostFailureFactor
// would make an infinite one a not-a-number) and, with pairStrengths, its
// strengths t I, T I and C I of prx4d_mc's test to be finite; throws
// InputError naming the bond, its materials' values and its strength factor.
void RequireFiniteBondLimits(const Model& model, bool pairStrengths);

// The largest strength factor of the intact bonds as the law library
// receives it (TruncatedToInt); 0 when there is none.
int LargestLibraryStrengthFactor(const Model& model);

// Truncation toward zero, with values beyond the range of an int taken to
// the nearest int and a not-a-number to 0.
inline int TruncatedToInt(double v) {
    if (!(v > static_cast<double>(INT_MIN) - 1.0)) return std::isnan(v) ? 0 : INT_MIN;
    if (!(v < static_cast<double>(INT_MAX) + 1.0)) return INT_MAX;
    return static_cast<int>(v);
}

// The factor that replaces the strength factor of a bond failing at
// elongation E: its elongation limit becomes E / J, so that softening starts
// where it failed. Without a softening range (J c' = 0) the bond acts as
// broken; a failure at E <= 0 gives 0 as well.
inline double PostFailureFactor(double E, double J, double cPrime) {
    const double limit = J * cPrime;
    if (limit == 0.0) return 0.0;
    return std::max(E / limit, 0.0);
}

// Linear softening of a failed bond at elongation 0 < E <= limit: full force
// up to J limit, then falling to zero at the limit.
inline double SofteningFactor(double E, double J, double limit) {
    return E <= J * limit ? 1.0 : (limit - E) * J / ((1.0 - J) * E);
}

// tensor += F d^T w: the stress share of a force F acting along d.
inline void AddStress(double* tensor, const double F[3], const double d[3], double weight) {
    tensor[0] += F[0] * d[0] * weight;
    tensor[1] += F[1] * d[1] * weight;
    tensor[2] += F[2] * d[2] * weight;
    tensor[3] += F[1] * d[2] * weight;
    tensor[4] += F[2] * d[0] * weight;
    tensor[5] += F[0] * d[1] * weight;
}

// Pair values of a bond: normal and mirror stiffnesses, critical
// elongation, softening ratio J, and the JHB law's fitted parameter.
struct MicroPair {
    double kn = 0.0;
    double k4 = 0.0;
    double critical = 0.0;
    double softening = 0.0;
    double fitted = 0.0;
};

// The stress save, the pair values and the plain normal spring of the
// Mohr-Coulomb programs; their failure tests derive from it.
struct MohrCoulombVariant {
    const Model& model;
    void StartStep(Model& m) const { SaveParticleStressBody(m); }
    MicroPair Pair(int i, int j) const {
        MicroPair p;
        model.PairMicroParameters(i, j, p.kn, p.k4, p.critical, p.softening);
        return p;
    }
    double NormalFactor(int, int, const bond4d::Bond& b, const MicroPair& p) const {
        return bond4d::NormalFactor(b, p.kn);
    }
};

template <class Variant>
struct MohrCoulombLaw : bond4d::BondArrays4d {
    MohrCoulombLaw(Model& m, const Variant& lawVariant)
        : BondArrays4d(m),
          model(m),
          volume(m.arrays->volume.data()),
          savedStateFlag(m.arrays->savedStateFlag.data()),
          previousStress(m.arrays->previousStress.data()),
          tensor(m.arrays->tensor.data()),
          slotDamage(m.arrays->slotDamage.data()),
          slotStart(m.arrays->slotStart.data()),
          slotBond(m.arrays->slotBond.data()),
          bondPrincipal(m.arrays->bondPrincipal.data()),
          variant(lawVariant) {}

    static constexpr bool kSharesPrincipal =
        requires(const Variant& v, const double* p, const bond4d::Bond& b) { v.FailsOn(0, 0, 0.0, p, b); };

    static void Prepare(Model& m)
        requires kSharesPrincipal
    {
        PreparePrincipalStresses(m);
    }

    void StartStep(Model& m) const {
        variant.StartStep(m);
        if constexpr (kSharesPrincipal) SharePrincipalStressesBody(m);
    }

    // The intact bond in `slot` fails this step.
    bool Fails(int i, int slot, int j, double I, const bond4d::Bond& b) const {
        if constexpr (kSharesPrincipal) {
            const int bond = slotBond[slotStart[i] + slot - kSlotStride * i];
            if (bond >= 0 && !std::isnan(bondPrincipal[3 * bond]))
                return variant.FailsOn(i, j, I, bondPrincipal + 3 * bond, b);
            double S[6];
            double principal[3];
            MeanStress(previousStress, i, j, S);
            ComputePrincipalStresses(S, principal);
            return variant.FailsOn(i, j, I, principal, b);
        } else {
            double S[6];
            MeanStress(previousStress, i, j, S);
            return variant.Fails(i, j, I, S, b);
        }
    }

    [[gnu::always_inline]] inline void Bond(int i, int slot, int j, double f[3], double& fw) const {
        bond4d::Bond b;
        if (!MeasureCentres(i, j, b)) return;
        const MicroPair p = variant.Pair(i, j);
        const double J = p.softening;
        const double I = slotFactor[slot];
        const double cPrime = p.critical * I;
        const double g = 0.5 * b.L0 / b.L;
        const double fn = variant.NormalFactor(i, j, b, p);
        const double f4 = bond4d::MirrorFactor(b, bond4d::MirrorStiffness(p.k4, b.L0, radius[i], radius[j]));

        if (slotIntact[slot] != 0) {
            if (Fails(i, slot, j, I, b)) {
                slotIntact[slot] = 0;
                slotFactor[slot] = PostFailureFactor(b.E, J, cPrime);
            }
            // The step of the failure still carries the full force.
            AddForceAndStress(i, b, fn, f4, 1.0, g, f, fw);
            return;
        }

        // Between two damaged particles a failed bond keeps a tenth of its limit.
        const double limit = savedStateFlag[i] == 0.0 && savedStateFlag[j] == 0.0 ? 0.1 * cPrime : cPrime;
        if (b.E > limit) {
            BreakBond(i, slot);
            return;
        }
        double D = 1.0;
        if (b.E > 0.0) {
            // The stored factor only falls: an unloaded bond keeps its damage in tension.
            D = slotDamage[slot];
            const double s = SofteningFactor(b.E, J, limit);
            if (D > s) D = slotDamage[slot] = s;
        }
        AddForceAndStress(i, b, fn, f4, D, g, f, fw);
    }

    // An overlap pushes i away from j with kn times the overlap and adds its
    // share to i's stress; contacts have no fourth-coordinate force.
    [[gnu::always_inline]] inline void Contact(int i, int j, double f[3]) const {
        Overlap o;
        if (!MeasureOverlap(position, radius, i, j, o)) return;
        const double* const d = o.d;
        const double distance = o.distance;
        const double gap = o.gap;
        double kn;
        double k4;
        double critical;
        double J;
        model.PairMicroParameters(i, j, kn, k4, critical, J);
        const double F[3] = {d[0] * kn * gap / distance, d[1] * kn * gap / distance, d[2] * kn * gap / distance};
        for (int k = 0; k < 3; ++k) f[k] += F[k];
        AddStress(tensor + 6 * i, F, d, 0.5 * (radius[i] + radius[j]) / distance);
    }

    // The stress sums become a stress.
    [[gnu::always_inline]] inline void EndParticle(int i) const {
        for (int k = 0; k < 6; ++k) tensor[6 * i + k] /= volume[i];
    }

    // force += F D, wForce += F4 D and the stress share with weight g D, with
    // F = (fn + f4) d and F4 = f4 dw the whole bond force (D = 1: in full).
    void AddForceAndStress(int i, const bond4d::Bond& b, double fn, double f4, double D, double g, double f[3],
                           double& fw) const {
        const double along = fn + f4;
        const double F[3] = {along * b.d[0], along * b.d[1], along * b.d[2]};
        for (int k = 0; k < 3; ++k) f[k] += F[k] * D;
        fw += f4 * b.dw * D;
        AddStress(tensor + 6 * i, F, b.d, g * D);
    }

    const Model& model;
    const double* volume;
    const double* savedStateFlag;
    const double* previousStress;
    double* tensor;
    double* slotDamage;
    const int* slotStart;
    const int* slotBond;
    const double* bondPrincipal;
    Variant variant;
};

// The law of one step through the frame.
template <class Variant>
void ComputeForce_LCIII(Model& model, const Variant& variant) {
    bond4d::ComputeForce_LCIII<MohrCoulombLaw<Variant>>(model, variant);
}

}  // namespace mohr_coulomb

namespace prx4d_mc {

// prx4d_mc's own test on the pair strengths: the tension cut-off or the
// Mohr-Coulomb line, both reached on equality.
struct MohrCoulombTest : mohr_coulomb::MohrCoulombVariant {
    bool FailsOn(int i, int j, double I, const double principal[3], const bond4d::Bond&) const {
        return FailsAt(i, j, I, principal);
    }
    // The test on the principal stresses s1 >= s2 >= s3.
    bool FailsAt(int i, int j, double I, const double s[3]) const {
        double t;
        double T;
        double C;
        model.PairStrengths(i, j, t, T, C);
        return s[0] >= t * I || s[2] - C * I / (T * I) * s[0] + C * I <= 0.0;
    }
};

// The bond and contact forces and the particle stresses of one step.
void ComputeForce_LCIII(Model& model);

// The set-up of the bonds: the slot tables, then the check that every
// intact bond's scaled limits are finite.
void PrepareBonds(Model& model);

}  // namespace prx4d_mc
