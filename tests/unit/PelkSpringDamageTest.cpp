// The law library's spring softening: kolv3d_pelk's normal and shear
// factors and prx4d_cohesive_pelk's cohesive factor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "pelk/KOLVPELKV0.h"

namespace {

using KOLVPELK::KOLVPELKV0;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

double Cohesive(double ratio, const std::vector<double>& list, int count) {
    double factor = 1.0;
    KOLVPELKV0::Normal_Spring_PELK(ratio, factor, list.data(), count);
    return factor;
}

TEST(PelkSpringDamage, CohesiveFactorTable) {
    const double e = std::exp(1.0);
    std::vector<double> twenty(20, 0.0);
    twenty[0] = 0.5;
    twenty[1] = 1.0;
    struct Case {
        std::vector<double> list;
        int count;
        double ratio;
        double expected;
    };
    const Case cases[] = {
        // Empty list: elastic up to the critical elongation.
        {{}, 0, 0.5, 1.0},
        {{}, 0, 1.0, 1.0},
        // Bilinear: peak at 0.5, zero force at 1.
        {{0.5}, 1, 0.25, 1.0},
        {{0.5}, 1, 0.5, 1.0},
        {{0.5}, 1, 0.75, (0.5 / 0.75) * 0.5},  // force 0.5 kn c, half the peak
        {{0.5}, 1, 1.0, 0.0},
        {{0.5, 2.0}, 2, 1.0, 0.5 * (1.0 / 1.5)},  // a longer range: force 2/3 of the peak at 1
        // Exponential with the same energy: force = peak * exp(-2 (r - r0) / (r1 - r0)).
        {{0.5, 1.0, 1.0}, 3, 0.75, (0.5 / 0.75) / e},
        {{0.5, 1.0, 1.0}, 3, 1.0, 0.5 / (e * e)},
        {{0.5, 1.0, 0.5}, 3, 0.75, (0.5 / 0.75) / e},  // a shape of 0.5 or more is exponential
        {{0.5, 1.0, 0.49}, 3, 0.75, (0.5 / 0.75) * 0.5},
        // Edges of the list: no range drops at the onset, no onset means no strength,
        // an endless range keeps the peak force.
        {{0.5, 0.5}, 2, 0.5, 1.0},
        {{0.5, 0.5}, 2, 0.6, 0.0},
        {{0.5, 0.2}, 2, 0.6, 0.0},
        {{0.0}, 1, 0.1, 0.0},
        {{-1.0}, 1, 0.1, 0.0},
        {{0.5, kInf}, 2, 0.8, 0.625},
        {{kInf}, 1, 1.0, 1.0},
        // Entries that are not numbers or lie past the count take the defaults.
        {{kNaN}, 1, 0.9, 1.0},
        {{0.5, kNaN}, 2, 0.75, (0.5 / 0.75) * 0.5},
        {{0.5}, -3, 0.75, 1.0},
        {twenty, 99, 0.75, (0.5 / 0.75) * 0.5},
        // Ratios that are not numbers or infinite.
        {{0.5}, 1, kNaN, 1.0},
        {{0.5}, 1, kInf, 0.0},
        {{0.5, 1.0, 1.0}, 3, kInf, 0.0},
        {{0.5}, 1, -kInf, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Cohesive(c.ratio, c.list, c.count), c.expected)
            << "ratio " << c.ratio << " count " << c.count << " onset " << (c.list.empty() ? 0.0 : c.list[0]);
    }
}

TEST(PelkSpringDamage, NormalShearFactorTable) {
    const double e = std::exp(1.0);
    struct Case {
        std::vector<double> list;
        double normalRatio;
        double shearRatio;
        double normal;
        double shear;
    };
    const Case cases[] = {
        // Empty list: both springs elastic-brittle at their critical deformation.
        {{}, 1.0, 1.0, 1.0, 1.0},
        {{}, 0.3, 1.0000001, 1.0, 0.0},
        // What a broken slot passes: -inf or 0/0 normal, +inf or 0/0 shear.
        {{}, -kInf, kInf, 1.0, 0.0},
        {{}, kNaN, kNaN, 1.0, 1.0},
        {{}, -kInf, kNaN, 1.0, 1.0},
        {{}, kNaN, kInf, 1.0, 0.0},
        // Linear: normal from 0.5 to 1, shear from 2 to 4.
        {{0.5, 1, 2, 4}, 0.75, 3.0, (0.5 / 0.75) * 0.5, (2.0 / 3.0) * 0.5},
        {{0.5, 1, 2, 4}, 0.4, 2.0, 1.0, 1.0},
        {{0.5, 1, 2, 4}, 1.0, 4.0, 0.0, 0.0},
        {{0.5, 1, 2, 4}, -0.5, 10.0, 1.0, 0.0},
        {{0.5, 1, 2, 4}, -kInf, kInf, 1.0, 0.0},
        // Exponential for both springs.
        {{0.5, 1, 2, 4, 1}, 0.75, 3.0, (0.5 / 0.75) / e, (2.0 / 3.0) / e},
        // Only the normal spring given: the shear spring keeps its default.
        {{0.5, 1}, 0.75, 1.5, (0.5 / 0.75) * 0.5, 0.0},
    };
    for (const Case& c : cases) {
        // Presets other than 1 show that both factors are always written.
        double normal = 0.25;
        double shear = 0.25;
        KOLVPELKV0::NormalShear_Spring_PELK(c.normalRatio, c.shearRatio, normal, shear, c.list.data(),
                                            static_cast<int>(c.list.size()));
        EXPECT_DOUBLE_EQ(normal, c.normal) << "normal " << c.normalRatio << " size " << c.list.size();
        EXPECT_DOUBLE_EQ(shear, c.shear) << "shear " << c.shearRatio << " size " << c.list.size();
    }
}

// Past the onset a factor only falls, stays in [0, 1] and never becomes NaN.
TEST(PelkSpringDamage, FactorsFallFromOneToZero) {
    const std::vector<std::vector<double>> lists = {
        {0.5, 1.0, 0.0}, {0.5, 1.0, 1.0}, {0.2, 3.0, 0.0}, {0.2, 3.0, 1.0}, {0.5, kInf, 0.0}, {1e-300, 1e300, 1.0}};
    for (const auto& list : lists) {
        double previous = 1.0;
        for (int k = -100; k <= 600; ++k) {
            const double ratio = k / 100.0;
            const double cohesive = Cohesive(ratio, list, 3);
            double normal = 1.0;
            double shear = 1.0;
            const double pair[] = {list[0], list[1], list[0], list[1], list[2]};
            KOLVPELKV0::NormalShear_Spring_PELK(ratio, ratio, normal, shear, pair, 5);
            EXPECT_EQ(normal, cohesive);
            EXPECT_EQ(shear, cohesive);
            EXPECT_GE(cohesive, 0.0);
            EXPECT_LE(cohesive, previous) << "ratio " << ratio << " onset " << list[0];
            if (ratio <= list[0]) {
                EXPECT_EQ(cohesive, 1.0);
            }
            previous = cohesive;
        }
    }
}

}  // namespace
