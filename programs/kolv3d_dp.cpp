// kolv3d_dp: three-dimensional bonds over Drucker-Prager plastic particles.
#include "model/ProgramEntry.h"

namespace {

constexpr ProgramTraits kProgram = {
    .name = "kolv3d_dp",
    .family = Family::ThreeD,
    .particleLayout = ParticleLayout::Kolv3dPlastic,
    .materialVariant = MaterialVariant::DruckerPrager,
    .productLine = {34, "KOLV3D 8.300"},
    .methodLine = {16, "Distinct Quorvel (KOLV)-DP plasticity"},
    .rebinOnGapTolerance = false,
    .startLawLibrary = nullptr,
    .computeForce = nullptr,
};

}  // namespace

int main() { return RunProgram(kProgram); }
