// The JHB bond law of prx4d_jhb: the first loop's sums over counted bonds and
// overlapping contacts and the particle strengths it asks of the law
// library, the extra normal-force term, the library's verdict on the normal
// stress against the bond strength (a tenth of it between damaged particles,
// raised by the strain rate), the pair values, equality with the
// Mohr-Coulomb law without the extra term, and independence of the thread
// count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

#include "laws4d/JhbBond.h"
#include "model/MaterialFile.h"
#include "pelk/KOLVPELKV0.h"
#include "support/Blocks4d.h"
#include "support/HandModel.h"
#include "support/ThreadCounts.h"

namespace {

using KOLVPELK::KOLVPELKV0;

// Particle parameters A, N, B, M, SFmax, T, sigmaHEL, PHEL, K1, K2, K3.
// Pressure-dependent: intact 10 * 2 (P / 2 + 5) with P = 4 mu, so 100 at
// rest; fractured 10 P / 2.
constexpr double kPressureDependent[kJhbParticleParameterCount] = {2.0, 1.0, 1.0, 1.0, 0.0, 10.0,
                                                                   10.0, 2.0, 4.0, 0.0, 0.0};
// N = 0: an intact particle has the strength sigmaHEL whatever its
// (moderate) compression or extension.
constexpr double kFlat[kJhbParticleParameterCount] = {1.0, 0.0, 0.5, 0.0, 0.0, 10.0, 100.0, 2.0, 4.0, 0.0, 0.0};

void SetParticleParameters(Material& m, const double (&p)[kJhbParticleParameterCount]) {
    std::copy(std::begin(p), std::end(p), m.jhbParticleParameters);
}

// The law library's particle value for a material, asked directly.
double LibraryValue(double damaged, double q, const Material& m) {
    const double* const p = m.jhbParticleParameters;
    double value = 0.0;
    KOLVPELKV0::JHB_PELK_Particle(damaged, q, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10],
                                  value);
    return value;
}

// Particles of radius 0.5: kn 8, no mirror spring, critical elongation 10,
// softening ratio 0.5, no fitted or bond parameter, the pressure-dependent
// particle parameters; time 0, time step 1/128.
struct JhbModel : HandModel {
    explicit JhbModel(int n, int materials = 1)
        : HandModel(ParticleLayout::Prx4dJhb, MaterialVariant::Jhb, n, materials) {
        for (int k = 0; k < materials; ++k) {
            material(k).normalStiffness = 8.0;
            material(k).criticalNormal = 10.0;
            material(k).softeningRatio = 0.5;
            SetParticleParameters(material(k), kPressureDependent);
        }
        model->timeStep = 0.0078125;
    }
    // One call of the law on force sums that start at 0.
    void Step() {
        std::fill(a().force.begin(), a().force.end(), 0.0);
        std::fill(a().wForce.begin(), a().wForce.end(), 0.0);
        prx4d_jhb::ComputeForce_LCIII(*model);
    }
    // The slot index of particle i's most recent bond.
    int LastBondSlot(int i) { return kSlotStride * i + a().bondSlots[kSlotStride * i + kMaxSlots] - 1; }
    double ElongationSum(int i) { return a().jhbElongationSum[i]; }
};

TEST(JhbBond, FirstLoopSumsCountedBondsAndOverlappingContacts) {
    // Reference bond lengths 1 and critical elongation 0.25; all lengths
    // along the axes, so that every sum is exact.
    JhbModel m(8);
    m.material().criticalNormal = 0.25;
    m.Place(0, 0.0, 0.0, 0.0);
    m.Place(1, 1.0, 0.0, 0.0);
    m.Move(1, 0.5 + 0x1p-20, 0.0, 0.0);  // E just above 2 * 0.25: left out
    m.Place(2, 0.0, 1.0, 0.0);
    m.Move(2, 0.0, 0.25, 0.0);  // E = 0.25 exactly: counted
    m.Place(3, 0.0, 0.0, -0.625);  // overlaps 0 by 0.375
    m.Place(4, -1.0, 0.0, 0.0);    // touches 0
    m.Place(5, 0.0, 0.0, 0.0);     // on top of 0
    m.Place(6, 1.0, 0.0, -0.625);
    m.Move(6, -0.125, 0.0, 0.0);  // broken bond with 3, compressed by 0.125: counted
    m.Place(7, -2.0, 0.0, 0.0);
    m.Move(7, 1.0, 0.0, 0.0);  // bonded to 4 and moved onto it: passed over
    const int leftOut = m.Bond(0, 1, 2.0);
    m.Bond(0, 2);
    m.Contact(0, 3);
    m.Contact(0, 4);
    m.Contact(0, 5);
    m.Bond(4, 7);
    for (const int s : {m.Bond(3, 6, 0.0), m.LastBondSlot(6)}) m.a().slotIntact[s] = 0;
    m.a().stateFlag[0] = 0.0;
    std::iota(m.a().tensor.begin(), m.a().tensor.end(), 1.0);
    const std::vector<double> stress = m.a().tensor;

    prx4d_jhb::ComputeParticleLawBody(*m.model);
    EXPECT_EQ(m.a().previousStress, stress);
    EXPECT_EQ(m.a().tensor, std::vector<double>(stress.size(), 0.0));
    const struct {
        double references, lengths, elongation;
        double damaged;
    } expected[] = {
        {1.0 + 1.0, 1.5625 + 0.390625, 0.25 - 0.375, 1.0},  // bond to 2, overlap with 3
        {0.0, 0.0, 0.0, 0.0},                               // its only bond is left out
        {1.0, 1.5625, 0.25, 0.0},
        {1.0 + 1.0, 0.390625 + 0.765625, -0.375 - 0.125, 0.0},  // overlap with 0, broken bond
        {0.0, 0.0, 0.0, 0.0},  // touching contact, coincident bond
        {0.0, 0.0, 0.0, 0.0},  // coincident contact
        {1.0, 0.765625, -0.125, 0.0},
        {0.0, 0.0, 0.0, 0.0},  // coincident bond
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(testing::Message() << "particle " << i);
        const auto& e = expected[i];
        EXPECT_EQ(m.a().jhbReferenceLengthSquaredSum[i], e.references);
        EXPECT_EQ(m.a().jhbLengthSquaredSum[i], e.lengths);
        EXPECT_EQ(m.ElongationSum(i), e.elongation);
        const double q = e.references != 0.0 ? e.references / e.lengths - 1.0 : 0.0;
        EXPECT_EQ(m.a().jhbParticleValue[i], LibraryValue(e.damaged, q, m.material()));
    }
    // The damaged particle's fractured strength differs from its intact one.
    EXPECT_NE(m.a().jhbParticleValue[0], LibraryValue(0.0, 2.0 / 1.953125 - 1.0, m.material()));

    // The bond left out of the sums still pulls particle 1 back, and holds.
    m.Step();
    EXPECT_DOUBLE_EQ(m.F(1, 0), -8.0 * (0.5 + 0x1p-20));
    EXPECT_EQ(m.F(1, 1), 0.0);
    EXPECT_EQ(m.F(1, 2), 0.0);
    EXPECT_EQ(m.a().slotIntact[leftOut], 1);
    EXPECT_EQ(m.a().slotIntact[kSlotStride], 1);
    // The bond between coincident centres is passed over here as well.
    for (const int i : {4, 7})
        for (int k = 0; k < 3; ++k) EXPECT_EQ(m.F(i, k), 0.0) << "particle " << i;
}

TEST(JhbBond, UndeformedModelHasNoStrainRateAndNoLengthRatio) {
    // A 3 x 3 x 3 grid with bonds between face neighbours and open contacts
    // between edge neighbours, under a hydrostatic previous stress s. The
    // bond parameter 1 with a time step of 1e-300 would raise the strength of
    // a bond with any strain rate at all hundreds of times; as it is, every
    // bond fails exactly at its particles' strength at rest, 100.
    for (const double s : {std::nextafter(100.0, 0.0), 100.0}) {
        SCOPED_TRACE(s);
        JhbModel m(27);
        m.material().jhbBondParameter = 1.0;
        m.model->timeStep = 1e-300;
        for (int i = 0; i < 27; ++i) m.Place(i, i % 3, (i / 3) % 3, i / 9);
        m.ForEachPairWithin(2.1, [&](int i, int j, double d2) {
            if (d2 < 1.1) m.Bond(i, j);
            else m.Contact(i, j);
        });
        for (int i = 0; i < 27; ++i)
            for (int k = 0; k < 3; ++k) m.a().tensor[6 * i + k] = s;
        m.Step();
        const double atRest = LibraryValue(0.0, 0.0, m.material());
        ASSERT_EQ(atRest, 100.0);
        const int expectedIntact = s < 100.0 ? 1 : 0;
        int bondEnds = 0;
        for (int i = 0; i < 27; ++i) {
            EXPECT_GT(m.a().jhbReferenceLengthSquaredSum[i], 0.0);
            EXPECT_EQ(m.a().jhbLengthSquaredSum[i], m.a().jhbReferenceLengthSquaredSum[i]);
            EXPECT_EQ(m.ElongationSum(i), 0.0);
            EXPECT_EQ(m.a().jhbParticleValue[i], atRest);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(m.F(i, k), 0.0);
            const int count = m.a().bondSlots[kSlotStride * i + kMaxSlots];
            for (int slot = kSlotStride * i; slot < kSlotStride * i + count; ++slot, ++bondEnds)
                EXPECT_EQ(m.a().slotIntact[slot], expectedIntact) << "particle " << i;
        }
        EXPECT_EQ(bondEnds, 2 * 54);
    }
}

TEST(JhbBond, ExtraNormalTermWorkedByHand) {
    // Particle 0 (material 0, fitted 0.5) at the origin, bonded to 1
    // (material 1, fitted 1.5) with L0 = 1 stretched to 2, and to 2 (material
    // 0) with L0 = 2 stretched to 4: elongation sums 3, 1 and 2. The normal
    // factors kn E / L + (S_i + S_j) kn 0.5 (L0 / (r_i + r_j)) m are
    // 4 + 4 * 4 * 1 * 1.0 = 20 (mean fitted parameter) and
    // 4 + 5 * 4 * 2 * 0.5 = 24 (material 0's own).
    JhbModel m(3, 2);
    m.material(0).jhbFittedParameter = 0.5;
    m.material(1).jhbFittedParameter = 1.5;
    m.a().materialId[1] = 1;
    m.Place(1, 1.0, 0.0, 0.0);
    m.Move(1, 1.0, 0.0, 0.0);
    m.Place(2, -2.0, 0.0, 0.0);
    m.Move(2, -2.0, 0.0, 0.0);
    m.Bond(0, 1);
    m.Bond(0, 2);
    m.Step();
    const double sums[3] = {3.0, 1.0, 2.0};
    const double forces[3] = {20.0 * 2.0 - 24.0 * 4.0, -20.0 * 2.0, 24.0 * 4.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.ElongationSum(i), sums[i]) << "particle " << i;
        EXPECT_EQ(m.F(i, 0), forces[i]) << "particle " << i;
        EXPECT_EQ(m.F(i, 1), 0.0);
        EXPECT_EQ(m.F(i, 2), 0.0);
    }
}

TEST(JhbBond, PairValuesTakeTheMeanFittedParameterOfTwoMaterials) {
    JhbModel m(3, 3);
    const double fitted[3] = {0.5, 1.5, 0.0};
    for (int k = 0; k < 3; ++k) {
        m.material(k).normalStiffness = 8.0 * (k + 1);
        m.material(k).secondStiffness = 2.0 + k;
        m.material(k).criticalNormal = 0.5 * (k + 1);
        m.material(k).softeningRatio = 0.25 * (k + 1);
        m.material(k).jhbFittedParameter = fitted[k];
        m.a().materialId[k] = k;
    }
    const struct {
        int i, j;
        double fitted;
    } cases[] = {{0, 0, 0.5}, {1, 1, 1.5}, {2, 2, 0.0}, {0, 1, 1.0}, {1, 0, 1.0}, {1, 2, 0.75}, {2, 0, 0.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i << " " << c.j);
        double v[5];
        double micro[4];
        m.model->PairJHBParameters(c.i, c.j, v[0], v[1], v[2], v[3], v[4]);
        m.model->PairMicroParameters(c.i, c.j, micro[0], micro[1], micro[2], micro[3]);
        EXPECT_EQ(v[4], c.fitted);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(v[k], micro[k]) << "value " << k;
    }
}

TEST(JhbBond, LibraryDecidesOnTheNormalStressAgainstTheBondStrength) {
    // Particle 0 (material 0, value 100) and 1 (material 1, value 300) along
    // x with strength factor 2: the strength is 2 * 200 = 400, a tenth of it
    // between two particles that were damaged in the step before. The bond
    // parameter (0.25 + 0.75) / 2 raises it by 1 + 0.5 ln|rate| once the
    // rate (L0 - L) / (L0 (time + timeStep)) exceeds 1. Both particles carry
    // the previous stress xx = sigma, the normal stress on the bond.
    const double below = std::nextafter(400.0, 0.0);
    const double rate8 = 400.0 * (1.0 + 0.5 * std::log(8.0));
    const double rate2 = 400.0 * (1.0 + 0.5 * std::log(2.0));
    constexpr double kLess = 1.0 - 1e-12;
    constexpr double kMore = 1.0 + 1e-12;
    const struct {
        const char* what;
        double saved0, saved1;
        double L, time, timeStep;
        double sigma;
        bool fails;
    } cases[] = {
        {"just below the strength", 1, 1, 1.0, 0.0, 0.0078125, below, false},
        {"at the strength", 1, 1, 1.0, 0.0, 0.0078125, 400.0, true},
        {"compression: its magnitude counts", 1, 1, 1.0, 0.0, 0.0078125, -400.0, true},
        {"compression just below", 1, 1, 1.0, 0.0, 0.0078125, -below, false},
        {"both damaged: at a tenth", 0, 0, 1.0, 0.0, 0.0078125, 40.0, true},
        {"both damaged: just below a tenth", 0, 0, 1.0, 0.0, 0.0078125, std::nextafter(40.0, 0.0), false},
        {"only particle 0 damaged", 0, 1, 1.0, 0.0, 0.0078125, below, false},
        {"only particle 1 damaged", 1, 0, 1.0, 0.0, 0.0078125, below, false},
        {"compressed, rate 8", 1, 1, 0.75, 0.0234375, 0.0078125, rate8 * kLess, false},
        {"compressed, rate 8, above", 1, 1, 0.75, 0.0234375, 0.0078125, rate8 * kMore, true},
        {"stretched, rate -8", 1, 1, 1.25, 0.0234375, 0.0078125, rate8 * kLess, false},
        {"stretched, rate -8, above", 1, 1, 1.25, 0.0234375, 0.0078125, rate8 * kMore, true},
        {"first step, rate 8", 1, 1, 0.75, 0.0, 0.03125, rate8 * kLess, false},
        {"later, rate 2", 1, 1, 0.75, 0.1171875, 0.0078125, rate2 * kLess, false},
        {"later, rate 2, above", 1, 1, 0.75, 0.1171875, 0.0078125, rate2 * kMore, true},
        {"rate 1: not raised", 1, 1, 0.75, 0.2421875, 0.0078125, 400.0, true},
        {"both damaged, rate 8", 0, 0, 0.75, 0.0234375, 0.0078125, 0.1 * rate8 * kMore, true},
        {"both damaged, rate 8, below", 0, 0, 0.75, 0.0234375, 0.0078125, 0.1 * rate8 * kLess, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JhbModel m(2, 2);
        for (int k = 0; k < 2; ++k) {
            SetParticleParameters(m.material(k), kFlat);
            m.material(k).jhbParticleParameters[6] = 100.0 + 200.0 * k;
            m.material(k).jhbBondParameter = 0.25 + 0.5 * k;
        }
        m.a().materialId[1] = 1;
        m.Place(1, 1.0, 0.0, 0.0);
        m.Move(1, c.L - 1.0, 0.0, 0.0);
        const int slot0 = m.Bond(0, 1, 2.0);
        m.a().savedStateFlag[0] = c.saved0;
        m.a().savedStateFlag[1] = c.saved1;
        m.model->time = c.time;
        m.model->timeStep = c.timeStep;
        m.a().tensor[0] = m.a().tensor[6] = c.sigma;
        m.Step();
        ASSERT_EQ(m.a().jhbParticleValue[0], 100.0);
        ASSERT_EQ(m.a().jhbParticleValue[1], 300.0);
        EXPECT_EQ(m.a().slotIntact[slot0], c.fails ? 0 : 1);
        EXPECT_EQ(m.a().slotIntact[kSlotStride], c.fails ? 0 : 1);
        // Failed or not, the step carries the full force kn E.
        EXPECT_DOUBLE_EQ(m.F(1, 0), -8.0 * (c.L - 1.0));
    }
}

TEST(JhbBond, NormalStressIsTheMeanPreviousStressResolvedOnTheBond) {
    // An undeformed bond along n = (2, 3, 6) / 7 between particles of
    // strengths 100 and 300 (strength 200). Particle 0 carried 2 k S and
    // particle 1 nothing, with S = (xx, yy, zz, yz, xz, xy) = (1, ..., 6):
    // n S n = (4 + 18 + 108 + 2 (72 + 60 + 36)) / 49 = 466 / 49.
    for (const double ratio : {1.0 - 1e-12, 1.0 + 1e-12}) {
        SCOPED_TRACE(ratio);
        JhbModel m(2, 2);
        for (int k = 0; k < 2; ++k) {
            SetParticleParameters(m.material(k), kFlat);
            m.material(k).jhbParticleParameters[6] = 100.0 + 200.0 * k;
        }
        m.a().materialId[1] = 1;
        for (const int i : {0, 1}) m.a().radius[i] = 3.5;
        m.Place(1, 2.0, 3.0, 6.0);
        m.Bond(0, 1);
        const double k = ratio * 200.0 * 49.0 / 466.0;
        for (int c = 0; c < 6; ++c) m.a().tensor[c] = 2.0 * k * (c + 1);
        m.Step();
        const int intact = ratio < 1.0 ? 1 : 0;
        EXPECT_EQ(m.a().slotIntact[0], intact);
        EXPECT_EQ(m.a().slotIntact[kSlotStride], intact);
    }
}


// Moves every particle by a seeded jitter, the same for every model.
void Shake(HandModel& m, std::mt19937& random) {
    std::uniform_real_distribution<double> jitter(-0.02, 0.02);
    for (int i = 0; i < m.model->particleCount; ++i) m.Move(i, jitter(random), jitter(random), jitter(random));
}

TEST(JhbBond, WithoutFittedParameterAndFailuresItIsTheMohrCoulombLawBitForBit) {
    HandModel jhb(ParticleLayout::Prx4dJhb, MaterialVariant::Jhb, 64, 2);
    HandModel mc(ParticleLayout::Prx4dMc, MaterialVariant::MohrCoulomb, 64, 2);
    BuildJitteredBlock4d(jhb, 7, true);
    BuildJitteredBlock4d(mc, 7, true);
    for (int k = 0; k < 2; ++k) {
        SetParticleParameters(jhb.material(k), kPressureDependent);
        jhb.material(k).jhbParticleParameters[6] = 1e30;  // nothing fails
        jhb.material(k).jhbBondParameter = 0.1;
        mc.material(k).tensileStrength = 1e30;
        DeriveMohrCoulombStrengths(mc.material(k), 1e30, 30.0);
    }
    jhb.model->timeStep = mc.model->timeStep = 1e-3;
    std::mt19937 jhbRandom(9);
    std::mt19937 mcRandom(9);
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        for (HandModel* m : {&jhb, &mc}) {
            std::fill(m->a().force.begin(), m->a().force.end(), 0.0);
            std::fill(m->a().wForce.begin(), m->a().wForce.end(), 0.0);
        }
        prx4d_jhb::ComputeForce_LCIII(*jhb.model);
        prx4d_mc::ComputeForce_LCIII(*mc.model);
        EXPECT_EQ(jhb.a().force, mc.a().force);
        EXPECT_EQ(jhb.a().wForce, mc.a().wForce);
        EXPECT_EQ(jhb.a().tensor, mc.a().tensor);
        EXPECT_EQ(jhb.a().previousStress, mc.a().previousStress);
        EXPECT_EQ(jhb.a().slotIntact, mc.a().slotIntact);
        EXPECT_EQ(jhb.a().slotFactor, mc.a().slotFactor);
        EXPECT_EQ(jhb.a().stateFlag, mc.a().stateFlag);
        Shake(jhb, jhbRandom);
        Shake(mc, mcRandom);
        jhb.model->time += 1e-3;
    }
    // The extra term had elongation sums to work on.
    EXPECT_GT(std::count_if(jhb.a().jhbElongationSum.begin(), jhb.a().jhbElongationSum.end(),
                            [](double s) { return s != 0.0; }),
              0);
}

TEST(JhbBond, ResultsDoNotDependOnTheThreadCount) {
    const auto [one, four] = AtOneAndFourThreads([] {
        HandModel m(ParticleLayout::Prx4dJhb, MaterialVariant::Jhb, 64, 2);
        BuildJitteredBlock4d(m, 11, true);
        for (int k = 0; k < 2; ++k) {
            Material& material = m.material(k);
            const double p[kJhbParticleParameterCount] = {0.8, 0.6, 0.3, 0.6, 0.5, 2.0e4, 1.5e5 + 1.0e5 * k,
                                                          1.0e5, 1.0e6, 5.0e5, 0.0};
            SetParticleParameters(material, p);
            material.jhbFittedParameter = 0.2 * k;
            material.jhbBondParameter = 0.1 + 0.1 * k;
        }
        m.model->timeStep = 1e-3;
        std::mt19937 random(3);
        std::uniform_real_distribution<double> stress(-1.0e5, 1.0e5);
        for (double& s : m.a().tensor) s = stress(random);
        for (int step = 0; step < 4; ++step) {
            std::fill(m.a().force.begin(), m.a().force.end(), 0.0);
            std::fill(m.a().wForce.begin(), m.a().wForce.end(), 0.0);
            prx4d_jhb::ComputeForce_LCIII(*m.model);
            m.a().savedStateFlag = m.a().stateFlag;
            m.model->time += m.model->timeStep;
            Shake(m, random);
        }
        const ParticleArrays& a = m.a();
        return std::make_tuple(a.force, a.wForce, a.tensor, a.previousStress, a.stateFlag, a.slotFactor, a.slotIntact,
                               a.slotDamage, a.jhbElongationSum, a.jhbLengthSquaredSum,
                               a.jhbReferenceLengthSquaredSum, a.jhbParticleValue, a.bondSlots);
    });
    EXPECT_EQ(one, four);
    // The run went through every state: intact, failed and broken bonds,
    // damaged particles.
    const std::vector<double>& flags = std::get<4>(one);
    const std::vector<double>& factors = std::get<5>(one);
    const std::vector<int>& intact = std::get<6>(one);
    const std::vector<int>& slots = std::get<12>(one);
    EXPECT_GT(std::count(flags.begin(), flags.end(), 0.0), 0);
    int failed = 0;
    int broken = 0;
    int stillIntact = 0;
    for (int i = 0; i < 64; ++i) {
        const int first = kSlotStride * i;
        for (int s = first; s < first + slots[first + kMaxSlots]; ++s) {
            if (intact[s] == 1) ++stillIntact;
            else if (factors[s] != 0.0) ++failed;
            else ++broken;
        }
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(broken, 0);
    EXPECT_GT(stillIntact, 0);
}

}  // namespace
