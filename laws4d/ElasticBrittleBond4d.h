// The bond law of prx4d: a bond acts elastically with its normal and mirror
// springs until its elongation once exceeds its critical elongation; from
// then on it is broken and acts only while it is not elongated.
#pragma once

#include "laws4d/BondFrame4d.h"

namespace prx4d {

struct ElasticBrittleLaw : bond4d::BondArrays4d {
    explicit ElasticBrittleLaw(Model& model) : BondArrays4d(model) {}
    [[gnu::always_inline]] inline void Bond(int i, int slot, int j, double f[3], double& fw) const;
};

// The bond and contact forces of one step.
void ComputeForce_LCIII(Model& model);

}  // namespace prx4d
