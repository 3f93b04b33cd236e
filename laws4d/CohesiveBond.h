// The bond law of prx4d_cohesive_pelk: the four-dimensional springs with a
// cohesive law in tension. Between zero elongation and the critical
// elongation the law library returns a damage factor; the slot keeps the
// smallest factor seen, which scales the whole bond (normal spring, mirror
// spring and fourth-coordinate force). Beyond the critical elongation the
// bond breaks as in prx4d; a bond that is not elongated acts in full.
#pragma once

#include "laws4d/SlotValues4d.h"

namespace prx4d_cohesive_pelk {

struct CohesiveLaw : bond4d::SlotArrays4d {
    static constexpr bool kCohesive = true;
    explicit CohesiveLaw(Model& model);
    void Bonds(int i, double f[3], double& fw) const;
    [[gnu::always_inline]] inline void Bond(int i, int slot, int k, double f[3], double& fw) const;
    // The factor of the bond in `slot` (compact index k) at elongation
    // 0 < E <= its threshold: the library's, if below the slot's stored one.
    double TensionScale(int i, int slot, int k, double E) const;

    const Model& model;
    double* slotDamage;
};

// The bond and contact forces of one step.
void ComputeForce_LCIII(Model& model);

}  // namespace prx4d_cohesive_pelk
