// prx4d: four-dimensional elastic-brittle bonds with mirror springs.
#pragma once

#include "laws4d/ElasticBrittleBond4d.h"
#include "model/ProgramTraits.h"

// Traits that programs/prx4d.cpp passes to RunProgram: the four-dimensional elastic layout, with
// force from prx4d::ComputeForce_LCIII and bonds prepared by bond4d::PrepareSlotValues.
// computeStrain is left at its default.
inline constexpr ProgramTraits kPrx4dProgram = {
    .name = "prx4d",
    .family = Family::FourD,
    .particleLayout = ParticleLayout::Prx4d,
    .materialVariant = MaterialVariant::Elastic,
    .productLine = {32, "4D-PRX 8.000"},
    .methodLine = {24, "4D Quorvel (4DPRX)"},
    .startLawLibrary = nullptr,
    .computeForce = prx4d::ComputeForce_LCIII,
    .prepareBonds = bond4d::PrepareSlotValues,
};
