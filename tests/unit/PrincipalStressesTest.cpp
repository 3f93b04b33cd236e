// Principal stresses by the trigonometric method: diagonal and rotated
// tensors, equal roots, uniaxial and axisymmetric tensors whose arc-cosine
// argument rounds past +-1, and the order of the roots. The angles are pi / 3
// and pi to seven decimals, so roots are off by about 1e-8 of the deviator.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "laws4d/PrincipalStresses.h"

namespace {

using Roots = std::array<double, 3>;

Roots Principal(double xx, double yy, double zz, double yz = 0.0, double xz = 0.0, double xy = 0.0) {
    const double stress[6] = {xx, yy, zz, yz, xz, xy};
    Roots s;
    ComputePrincipalStresses(stress, s.data());
    return s;
}

// Roots within 1e-7 of the tensor's scale.
void ExpectRoots(const Roots& s, const Roots& expected, double scale) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(s[k], expected[k], 1e-7 * scale) << "root " << k;
}

TEST(PrincipalStresses, DiagonalTensorsInAnyOrder) {
    const struct {
        double xx, yy, zz;
    } cases[] = {
        {3.0, 2.0, -1.0}, {3.0, -1.0, 2.0}, {2.0, 3.0, -1.0},
        {2.0, -1.0, 3.0}, {-1.0, 3.0, 2.0}, {-1.0, 2.0, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xx << " " << c.yy << " " << c.zz);
        ExpectRoots(Principal(c.xx, c.yy, c.zz), {3.0, 2.0, -1.0}, 3.0);
        // Scaled to stresses of a rock: the same roots, relative to the scale.
        ExpectRoots(Principal(c.xx * 1e7, c.yy * 1e7, c.zz * 1e7), {3.0e7, 2.0e7, -1.0e7}, 3.0e7);
    }
}

TEST(PrincipalStresses, RotatedTensorHasTheEigenvaluesOfItsDiagonalForm) {
    // R = M / 7 is orthonormal; S = R^T diag(l) R is exact in doubles when
    // the eigenvalues l are multiples of 49.
    const double M[3][3] = {{2.0, 3.0, 6.0}, {3.0, -6.0, 2.0}, {6.0, 2.0, -3.0}};
    const double cases[][3] = {{98.0, 49.0, -147.0}, {-147.0, 98.0, 49.0}, {490.0, -4.9e2, 0.0}};
    for (const auto& l : cases) {
        double S[3][3] = {};
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                for (int m = 0; m < 3; ++m) S[a][b] += M[m][a] * l[m] * M[m][b] / 49.0;
        ASSERT_NE(S[1][2], 0.0);
        Roots expected = {l[0], l[1], l[2]};
        std::sort(expected.begin(), expected.end(), std::greater<>());
        SCOPED_TRACE(testing::Message() << l[0] << " " << l[1] << " " << l[2]);
        ExpectRoots(Principal(S[0][0], S[1][1], S[2][2], S[1][2], S[0][2], S[0][1]), expected, 490.0);
    }
}

TEST(PrincipalStresses, ZeroDeviatorGivesThreeEqualRoots) {
    // Exact zero deviators, and 0.1 whose mean rounds away from the entries
    // so that J2 comes out slightly negative instead of 0.
    for (const double v : {0.0, 2.0, -7.0, 1.0e9, 0.1, -0.1}) {
        const double mean = (v + v + v) / 3.0;
        const Roots s = Principal(v, v, v);
        SCOPED_TRACE(v);
        EXPECT_EQ(s[0], mean);
        EXPECT_EQ(s[1], mean);
        EXPECT_EQ(s[2], mean);
    }
    EXPECT_EQ(Principal(0.1, 0.1, 0.1)[0], 0.10000000000000002);
}

// The cosine of the Lode angle, from the deviator's invariants, before any
// clamping: used to find tensors whose rounding carries it past +-1.
double UnclampedCosine(const double s[6]) {
    const double p = s[0] + s[1] + s[2];
    const double a = s[0] - p / 3.0;
    const double b = s[1] - p / 3.0;
    const double c = s[2] - p / 3.0;
    const double J2 = s[3] * s[3] + s[4] * s[4] + s[5] * s[5] - a * b - b * c - a * c;
    const double J3 = a * b * c + 2.0 * s[3] * s[4] * s[5] - a * s[3] * s[3] - b * s[4] * s[4] - c * s[5] * s[5];
    return -2.598076211353316 * J3 / J2 / std::sqrt(J2);
}

TEST(PrincipalStresses, UniaxialAndAxisymmetricTensorsKeepFiniteRootsPastTheArcCosineRange) {
    int pastTheRange = 0;
    for (int k = 1; k <= 60; ++k) {
        const double x = 0.1 * k;
        for (int axis = 0; axis < 3; ++axis) {
            // Uniaxial tension and compression, and x on top of a lateral 1.
            for (const double lateral : {0.0, 1.0}) {
                for (const double sign : {1.0, -1.0}) {
                    double stress[6] = {lateral, lateral, lateral, 0.0, 0.0, 0.0};
                    stress[axis] = lateral + sign * x;
                    if (std::fabs(UnclampedCosine(stress)) > 1.0) ++pastTheRange;
                    Roots s;
                    ComputePrincipalStresses(stress, s.data());
                    const Roots expected = sign > 0.0 ? Roots{lateral + x, lateral, lateral}
                                                      : Roots{lateral, lateral, lateral - x};
                    SCOPED_TRACE(testing::Message() << "x " << x << " axis " << axis << " lateral " << lateral
                                                    << " sign " << sign);
                    for (const double root : s) ASSERT_TRUE(std::isfinite(root));
                    ExpectRoots(s, expected, x + lateral);
                }
            }
        }
    }
    // The loop did reach the clamp.
    EXPECT_GT(pastTheRange, 10);
}

TEST(PrincipalStresses, RandomTensorsGiveOrderedRootsWithTheTensorsInvariants) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> entry(-1.0, 1.0);
    for (int n = 0; n < 2000; ++n) {
        double t[6];
        for (double& v : t) v = entry(random);
        if (n % 4 == 0) t[3] = t[4] = 0.0;  // also tensors with one principal axis on z
        Roots s;
        ComputePrincipalStresses(t, s.data());
        SCOPED_TRACE(n);
        ASSERT_GE(s[0], s[1]);
        ASSERT_GE(s[1], s[2]);
        const double I1 = t[0] + t[1] + t[2];
        const double I2 = t[0] * t[1] + t[1] * t[2] + t[2] * t[0] - t[3] * t[3] - t[4] * t[4] - t[5] * t[5];
        const double I3 = t[0] * t[1] * t[2] + 2.0 * t[3] * t[4] * t[5] - t[0] * t[3] * t[3] - t[1] * t[4] * t[4] -
                          t[2] * t[5] * t[5];
        EXPECT_NEAR(s[0] + s[1] + s[2], I1, 1e-7);
        EXPECT_NEAR(s[0] * s[1] + s[1] * s[2] + s[2] * s[0], I2, 1e-6);
        EXPECT_NEAR(s[0] * s[1] * s[2], I3, 1e-6);
    }
}

}  // namespace
