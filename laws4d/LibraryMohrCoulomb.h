// The Mohr-Coulomb law with the law library's failure test: prx4d_mc_pelk
// passes the principal stresses, the particle's saved state flag and the
// strength factor; prx4d_mc_pelk_dif also the bond's strain rate. Any result
// other than exactly 0.0 (not-a-number too) fails the bond.
#pragma once

#include "laws4d/MohrCoulombBond.h"

namespace prx4d_mc_pelk {

struct LibraryTest : mohr_coulomb::MohrCoulombVariant {
    const double* savedStateFlag;
    bool FailsOn(int i, int j, double I, const double principal[3], const bond4d::Bond& b) const;
};

// The bond and contact forces and the particle stresses of one step.
void ComputeForce_LCIII(Model& model);

// The set-up of the bonds: the slot tables, then the checks that every
// intact bond's critical elongation and the library's strengths scaled by
// the largest strength factor are finite.
void PrepareBonds(Model& model);

}  // namespace prx4d_mc_pelk

namespace prx4d_mc_pelk_dif {

struct LibraryRateTest : mohr_coulomb::MohrCoulombVariant {
    const double* savedStateFlag;
    double rateTime;  // time + timeStep: the time at the end of the step
    bool FailsOn(int i, int j, double I, const double principal[3], const bond4d::Bond& b) const;
};

// The bond and contact forces and the particle stresses of one step.
void ComputeForce_LCIII(Model& model);

// As prx4d_mc_pelk's, with the strengths at the maximum rate enhancement.
void PrepareBonds(Model& model);

}  // namespace prx4d_mc_pelk_dif
