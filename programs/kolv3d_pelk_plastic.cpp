// kolv3d_pelk_plastic: three-dimensional bonds over plastic particles whose yield surface comes from the law library.
#include "laws3d/LibraryPlasticity.h"
#include "laws3d/PlasticStrainBond.h"
#include "programs/ProgramEntry.h"
#include "pelk/KOLVPELKV0.h"

namespace {

constexpr ProgramTraits kProgram = {
    .name = "kolv3d_pelk_plastic",
    .family = Family::ThreeD,
    .particleLayout = ParticleLayout::Kolv3dPlastic,
    .materialVariant = MaterialVariant::LawPlasticity,
    .productLine = {27, "KOLV3D 8.A00 PELK Plasticity"},
    .methodLine = {22, "Distinct Quorvel (KOLV)"},
    .rebinOnGapTolerance = false,
    .startLawLibrary = &KOLVPELK::KOLVPELKV0::DisplayPELKMsg,
    .computeForce = plastic3d::ComputeForce_LCIII,
    .computeStrain = kolv3d_pelk_plastic::ComputeStrain_LCII,
};

}  // namespace

int main() { return RunProgram(kProgram); }
