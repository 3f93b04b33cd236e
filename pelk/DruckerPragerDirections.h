// Yield-surface normal and plastic flow direction of the smoothed
// Drucker-Prager surface, shared by the built-in stress update and the law
// library so that both use one and the same vectors.
#pragma once

#include <cmath>
#include <initializer_list>

#include "DruckerPragerSurface.h"

// Writes the unit normal n of the yield surface (the gradient of
// sqrt(J2 + a) - k - alpha * I1) and the unit flow direction m (the same with
// alphaDilation) at the stress s, all in the order xx, yy, zz, yz, xz, xy:
//   q = ((2sxx - syy - szz) / 6W, (2syy - sxx - szz) / 6W, (2szz - sxx - syy) / 6W,
//        syz / W, sxz / W, sxy / W),  W = sqrt(J2 + a),
//   n = q - alpha (1, 1, 1, 0, 0, 0),  m = q - alphaDilation (1, 1, 1, 0, 0, 0),
// each divided by its Euclidean length over the six components.
//
// At the apex of the cone (W = 0: with smoothing 0, a hydrostatic stress or
// one whose J2 rounds below 0), and where W is not a number (a stress that
// is not a number, or a negative smoothing constant that outweighs J2), the
// surface has no normal: both vectors are written as six zeros and the
// result is false. A vector of length 0 (no friction, or no dilation, on the
// hydrostatic axis with smoothing) and one whose length is not a number are
// written and reported in the same way. The stress update takes such a step as elastic.
// Returns true when both vectors are unit vectors.
inline bool DruckerPragerDirections(const double s[6], const DruckerPragerSurface& surface, double n[6], double m[6]) {
    const double w = DruckerPragerRoot(s, surface.smoothing);
    if (!(w > 0.0)) {
        for (int i = 0; i < 6; ++i) n[i] = m[i] = 0.0;
        return false;
    }
    const double q[6] = {(2.0 * s[0] - s[1] - s[2]) / (6.0 * w),
                         (2.0 * s[1] - s[0] - s[2]) / (6.0 * w),
                         (2.0 * s[2] - s[0] - s[1]) / (6.0 * w),
                         s[3] / w,
                         s[4] / w,
                         s[5] / w};
    for (int i = 0; i < 6; ++i) {
        const double hydrostatic = i < 3 ? 1.0 : 0.0;
        n[i] = q[i] - surface.alpha * hydrostatic;
        m[i] = q[i] - surface.alphaDilation * hydrostatic;
    }
    bool unit = true;
    for (double* v : {n, m}) {
        double sum = 0.0;
        for (int i = 0; i < 6; ++i) sum += v[i] * v[i];
        const double length = std::sqrt(sum);
        if (length > 0.0) {
            for (int i = 0; i < 6; ++i) v[i] /= length;
        } else {
            for (int i = 0; i < 6; ++i) v[i] = 0.0;
            unit = false;
        }
    }
    return unit;
}
