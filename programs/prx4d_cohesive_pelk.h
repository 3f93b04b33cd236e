// prx4d_cohesive_pelk: four-dimensional bonds with cohesive softening from the law library.
#pragma once

#include "laws4d/CohesiveBond.h"
#include "model/ProgramTraits.h"

// Traits that programs/prx4d_cohesive_pelk.cpp passes to RunProgram: the Prx4dCohesive layout with
// the LawList variant, its own force function and bond4d::PrepareSlotValues. It has no law-library
// start hook, and computeStrain is left at its default.
inline constexpr ProgramTraits kPrx4dCohesivePelkProgram = {
    .name = "prx4d_cohesive_pelk",
    .family = Family::FourD,
    .particleLayout = ParticleLayout::Prx4dCohesive,
    .materialVariant = MaterialVariant::LawList,
    .productLine = {32, "4D-PRX Cohesive-PELK"},
    .methodLine = {25, "4D Quorvel (4DPRX)"},
    .startLawLibrary = nullptr,
    .computeForce = prx4d_cohesive_pelk::ComputeForce_LCIII,
    .prepareBonds = bond4d::PrepareSlotValues,
};
