// prx4d_jhb: four-dimensional JHB bonds loaded by rigid platens.
#include "model/ProgramEntry.h"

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
    .computeForce = nullptr,
    .keepsTimeInModel = true,
};

}  // namespace

int main() { return RunProgram(kProgram); }
