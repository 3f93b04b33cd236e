// kolv3d: three-dimensional bonds whose normal and shear springs break (elastic-brittle).
#pragma once

#include "laws3d/ElasticBrittleBond.h"
#include "laws3d/StrainFit.h"
#include "model/ProgramTraits.h"

// Traits that programs/kolv3d.cpp passes to RunProgram: three-dimensional elastic particles and no
// law-library start hook. Force comes from kolv3d::ComputeForce_LCIII, with the shared
// ComputeStrain_LCII and bond3d::PrepareBonds.
inline constexpr ProgramTraits kKolv3dProgram = {
    .name = "kolv3d",
    .family = Family::ThreeD,
    .particleLayout = ParticleLayout::Kolv3d,
    .materialVariant = MaterialVariant::Elastic,
    .productLine = {34, "KOLV3D 8.000"},
    .methodLine = {22, "Distinct Quorvel (KOLV)"},
    .startLawLibrary = nullptr,
    .computeForce = kolv3d::ComputeForce_LCIII,
    .computeStrain = ComputeStrain_LCII,
    .prepareBonds = bond3d::PrepareBonds,
};
