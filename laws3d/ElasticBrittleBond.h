// The bond law of kolv3d: a normal and a shear spring per bond that break
// for good once either deformation exceeds its critical value; a broken
// bond still pushes in compression.
#pragma once

#include "laws3d/BondFrame3d.h"

namespace kolv3d {

struct ElasticBrittleLaw : bond3d::BondArrays3d {
    explicit ElasticBrittleLaw(Model& model) : BondArrays3d(model) {}
    [[gnu::always_inline]] inline void Bond(int i, int slot, int k, double f[3]) const;
#if defined(__AVX__)
    // All of i's bonds, four at a time, with Bond's results.
    void Bonds(int i, double f[3]) const;
#endif
};

// The bond and contact forces of one step.
void ComputeForce_LCIII(Model& model);

}  // namespace kolv3d
