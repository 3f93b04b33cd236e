// The bond law of kolv3d_dp and kolv3d_pelk_plastic: while both ends hold a
// valid strain, a bond deforms with the two particles' strains less their
// plastic strains; once either end is damaged it is a plain spring on its
// last length. Bonds break by a normal and a shear threshold; a broken bond
// still pushes while its ends are no farther apart than in the reference
// state.
#pragma once

#include "laws3d/BondFrame3d.h"

namespace plastic3d {

struct PlasticStrainLaw : bond3d::BondArrays3d {
    explicit PlasticStrainLaw(Model& model);
    [[gnu::always_inline]] inline void Bond(int i, int slot, int k, double f[3]) const;
#if defined(__AVX__)
    // All of i's bonds, four at a time, with Bond's results.
    void Bonds(int i, double f[3]) const;
#endif
    [[gnu::always_inline]] inline void Contact(int i, int j, double f[3]) const;

    const double* radius;
    const double* plasticStrain;
    double* slotLength;
};

// The bond and contact forces of one step.
void ComputeForce_LCIII(Model& model);

}  // namespace plastic3d
