// prx4d_mc: four-dimensional bonds that fail by a Mohr-Coulomb test on the particle stress.
#pragma once

#include "laws4d/MohrCoulombBond.h"
#include "model/ProgramTraits.h"

inline constexpr ProgramTraits kPrx4dMcProgram = {
    .name = "prx4d_mc",
    .family = Family::FourD,
    .particleLayout = ParticleLayout::Prx4dMc,
    .materialVariant = MaterialVariant::MohrCoulomb,
    .productLine = {32, "4D-PRX 8.200"},
    .methodLine = {8, "4D Quorvel (4DPRX) MC-macro-micro couple model"},
    .startLawLibrary = nullptr,
    .computeForce = prx4d_mc::ComputeForce_LCIII,
    .prepareBonds = prx4d_mc::PrepareBonds,
};
