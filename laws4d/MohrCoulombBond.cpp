// The stress save of the Mohr-Coulomb laws and prx4d_mc's step.
#include "laws4d/MohrCoulombBond.h"

namespace mohr_coulomb {

void SaveParticleStressBody(Model& model) {
    const int entries = 6 * model.particleCount;
    double* const tensor = model.arrays->tensor.data();
    double* const previousStress = model.arrays->previousStress.data();
#pragma omp for schedule(static)
    for (int k = 0; k < entries; ++k) {
        previousStress[k] = tensor[k];
        tensor[k] = 0.0;
    }
}

}  // namespace mohr_coulomb

namespace prx4d_mc {

void ComputeForce_LCIII(Model& model) { mohr_coulomb::ComputeForce_LCIII(model, MohrCoulombTest{{model}}); }

}  // namespace prx4d_mc
