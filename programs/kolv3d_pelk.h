// kolv3d_pelk: three-dimensional bonds whose springs are damaged by the law library.
#pragma once

#include "laws3d/SpringDamageBond.h"
#include "laws3d/StrainFit.h"
#include "model/ProgramTraits.h"

// Traits that programs/kolv3d_pelk.cpp passes to RunProgram: the Kolv3dPelk layout with the
// LawList material variant. Force comes from kolv3d_pelk::ComputeForce_LCIII, with the shared
// ComputeStrain_LCII and bond3d::PrepareBonds; startLawLibrary stays null.
inline constexpr ProgramTraits kKolv3dPelkProgram = {
    .name = "kolv3d_pelk",
    .family = Family::ThreeD,
    .particleLayout = ParticleLayout::Kolv3dPelk,
    .materialVariant = MaterialVariant::LawList,
    .productLine = {34, "KOLV3D 8.100"},
    .methodLine = {17, "Distinct Quorvel (KOLV) PELK"},
    .startLawLibrary = nullptr,
    .computeForce = kolv3d_pelk::ComputeForce_LCIII,
    .computeStrain = ComputeStrain_LCII,
    .prepareBonds = bond3d::PrepareBonds,
};
