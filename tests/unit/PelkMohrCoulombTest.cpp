// The law library's Mohr-Coulomb failure test and its strength file.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pelk/KOLVPELKV0.h"
#include "support/TestDirectory.h"

namespace {

using KOLVPELK::KOLVPELKV0;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Loads a strength file with the given content; returns the loader's message.
std::string Load(const std::string& content, bool withRate, bool* ok = nullptr) {
    TestDirectory dir;
    dir.Write(KOLVPELKV0::MCStrengthFileName, content);
    std::string error;
    const bool loaded = KOLVPELKV0::LoadMCStrengths(dir.File(KOLVPELKV0::MCStrengthFileName).c_str(), withRate, error);
    if (ok != nullptr) *ok = loaded;
    return error;
}

double Verdict(double s1, double s2, double s3, double flag, int factor) {
    const double principal[3] = {s1, s2, s3};
    double work[20];
    return KOLVPELKV0::MC_PELK(principal, flag, static_cast<int>(flag), factor, work, 0);
}

double RateTest(double s1, double s3, int rate, double flag = 1.0) {
    const double principal[3] = {s1, 0.5 * (s1 + s3), s3};
    double work[20];
    return KOLVPELKV0::MC_PELK(principal, flag, flag, 1, rate, work, 0);
}

// Saved state flags of an intact and of a damaged particle.
constexpr double kFlags[] = {1.0, 0.0};

TEST(PelkMohrCoulomb, LoaderNamesTheFileTheValueAndWhatWasExpected) {
    struct Case {
        std::string content;
        bool withRate;
        std::vector<std::string> message;
    };
    const Case cases[] = {
        {"", false, {"value 1 (tension cut-off in Pa)", "end of the file, which holds no value (every file needs values 1 to 4)"}},
        {"1 2", false, {"value 3 (friction angle in degrees)", "end of the file after value 2 (every file needs values 1 to 4)"}},
        {"1 2\nabc 1", false, {"value 3 (friction angle in degrees) on line 2", "'abc'"}},
        {"1 2 90 1", false, {"value 3", "up to, not including, 90", "'90'"}},
        {"-1 2 30 1", false, {"value 1 (tension cut-off in Pa)", "'-1'"}},
        {"1 nan 30 1", false, {"value 2 (cohesion in Pa)", "'nan'"}},
        {"1 2 30 x", false, {"value 4 (strength ratio of a damaged particle) on line 1", "expected 1", "'x'"}},
        {"1 2 30 1", true, {"value 5 (reference strain rate in 1/s)", "end of the file", "needs 7 values"}},
        {"1 2 30 1 10", false, {"value 6 (rate coefficient)", "all together or not at all"}},
        {"1 2 30 1 0 0.5 3", true, {"value 5", "greater than 0", "'0'"}},
        // Without the strain-rate form the rate constants are checked all the same.
        {"1 2 30 1\n0 0.5 3", false,
         {"value 5 (reference strain rate in 1/s) on line 2: expected a number greater than 0, found '0'"}},
        {"1 2 30 1 10 0.5 0.9", true, {"value 7 (maximum rate enhancement)", "1 or more"}},
        {"1 2 30 1 10 0.5 3\n4", true, {"value 8 on line 2", "end of the file after 7 values", "'4'"}},
        {"1 2 30 1 5", false, {"value 6"}},
        {"1 2 30 1 x", false, {"value 5", "'x'"}},
        // Numbers that a double cannot hold are named as such, whatever the value's range.
        {"1 2 30 1 1 1e-400 3", true, {"value 6 (rate coefficient) on line 1: '1e-400' is outside the range of a double"}},
        {"1e400 2 30 1", false, {"value 1 (tension cut-off in Pa) on line 1: '1e400' is outside the range of a double"}},
        // Derived constants that overflow: c + c, a sine that rounds to 1, an int rate over the reference rate.
        {"1 1e308 30 1", false,
         {"PELK_MC.dat: the derived compressive strength and tensile strength of the Mohr-Coulomb line are not "
          "finite; check the cohesion 1e+308 (value 2) and the friction angle 30 (value 3)"}},
        {"1 2 89.9999999 1", false,
         {"PELK_MC.dat: the derived compressive strength and slope of the Mohr-Coulomb line are not finite; check "
          "the cohesion 2 (value 2) and the friction angle 89.9999999 (value 3)"}},
        {"1 0 89.9999999 1", false, {"the derived compressive strength and slope of the Mohr-Coulomb line"}},
        {"1 2 30 1 1e-300 0.5 3", true,
         {"PELK_MC.dat: the derived ratio of the largest bond strain rate 2147483648 to the reference strain rate "
          "is not finite; check the reference strain rate 1e-300 (value 5)"}},
        {"1 2 30 1\n1e-300 0.5 3", false, {"ratio of the largest bond strain rate", "1e-300 (value 5)"}},
    };
    for (const Case& c : cases) {
        bool ok = true;
        const std::string error = Load(c.content, c.withRate, &ok);
        EXPECT_FALSE(ok) << c.content;
        EXPECT_NE(error.find(KOLVPELKV0::MCStrengthFileName), std::string::npos) << error;
        for (const std::string& part : c.message) EXPECT_NE(error.find(part), std::string::npos) << error;
    }

    std::string error;
    EXPECT_FALSE(KOLVPELKV0::LoadMCStrengths("/nonexistent-dir/PELK_MC.dat", false, error));
    EXPECT_NE(error.find("/nonexistent-dir/PELK_MC.dat: cannot open"), std::string::npos) << error;

    // Comments, a plus sign and any white space are fine; the rate constants may follow in the plain form.
    bool ok = false;
    EXPECT_EQ(Load("# t c phi d\n+2 3  # Pa\n\t0 1\n", false, &ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(Load("2 3 0 1 10 0.5 3", false, &ok), "");
    EXPECT_TRUE(ok);
    // Just inside the limits of the derived constants.
    for (const char* content : {"1 8e307 0 1", "1 2 89.999999 1", "1 2 30 1 1.2e-299 0.5 3"}) {
        EXPECT_EQ(Load(content, false, &ok), "") << content;
        EXPECT_TRUE(ok) << content;
    }
}

// Value 4 was the strength ratio of a damaged particle; only 1, which
// reduced nothing, is read now, and any other value says what changed.
TEST(PelkMohrCoulomb, LoaderTakesOnlyOneForTheDamagedParticleRatio) {
    struct Case {
        std::string content;
        bool withRate;
        std::string found;
    };
    const Case cases[] = {
        {"30.0e6 40.0e6 35 0.1\n1.0 0.05 3.0\n", true, "'0.1'"}, {"3e6 8e6 35 0.5  1 0.1 3", false, "'0.5'"},
        {"1 2 30 0", false, "'0'"},         {"1 2 30 0.9999999999", false, "'0.9999999999'"},
        {"1 2 30 1.5", false, "'1.5'"},     {"1 2 30 -1", true, "'-1'"},
    };
    for (const Case& c : cases) {
        bool ok = true;
        const std::string error = Load(c.content, c.withRate, &ok);
        EXPECT_FALSE(ok) << c.content;
        for (const std::string& part :
             {std::string(KOLVPELKV0::MCStrengthFileName) + ": value 4 (strength ratio of a damaged particle) on line 1",
              "expected 1, found " + c.found, std::string("strengths are no longer reduced"),
              std::string("both ends of a bond must reach the same verdict"), std::string("must be 1")})
            EXPECT_NE(error.find(part), std::string::npos) << error;
    }
    for (const char* one : {"1", "1.0", "+1", "1e0", "0.1e1"}) {
        bool ok = false;
        EXPECT_EQ(Load(std::string("1 2 30 ") + one + " 10 0.5 3", true, &ok), "") << one;
        EXPECT_TRUE(ok) << one;
    }
}

TEST(PelkMohrCoulomb, FailedLoadKeepsTheStrengthsAndNothingLoadedFailsEveryBond) {
    Load("2 3 0 1", false);
    EXPECT_EQ(Verdict(1.9, 0, 0, 1.0, 1), 0.0);
    bool ok = true;
    Load("0 0 0", false, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Verdict(1.9, 0, 0, 1.0, 1), 0.0);
    Load("2 1e308 0 1", false, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Verdict(1.9, 0, 0, 1.0, 1), 0.0);

    KOLVPELKV0::ClearMCStrengths();
    EXPECT_EQ(Verdict(0, 0, 0, 1.0, 1), -1.0);
    const double principal[3] = {0, 0, 0};
    EXPECT_EQ(KOLVPELKV0::MC_PELK(principal, 1.0, 1.0, 1, 0, nullptr, 0), -1.0);
}

// The strengths must stay finite at the largest scale that MC_PELK applies:
// the strength factor (below 1 counted as 1), in the rate form times the
// maximum enhancement. C = 3.84e300 for cohesion 1e300 and 35 degrees
// overflows from a factor of 46790991 on.
TEST(PelkMohrCoulomb, ScaleCheckNamesTheStrengthsThatOverflow) {
    struct Case {
        std::string content;
        int factor;
        bool withRate;
        std::string message;  // empty: the scaled strengths are finite
    };
    const Case cases[] = {
        {"1 1e300 35 1", 1, false, ""},
        {"1 1e300 35 1", 0, false, ""},
        {"1 1e300 35 1", 46790990, false, ""},
        {"1 1e300 35 1", 46790991, false,
         "PELK_MC.dat: the compressive strength is not finite when scaled by the largest strength factor of the "
         "bonds, 46790991; check the cohesion 1e+300 (value 2), the friction angle 35 (value 3) and the strength "
         "factors of the bonds"},
        {"1 1e300 35 1", INT_MAX, false,
         "PELK_MC.dat: the compressive strength and tensile strength of the Mohr-Coulomb line are not finite when "
         "scaled by the largest strength factor of the bonds, 2147483647;"},
        {"1e300 0 0 1", INT_MAX, false,
         "PELK_MC.dat: the tension cut-off is not finite when scaled by the largest strength factor of the bonds, "
         "2147483647; check the tension cut-off 1e+300 (value 1) and the strength factors of the bonds"},
        // The maximum enhancement counts only where the bonds pass their strain rate.
        {"1 1e298 35 1 1 0.05 1e11", 1, false, ""},
        {"1 1e298 35 1", 1, true, ""},
        {"1 1e298 35 1 1 0.05 1e11", 1, true,
         "PELK_MC.dat: the compressive strength and tensile strength of the Mohr-Coulomb line are not finite when "
         "scaled by the largest strength factor of the bonds, 1, and the maximum rate enhancement; check the "
         "cohesion 1e+298 (value 2), the friction angle 35 (value 3), the maximum rate enhancement 1e+11 (value 7) "
         "and the strength factors of the bonds"},
        // A scale that is infinite itself turns even a zero cut-off into no number.
        {"0 1 0 1 1 0.05 1.7e308", 2, true,
         "the tension cut-off, compressive strength and tensile strength of the Mohr-Coulomb line are not finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content + " factor " + std::to_string(c.factor));
        ASSERT_EQ(Load(c.content, false), "");
        std::string error = "unchanged";
        EXPECT_EQ(KOLVPELKV0::CheckMCStrengthScale(c.factor, c.withRate, error), c.message.empty());
        if (c.message.empty())
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }

    // What the check guards against: at the first factor it rejects, a bond
    // at rest already fails.
    ASSERT_EQ(Load("1 1e300 35 1", false), "");
    EXPECT_EQ(Verdict(0, 0, 0, 1.0, 46790990), 0.0);
    EXPECT_NE(Verdict(0, 0, 0, 1.0, 46790991), 0.0);

    // Nothing loaded: nothing to scale.
    KOLVPELKV0::ClearMCStrengths();
    std::string error;
    EXPECT_TRUE(KOLVPELKV0::CheckMCStrengthScale(INT_MAX, true, error));
    EXPECT_EQ(error, "");
}

// Cut-off t = 2, cohesion 3 and no friction: C = T = 6, so the bond holds
// while s1 < 2 and s1 - s3 < 6, whatever the saved state flag: the two ends
// of a bond pass their own particles' flags and must decide alike.
TEST(PelkMohrCoulomb, FailureTestTable) {
    ASSERT_EQ(Load("2 3 0 1", false), "");
    const double below2 = std::nextafter(2.0, 0.0);
    struct Case {
        double s1, s2, s3;
        int factor;
        double expected;  // 0 holds, 1 tension cut-off, 2 Mohr-Coulomb line, 3 no number
    };
    const Case cases[] = {
        {1.9, 0, 0, 1, 0.0},     {2.0, 0, 0, 1, 1.0},    {below2, 0, 0, 1, 0.0},  {0, 0, -5.9, 1, 0.0},
        {0, 0, -6.0, 1, 2.0},    {1, 0, -5, 1, 2.0},     {1, 0, -4.9, 1, 0.0},    {-3, -3, -3, 1, 0.0},
        {-100, -100, -105.9, 1, 0.0},
        // Where a damaged particle's halved strengths used to fail the bond.
        {0.9, 0, 0, 1, 0.0},     {1.0, 0, 0, 1, 0.0},    {0, 0, -3.0, 1, 0.0},
        // The strength factor scales every strength; 0 and below count as 1.
        {3.9, 0, 0, 2, 0.0},     {4.0, 0, 0, 2, 1.0},    {0, 0, -11.9, 2, 0.0},   {0, 0, -12.0, 2, 2.0},
        {2.0, 0, 0, 0, 1.0},     {1.9, 0, 0, 0, 0.0},    {0, 0, -5.9, 0, 0.0},    {1.9, 0, 0, -7, 0.0},
        // Values that are not numbers fail the bond; so do infinite stresses.
        {kNaN, 0, 0, 1, 3.0},    {0, kNaN, 0, 1, 3.0},   {0, 0, kNaN, 1, 3.0},
        {kInf, 0, 0, 1, 1.0},    {0, 0, -kInf, 1, 2.0},  {-kInf, -kInf, -kInf, 1, 3.0},
    };
    for (const Case& c : cases) {
        for (const double flag : kFlags) {
            const double v = Verdict(c.s1, c.s2, c.s3, flag, c.factor);
            EXPECT_EQ(v, c.expected) << c.s1 << " " << c.s2 << " " << c.s3 << " flag " << flag << " factor "
                                     << c.factor;
            EXPECT_FALSE(std::signbit(v));
        }
    }
}

// The rate form: enhancement 1 + 0.5 ln(rate / 10) above 10/s, at most 3.
TEST(PelkMohrCoulomb, RateFormTable) {
    ASSERT_EQ(Load("2 3 0 1\n10 0.5 3\n", true), "");
    const double dif100 = 1.0 + 0.5 * std::log(10.0);  // 2.1513
    struct Case {
        double s1, s3;
        int rate;
        double expected;
    };
    const Case cases[] = {
        {2.0, 0, 0, 1.0},
        {2.0, 0, 10, 1.0},  // at the reference rate: no enhancement
        {2.0 * dif100 - 1e-9, 0, 100, 0.0},
        {2.0 * dif100 + 1e-9, 0, 100, 1.0},
        {2.0 * dif100 - 1e-9, 0, -100, 0.0},  // compression rates count alike
        {0, -6.0 * dif100 + 1e-9, 100, 0.0},
        {0, -6.0 * dif100 - 1e-9, 100, 2.0},
        {5.9, 0, INT_MAX, 0.0},  // capped at 3: t = 6
        {6.0, 0, INT_MAX, 1.0},
        {6.0, 0, INT_MIN, 1.0},
    };
    for (const Case& c : cases)
        for (const double flag : kFlags)
            EXPECT_EQ(RateTest(c.s1, c.s3, c.rate, flag), c.expected) << c.s1 << " rate " << c.rate << " flag " << flag;

    // Without the rate constants the rate form enhances nothing.
    ASSERT_EQ(Load("2 3 0 1", false), "");
    EXPECT_EQ(RateTest(2.0, 0, 1000000), 1.0);
    EXPECT_EQ(RateTest(1.9, 0, 1000000), 0.0);
}

// With the strengths of a prx4d_mc material and whole strength factors the
// test decides exactly as prx4d_mc's own one.
TEST(PelkMohrCoulomb, DecidesAsThePrx4dMcTest) {
    const double t = 1.5e6, c = 4.0e6, phi = 35.0;
    ASSERT_EQ(Load("1.5e6 4.0e6 35 1", false), "");
    const double phiR = phi * 0.017453292519943;
    const double C = ((c + c) * std::cos(phiR)) / (1.0 - std::sin(phiR));
    const double T = ((c + c) * std::cos(phiR)) / (std::sin(phiR) + 1.0);
    int failures = 0;
    for (int factor = 1; factor <= 3; ++factor) {
        const double I = factor;
        for (int a = -40; a <= 10; ++a) {
            for (int b = -40; b <= a; ++b) {
                const double s1 = a * 0.5e6, s3 = b * 0.5e6;
                const bool fails = s1 >= t * I || s3 - (C * I / (T * I)) * s1 + C * I <= 0.0;
                failures += fails;
                EXPECT_EQ(Verdict(s1, 0.5 * (s1 + s3), s3, 1.0, factor) != 0.0, fails) << s1 << " " << s3;
            }
        }
    }
    EXPECT_GT(failures, 100);
}

}  // namespace
