// prx4d_jhb: four-dimensional JHB bonds loaded by rigid platens.
#pragma once

#include "laws4d/JhbBond.h"
#include "model/ProgramTraits.h"
#include "run/Platens.h"

// Traits that programs/prx4d_jhb.cpp passes to RunProgram. They set no prepareBonds but add two
// hooks: MovePlatens after the force loads, and the model's platen boundary after the absorbing
// boundaries. keepsTimeInModel is true.
inline constexpr ProgramTraits kPrx4dJhbProgram = {
    .name = "prx4d_jhb",
    .family = Family::FourD,
    .particleLayout = ParticleLayout::Prx4dJhb,
    .materialVariant = MaterialVariant::Jhb,
    .productLine = {32, "4D-PRX 8.20P"},
    .methodLine = {19, "4D Quorvel (4DPRX) PELK JHB"},
    .startLawLibrary = nullptr,
    .computeForce = prx4d_jhb::ComputeForce_LCIII,
    .afterForceLoads = MovePlatens,
    .afterAbsorbingBoundaries = [](Model& model) { model.ApplyPlatenBoundary(); },
    .keepsTimeInModel = true,
};
