// prx4d_ecc: four-dimensional bonds between eccentric bond ends.
#pragma once

#include "laws4d/EccentricBond.h"
#include "laws4d/ElasticBrittleBond4d.h"
#include "model/ProgramTraits.h"

// Traits that programs/prx4d_ecc.cpp passes to RunProgram: the Prx4dEcc layout with the Elastic
// variant and force from prx4d_ecc::ComputeForce_LCIII. Bonds are prepared by
// bond4d::PrepareSlotValues, as for prx4d.
inline constexpr ProgramTraits kPrx4dEccProgram = {
    .name = "prx4d_ecc",
    .family = Family::FourD,
    .particleLayout = ParticleLayout::Prx4dEcc,
    .materialVariant = MaterialVariant::Elastic,
    .productLine = {32, "4D-PRX 8.000_ECC"},
    .methodLine = {19, "Eccentric 4D Quorvel (4DPRX)"},
    .startLawLibrary = nullptr,
    .computeForce = prx4d_ecc::ComputeForce_LCIII,
    .prepareBonds = bond4d::PrepareSlotValues,
};
