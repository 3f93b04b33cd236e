// prx4d_mc_pelk: four-dimensional Mohr-Coulomb bonds whose failure test is the law library's.
#pragma once

#include "laws4d/LibraryMohrCoulomb.h"
#include "model/ProgramTraits.h"
#include "programs/MCStrengths.h"

// Traits with the same name as those in programs/prx4d_mc_pelk.cpp, but these add
// prx4d_mc_pelk::PrepareBonds and leave rebinOnGapTolerance at its default. The Prx4dMc layout is
// shared with prx4d_mc, and the failure strengths come through LoadMCStrengths<false>.
inline constexpr ProgramTraits kPrx4dMcPelkProgram = {
    .name = "prx4d_mc_pelk",
    .family = Family::FourD,
    .particleLayout = ParticleLayout::Prx4dMc,
    .materialVariant = MaterialVariant::LawList,
    .productLine = {32, "4D-PRX 8.200"},
    .methodLine = {8, "4D Quorvel (4DPRX) MC-macro-micro couple model"},
    .startLawLibrary = LoadMCStrengths<false>,
    .computeForce = prx4d_mc_pelk::ComputeForce_LCIII,
    .prepareBonds = prx4d_mc_pelk::PrepareBonds,
};
