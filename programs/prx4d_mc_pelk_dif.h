// prx4d_mc_pelk_dif: four-dimensional Mohr-Coulomb bonds with the law library's strain-rate dependent failure test.
#pragma once

#include "laws4d/LibraryMohrCoulomb.h"
#include "model/ProgramTraits.h"
#include "programs/MCStrengths.h"

inline constexpr ProgramTraits kPrx4dMcPelkDifProgram = {
    .name = "prx4d_mc_pelk_dif",
    .family = Family::FourD,
    .particleLayout = ParticleLayout::Prx4dMc,
    .materialVariant = MaterialVariant::LawList,
    .productLine = {32, "4D-PRX 8.200 DIF"},
    .methodLine = {8, "4D Quorvel (4DPRX) MC-macro-micro couple model"},
    .startLawLibrary = LoadMCStrengths<true>,
    .computeForce = prx4d_mc_pelk_dif::ComputeForce_LCIII,
    .prepareBonds = prx4d_mc_pelk_dif::PrepareBonds,
    .keepsTimeInModel = true,
};
