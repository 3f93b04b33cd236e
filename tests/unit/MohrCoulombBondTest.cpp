// The Mohr-Coulomb macro-micro bond law of prx4d_mc and its two law-library
// forms: the law of one bond (stress failure, softening, break, compression),
// the 0.1 reduction between damaged particles, the particle stress sums, the
// equivalence with prx4d while nothing fails, the conversions to the
// library's ints, the library's verdicts and the rate of prx4d_mc_pelk_dif,
// and independence of the thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "laws4d/ElasticBrittleBond4d.h"
#include "laws4d/LibraryMohrCoulomb.h"
#include "laws4d/MohrCoulombBond.h"
#include "model/MaterialFile.h"
#include "pelk/KOLVPELKV0.h"
#include "support/Blocks4d.h"
#include "support/ErrorOf.h"
#include "support/HandModel.h"
#include "support/TestDirectory.h"
#include "support/ThreadCounts.h"

namespace {

using KOLVPELK::KOLVPELKV0;
using Kernel = void (*)(Model&);

const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Particles 0 at the origin and 1 at (1, 0, 0) in the reference state,
// radius 0.5, bonded with strength factor I; kn 8 and no mirror spring, so
// that particle 0 feels kn E D along x; critical elongation 1, softening
// ratio 0.25. The strengths (t 10, c 100, phi 30) hold against the stress
// that the bond itself leaves, so only a previous stress set by a test fails it.
struct McPair : HandModel {
    explicit McPair(double I = 1.0) : HandModel(ParticleLayout::Prx4dMc, MaterialVariant::MohrCoulomb, 2) {
        Place(0, 0.0, 0.0, 0.0);
        Place(1, 1.0, 0.0, 0.0);
        slot0 = Bond(0, 1, I);
        material().normalStiffness = 8.0;
        material().criticalNormal = 1.0;
        material().softeningRatio = 0.25;
        material().tensileStrength = 10.0;
        DeriveMohrCoulombStrengths(material(), 100.0, 30.0);
    }
    // The stress both particles carried in the step before the next one.
    void Previous(const std::array<double, 6>& stress) {
        for (int i = 0; i < 2; ++i) std::copy(stress.begin(), stress.end(), a().tensor.begin() + 6 * i);
    }
    // One step with particle 1 at (L, 0, 0), on force sums that start at 0.
    void Step(double L, Kernel kernel = prx4d_mc::ComputeForce_LCIII) {
        a().position[3] = L;
        std::fill(a().force.begin(), a().force.end(), 0.0);
        std::fill(a().wForce.begin(), a().wForce.end(), 0.0);
        kernel(*model);
    }
    // The two ends' records of the bond.
    void ExpectSlots(int intact, double factor, double damage) {
        for (const int s : {slot0, slot1}) {
            EXPECT_EQ(a().slotIntact[s], intact) << "slot " << s;
            EXPECT_DOUBLE_EQ(a().slotFactor[s], factor) << "slot " << s;
            EXPECT_DOUBLE_EQ(a().slotDamage[s], damage) << "slot " << s;
        }
    }
    void SetSlots(int intact, double factor) {
        for (const int s : {slot0, slot1}) {
            a().slotIntact[s] = intact;
            a().slotFactor[s] = factor;
        }
    }
    int slot0;
    int slot1 = kSlotStride;
};

const std::array<double, 6> kFailing = {20.0, 0.0, 0.0, 0.0, 0.0, 0.0};  // s1 = 20 >= t = 10

TEST(MohrCoulombBond, WorkedLawOfOneBond) {
    // Failure at E_f = 0.5: the factor becomes E_f / (J critical) = 2, so the
    // limit is c'' = 2 and softening starts at J c'' = E_f. With L0 = 1 the
    // stress xx of each particle is 0.5 kn E D, half the force.
    const struct {
        const char* what;
        double L;
        bool failingStress;
        double force0;  // kn E D
        int intact;
        double factor;
        double damage;
        double flag;
    } steps[] = {
        {"intact, full force", 1.25, false, 2.0, 1, 1.0, 1.0, 1.0},
        {"fails: still the full force", 1.5, true, 4.0, 0, 2.0, 1.0, 1.0},
        {"softening starts at E_f", 1.5, false, 4.0, 0, 2.0, 1.0, 1.0},
        // s = (2 - 1.25) 0.25 / (0.75 1.25) = 0.2, halfway down from kn E_f = 4.
        {"midway", 2.25, false, 2.0, 0, 2.0, 0.2, 1.0},
        {"unloaded in tension keeps its damage", 1.5, false, 0.8, 0, 2.0, 0.2, 1.0},
        {"compression in full", 0.75, false, -2.0, 0, 2.0, 0.2, 1.0},
        {"at the limit: holds with nothing left", 3.0, false, 0.0, 0, 2.0, 0.0, 1.0},
        {"beyond the limit: breaks", 3.25, false, 0.0, 0, 0.0, 0.0, 0.0},
        {"broken, compressed: full force", 0.5, false, -4.0, 0, 0.0, 0.0, 0.0},
        {"broken, stretched: nothing", 1.0 + 0x1p-20, false, 0.0, 0, 0.0, 0.0, 0.0},
    };
    McPair m;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.failingStress) m.Previous(kFailing);
        m.Step(s.L);
        EXPECT_DOUBLE_EQ(m.F(0, 0), s.force0);
        EXPECT_EQ(m.F(1, 0), -m.F(0, 0));
        for (const int i : {0, 1}) {
            EXPECT_EQ(m.F(i, 1), 0.0);
            EXPECT_EQ(m.F(i, 2), 0.0);
            EXPECT_EQ(m.a().wForce[i], 0.0);
            EXPECT_EQ(m.a().stateFlag[i], s.flag);
            EXPECT_DOUBLE_EQ(m.a().tensor[6 * i], 0.5 * s.force0);
            for (int k = 1; k < 6; ++k) EXPECT_EQ(m.a().tensor[6 * i + k], 0.0);
        }
        m.ExpectSlots(s.intact, s.factor, s.damage);
    }
}

TEST(MohrCoulombBond, SofteningScalesTheWholeBondIncludingTheMirrorSpring) {
    // The midway state of the worked law, now with a mirror spring and moved
    // fourth coordinates, against the same bond intact.
    auto configure = [](McPair& m) {
        m.material().secondStiffness = 4.0;
        m.a().w[0] = -0.75;
        m.a().w[1] = -0.625;
        m.Move(1, 0.0, 0.25, 0.0);
    };
    McPair full;
    configure(full);
    full.Step(2.25);
    McPair soft;
    configure(soft);
    soft.SetSlots(0, 2.0);
    soft.Step(2.25);
    const double D = soft.a().slotDamage[soft.slot0];
    EXPECT_GT(D, 0.0);
    EXPECT_LT(D, 0.25);
    for (const int i : {0, 1}) {
        const double self = (std::fabs(2.0 * full.a().w[i]) - 1.0) * 4.0;
        EXPECT_DOUBLE_EQ(soft.a().wForce[i] - self, D * (full.a().wForce[i] - self));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(soft.F(i, k), full.F(i, k) * D);
        for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(soft.a().tensor[6 * i + k], D * full.a().tensor[6 * i + k]);
    }
    EXPECT_NE(full.a().tensor[5], 0.0);
}

TEST(MohrCoulombBond, FailureUnderCompressionActsAsBroken) {
    for (const double Lf : {0.75, 1.0}) {  // E_f = -0.25 and 0
        SCOPED_TRACE(Lf);
        McPair m;
        m.Previous(kFailing);
        m.Step(Lf);
        EXPECT_DOUBLE_EQ(m.F(0, 0), 8.0 * (Lf - 1.0));
        m.ExpectSlots(0, 0.0, 1.0);
        EXPECT_FALSE(std::signbit(m.a().slotFactor[m.slot0]));
        m.Step(0.5);
        EXPECT_EQ(m.F(0, 0), -4.0);
        EXPECT_EQ(m.a().stateFlag[0], 1.0);
        m.Step(1.0 + 0x1p-20);
        EXPECT_EQ(m.F(0, 0), 0.0);
        EXPECT_EQ(m.a().stateFlag[0], 0.0);
        EXPECT_EQ(m.a().stateFlag[1], 0.0);
        m.Step(0.5);
        EXPECT_EQ(m.F(0, 0), -4.0);
    }
}

TEST(MohrCoulombBond, OwnTestReachesTheCutOffAndTheLineOnEquality) {
    // Material 0: t 2, T 4, C 8; material 1: t 3, T 6, C 12. A pair of the two
    // takes the smaller values; the line is s3 - 2 s1 + C I <= 0 for both.
    HandModel m(ParticleLayout::Prx4dMc, MaterialVariant::MohrCoulomb, 3, 2);
    for (int k = 0; k < 2; ++k) {
        m.material(k).tensileStrength = 2.0 + k;
        m.material(k).mcTensileStrength = 4.0 + 2.0 * k;
        m.material(k).compressiveStrength = 8.0 + 4.0 * k;
    }
    m.a().materialId[1] = m.a().materialId[2] = 1;
    const prx4d_mc::MohrCoulombTest test{{*m.model}};
    const double below2 = std::nextafter(2.0, 0.0);
    const struct {
        int j;  // the neighbour of particle 1: 0 (mixed pair) or 2 (material 1)
        double I;
        double s1, s3;
        bool fails;
    } cases[] = {
        {0, 1.0, 2.0, 0.0, true},     {0, 1.0, below2, 0.0, false},  // cut-off
        {0, 1.0, 1.0, -6.0, true},    {0, 1.0, 1.0, -5.5, false},    // line
        {0, 1.0, 0.0, -8.0, true},    {0, 1.0, 0.0, -7.75, false},   //
        {0, 2.0, 4.0, 0.0, true},     {0, 2.0, 3.5, 0.0, false},     // the factor scales all three
        {0, 2.0, 0.0, -16.0, true},   {0, 2.0, 0.0, -15.5, false},   //
        {0, 0.5, 1.0, 0.0, true},     {0, 0.5, 0.0, -4.0, true},     {0, 0.5, 0.75, -2.0, false},
        {0, 0.0, 0.0, 0.0, true},                                    // a zero factor fails at rest
        {2, 1.0, 3.0, 0.0, true},     {2, 1.0, 2.5, 0.0, false},     // one material: its own values
        {2, 1.0, 0.0, -12.0, true},   {2, 1.0, 0.0, -11.5, false},
    };
    for (const auto& c : cases) {
        const double s[3] = {c.s1, 0.5 * (c.s1 + c.s3), c.s3};
        EXPECT_EQ(test.FailsAt(1, c.j, c.I, s), c.fails)
            << "j " << c.j << " I " << c.I << " s1 " << c.s1 << " s3 " << c.s3;
    }
}

TEST(MohrCoulombBond, SofteningBondBetweenTwoDamagedParticlesBreaksAboveATenthOfItsLimit) {
    // A softening slot with c' = 1.25 and J = 0.5; 0.1 c' is exactly 0.125.
    const double above = std::nextafter(1.125, 2.0);
    const struct {
        double saved0, saved1;
        double L;
        bool breaks;
        double damage;
    } cases[] = {
        {0.0, 0.0, 1.125, false, 0.0},  // E = c'' holds, with nothing left
        {0.0, 0.0, above, true, 1.0},
        {1.0, 0.0, above, false, 1.0},  // one damaged particle: the full limit
        {0.0, 1.0, above, false, 1.0},
        {1.0, 1.0, 2.25, false, 0.0},
        {1.0, 1.0, std::nextafter(2.25, 3.0), true, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.saved0 << " " << c.saved1 << " L " << c.L);
        McPair m;
        m.material().criticalNormal = 1.25;
        m.material().softeningRatio = 0.5;
        m.SetSlots(0, 1.0);
        m.a().savedStateFlag[0] = c.saved0;
        m.a().savedStateFlag[1] = c.saved1;
        m.Step(c.L);
        m.ExpectSlots(0, c.breaks ? 0.0 : 1.0, c.damage);
        for (const int i : {0, 1}) EXPECT_EQ(m.a().stateFlag[i], c.breaks ? 0.0 : 1.0);
        if (c.breaks || c.damage == 0.0) EXPECT_EQ(m.F(0, 0), 0.0);
        else EXPECT_GT(m.F(0, 0), 0.0);
    }
}

TEST(MohrCoulombBond, ParticleWithoutBondsOrContactsEndsWithZeroStress) {
    HandModel m(ParticleLayout::Prx4dMc, MaterialVariant::MohrCoulomb, 1);
    const std::vector<double> initial = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    m.a().tensor = initial;
    prx4d_mc::ComputeForce_LCIII(*m.model);
    EXPECT_EQ(m.a().previousStress, initial);
    EXPECT_EQ(m.a().tensor, std::vector<double>(6, 0.0));
}

TEST(MohrCoulombBond, BondStressWorkedByHand) {
    // Reference (2, 3, 6) (L0 = 7), current (4, 6, 12) (L = 14): fn = 2 * 7 / 14
    // = 1, so F = d; weight 0.5 L0 / L = 0.25, divided by the volume 2 and 1.
    HandModel m(ParticleLayout::Prx4dMc, MaterialVariant::MohrCoulomb, 2);
    m.Place(1, 2.0, 3.0, 6.0);
    m.Move(1, 2.0, 3.0, 6.0);
    m.Bond(0, 1);
    for (const int i : {0, 1}) m.a().radius[i] = 3.5;
    m.a().volume[0] = 2.0;
    m.material().normalStiffness = 2.0;
    m.material().criticalNormal = 10.0;
    m.material().softeningRatio = 0.5;
    m.material().tensileStrength = 1e9;
    DeriveMohrCoulombStrengths(m.material(), 1e9, 30.0);
    prx4d_mc::ComputeForce_LCIII(*m.model);
    const std::vector<double> expected = {2.0, 4.5, 18.0, 9.0, 6.0, 3.0, 4.0, 9.0, 36.0, 18.0, 12.0, 6.0};
    EXPECT_EQ(m.a().tensor, expected);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(m.F(0, k), m.a().position[3 + k]);
        EXPECT_EQ(m.F(1, k), -m.F(0, k));
    }
    EXPECT_EQ(m.a().slotIntact[0], 1);
}

TEST(MohrCoulombBond, ContactsRepelAndAddStress) {
    // Radii 7, d = (2, 3, 6): gap -7 over distance 7, so with kn 1 the force
    // is -d and the weight 0.5 (ri + rj) / distance is 1.
    const struct {
        double x, y, z;
        double scale;  // force0 = -scale d, tensor0 = -scale d d^T
    } cases[] = {{2.0, 3.0, 6.0, 1.0}, {4.0, 6.0, 12.0, 0.0}, {0.0, 0.0, 0.0, 0.0}};  // overlap, gap 0, coincident
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        HandModel m(ParticleLayout::Prx4dMc, MaterialVariant::MohrCoulomb, 2);
        m.material().normalStiffness = 1.0;
        m.material().secondStiffness = 5.0;
        for (const int i : {0, 1}) m.a().radius[i] = 7.0;
        m.Place(1, c.x, c.y, c.z);
        m.Contact(0, 1);
        prx4d_mc::ComputeForce_LCIII(*m.model);
        const double d[3] = {c.x, c.y, c.z};
        const double tensor[6] = {d[0] * d[0], d[1] * d[1], d[2] * d[2], d[1] * d[2], d[2] * d[0], d[0] * d[1]};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(m.F(0, k), -c.scale * d[k]);
            EXPECT_EQ(m.F(1, k), -m.F(0, k));
        }
        for (const int i : {0, 1}) {
            EXPECT_EQ(m.a().wForce[i], 0.0);
            for (int k = 0; k < 6; ++k) EXPECT_EQ(m.a().tensor[6 * i + k], -c.scale * tensor[k]);
        }
    }
}

TEST(MohrCoulombBond, BondWithCoincidentCentresIsPassedOver) {
    McPair m;
    m.material().secondStiffness = 4.0;
    m.a().w[0] = -0.75;  // self term (1.5 - 1) 4 = 2
    m.Previous(kFailing);
    m.Step(0.0);
    m.ExpectSlots(1, 1.0, 1.0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m.F(0, k), 0.0);
    EXPECT_EQ(m.a().wForce[0], 2.0);
    EXPECT_EQ(m.a().tensor, std::vector<double>(12, 0.0));
}


TEST(MohrCoulombBond, IntactBondsActAsPrx4dBitForBit) {
    HandModel mc(ParticleLayout::Prx4dMc, MaterialVariant::MohrCoulomb, 64, 2);
    HandModel elastic(ParticleLayout::Prx4d, MaterialVariant::Elastic, 64, 2);
    BuildJitteredBlock4d(mc, 5, false);
    BuildJitteredBlock4d(elastic, 5, false);
    for (int k = 0; k < 2; ++k) mc.material(k).criticalNormal = elastic.material(k).criticalNormal = 1.0;
    for (int k = 0; k < 2; ++k) {
        mc.material(k).tensileStrength = 1e30;  // nothing fails
        DeriveMohrCoulombStrengths(mc.material(k), 1e30, 30.0);
    }
    ASSERT_EQ(mc.a().position, elastic.a().position);
    prx4d_mc::ComputeForce_LCIII(*mc.model);
    prx4d::ComputeForce_LCIII(*elastic.model);
    EXPECT_EQ(mc.a().force, elastic.a().force);
    EXPECT_EQ(mc.a().wForce, elastic.a().wForce);
    EXPECT_EQ(elastic.a().stateFlag, std::vector<double>(64, 1.0));
    EXPECT_EQ(mc.a().slotIntact, elastic.a().slotIntact);
    EXPECT_EQ(mc.a().slotFactor, elastic.a().slotFactor);
    EXPECT_NE(std::count(mc.a().tensor.begin(), mc.a().tensor.end(), 0.0), 6 * 64);
}

TEST(MohrCoulombBond, ResultsDoNotDependOnTheThreadCount) {
    const auto [one, four] = AtOneAndFourThreads([] {
        HandModel m(ParticleLayout::Prx4dMc, MaterialVariant::MohrCoulomb, 64, 2);
        BuildJitteredBlock4d(m, 11, true);
        std::mt19937 random(3);
        std::uniform_real_distribution<double> stress(-1.0e5, 1.0e5);
        std::uniform_real_distribution<double> jitter(-0.02, 0.02);
        for (double& s : m.a().tensor) s = stress(random);
        for (int step = 0; step < 4; ++step) {
            std::fill(m.a().force.begin(), m.a().force.end(), 0.0);
            std::fill(m.a().wForce.begin(), m.a().wForce.end(), 0.0);
            prx4d_mc::ComputeForce_LCIII(*m.model);
            m.a().savedStateFlag = m.a().stateFlag;
            for (int i = 0; i < 64; ++i) m.Move(i, jitter(random), jitter(random), jitter(random));
        }
        const ParticleArrays& a = m.a();
        return std::make_tuple(a.force, a.wForce, a.tensor, a.previousStress, a.stateFlag, a.slotFactor, a.slotIntact,
                               a.slotDamage);
    });
    EXPECT_EQ(one, four);
    // The run went through every state: failed, softened and broken bonds.
    const std::vector<double>& flags = std::get<4>(one);
    const std::vector<double>& damage = std::get<7>(one);
    const std::vector<int>& intact = std::get<6>(one);
    EXPECT_GT(std::count(flags.begin(), flags.end(), 0.0), 0);
    EXPECT_GT(std::count_if(damage.begin(), damage.end(), [](double d) { return d > 0.0 && d < 1.0; }), 0);
    const std::vector<double>& factors = std::get<5>(one);
    int failed = 0;
    int stillIntact = 0;
    for (std::size_t s = 0; s < intact.size(); ++s) {
        if (intact[s] == 0 && factors[s] != 0.0) ++failed;
        if (intact[s] == 1 && factors[s] != 0.0) ++stillIntact;
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(stillIntact, 0);
}

TEST(MohrCoulombBond, ConversionsToTheLibrarysInts) {
    const double big = static_cast<double>(INT_MAX);
    const double small = static_cast<double>(INT_MIN);
    const struct {
        double v;
        int expected;
    } cases[] = {
        {0.8, 0},          {-0.8, 0},         {1.7, 1},         {-1.7, -1},        {2.4, 2},
        {-0.0, 0},         {1e300, INT_MAX},  {-1e300, INT_MIN}, {kInf, INT_MAX},  {-kInf, INT_MIN},
        {kNaN, 0},         {big, INT_MAX},    {big + 0.5, INT_MAX}, {big + 1.0, INT_MAX}, {big - 1.0, INT_MAX - 1},
        {small, INT_MIN},  {small - 0.5, INT_MIN}, {small - 1.0, INT_MIN}, {small + 1.0, INT_MIN + 1},
    };
    for (const auto& c : cases) EXPECT_EQ(mohr_coulomb::TruncatedToInt(c.v), c.expected) << c.v;
}

TEST(MohrCoulombBond, PostFailureAndSofteningFactors) {
    using mohr_coulomb::PostFailureFactor;
    using mohr_coulomb::SofteningFactor;
    const struct {
        double E, J, cPrime, expected;
    } failures[] = {
        {0.5, 0.25, 1.0, 2.0}, {0.25, 0.5, 2.0, 0.25}, {-0.5, 0.25, 1.0, 0.0}, {0.0, 0.25, 1.0, 0.0},
        // Without a softening range the failed bond acts as broken.
        {0.5, 0.0, 1.0, 0.0}, {0.5, 0.25, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}, {-0.5, 0.0, 0.0, 0.0},
    };
    for (const auto& c : failures) {
        const double f = PostFailureFactor(c.E, c.J, c.cPrime);
        EXPECT_EQ(f, c.expected) << c.E << " " << c.J << " " << c.cPrime;
        EXPECT_FALSE(std::signbit(f));
    }
    EXPECT_EQ(SofteningFactor(0.5, 0.25, 2.0), 1.0);  // E = J limit
    EXPECT_DOUBLE_EQ(SofteningFactor(1.25, 0.25, 2.0), 0.2);
    EXPECT_EQ(SofteningFactor(2.0, 0.25, 2.0), 0.0);

    // In the kernel: J = 0 fails the bond with factor 0, and it breaks when stretched.
    McPair m;
    m.material().softeningRatio = 0.0;
    m.Previous(kFailing);
    m.Step(1.5);
    m.ExpectSlots(0, 0.0, 1.0);
    m.Step(1.5);
    EXPECT_EQ(m.a().stateFlag[0], 0.0);
    EXPECT_EQ(m.F(0, 0), 0.0);
    for (const double v : m.a().tensor) EXPECT_FALSE(std::isnan(v));
}

// The set-up stops on an intact bond whose critical elongation c I or, in
// prx4d_mc's own test, strength t I, T I or C I is not finite; McPair has
// the critical normal deformation c = 1, t = 10, C = 346.4 and T = 115.5.
// Failed bonds and the truncation of the factor for the law library are
// shown as well.
TEST(MohrCoulombBond, SetUpRequiresFiniteScaledLimits) {
    const struct {
        const char* what;
        double I;
        bool pairStrengths;
        double pairCritical;  // not 0: particle 1 gets a material of its own, both with this critical value
        int intact;
        std::string message;  // empty: the set-up goes on
        int largestFactor;
    } cases[] = {
        {"large finite factor", 1e300, true, 0.0, 1, "", INT_MAX},
        {"whole factor", 2.7, true, 0.0, 1, "", 2},
        {"strengths overflow", 1e307, true, 0.0, 1,
         "the derived compressive strength and tensile strength of the Mohr-Coulomb line of the bond between "
         "particles 0 and 1 (times its strength factor) are not finite; check the cohesion and the friction angle "
         "of material record 0 and the bond's strength factor 1e+307",
         INT_MAX},
        {"the library's programs leave the pair strengths alone", 1e307, false, 0.0, 1, "", INT_MAX},
        {"infinite factor", kInf, false, 0.0, 1,
         "the derived critical elongation of the bond between particles 0 and 1 (the critical normal deformation "
         "times its strength factor) is not finite; check the critical normal deformation 1 of material record 0 "
         "and the bond's strength factor inf (from \"Webull.dat\" or \"MLSBond.dat\")",
         INT_MAX},
        {"mean of two critical deformations overflows", 1.0, false, 1e308, 1,
         "check the critical normal deformation 1e+308 of material record 0, the critical normal deformation "
         "1e+308 of material record 1 and the bond's strength factor 1 ",
         1},
        {"failed bond", kInf, true, 0.0, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        McPair m(c.I);
        m.SetSlots(c.intact, c.I);
        if (c.pairCritical != 0.0) {
            m.material().criticalNormal = c.pairCritical;
            m.model->materials.push_back(m.material());
            m.model->materialCount = 2;
            m.a().materialId[1] = 1;
        }
        const std::string error =
            ErrorOf([&] { mohr_coulomb::RequireFiniteBondLimits(*m.model, c.pairStrengths); });
        if (c.message.empty())
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(mohr_coulomb::LargestLibraryStrengthFactor(*m.model), c.largestFactor);
    }
}

// Loads the law library's Mohr-Coulomb strengths for one test and forgets
// them afterwards.
class LibraryStrengths {
public:
    LibraryStrengths(const std::string& content, bool withRate) {
        TestDirectory dir;
        dir.Write(KOLVPELKV0::MCStrengthFileName, content);
        std::string error;
        loaded_ = KOLVPELKV0::LoadMCStrengths(dir.File(KOLVPELKV0::MCStrengthFileName).c_str(), withRate, error);
        EXPECT_TRUE(loaded_) << error;
    }
    ~LibraryStrengths() { KOLVPELKV0::ClearMCStrengths(); }
    LibraryStrengths(const LibraryStrengths&) = delete;
    LibraryStrengths& operator=(const LibraryStrengths&) = delete;
    bool loaded() const { return loaded_; }

private:
    bool loaded_ = false;
};

// Cut-off t = 2, cohesion 3 and no friction (C = T = 6).
constexpr const char* kLibraryStrengths = "2 3 0 1\n";

TEST(MohrCoulombBond, LibraryTestTakesTheTruncatedFactorAndBothEndsDecideAlike) {
    const LibraryStrengths strengths(kLibraryStrengths, false);
    ASSERT_TRUE(strengths.loaded());
    const struct {
        double I;
        double saved0, saved1;
        double xx;  // uniaxial previous stress of both particles
        bool fails;
    } cases[] = {
        {0.8, 1.0, 1.0, 1.9, false},  // 0.8 arrives as 0, which counts as 1
        {0.8, 1.0, 1.0, 2.1, true},
        {1.7, 1.0, 1.0, 2.1, true},  // 1.7 arrives as 1
        {2.0, 1.0, 1.0, 3.9, false},
        {2.0, 1.0, 1.0, 4.1, true},
        // Each end passes only its own particle's saved flag, yet the ends
        // of a bond between a damaged and an intact particle decide alike.
        {1.0, 0.0, 1.0, 1.9, false},
        {1.0, 1.0, 0.0, 1.9, false},
        {1.0, 0.0, 1.0, 2.1, true},
        {1.0, 1.0, 0.0, 2.1, true},
        {1.0, 0.0, 0.0, 1.9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "I " << c.I << " flags " << c.saved0 << " " << c.saved1 << " xx " << c.xx);
        McPair m(c.I);
        m.a().savedStateFlag[0] = c.saved0;
        m.a().savedStateFlag[1] = c.saved1;
        m.Previous({c.xx, 0.0, 0.0, 0.0, 0.0, 0.0});
        m.Step(1.25, prx4d_mc_pelk::ComputeForce_LCIII);
        // The post-failure factor takes the untruncated I: E_f / (J critical I).
        m.ExpectSlots(c.fails ? 0 : 1, c.fails ? 0.25 / (0.25 * c.I) : c.I, 1.0);
        EXPECT_DOUBLE_EQ(m.F(0, 0), 2.0);  // the full force either way
        EXPECT_EQ(m.F(1, 0), -m.F(0, 0));
        EXPECT_EQ(m.a().stateFlag[0], 1.0);
    }
}

TEST(MohrCoulombBond, AnyLibraryVerdictButZeroFailsTheBond) {
    const double below = std::nextafter(2.0, 0.0);
    const struct {
        const char* what;
        std::array<double, 6> previous0, previous1;
        bool loaded;
        bool fails;
    } cases[] = {
        {"hydrostatic just below the cut-off", {below, below, below, 0, 0, 0}, {below, below, below, 0, 0, 0}, true,
         false},
        {"hydrostatic at the cut-off", {2, 2, 2, 0, 0, 0}, {2, 2, 2, 0, 0, 0}, true, true},
        {"beyond the Mohr-Coulomb line", {0, 0, -7, 0, 0, 0}, {0, 0, -6, 0, 0, 0}, true, true},
        {"inside the line", {0, 0, -6, 0, 0, 0}, {0, 0, -5.8, 0, 0, 0}, true, false},
        {"a stress that is not a number", {kNaN, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, true, true},
        {"no strengths loaded", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LibraryStrengths strengths(kLibraryStrengths, false);
        if (!c.loaded) KOLVPELKV0::ClearMCStrengths();
        McPair m;
        std::copy(c.previous0.begin(), c.previous0.end(), m.a().tensor.begin());
        std::copy(c.previous1.begin(), c.previous1.end(), m.a().tensor.begin() + 6);
        m.Step(1.25, prx4d_mc_pelk::ComputeForce_LCIII);
        m.ExpectSlots(c.fails ? 0 : 1, 1.0, 1.0);  // E_f / (J critical) is 1 as well
        EXPECT_DOUBLE_EQ(m.F(0, 0), 2.0);
        for (const double v : m.a().tensor) EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(MohrCoulombBond, RateFormPassesTheTruncatedStrainRate) {
    // Rate enhancement 1 + ln(|rate| / 0.1), at most 10: the cut-off 2 becomes
    // t(rate) below; a rate that arrives as 0 leaves it at 2.
    const LibraryStrengths strengths("2 3 0 1\n0.1 1 10\n", true);
    ASSERT_TRUE(strengths.loaded());
    auto cutoff = [](double rate) { return 2.0 * std::min(1.0 + std::log(rate / 0.1), 10.0); };
    // Reference length 2: the rate is E / ((time + timeStep) 2).
    const struct {
        double time, timeStep;
        double L;
        double xx;
        bool fails;
    } cases[] = {
        {0.0, 0.125, 3.0, cutoff(4.0) - 0.01, false},  // rate 4 in the first step
        {0.0, 0.125, 3.0, cutoff(4.0) + 0.01, true},
        {0.0, 0.125, 1.0, cutoff(4.0) - 0.01, false},  // -4: compression counts alike
        {0.0, 0.5, 3.0, cutoff(1.0) - 0.01, false},    // rate 1
        {0.0, 1.0, 3.0, 3.0, true},                    // 0.5 arrives as 0
        {0.875, 0.125, 3.0, 3.0, true},                // later: the time counts too, rate 0.5
        {0.0, 1e-300, 3.0, 19.9, false},               // beyond the ints: the full enhancement
        {0.0, 1e-300, 3.0, 20.1, true},
        {0.0, 0.0, 2.0, 3.0, true},                    // 0 / 0 arrives as 0
        {0.0, 0.125, 2.0, 3.0, true},                  // undeformed: rate 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "time " << c.time << " step " << c.timeStep << " L " << c.L << " xx "
                                        << c.xx);
        McPair m;
        m.Place(1, 2.0, 0.0, 0.0);
        for (const int i : {0, 1}) m.a().radius[i] = 1.0;
        m.model->time = c.time;
        m.model->timeStep = c.timeStep;
        m.Previous({c.xx, 0.0, 0.0, 0.0, 0.0, 0.0});
        m.Step(c.L, prx4d_mc_pelk_dif::ComputeForce_LCIII);
        EXPECT_EQ(m.a().slotIntact[m.slot0], c.fails ? 0 : 1);
        EXPECT_EQ(m.a().slotIntact[m.slot1], c.fails ? 0 : 1);
    }
}

}  // namespace
