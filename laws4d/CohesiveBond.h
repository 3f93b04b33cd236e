// The bond law of prx4d_cohesive_pelk: the four-dimensional springs with a
// cohesive law in tension. Between zero elongation and the critical
// elongation the law library returns a damage factor; the slot keeps the
// smallest factor seen, which scales the whole bond (normal spring, mirror
// spring and fourth-coordinate force). Beyond the critical elongation the
// bond breaks as in prx4d; a bond that is not elongated acts in full.
#pragma once

#include "laws4d/BondFrame4d.h"

namespace prx4d_cohesive_pelk {

struct CohesiveLaw : bond4d::BondArrays4d {
    explicit CohesiveLaw(Model& model);
    [[gnu::always_inline]] inline void Bond(int i, int slot, int j, double f[3], double& fw) const;

    const Model& model;
    double* slotDamage;
};

// The bond and contact forces of one step.
void ComputeForce_LCIII(Model& model);

}  // namespace prx4d_cohesive_pelk
