// The law library's JHB particle strength and bond failure test.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pelk/KOLVPELKV0.h"

namespace {

using KOLVPELK::KOLVPELKV0;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A, N, B, M, SFMAX, T, sigmaHEL, PHEL, K1, K2, K3.
struct Parameters {
    double p[11];
};

double Particle(double damaged, double q, const Parameters& m) {
    double result = 99.0;  // not preset by the caller: always written
    KOLVPELKV0::JHB_PELK_Particle(damaged, q, m.p[0], m.p[1], m.p[2], m.p[3], m.p[4], m.p[5], m.p[6], m.p[7],
                                  m.p[8], m.p[9], m.p[10], result);
    return result;
}

// A = 2, N = 1, B = 1, M = 1, no cap, T = 1, sigmaHEL = 10, PHEL = 2, K1 = 4:
// intact 10 * 2 (P/2 + 0.5), fractured 10 * P/2, with P = 4 mu.
// q = 3 gives mu = 4^1.5 - 1 = 7 and P = 28; 1 + q = 0.98^2 gives
// mu = 0.98^3 - 1 = -0.058808 and P = -0.235232.
TEST(PelkJhb, ParticleStrengthTable) {
    const Parameters base{{2, 1, 1, 1, 0, 1, 10, 2, 4, 0, 0}};
    Parameters capped = base;
    capped.p[4] = 5;
    Parameters cubic = base;
    cubic.p[9] = 1;
    cubic.p[10] = 1;
    Parameters root = base;
    root.p[1] = 0.5;
    Parameters noHel = base;
    noHel.p[6] = 0;
    Parameters noPHel = base;
    noPHel.p[7] = -1;
    const double stretched = 0.98 * 0.98 - 1.0;
    const double stretchedIntact = 10.0 * 2.0 * (-0.235232 / 2.0 + 0.5);
    struct Case {
        const Parameters* m;
        double damaged;
        double q;
        double expected;
    };
    const Case cases[] = {
        {&base, 0, 0, 10.0},
        {&base, 1, 0, 0.0},  // no pressure, no fractured strength
        {&base, 0, 3, 290.0},
        {&base, 1, 3, 140.0},
        {&base, 0.5, 3, 215.0},
        {&capped, 1, 3, 50.0},
        {&capped, 0, 3, 290.0},  // the cap is the fractured curve's only
        {&cubic, 0, 3, 10.0 * 2.0 * ((28.0 + 49.0 + 343.0) / 2.0 + 0.5)},
        {&base, 0, stretched, stretchedIntact},
        {&cubic, 0, stretched, stretchedIntact},  // in tension the pressure is K1 mu alone
        {&base, 0, -0.75, 0.0},                   // beyond the hydrostatic tensile strength
        {&base, 1, stretched, 0.0},
        {&root, 0, 0, 20.0 * std::sqrt(0.5)},
        // Edges: a damage that is not a number counts as damaged, q that is not a
        // number as 0, q at or below -1 as complete expansion.
        {&base, kNaN, 3, 140.0},
        {&base, 7, 3, 140.0},
        {&base, -1, 3, 290.0},
        {&base, 0, kNaN, 10.0},
        {&base, 0, -2, 0.0},
        {&base, 0, kInf, kInf},
        {&capped, 1, kInf, 50.0},
        {&noHel, 0, 3, 0.0},
        {&noPHel, 0, 3, 0.0},
    };
    for (const Case& c : cases) {
        const double strength = Particle(c.damaged, c.q, *c.m);
        if (std::isinf(c.expected)) {
            EXPECT_EQ(strength, c.expected) << "damaged " << c.damaged << " q " << c.q;
        } else {
            EXPECT_NEAR(strength, c.expected, 1e-12 * (1.0 + std::fabs(c.expected)))
                << "damaged " << c.damaged << " q " << c.q;
        }
    }
    // Infinite parameters that would make no number give no strength.
    Parameters wild = base;
    wild.p[8] = kInf;
    wild.p[9] = -kInf;
    EXPECT_EQ(Particle(0, 3, wild), 0.0);
    Parameters endless = base;
    endless.p[6] = kInf;
    EXPECT_EQ(Particle(1, 0, endless), 0.0);
    EXPECT_EQ(Particle(0, 0, endless), kInf);
}

// The bond fails when |sigma_n| reaches strength * (1 + C ln rate) (rate in 1/s, above 1).
TEST(PelkJhb, BondFailureTable) {
    const double e2 = std::exp(2.0);
    struct Case {
        double sigma, rate, C, strength;
        int expected;
    };
    const Case cases[] = {
        {5, 0, 0.1, 10, 0},
        {10, 0, 0.1, 10, 1},
        {-10, 0, 0.1, 10, 1},
        {-9.99, 0, 0.1, 10, 0},
        {0, 0, 0.1, 0, 1},  // no strength: fails at once
        {11.9, e2, 0.1, 10, 0},
        {12.1, e2, 0.1, 10, 1},
        {-11.9, -e2, 0.1, 10, 0},
        {10.5, 0.5, 0.1, 10, 1},  // rates below 1/s enhance nothing
        {10.5, e2, -1.0, 10, 1},  // nor does a negative bond parameter
        {10.5, e2, kNaN, 10, 1},
        {10.5, kNaN, 0.1, 10, 1},
        {1e300, kInf, 0.1, 10, 0},
        {1e300, kInf, 0.0, 10, 1},
        {1e300, 0, 0.1, kInf, 0},
        {kNaN, 0, 0.1, 10, 1},
        {5, 0, 0.1, kNaN, 1},
        {kInf, 0, 0.1, kInf, 1},
    };
    for (const Case& c : cases) {
        int failed = 7;
        KOLVPELKV0::JHB_PELK_Bond(c.sigma, c.rate, c.C, c.strength, failed);
        EXPECT_EQ(failed, c.expected) << c.sigma << " rate " << c.rate << " C " << c.C << " strength " << c.strength;
    }
}

}  // namespace
