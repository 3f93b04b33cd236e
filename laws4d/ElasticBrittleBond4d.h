// The bond law of prx4d: a bond acts elastically with its normal and mirror
// springs until its elongation once exceeds its critical elongation; from
// then on it is broken and acts only while it is not elongated. prx4d_ecc
// runs the same law between the particles' eccentric points.
#pragma once

#include "laws4d/SlotValues4d.h"

namespace prx4d {

struct ElasticBrittleLaw : bond4d::SlotArrays4d {
    static constexpr bool kCohesive = false;
    explicit ElasticBrittleLaw(Model& model) : SlotArrays4d(model) {}
    // All bonds of particle i in slot order.
    void Bonds(int i, double f[3], double& fw) const;
    // The bond in `slot` (compact index k).
    [[gnu::always_inline]] inline void Bond(int i, int slot, int k, double f[3], double& fw) const;
};

// The bond and contact forces of one step.
void ComputeForce_LCIII(Model& model);

}  // namespace prx4d
