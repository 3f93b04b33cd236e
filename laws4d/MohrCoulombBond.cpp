// The stress save of the Mohr-Coulomb laws and prx4d_mc's step.
#include "laws4d/MohrCoulombBond.h"

#include <cstddef>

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

void SharePrincipalStressesBody(Model& model) {
    const ParticleArrays& a = *model.arrays;
    const int n = model.particleCount;
    const int* const bondSlots = a.bondSlots.data();
    const int* const slotIntact = a.slotIntact.data();
    const int* const slotStart = a.slotStart.data();
    const int* const slotBond = a.slotBond.data();
    const double* const previousStress = a.previousStress.data();
    double* const principal = model.arrays->bondPrincipal.data();
#pragma omp for schedule(static)
    for (int i = 0; i < n; ++i) {
        const int first = kSlotStride * i;
        for (int s = 0; s < bondSlots[first + kMaxSlots]; ++s) {
            const int j = bondSlots[first + s];
            const int bond = slotBond[slotStart[i] + s];
            if (j <= i || bond < 0) continue;
            double* const p = principal + 3 * bond;
            if (slotIntact[first + s] == 0) {
                p[0] = std::numeric_limits<double>::quiet_NaN();
                continue;
            }
            double S[6];
            MeanStress(previousStress, i, j, S);
            ComputePrincipalStresses(S, p);
        }
    }
}

void PreparePrincipalStresses(Model& model) {
    ParticleArrays& a = *model.arrays;
    const int bonds = BuildSlotBonds(a, model.particleCount);
    a.bondPrincipal.assign(3 * static_cast<std::size_t>(bonds), 0.0);
}

}  // namespace mohr_coulomb

namespace prx4d_mc {

void ComputeForce_LCIII(Model& model) { mohr_coulomb::ComputeForce_LCIII(model, MohrCoulombTest{{model}}); }

}  // namespace prx4d_mc
