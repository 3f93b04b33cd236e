// The bond law of kolv3d_pelk: kolv3d's normal and shear springs, softened
// by damage factors from the law library that each bond slot keeps and that
// only ever fall. A bond still breaks outright when its normal deformation
// exceeds its critical value; a broken bond carries no tension.
#pragma once

#include "laws3d/BondFrame3d.h"

namespace kolv3d_pelk {

struct SpringDamageLaw : bond3d::BondArrays3d {
    explicit SpringDamageLaw(Model& model);
    [[gnu::always_inline]] inline void Bond(int i, int slot, int k, double f[3]) const;
#if defined(__AVX__)
    // All of i's bonds, four at a time, with Bond's results.
    void Bonds(int i, double f[3]) const;
#endif
    // The factors of the springs in `slot` at the deformation ratios given:
    // the stored ones, lowered to the library's where those are lower.
    void Soften(int slot, double normalRatio, double shearRatio, const double* list, int count, double& an,
                double& as) const;

    const Model& model;
    double* slotNormalDamage;
    double* slotShearDamage;
};

// The bond and contact forces of one step.
void ComputeForce_LCIII(Model& model);

}  // namespace kolv3d_pelk
