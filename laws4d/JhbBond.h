// The bond law of prx4d_jhb: the Mohr-Coulomb law's stress sums, softening
// and breakage, with three changes. A first loop also sums each particle's
// bond and contact elongations and lengths and asks the law library for the
// particle's JHB strength; every bond's normal spring gets an extra term from
// the two particles' elongation sums; and the library decides whether an
// intact bond fails, from the normal stress on it, its strain rate and the
// strength of its two particles.
#pragma once

#include "laws4d/MohrCoulombBond.h"

namespace prx4d_jhb {

// First loop: the stress save, the particle's three sums over its counted
// bonds and overlapping contacts, and its strength from the law library.
void ComputeParticleLawBody(Model& model);

struct JhbVariant {
    const Model& model;
    const double* radius;
    const double* savedStateFlag;
    const double* jhbElongationSum;
    const double* jhbParticleValue;
    double rateTime;  // time + timeStep: the time at the end of the step

    void StartStep(Model& m) const { ComputeParticleLawBody(m); }
    mohr_coulomb::MicroPair Pair(int i, int j) const {
        mohr_coulomb::MicroPair p;
        model.PairJHBParameters(i, j, p.kn, p.k4, p.critical, p.softening, p.fitted);
        return p;
    }
    // kn E / L plus the pair's share of the two particles' elongation sums,
    // weighted by the fitted parameter (0 below a Poisson's ratio of 0.25).
    double NormalFactor(int i, int j, const bond4d::Bond& b, const mohr_coulomb::MicroPair& p) const {
        return bond4d::NormalFactor(b, p.kn) + (jhbElongationSum[i] + jhbElongationSum[j]) * p.kn * 0.5 *
                                                   (b.L0 / (radius[i] + radius[j])) * p.fitted;
    }
    bool Fails(int i, int j, double I, const double meanStress[6], const bond4d::Bond& b) const;
};

// The bond and contact forces and the particle stresses of one step.
void ComputeForce_LCIII(Model& model);

}  // namespace prx4d_jhb
