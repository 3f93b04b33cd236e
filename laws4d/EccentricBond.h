// The bond law of prx4d_ecc: prx4d's elastic-brittle law between the
// eccentric points of the two particles (centre plus eccentricity vector),
// with both stiffnesses scaled down for bonds longer than the model's
// eccentric threshold.
#pragma once

#include "laws4d/BondFrame4d.h"

namespace prx4d_ecc {

struct EccentricLaw : bond4d::BondArrays4d {
    explicit EccentricLaw(Model& model);
    [[gnu::always_inline]] inline void Bond(int i, int slot, int j, double f[3], double& fw) const;

    const double* eccentricity;
    double threshold;        // eccentric reference length beyond which a bond is scaled
    double stiffnessFactor;  // scale of both stiffnesses of such a bond
};

// The bond and contact forces of one step.
void ComputeForce_LCIII(Model& model);

}  // namespace prx4d_ecc
