// kolv3d_dp's plasticity: the smoothed Drucker-Prager surface whose constants
// the material record holds, in the shared stress update.
#pragma once

#include "model/Material.h"
#include "model/Model.h"
#include "pelk/DruckerPragerDirections.h"
#include "pelk/DruckerPragerSurface.h"

struct DruckerPragerYieldLaw {
    static DruckerPragerSurface SurfaceOf(const Material& m) {
        return {m.dpK, m.dpAlpha, m.dpAlphaDilation, m.smoothing};
    }
    static double Yield(const double s[6], const Material& m) { return DruckerPragerYield(s, SurfaceOf(m)); }
    static void Directions(const double s[6], const Material& m, double n[6], double flow[6]) {
        DruckerPragerDirections(s, SurfaceOf(m), n, flow);
    }
};

namespace kolv3d_dp {

// The strain fit with the Drucker-Prager stress update.
void ComputeStrain_LCII(Model& model);

}  // namespace kolv3d_dp
