// kolv3d_pelk_plastic's strain fit and stress update.
#include "laws3d/LibraryPlasticity.h"

#include "laws3d/StressUpdate.h"

namespace kolv3d_pelk_plastic {

void ComputeStrain_LCII(Model& model) { ComputePlasticStrain_LCII<LibraryYieldLaw>(model); }

}  // namespace kolv3d_pelk_plastic
