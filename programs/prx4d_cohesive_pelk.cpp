// prx4d_cohesive_pelk: four-dimensional bonds with cohesive softening from the law library.
#include "laws4d/CohesiveBond.h"
#include "programs/ProgramEntry.h"

namespace {

constexpr ProgramTraits kProgram = {
    .name = "prx4d_cohesive_pelk",
    .family = Family::FourD,
    .particleLayout = ParticleLayout::Prx4dCohesive,
    .materialVariant = MaterialVariant::LawList,
    .productLine = {32, "4D-PRX Cohesive-PELK"},
    .methodLine = {25, "4D Quorvel (4DPRX)"},
    .rebinOnGapTolerance = false,
    .startLawLibrary = nullptr,
    .computeForce = prx4d_cohesive_pelk::ComputeForce_LCIII,
};

}  // namespace

int main() { return RunProgram(kProgram); }
