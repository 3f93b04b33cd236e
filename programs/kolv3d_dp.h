// kolv3d_dp: three-dimensional bonds over Drucker-Prager plastic particles.
#pragma once

#include "laws3d/DruckerPragerPlasticity.h"
#include "laws3d/PlasticStrainBond.h"
#include "model/ProgramTraits.h"

// Traits that programs/kolv3d_dp.cpp passes to RunProgram: the plastic three-dimensional layout
// with the Drucker-Prager variant. Force comes from plastic3d::ComputeForce_LCIII, strain from its
// own kolv3d_dp function, and bonds are prepared by bond3d::PrepareBonds.
inline constexpr ProgramTraits kKolv3dDpProgram = {
    .name = "kolv3d_dp",
    .family = Family::ThreeD,
    .particleLayout = ParticleLayout::Kolv3dPlastic,
    .materialVariant = MaterialVariant::DruckerPrager,
    .productLine = {34, "KOLV3D 8.300"},
    .methodLine = {16, "Distinct Quorvel (KOLV)-DP plasticity"},
    .startLawLibrary = nullptr,
    .computeForce = plastic3d::ComputeForce_LCIII,
    .computeStrain = kolv3d_dp::ComputeStrain_LCII,
    .prepareBonds = bond3d::PrepareBonds,
};
