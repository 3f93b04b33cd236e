// The Drucker-Prager yield surface with hyperbolic smoothing, shared by the
// kolv3d_dp material records and the law library's plasticity functions so
// that both evaluate one and the same function.
#pragma once

#include <cmath>

struct DruckerPragerSurface {
    double k = 0.0;              // constant term of the yield function
    double alpha = 0.0;          // pressure coefficient of the yield function
    double alphaDilation = 0.0;  // pressure coefficient of the plastic potential
    double smoothing = 0.0;      // added under the root of J2
};

// The surface from cohesion c, friction and dilation angles in degrees and
// the smoothing constant. The angles are converted with 3.1415926 as written,
// not pi to full precision; the grouping is the order of evaluation.
inline DruckerPragerSurface MakeDruckerPragerSurface(double c, double frictionDeg, double dilationDeg,
                                                     double smoothing) {
    constexpr double kSqrt3 = 1.7320508075688772;
    const double phi = (frictionDeg * 3.1415926) / 180.0;
    const double psi = (dilationDeg * 3.1415926) / 180.0;
    DruckerPragerSurface s;
    s.k = ((c * 6.0) * std::cos(phi)) / ((std::sin(phi) + 3.0) * kSqrt3);
    s.alpha = (-2.0 * std::sin(phi)) / ((std::sin(phi) + 3.0) * kSqrt3);
    s.alphaDilation = (-2.0 * std::sin(psi)) / ((std::sin(psi) + 3.0) * kSqrt3);
    s.smoothing = smoothing;
    return s;
}

// J2, the second invariant of the deviator of a stress (xx, yy, zz, yz, xz,
// xy), as the yield function evaluates it. For a nearly hydrostatic stress
// rounding can leave it just below 0.
inline double DruckerPragerJ2(const double s[6]) {
    const double i1 = s[0] + s[1] + s[2];
    return i1 * i1 / 3.0 + (s[3] * s[3] + s[4] * s[4] + s[5] * s[5]) - (s[0] * s[1] + s[1] * s[2] + s[0] * s[2]);
}

// sqrt(J2 + a) of a stress. A J2 below 0 is taken as 0, as for the principal
// stresses: without smoothing, a nearly hydrostatic stress would otherwise
// have a yield value that is not a number, and an unloading step to it would
// take the plastic path. Any other J2 (0, -0, not a number) is used as it is.
inline double DruckerPragerRoot(const double s[6], double smoothing) {
    const double j2 = DruckerPragerJ2(s);
    return std::sqrt((j2 < 0.0 ? 0.0 : j2) + smoothing);
}

// Yield value F = sqrt(J2 + a) - k - alpha * I1; below 0 is elastic.
inline double DruckerPragerYield(const double s[6], const DruckerPragerSurface& surface) {
    const double i1 = s[0] + s[1] + s[2];
    return DruckerPragerRoot(s, surface.smoothing) - surface.k - surface.alpha * i1;
}
