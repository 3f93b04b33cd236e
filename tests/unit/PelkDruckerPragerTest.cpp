// The law library's Drucker-Prager yield value and directions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "pelk/DruckerPragerDirections.h"
#include "pelk/DruckerPragerSurface.h"
#include "pelk/KOLVPELKV0.h"

namespace {

using KOLVPELK::KOLVPELKV0;

constexpr double kSqrt3 = 1.7320508075688772;

struct Directions {
    double n[6];
    double m[6];
};

Directions CallGetPM(const double stress[6], const double* list, int count) {
    const double unset = std::numeric_limits<double>::quiet_NaN();
    Directions d;
    for (int i = 0; i < 6; ++i) d.n[i] = d.m[i] = unset;
    KOLVPELKV0::GetPM_nm(stress, list, count, d.n[0], d.n[1], d.n[2], d.n[3], d.n[4], d.n[5], d.m[0], d.m[1],
                         d.m[2], d.m[3], d.m[4], d.m[5]);
    return d;
}

TEST(PelkDruckerPrager, YieldValueIsTheBuiltInFunctionAndLeavesTheStress) {
    const std::vector<std::vector<double>> lists = {
        {2.0e6, 30.0, 10.0, 0.0}, {1.0e6, 45.0, 45.0, 1.0e10}, {0.0, 20.0, 0.0, 0.0}, {5.0, 0.0, 0.0, 0.25}};
    const double stresses[][6] = {{0, 0, 0, 0, 0, 0},
                                  {1.0e6, -2.0e6, 3.0e5, 4.0e5, -5.0e5, 6.0e5},
                                  {-3.0e6, -3.0e6, -3.0e6, 0, 0, 0},
                                  {7.5e6, 0, 0, 0, 0, 0},
                                  {-1.0e7, -2.0e6, -2.0e6, 1.0e6, 1.0e6, -3.0e6},
                                  {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}};
    for (const auto& list : lists) {
        const DruckerPragerSurface surface = MakeDruckerPragerSurface(list[0], list[1], list[2], list[3]);
        for (const auto& s : stresses) {
            double copy[6];
            std::memcpy(copy, s, sizeof copy);
            const double f = KOLVPELKV0::GetDP_F(copy, list.data(), 4);
            EXPECT_EQ(f, DruckerPragerYield(s, surface)) << "list " << list[0] << " stress " << s[0];
            CallGetPM(copy, list.data(), 4);
            EXPECT_EQ(std::memcmp(copy, s, sizeof copy), 0);
        }
    }
}

TEST(PelkDruckerPrager, YieldValueTable) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double k1 = 6.0 / (3.0 * kSqrt3);  // k of cohesion 1 without friction
    // Cohesion 1 and friction 30 degrees: k = 6/7, alpha = -1/(3.5 sqrt 3).
    const double hydrostaticF = -6.0 / 7.0 + 3.0 / (3.5 * kSqrt3);
    // The same surface at a nearly hydrostatic stress whose J2 rounds to
    // -1.4e-14, taken as 0: F = -k - alpha I1 with I1 = -18.87.
    const double nearlyHydrostaticF = -6.0 / 7.0 - 18.87 / (3.5 * kSqrt3);
    struct Case {
        std::vector<double> list;
        int count;
        double stress[6];
        double expected;
        double tolerance;
    };
    std::vector<double> twenty(20, 0.0);
    twenty[0] = 1.0;
    const Case cases[] = {
        {{0, 0, 0, 9}, 4, {0, 0, 0, 0, 0, 0}, 3.0, 0.0},             // the smoothing alone: sqrt(9)
        {{}, 0, {0, 0, 0, 0, 0, 4}, 4.0, 0.0},                       // empty list: F = sqrt(J2)
        {{9, 9, 9, 9}, -1, {0, 0, 0, 0, 0, 4}, 4.0, 0.0},            // a negative count reads nothing
        {{1, 0, 0, 0}, 4, {0, 0, 0, 0, 0, 2}, 2.0 - k1, 1e-15},     // pure shear
        {{1, 0, 0, 0}, 4, {0, 0, 0, 0, 0, -2}, 2.0 - k1, 1e-15},    // its sign does not count
        {{1, 30, 0, 0}, 4, {1, 1, 1, 0, 0, 0}, hydrostaticF, 1e-7},  // pressure enters through alpha
        {{1, 30}, 2, {1, 1, 1, 0, 0, 0}, hydrostaticF, 1e-7},        // dilation and smoothing default to 0
        {{1, 30, 10, 0}, 4, {-6.29, -6.29, -6.2899999999999991, 0, 0, 0}, nearlyHydrostaticF, 1e-6},  // J2 < 0
        {{1, nan, 0, 0}, 4, {0, 0, 0, 0, 0, 2}, 2.0 - k1, 1e-15},   // not a number: the default 0
        {twenty, 25, {0, 0, 0, 0, 0, 2}, 2.0 - k1, 1e-15},          // a count above 20 reads 20
        {{1, 0, 0, 0}, 4, {inf, 0, 0, 0, 0, 0}, nan, 0.0},          // an infinite stress has no value
    };
    for (const Case& c : cases) {
        const double f = KOLVPELKV0::GetDP_F(c.stress, c.list.data(), c.count);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(f));
        } else {
            EXPECT_NEAR(f, c.expected, c.tolerance) << "count " << c.count << " stress xy " << c.stress[5];
        }
    }
}

TEST(PelkDruckerPrager, DirectionsTable) {
    const double r6 = 1.0 / std::sqrt(6.0);
    const double r3 = 1.0 / std::sqrt(3.0);
    struct Case {
        std::vector<double> list;
        double stress[6];
        double n[6];
        double m[6];
    };
    const Case cases[] = {
        // Pure shear without friction: both along xy.
        {{1, 0, 0, 0}, {0, 0, 0, 0, 0, 2}, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}},
        // Uniaxial stress without friction: the deviator (2, -1, -1) / sqrt 6.
        {{1, 0, 0, 0}, {3, 0, 0, 0, 0, 0}, {2 * r6, -r6, -r6, 0, 0, 0}, {2 * r6, -r6, -r6, 0, 0, 0}},
        // A hydrostatic stress under smoothing: along the hydrostatic axis; no
        // dilation leaves m without direction.
        {{1, 30, 0, 0.25}, {-2, -2, -2, 0, 0, 0}, {r3, r3, r3, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {{1, 30, 30, 0.25}, {5, 5, 5, 0, 0, 0}, {r3, r3, r3, 0, 0, 0}, {r3, r3, r3, 0, 0, 0}},
        // The apex of an unsmoothed cone has no normal at all.
        {{1, 30, 30, 0}, {5, 5, 5, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        // An empty list at the apex: neither vector has a direction.
        {{}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Directions d = CallGetPM(c.stress, c.list.data(), static_cast<int>(c.list.size()));
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(d.n[i], c.n[i], 1e-15) << "n component " << i << " list size " << c.list.size();
            EXPECT_NEAR(d.m[i], c.m[i], 1e-15) << "m component " << i << " list size " << c.list.size();
        }
    }
}

// n is the normalised gradient of the yield function, m that of the same
// function with the friction angle replaced by the dilation angle.
TEST(PelkDruckerPrager, DirectionsAreTheNormalisedGradients) {
    const std::vector<double> list = {2.0, 35.0, 12.0, 0.5};
    const std::vector<double> potential = {2.0, 12.0, 12.0, 0.5};
    const double stresses[][6] = {{1.0, -2.0, 0.5, 0.7, -0.3, 1.1}, {-4.0, -1.0, -1.0, 0.0, 0.2, 0.0},
                                  {3.0, 3.0, 3.0, 0.0, 0.0, 0.0}};
    for (const auto& s : stresses) {
        const Directions d = CallGetPM(s, list.data(), 4);
        for (const auto* which : {&list, &potential}) {
            double gradient[6];
            double length = 0.0;
            for (int i = 0; i < 6; ++i) {
                const double h = 1e-6;
                double up[6];
                double down[6];
                std::memcpy(up, s, sizeof up);
                std::memcpy(down, s, sizeof down);
                up[i] += h;
                down[i] -= h;
                const double* p = which->data();
                gradient[i] = (KOLVPELKV0::GetDP_F(up, p, 4) - KOLVPELKV0::GetDP_F(down, p, 4)) / (2 * h);
                length += gradient[i] * gradient[i];
            }
            const double* returned = which == &list ? d.n : d.m;
            for (int i = 0; i < 6; ++i) EXPECT_NEAR(returned[i], gradient[i] / std::sqrt(length), 1e-8) << i;
        }
    }
}

TEST(PelkDruckerPrager, SharedDirectionsReportAVectorWithoutDirection) {
    const double hydrostatic[6] = {-1, -1, -1, 0, 0, 0};
    double n[6];
    double m[6];
    EXPECT_TRUE(DruckerPragerDirections(hydrostatic, MakeDruckerPragerSurface(1, 30, 10, 0.25), n, m));
    EXPECT_FALSE(DruckerPragerDirections(hydrostatic, MakeDruckerPragerSurface(1, 30, 0, 0.25), n, m));
    EXPECT_FALSE(DruckerPragerDirections(hydrostatic, MakeDruckerPragerSurface(1, 0, 0, 0.25), n, m));
    // Without smoothing the stress is the apex, where W = 0.
    EXPECT_FALSE(DruckerPragerDirections(hydrostatic, MakeDruckerPragerSurface(1, 30, 10, 0), n, m));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(n[i], 0.0);
    const double broken[6] = {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0, 0};
    EXPECT_FALSE(DruckerPragerDirections(broken, MakeDruckerPragerSurface(1, 30, 10, 0), n, m));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(n[i], 0.0);
}

}  // namespace
