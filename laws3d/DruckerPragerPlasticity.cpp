// kolv3d_dp's strain fit and stress update.
#include "laws3d/DruckerPragerPlasticity.h"

#include "laws3d/StressUpdate.h"

namespace kolv3d_dp {

void ComputeStrain_LCII(Model& model) { ComputePlasticStrain_LCII<DruckerPragerYieldLaw>(model); }

}  // namespace kolv3d_dp
