// kolv3d_pelk_plastic: three-dimensional bonds over plastic particles whose yield surface comes from the law library.
#pragma once

#include "laws3d/LibraryPlasticity.h"
#include "laws3d/PlasticStrainBond.h"
#include "model/ProgramTraits.h"
#include "pelk/KOLVPELKV0.h"

// Traits that programs/kolv3d_pelk_plastic.cpp passes to RunProgram: the plastic layout and
// plastic3d force shared with kolv3d_dp, but the LawPlasticity variant and its own strain
// function. KOLVPELKV0::DisplayPELKMsg is the law-library start hook, where the other kolv3d
// traits leave it null.
inline constexpr ProgramTraits kKolv3dPelkPlasticProgram = {
    .name = "kolv3d_pelk_plastic",
    .family = Family::ThreeD,
    .particleLayout = ParticleLayout::Kolv3dPlastic,
    .materialVariant = MaterialVariant::LawPlasticity,
    .productLine = {27, "KOLV3D 8.A00 PELK Plasticity"},
    .methodLine = {22, "Distinct Quorvel (KOLV)"},
    .startLawLibrary = &KOLVPELK::KOLVPELKV0::DisplayPELKMsg,
    .computeForce = plastic3d::ComputeForce_LCIII,
    .computeStrain = kolv3d_pelk_plastic::ComputeStrain_LCII,
    .prepareBonds = bond3d::PrepareBonds,
};
