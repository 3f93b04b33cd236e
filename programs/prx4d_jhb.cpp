// prx4d_jhb: four-dimensional JHB bonds loaded by rigid platens.
#include "laws4d/JhbBond.h"
#include "programs/ProgramEntry.h"
#include "run/Platens.h"

namespace {

constexpr ProgramTraits kProgram = {
    .name = "prx4d_jhb",
    .family = Family::FourD,
    .particleLayout = ParticleLayout::Prx4dJhb,
    .materialVariant = MaterialVariant::Jhb,
    .productLine = {32, "4D-PRX 8.20P"},
    .methodLine = {19, "4D Quorvel (4DPRX) PELK JHB"},
    .rebinOnGapTolerance = false,
    .startLawLibrary = nullptr,
    .computeForce = prx4d_jhb::ComputeForce_LCIII,
    .afterForceLoads = MovePlatens,
    .afterAbsorbingBoundaries = [](Model& model) { model.ApplyPlatenBoundary(); },
    .keepsTimeInModel = true,
};

}  // namespace

int main() { return RunProgram(kProgram); }
