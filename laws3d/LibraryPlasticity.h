// kolv3d_pelk_plastic's plasticity: the yield value and directions come from
// the law library with the material's parameter list, in the shared stress
// update.
#pragma once

#include "model/Material.h"
#include "model/Model.h"
#include "pelk/KOLVPELKV0.h"

struct LibraryYieldLaw {
    static double Yield(const double s[6], const Material& m) {
        return KOLVPELK::KOLVPELKV0::GetDP_F(s, m.lawParameters, m.lawParameterCount);
    }
    // The vectors are used as the library returns them; any it leaves
    // untouched count as 0.
    static void Directions(const double s[6], const Material& m, double n[6], double flow[6]) {
        for (int k = 0; k < 6; ++k) n[k] = flow[k] = 0.0;
        KOLVPELK::KOLVPELKV0::GetPM_nm(s, m.lawParameters, m.lawParameterCount, n[0], n[1], n[2], n[3], n[4], n[5],
                                       flow[0], flow[1], flow[2], flow[3], flow[4], flow[5]);
    }
};

namespace kolv3d_pelk_plastic {

// The strain fit with the stress update through the law library.
void ComputeStrain_LCII(Model& model);

}  // namespace kolv3d_pelk_plastic
