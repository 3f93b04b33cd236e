// The reference length of an eccentric bond (prx4d_ecc): between the points
// X + e of its two particles. The set-up's threshold and the bond law measure
// it with this one function, so that the longest bond compares exactly equal
// to a threshold taken from it.
#pragma once

#include <utility>

// |(X_b + e_b) - (X_a + e_a)|^2, always measured from the lower particle index
// to the higher (the same value from both ends of a bond), each component
// formed as ((X_b + e_b) - X_a) - e_a and the squares summed x, y, z.
inline double EccentricReferenceLengthSquared(const double* reference, const double* eccentricity, int a, int b) {
    if (b < a) std::swap(a, b);
    double sum = 0.0;
    for (int c = 0; c < 3; ++c) {
        const double d = ((reference[3 * b + c] + eccentricity[3 * b + c]) - reference[3 * a + c]) -
                         eccentricity[3 * a + c];
        sum += d * d;
    }
    return sum;
}
