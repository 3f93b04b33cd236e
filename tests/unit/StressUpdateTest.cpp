// The plasticity programs' stress update: the elastic predictor, the plastic
// return and its correction fraction, the steps without a plastic multiplier
// that stay elastic, and the built-in and library yield laws agreeing bit
// for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>

#include "laws3d/DruckerPragerPlasticity.h"
#include "laws3d/LibraryPlasticity.h"
#include "laws3d/StressUpdate.h"
#include "model/MaterialFile.h"
#include "pelk/DruckerPragerSurface.h"
#include "support/HandModel.h"

namespace {

using Tensor = std::array<double, 6>;  // xx, yy, zz, yz, xz, xy

struct Step {
    Tensor stress;
    Tensor plasticStrain;
};

// One update of a particle holding `stress` whose total strain goes from
// `from` to `to`.
template <class Law = DruckerPragerYieldLaw>
Step Update(const Model& model, const Tensor& stress, const Tensor& from, const Tensor& to) {
    Step s{stress, from};
    model.UpdateStress<Law>(s.stress.data(), s.plasticStrain.data(), to.data(), 0);
    return s;
}

// A law that never yields: its update is the elastic predictor alone.
struct ElasticOnly {
    static double Yield(const double[6], const Material&) { return -1.0; }
    static void Directions(const double[6], const Material&, double n[6], double flow[6]) {
        for (int k = 0; k < 6; ++k) n[k] = flow[k] = 0.0;
    }
};

// The built-in law with its normal and flow direction multiplied by constants.
template <double kNormal, double kFlow>
struct ScaledDirections {
    static double Yield(const double s[6], const Material& m) { return DruckerPragerYieldLaw::Yield(s, m); }
    static void Directions(const double s[6], const Material& m, double n[6], double flow[6]) {
        DruckerPragerYieldLaw::Directions(s, m, n, flow);
        for (int k = 0; k < 6; ++k) {
            n[k] *= kNormal;
            flow[k] *= kFlow;
        }
    }
};

// The built-in law reporting a yield value that is not a number as +inf: a
// step from inside then gets the fraction 1 - (-Fo) / inf = 1 exactly.
struct NotANumberAsInfinity {
    static double Yield(const double s[6], const Material& m) {
        const double f = DruckerPragerYieldLaw::Yield(s, m);
        return std::isnan(f) ? std::numeric_limits<double>::infinity() : f;
    }
    static void Directions(const double s[6], const Material& m, double n[6], double flow[6]) {
        DruckerPragerYieldLaw::Directions(s, m, n, flow);
    }
};

// A one-particle kolv3d_dp model with the moduli of E and nu and the surface s.
struct DpParticle : HandModel {
    DpParticle(double E, double nu, const DruckerPragerSurface& s)
        : HandModel(ParticleLayout::Kolv3dPlastic, MaterialVariant::DruckerPrager, 1) {
        Material& m = material();
        m.density = 1.0;
        DeriveElasticConstants(m, E, nu, true);
        m.dpK = s.k;
        m.dpAlpha = s.alpha;
        m.dpAlphaDilation = s.alphaDilation;
        m.smoothing = s.smoothing;
    }
};

// The same for kolv3d_pelk_plastic with the library list (c, phi, psi, a).
struct LibraryParticle : HandModel {
    LibraryParticle(double E, double nu, const std::array<double, 4>& list)
        : HandModel(ParticleLayout::Kolv3dPlastic, MaterialVariant::LawPlasticity, 1) {
        Material& m = material();
        m.density = 1.0;
        DeriveElasticConstants(m, E, nu, true);
        std::copy(list.begin(), list.end(), m.lawParameters);
        m.lawParameterCount = 4;
    }
};

double Yield(const Tensor& s, const DruckerPragerSurface& surface) { return DruckerPragerYield(s.data(), surface); }

bool AllFinite(const Step& s) {
    for (int k = 0; k < 6; ++k)
        if (!std::isfinite(s.stress[k]) || !std::isfinite(s.plasticStrain[k])) return false;
    return true;
}

void ExpectSameBits(const Step& a, const Step& b, const char* what) {
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(a.stress[k], b.stress[k]) << what << ", stress component " << k;
        EXPECT_EQ(a.plasticStrain[k], b.plasticStrain[k]) << what << ", plastic strain component " << k;
    }
}

// Uniform in [-1, 1), the same on every platform.
double Uniform(std::mt19937_64& g) { return static_cast<double>(g() >> 11) * 0x1.0p-52 - 1.0; }

// A nearly hydrostatic stress (p, p, p') of the sign of `sign`, p' one step
// of p towards 0, whose J2 as the yield function evaluates it rounds below 0.
// False if none of the tried values does.
bool NearlyHydrostaticWithNegativeJ2(double sign, Tensor& s) {
    for (int i = 1; i <= 2000; ++i) {
        const double p = sign * 0.37 * i;
        s = {p, p, std::nextafter(p, 0.0), 0.0, 0.0, 0.0};
        if (DruckerPragerJ2(s.data()) < 0.0) return true;
    }
    return false;
}

// E = 2.5 and nu = 0.25 give G = 1 and a shear compliance of 0.5 exactly.
constexpr double kUnitE = 2.5;
constexpr double kUnitNu = 0.25;
// A rock-like material in pascals.
constexpr double kRockE = 30e9;
constexpr double kRockNu = 0.2;

TEST(StressUpdate, ZeroIncrementInsideKeepsTheStressAndLeavesTheInelasticStrain) {
    // E = 1 and nu = 0.25 make the compliances 1, -1/4 and 5/4: every
    // expected value below is exact.
    DpParticle m(1.0, 0.25, MakeDruckerPragerSurface(10.0, 30.0, 10.0, 0.0));
    struct Case {
        Tensor stress;
        Tensor strain;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, {0.5, -0.25, 0.125, 0.0625, -1, 2}},
        {{-2, -1, -0.5, 0.25, 0.5, -0.75}, {-1, -0.5, -0.25, 0.5, 0.25, -0.5}},
        {{-4, -4, -4, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {{1, -3, 0.5, 0, 2, 0}, {0.75, -2.5, 0.5, 0, 2.5, 0}},
    };
    const double E = 1.0;
    const double nu = 0.25;
    for (const Case& c : cases) {
        const Tensor& s = c.stress;
        ASSERT_LT(Yield(s, DruckerPragerYieldLaw::SurfaceOf(m.material())), 0.0);
        const Step r = Update(*m.model, s, c.strain, c.strain);
        const Tensor expected = {c.strain[0] - (s[0] - nu * (s[1] + s[2])) / E,
                                 c.strain[1] - (s[1] - nu * (s[0] + s[2])) / E,
                                 c.strain[2] - (s[2] - nu * (s[0] + s[1])) / E,
                                 c.strain[3] - (1 + nu) * s[3] / E,
                                 c.strain[4] - (1 + nu) * s[4] / E,
                                 c.strain[5] - (1 + nu) * s[5] / E};
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(r.stress[k], s[k]) << "stress component " << k;
            EXPECT_EQ(r.plasticStrain[k], expected[k]) << "plastic strain component " << k;
        }
    }
}

// Surface of pure shear: F = |tau| - 1 for a stress with one shear component.
const DruckerPragerSurface kShearSurface{1.0, 0.0, 0.0, 0.0};

TEST(StressUpdate, TrialStressExactlyOnTheSurfaceIsPlastic) {
    DpParticle m(kUnitE, kUnitNu, kShearSurface);
    ASSERT_EQ(m.material().shearModulus, 1.0);
    // From tau_xy = 1 on the surface, the increment turns the shear into xz:
    // the trial stress (0, 0, 0, 0, 1, 0) has F = 0 exactly.
    const Tensor stress = {0, 0, 0, 0, 0, 1};
    const Tensor from = {0, 0, 0, 0, 0, 0.5};
    const Tensor to = {0, 0, 0, 0, 0.5, 0};
    const Step elastic = Update<ElasticOnly>(*m.model, stress, from, to);
    ASSERT_EQ(Yield(elastic.stress, kShearSurface), 0.0);
    // Normal and flow along xy, multiplier -1, full correction (Fo = 0): the
    // xy part of the increment is taken back.
    const Step r = Update(*m.model, stress, from, to);
    const Tensor expectedStress = {0, 0, 0, 0, 1, 1};
    const Tensor expectedPlastic = {0, 0, 0, 0, 0, -0.5};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(r.stress[k], expectedStress[k]) << k;
        EXPECT_EQ(r.plasticStrain[k], expectedPlastic[k]) << k;
    }
    EXPECT_NE(r.stress[5], elastic.stress[5]);
}

TEST(StressUpdate, StepFromInsideCorrectsOnlyThePartBeyondTheSurface) {
    DpParticle m(kUnitE, kUnitNu, kShearSurface);
    ASSERT_EQ(m.material().shearModulus, 1.0);
    // Pure shear in xy, increment dtau = 2 G d(eps_xy). Along one shear
    // component F is linear, so the fraction r = 1 - (-Fo) / (Ft - Fo) puts a
    // step from inside exactly on the surface; from on or outside the whole
    // increment is taken back. All values are exact.
    struct Case {
        double tau;
        double dtau;
        double expected;
    };
    const Case cases[] = {
        {0.5, 1.0, 1.0},      // Fo = -1/2, Ft = 1/2: r = 1/2
        {0.75, 1.0, 1.0},     // Fo = -1/4, Ft = 3/4: r = 3/4
        {-0.5, -1.0, -1.0},   // the mirror image
        {1.0, 0.5, 1.0},      // on the surface: r = 1
        {1.5, 0.5, 1.5},      // outside: r = 1, F keeps its value
        {-1.5, -0.25, -1.5},  // outside, negative shear
    };
    for (const Case& c : cases) {
        const Tensor stress = {0, 0, 0, 0, 0, c.tau};
        const Tensor from = {0.25, -0.5, 0.125, 0, 0, 1.0};
        const Tensor to = {0.25, -0.5, 0.125, 0, 0, 1.0 + c.dtau / 2};
        const Step r = Update(*m.model, stress, from, to);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(r.stress[k], 0.0) << "tau " << c.tau << " component " << k;
        EXPECT_EQ(r.stress[5], c.expected) << "tau " << c.tau << " dtau " << c.dtau;
    }

    // An increment across the normal: tau_xy = 1/2 and the increment
    // (xz, xy) = (1, 1) give Ft = sqrt(13)/2 - 1, Fo = -1/2. The normal at
    // the old stress is xy, so only xy is corrected, by r times 1.
    const Tensor stress = {0, 0, 0, 0, 0, 0.5};
    const Tensor from = {0, 0, 0, 0, 0, 0.25};
    const Tensor to = {0, 0, 0, 0, 0.5, 0.75};
    const double ft = std::sqrt(13.0) / 2 - 1;
    const double r = 1 - 0.5 / (ft + 0.5);
    const Step s = Update(*m.model, stress, from, to);
    EXPECT_EQ(s.stress[4], 1.0);
    EXPECT_NEAR(s.stress[5], 1.5 - r, 1e-15);
}

// With smoothing 0, a stress whose deviator keeps one direction S moves along
// a straight line of the cone, and the elastic image of the flow direction
// keeps that direction too (the shear counted once makes its deviator
// parallel to the stress's). F is then linear along the whole step, so a step
// from inside ends exactly on the surface and one from on or outside keeps
// F = Fo, up to rounding.
TEST(StressUpdate, FrictionalStepAlongTheConeEndsOnTheSurfaceOrKeepsItsDistance) {
    const DruckerPragerSurface surface = MakeDruckerPragerSurface(5e6, 30.0, 10.0, 0.0);
    DpParticle m(kRockE, kRockNu, surface);
    const Tensor S = {1.0, -0.25, -0.75, 0.3, -0.2, 0.4};  // deviatoric
    const double rootJ2 = DruckerPragerRoot(S.data(), 0.0);
    const double k = surface.k;
    struct Case {
        double p;           // pressure part of the entry stress
        double fo;          // its yield value, setting the deviator's size
        double volumetric;  // strain increment a (1, 1, 1, 0, 0, 0) + b S
        double deviatoric;
    };
    const Case cases[] = {
        {-4e6, -0.5 * k, 0.0, 8e-4},       // inside to outside, shear
        {-4e6, -0.2 * k, 2e-5, 3e-4},      // inside to outside, shear and tension
        {-1e7, -0.9 * k, -5e-5, 2.5e-3},   // far inside, compression and shear
        {-4e6, 0.0, -1e-5, 2e-4},          // on the surface
        {-4e6, 0.3 * k, 1e-5, 1e-4},       // outside
        {-2e6, 0.1 * k, 0.0, -0.5e-5},     // outside, a smaller deviator but still outside
    };
    for (const Case& c : cases) {
        const double size = (c.fo + k + surface.alpha * 3 * c.p) / rootJ2;
        Tensor stress;
        Tensor from;
        Tensor to;
        for (int i = 0; i < 6; ++i) {
            const double hydrostatic = i < 3 ? 1.0 : 0.0;
            stress[i] = c.p * hydrostatic + size * S[i];
            from[i] = 1e-4 * hydrostatic - 2e-4 * S[i];
            to[i] = from[i] + c.volumetric * hydrostatic + c.deviatoric * S[i];
        }
        const double fo = Yield(stress, surface);
        ASSERT_NEAR(fo, c.fo, 1e-12 * k);
        ASSERT_GE(Yield(Update<ElasticOnly>(*m.model, stress, from, to).stress, surface), 0.0) << c.p;
        const Step r = Update(*m.model, stress, from, to);
        EXPECT_NEAR(Yield(r.stress, surface), fo < 0.0 ? 0.0 : fo, 1e-12 * k)
            << "p " << c.p << " Fo " << c.fo;
    }
}

// Only the product of the multiplier and Dm enters: n and m may come scaled
// (the library's vectors are used unnormalised).
template <class Scaled>
void ExpectSameAsUnscaled(const Model& model, const Tensor& stress, const Tensor& from, const Tensor& to) {
    const Step a = Update(model, stress, from, to);
    const Step b = Update<Scaled>(model, stress, from, to);
    const double strainScale = std::max(std::abs(to[0]), std::abs(to[5]));
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(b.stress[k], a.stress[k], 1e-12 * std::abs(a.stress[k])) << "stress " << k;
        EXPECT_NEAR(b.plasticStrain[k], a.plasticStrain[k], 1e-12 * strainScale) << "plastic strain " << k;
    }
}

TEST(StressUpdate, ScalingTheNormalOrTheFlowDirectionChangesNothing) {
    DpParticle m(kRockE, kRockNu, MakeDruckerPragerSurface(5e6, 35.0, 12.0, 1e12));
    const DruckerPragerSurface surface = DruckerPragerYieldLaw::SurfaceOf(m.material());
    struct Case {
        Tensor stress;
        Tensor from;
        Tensor to;
    };
    const Case cases[] = {
        // From inside, a shear and extension step.
        {{-2e6, -1e6, -3e6, 1e6, -5e5, 2e6}, {-1e-4, 0, -1e-4, 5e-5, 0, 8e-5}, {0, 1e-4, -1e-4, 1e-4, -2e-4, 5e-4}},
        // From outside, mostly compression.
        {{-3e7, -1e7, -1e7, 0, 4e6, 6e6}, {-1e-3, -2e-4, -2e-4, 0, 1e-4, 2e-4}, {-1.4e-3, -2e-4, -1e-4, 0, 2e-4, 3e-4}},
    };
    for (const Case& c : cases) {
        ASSERT_GE(Yield(Update<ElasticOnly>(*m.model, c.stress, c.from, c.to).stress, surface), 0.0);
        ExpectSameAsUnscaled<ScaledDirections<3.7, 1.0>>(*m.model, c.stress, c.from, c.to);
        ExpectSameAsUnscaled<ScaledDirections<1.0, 3.7>>(*m.model, c.stress, c.from, c.to);
        ExpectSameAsUnscaled<ScaledDirections<-0.5, 1.0>>(*m.model, c.stress, c.from, c.to);
        ExpectSameAsUnscaled<ScaledDirections<1.0, -0.5>>(*m.model, c.stress, c.from, c.to);
        ExpectSameAsUnscaled<ScaledDirections<-0.5, 3.7>>(*m.model, c.stress, c.from, c.to);
    }
}

// From a stress on the smoothed surface, a small outward step ends on it up
// to a term of second order in the step: ten times smaller a step leaves a
// distance about a hundred times smaller.
TEST(StressUpdate, PlasticStepFromTheSurfaceStaysOnItToFirstOrder) {
    const DruckerPragerSurface surface = MakeDruckerPragerSurface(5e6, 35.0, 12.0, 1e12);
    DpParticle m(kRockE, kRockNu, surface);
    const Tensor deviators[] = {{1, -0.5, -0.5, 0, 0, 0}, {0.2, 0.3, -0.5, 0.7, -0.1, 0.4}, {0, 0, 0, 0, 0, 1}};
    const double pressures[] = {-1e7, -1e6, 1e6};
    std::mt19937_64 g(20240611);
    for (const Tensor& S : deviators) {
        for (const double p : pressures) {
            // The size of the deviator that puts p (1, 1, 1) + size S on the surface.
            const double root = surface.k + surface.alpha * 3 * p;
            const double j2 = std::pow(DruckerPragerRoot(S.data(), 0.0), 2);
            const double size = std::sqrt((root * root - surface.smoothing) / j2);
            Tensor stress;
            for (int i = 0; i < 6; ++i) stress[i] = p * (i < 3 ? 1.0 : 0.0) + size * S[i];
            ASSERT_LT(std::abs(Yield(stress, surface)), 1e-12 * surface.k);
            Tensor normal;
            Tensor flow;
            DruckerPragerDirections(stress.data(), surface, normal.data(), flow.data());
            const Tensor from = {1e-4, -2e-4, 3e-5, 0, 5e-5, -1e-4};
            for (int trial = 0; trial < 5; ++trial) {
                // Strain along the normal, turned off it at random: an
                // outward step that is not tangential.
                Tensor direction;
                for (int i = 0; i < 6; ++i) direction[i] = normal[i] + 0.1 * Uniform(g);
                double distance[2];
                double reach[2];
                for (int j = 0; j < 2; ++j) {
                    const double h = j == 0 ? 1e-6 : 1e-7;
                    Tensor to;
                    for (int i = 0; i < 6; ++i) to[i] = from[i] + h * direction[i];
                    reach[j] = Yield(Update<ElasticOnly>(*m.model, stress, from, to).stress, surface);
                    ASSERT_GT(reach[j], 0.0);
                    distance[j] = std::abs(Yield(Update(*m.model, stress, from, to).stress, surface));
                }
                EXPECT_LT(distance[0], 1e-3 * reach[0]) << "p " << p << " trial " << trial;
                EXPECT_LT(distance[1], 1e-4 * reach[1]) << "p " << p << " trial " << trial;
                EXPECT_GT(distance[0], 30 * distance[1]) << "p " << p << " trial " << trial;
            }
        }
    }
}

// kolv3d_pelk_plastic with the list (c, phi, psi, a) follows kolv3d_dp with
// the same surface bit for bit, over loading, unloading and reloading.
TEST(StressUpdate, LibraryLawFollowsTheBuiltInSurfaceBitForBit) {
    const std::array<double, 4> lists[] = {
        {5e6, 35.0, 12.0, 1e12},
        {5e6, 30.0, 30.0, 0.0},
        {2e6, 0.0, 0.0, 1e10},
    };
    for (const auto& list : lists) {
        DpParticle dp(kRockE, kRockNu, MakeDruckerPragerSurface(list[0], list[1], list[2], list[3]));
        LibraryParticle library(kRockE, kRockNu, list);
        std::mt19937_64 g(7);
        // Shear with some compression, reversed now and then.
        const Tensor loading = {-0.3, -0.1, 0.1, 0.2, -0.4, 1.0};
        Step a{{}, {}};
        Step b{{}, {}};
        Tensor strain = {};
        int plastic = 0;
        int elastic = 0;
        for (int step = 0; step < 400; ++step) {
            const double sense = (step / 60) % 3 == 1 ? -1.0 : 1.0;
            Tensor next;
            for (int i = 0; i < 6; ++i) next[i] = strain[i] + 5e-6 * (sense * loading[i] + 0.5 * Uniform(g));
            const Tensor plasticBefore = a.plasticStrain;
            a = Update(*dp.model, a.stress, strain, next);
            b = Update<LibraryYieldLaw>(*library.model, b.stress, strain, next);
            ExpectSameBits(a, b, "library against built-in");
            ASSERT_TRUE(AllFinite(a)) << "step " << step;
            double change = 0.0;
            for (int i = 0; i < 6; ++i) change = std::max(change, std::abs(a.plasticStrain[i] - plasticBefore[i]));
            ++(change > 1e-12 ? plastic : elastic);
            strain = next;
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_GT(plastic, 20) << "friction " << list[1];
        EXPECT_GT(elastic, 20) << "friction " << list[1];
    }
}

// A step past the surface whose directions give n . Dm = 0 is the elastic
// predictor, for either yield law.
template <class Law>
void ExpectElastic(const Model& model, const Tensor& stress, const Tensor& from, const Tensor& to, const char* what) {
    const Step r = Update<Law>(model, stress, from, to);
    ExpectSameBits(r, Update<ElasticOnly>(model, stress, from, to), what);
    EXPECT_TRUE(AllFinite(r)) << what;
}

TEST(StressUpdate, StepsWithoutAPlasticMultiplierAreElastic) {
    struct Case {
        const char* what;
        std::array<double, 4> list;
        Tensor stress;
        Tensor to;
    };
    const Case cases[] = {
        // The first step from zero stress: the apex of the unsmoothed cone, W = 0.
        {"apex of the cone", {5e6, 35.0, 12.0, 0.0}, {0, 0, 0, 0, 0, 0}, {-1e-4, 1e-4, 0, 0, 2e-4, 5e-4}},
        // No friction or dilation on the hydrostatic axis: n and m have length 0.
        {"hydrostatic without friction", {5e6, 0.0, 0.0, 1e12}, {-3e6, -3e6, -3e6, 0, 0, 0}, {0, 0, 0, 4e-4, 0, 0}},
        // Friction without dilation: n is defined, m has length 0.
        {"hydrostatic without dilation", {5e6, 35.0, 0.0, 1e12}, {2e7, 2e7, 2e7, 0, 0, 0}, {1e-3, 1e-3, 1e-3, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const DruckerPragerSurface surface = MakeDruckerPragerSurface(c.list[0], c.list[1], c.list[2], c.list[3]);
        DpParticle dp(kRockE, kRockNu, surface);
        LibraryParticle library(kRockE, kRockNu, c.list);
        const Tensor from = {};
        ASSERT_GE(Yield(Update<ElasticOnly>(*dp.model, c.stress, from, c.to).stress, surface), 0.0) << c.what;
        ExpectElastic<DruckerPragerYieldLaw>(*dp.model, c.stress, from, c.to, c.what);
        ExpectElastic<LibraryYieldLaw>(*library.model, c.stress, from, c.to, c.what);
    }
}

TEST(StressUpdate, EntryStressWhoseJ2RoundsBelowZeroIsElastic) {
    const std::array<double, 4> list = {1.0, 30.0, 10.0, 0.0};
    const DruckerPragerSurface surface = MakeDruckerPragerSurface(list[0], list[1], list[2], list[3]);
    DpParticle dp(kUnitE, kUnitNu, surface);
    LibraryParticle library(kUnitE, kUnitNu, list);
    int found = 0;
    for (const double sign : {-1.0, 1.0}) {
        Tensor stress;
        if (!NearlyHydrostaticWithNegativeJ2(sign, stress)) continue;
        ++found;
        ASSERT_LT(DruckerPragerJ2(stress.data()), 0.0);
        // A shear step well past the surface.
        const Tensor from = {};
        const Tensor to = {0, 0, 0, 0, 0, 50.0};
        ASSERT_GE(Yield(Update<ElasticOnly>(*dp.model, stress, from, to).stress, surface), 0.0);
        ExpectElastic<DruckerPragerYieldLaw>(*dp.model, stress, from, to, "root not a number");
        ExpectElastic<LibraryYieldLaw>(*library.model, stress, from, to, "root not a number");
    }
    if (found == 0) GTEST_SKIP() << "no stress found whose J2 rounds below 0";
}

// A trial stress whose J2 rounds below 0 has the yield value of J2 = 0: an
// unloading step back to a nearly hydrostatic stress, well inside the
// surface, is elastic, for either yield law.
TEST(StressUpdate, TrialStressWhoseJ2RoundsBelowZeroIsElastic) {
    const std::array<double, 4> list = {1.0, 30.0, 10.0, 0.0};
    const DruckerPragerSurface surface = MakeDruckerPragerSurface(list[0], list[1], list[2], list[3]);
    DpParticle dp(kUnitE, kUnitNu, surface);
    LibraryParticle library(kUnitE, kUnitNu, list);
    ASSERT_EQ(dp.material().shearModulus, 1.0);
    // The step takes the shear of 0.25 away exactly, 2 G d(eps_xy) = -0.25,
    // and leaves the normal stresses as they are.
    const Tensor stress = {-6.29, -6.29, -6.2899999999999991, 0, 0, 0.25};
    const Tensor from = {0, 0, 0, 0, 0, 0.125};
    const Tensor to = {0, 0, 0, 0, 0, 0};
    const Tensor trial = {-6.29, -6.29, -6.2899999999999991, 0, 0, 0};
    ASSERT_LT(DruckerPragerJ2(trial.data()), 0.0);
    ASSERT_LT(Yield(stress, surface), 0.0);
    EXPECT_LT(Yield(trial, surface), 0.0);

    const Step r = Update(*dp.model, stress, from, to);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(r.stress[k], trial[k]) << "stress component " << k;
    ExpectElastic<DruckerPragerYieldLaw>(*dp.model, stress, from, to, "J2 below 0, built-in");
    ExpectElastic<LibraryYieldLaw>(*library.model, stress, from, to, "J2 below 0, library");
}

// A negative smoothing constant leaves the root undefined near the
// hydrostatic axis. A step from inside to a trial stress there, whose yield
// value is not a number, takes the whole correction and stays finite. The
// material files reject such a constant; the update keeps the guard for a
// material made in code.
TEST(StressUpdate, TrialYieldNotANumberFromInsideTakesTheFullCorrection) {
    const std::array<double, 4> list = {1.0, 30.0, 10.0, -1.0};
    const DruckerPragerSurface surface = MakeDruckerPragerSurface(list[0], list[1], list[2], list[3]);
    DpParticle dp(kUnitE, kUnitNu, surface);
    LibraryParticle library(kUnitE, kUnitNu, list);
    ASSERT_EQ(dp.material().shearModulus, 1.0);
    // Pure shear 1.25 has the root sqrt(1.5625 - 1) = 0.75 < k; the step
    // takes it to 0.75, where J2 + a = 0.5625 - 1 is below 0.
    const Tensor stress = {0, 0, 0, 0, 0, 1.25};
    const Tensor from = {0, 0, 0, 0, 0, 0.25};
    const Tensor to = {0, 0, 0, 0, 0, 0};
    ASSERT_LT(Yield(stress, surface), 0.0);
    const Step trial = Update<ElasticOnly>(*dp.model, stress, from, to);
    ASSERT_EQ(trial.stress[5], 0.75);
    ASSERT_TRUE(std::isnan(Yield(trial.stress, surface)));

    const Step r = Update(*dp.model, stress, from, to);
    EXPECT_TRUE(AllFinite(r));
    ExpectSameBits(r, Update<NotANumberAsInfinity>(*dp.model, stress, from, to), "full correction");
    EXPECT_NE(r.stress[5], trial.stress[5]);
    ExpectSameBits(Update<LibraryYieldLaw>(*library.model, stress, from, to), r, "library");
}

}  // namespace
