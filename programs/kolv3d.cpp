// kolv3d: three-dimensional bonds whose normal and shear springs break (elastic-brittle).
#include "model/ProgramEntry.h"

namespace {

constexpr ProgramTraits kProgram = {
    .name = "kolv3d",
    .family = Family::ThreeD,
    .particleLayout = ParticleLayout::Kolv3d,
    .materialVariant = MaterialVariant::Elastic,
    .productLine = {34, "KOLV3D 8.000"},
    .methodLine = {22, "Distinct Quorvel (KOLV)"},
    .rebinOnGapTolerance = true,
    .startLawLibrary = nullptr,
    .computeForce = nullptr,
};

}  // namespace

int main() { return RunProgram(kProgram); }
