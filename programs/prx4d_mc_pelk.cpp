// prx4d_mc_pelk: four-dimensional Mohr-Coulomb bonds whose failure test is the law library's.
#include "laws4d/LibraryMohrCoulomb.h"
#include "programs/ProgramEntry.h"
#include "programs/MCStrengths.h"

namespace {

// Traits of this executable, defined here rather than taken from programs/prx4d_mc_pelk.h. They
// set rebinOnGapTolerance to false and leave prepareBonds at its default, while
// LoadMCStrengths<false> starts the law library.
constexpr ProgramTraits kProgram = {
    .name = "prx4d_mc_pelk",
    .family = Family::FourD,
    .particleLayout = ParticleLayout::Prx4dMc,
    .materialVariant = MaterialVariant::LawList,
    .productLine = {32, "4D-PRX 8.200"},
    .methodLine = {8, "4D Quorvel (4DPRX) MC-macro-micro couple model"},
    .rebinOnGapTolerance = false,
    .startLawLibrary = LoadMCStrengths<false>,
    .computeForce = prx4d_mc_pelk::ComputeForce_LCIII,
};

}  // namespace

// Returns RunProgram's exit code for these local traits.
int main() { return RunProgram(kProgram); }
