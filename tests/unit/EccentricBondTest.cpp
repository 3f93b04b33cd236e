// prx4d_ecc's bond law: bonds between the eccentric points, the stiffness
// scaling of bonds beyond the eccentric threshold (taken from the set-up),
// the long-bond reduction on the centres, and contacts between the centres.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "laws4d/EccentricBond.h"
#include "laws4d/ElasticBrittleBond4d.h"
#include "model/EccentricLength.h"
#include "support/HandModel.h"
#include "support/ThreadCounts.h"

namespace {

// Two particles of radius 0.5, kn 8, k4 4, c 3; bonds beyond the threshold
// are scaled by 0.5, so that a scaled force is exactly half the full one.
struct EccentricPair : HandModel {
    EccentricPair() : HandModel(ParticleLayout::Prx4dEcc, MaterialVariant::Elastic, 2) {
        material() = {};
        material().normalStiffness = 8.0;
        material().secondStiffness = 4.0;
        material().criticalNormal = 3.0;
        model->eccStiffnessFactor = 0.5;
    }
    void Eccentricity(int i, double ex, double ey = 0.0, double ez = 0.0) {
        const double e[3] = {ex, ey, ez};
        std::copy(e, e + 3, a().eccentricity.begin() + 3 * i);
    }
    // The slot values are kept from the set-up: a new threshold takes a new one.
    void Forces(double threshold) {
        model->eccLengthRatio = threshold;
        bond4d::PrepareSlotValues(*model);
        std::fill(a().force.begin(), a().force.end(), 0.0);
        std::fill(a().wForce.begin(), a().wForce.end(), 0.0);
        prx4d_ecc::ComputeForce_LCIII(*model);
    }
};

// A jittered 4 x 4 x 4 block of two materials with radii from 0.5 to 0.95:
// face and edge neighbours bonded (an edge bond is long unless both radii
// are large), body diagonals in contact (overlapping where both radii are
// large); current positions and w jittered so that some bonds break.
void FillBlock(HandModel& m) {
    constexpr int n = 64;
    m.material(0).normalStiffness = 1.0e6;
    m.material(0).secondStiffness = 3.0e5;
    m.material(0).criticalNormal = 0.03;
    m.material(1).normalStiffness = 2.0e6;
    m.material(1).secondStiffness = 5.0e5;
    m.material(1).criticalNormal = 0.045;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(-0.03, 0.03);
    std::uniform_real_distribution<double> size(0.5, 0.95);
    for (int i = 0; i < n; ++i) {
        double r[7];
        for (double& v : r) v = jitter(random);
        m.Place(i, i % 4 + 0.5 * r[0], (i / 4) % 4 + 0.5 * r[1], i / 16 + 0.5 * r[2]);
        m.Move(i, r[3], r[4], r[5]);
        m.a().w[i] = -0.5 + r[6];
        m.a().radius[i] = size(random);
        m.a().materialId[i] = static_cast<int>(random() % 2);
    }
    const double* const X = m.a().referencePosition.data();
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            double d2 = 0.0;
            for (int k = 0; k < 3; ++k) d2 += (X[3 * j + k] - X[3 * i + k]) * (X[3 * j + k] - X[3 * i + k]);
            if (d2 < 2.5)
                m.Bond(i, j);
            else if (d2 < 3.5)
                m.Contact(i, j);
        }
}

using BlockResult =
    std::tuple<std::vector<double>, std::vector<double>, std::vector<double>, std::vector<double>, std::vector<int>>;

// One step of the block under prx4d, or under prx4d_ecc with zero
// eccentricities and the threshold at the longest bond (or one step below).
BlockResult RunBlock(bool eccentric, bool thresholdBelowLongest = false) {
    HandModel m(eccentric ? ParticleLayout::Prx4dEcc : ParticleLayout::Prx4d, MaterialVariant::Elastic, 64, 2);
    FillBlock(m);
    if (eccentric) {
        double longest = 0.0;
        for (int i = 0; i < 64; ++i)
            for (int s = 0; s < m.a().bondSlots[kSlotStride * i + kMaxSlots]; ++s) {
                const int j = m.a().bondSlots[kSlotStride * i + s];
                longest = std::max(longest, std::sqrt(EccentricReferenceLengthSquared(
                                                m.a().referencePosition.data(), m.a().eccentricity.data(), i, j)));
            }
        m.model->eccLengthRatio = thresholdBelowLongest ? std::nextafter(longest, 0.0) : longest;
        m.model->eccStiffnessFactor = 0.001;
        prx4d_ecc::ComputeForce_LCIII(*m.model);
    } else {
        prx4d::ComputeForce_LCIII(*m.model);
    }
    const ParticleArrays& a = m.a();
    return {a.force, a.wForce, a.stateFlag, a.slotFactor, a.slotIntact};
}

TEST(EccentricBond, WithoutEccentricitiesComputesWhatPrx4dComputes) {
    const BlockResult plain = RunBlock(false);
    const auto [one, four] = AtOneAndFourThreads([] { return RunBlock(true); });
    EXPECT_EQ(one, plain);
    EXPECT_EQ(four, plain);
    const std::vector<double>& flags = std::get<2>(plain);
    EXPECT_GT(std::count(flags.begin(), flags.end(), 0.0), 0);
    EXPECT_GT(std::count(flags.begin(), flags.end(), 1.0), 0);
    // The comparison is not vacuous: one step lower, the longest bond is scaled.
    EXPECT_NE(std::get<0>(RunBlock(true, true)), std::get<0>(plain));
}

TEST(EccentricBond, BondAtTheSetUpThresholdKeepsItsStiffnessesFromBothEnds) {
    // Centres at x = 0.1 and 1.1, both eccentricities (0.1, 0, 0): measured
    // from particle 0 to particle 1 the eccentric length is exactly 1; from
    // 1 to 0, or as (X1 + e1) - (X0 + e0), it rounds to the double above 1.
    const double X0 = 0.1, X1 = 1.1, e = 0.1;
    ASSERT_EQ(((X1 + e) - X0) - e, 1.0);
    ASSERT_EQ(-(((X0 + e) - X1) - e), std::nextafter(1.0, 2.0));
    ASSERT_EQ((X1 + e) - (X0 + e), std::nextafter(1.0, 2.0));

    EccentricPair m;
    m.Place(0, X0, 0.0, 0.0);
    m.Place(1, X1, 0.0, 0.0);
    m.Eccentricity(0, e);
    m.Eccentricity(1, e);
    // The bond as a bond file may list it, higher index first; the set-up
    // fills the slots and turns the ratio 1 into the threshold.
    m.model->pairs = std::make_unique<PairTable>();
    PairTable& pairs = *m.model->pairs;
    pairs.first = {1};
    pairs.second = {0};
    pairs.factor = {1.0};
    pairs.state = {kPairBond};
    pairs.length = {1.0};
    m.model->bondCount = 1;
    m.model->eccLengthRatio = 1.0;
    std::ostringstream console;
    std::streambuf* const before = std::cout.rdbuf(console.rdbuf());
    m.model->FillNeighbourSlots();
    std::cout.rdbuf(before);
    const double threshold = m.model->eccLengthRatio;
    ASSERT_EQ(threshold, 1.0);
    EXPECT_NE(console.str().find("LNecc= 0.5"), std::string::npos);  // within the threshold
    ASSERT_EQ(m.a().bondSlots[kMaxSlots], 1);

    m.Move(1, 0.5, 0.0, 0.0);
    const auto forces = [&m](double t) {
        m.Forces(t);
        EXPECT_EQ(m.F(1, 0), -m.F(0, 0));
        EXPECT_EQ(m.a().wForce[1], m.a().wForce[0]);
        EXPECT_EQ(m.a().slotIntact[0], 1);
        EXPECT_EQ(m.a().slotIntact[kSlotStride], 1);
        return std::make_pair(m.F(0, 0), m.a().wForce[0]);
    };
    const auto full = forces(2.0);
    ASSERT_GT(full.first, 0.0);
    ASSERT_GT(full.second, 0.0);
    EXPECT_EQ(forces(threshold), full);
    // One rounding step above the threshold: normal and mirror spring halved
    // (the force holds both, wForce only the mirror spring).
    EXPECT_EQ(forces(std::nextafter(threshold, 0.0)), std::make_pair(0.5 * full.first, 0.5 * full.second));
}

TEST(EccentricBond, ScalingAndLongBondReductionWorkedByHand) {
    // Eccentricities -e and +e along x make the eccentric reference length 2
    // for each row; particle 1 moves by 2, so L = 4 and E = 2. With w = -1.5
    // and w0 = -0.75: dw = 3, L4 = 5 and L40 = 2.5. The self term, with the
    // unscaled k4, adds (3 - 1.5) * 4 = 6 to wForce. c = 3 is never scaled,
    // so E stays below it.
    const struct {
        const char* what;
        double x1;
        double e;
        double radius;
        double threshold;
        double force;
        double wForce;
    } cases[] = {
        // kn 4, k4 4 * 0.5 * 0.75: fn = 2, f4 = 0.75.
        {"scaled; centres and eccentric points far apart", 1.5, 0.25, 0.5, 1.0, 11.0, 8.25},
        // Eccentric points 2 apart, centres 1: k4 4 * 0.5, f4 = 1.
        {"scaled; only the eccentric points far apart", 1.0, 0.5, 0.5, 1.0, 12.0, 9.0},
        // Radii 0.9: eccentric points within 2.16, centres 2.5 apart.
        {"scaled; only the centres far apart", 2.5, -0.25, 0.9, 1.0, 11.0, 8.25},
        // At the threshold: kn 8, k4 4 * 0.75: fn = 4, f4 = 1.5.
        {"at the threshold; centres far apart", 1.5, 0.25, 0.5, 2.0, 22.0, 10.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EccentricPair m;
        m.Place(1, c.x1, 0.0, 0.0);
        m.Eccentricity(0, -c.e);
        m.Eccentricity(1, c.e);
        for (int i = 0; i < 2; ++i) {
            m.a().radius[i] = c.radius;
            m.a().w[i] = -1.5;
            m.a().w0[i] = -0.75;
        }
        m.Bond(0, 1);
        m.Move(1, 2.0, 0.0, 0.0);
        m.Forces(c.threshold);
        m.ExpectForce(c.force, 0.0);
        EXPECT_EQ(m.a().wForce[0], c.wForce);
        EXPECT_EQ(m.a().wForce[1], c.wForce);
    }
}

TEST(EccentricBond, RigidRotationMovesTheEccentricPoints) {
    // Centres 1 apart on the x axis; eccentricities of 0.25 pointing at each
    // other put the eccentric points 0.5 apart (the threshold). c = 0.75.
    // The eccentricities keep their direction when the pair turns about
    // particle 0, so the eccentric points separate.
    const auto turned = [](double e, double dx, double dy) {
        auto m = std::make_unique<EccentricPair>();
        m->material().criticalNormal = 0.75;
        m->Place(1, 1.0, 0.0, 0.0);
        m->Eccentricity(0, e);
        m->Eccentricity(1, -e);
        m->Bond(0, 1);
        m->Move(1, dx, dy, 0.0);
        m->Forces(1.0 - 2.0 * e);
        return m;
    };
    // Without eccentricities a turn leaves the bond as it was.
    for (const auto& [dx, dy] : {std::pair{-1.0, 1.0}, std::pair{-2.0, 0.0}}) {
        const auto m = turned(0.0, dx, dy);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(m->F(0, k), 0.0);
        EXPECT_EQ(m->a().stateFlag[0], 1.0);
    }
    // Half turn: the eccentric points end 1.5 apart, E = 1 breaks the bond.
    {
        const auto m = turned(0.25, -2.0, 0.0);
        for (const int i : {0, 1}) {
            EXPECT_EQ(m->a().stateFlag[i], 0.0);
            EXPECT_EQ(m->a().slotFactor[kSlotStride * i], 0.0);
            EXPECT_EQ(m->a().slotIntact[kSlotStride * i], 0);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(m->F(i, k), 0.0);
        }
    }
    // Quarter turn: d = (-0.5, 1, 0), L = sqrt(1.25), E = L - 0.5; still
    // intact, pulled along d. L4 = 1.5 against L40 = sqrt(1.25).
    {
        const auto m = turned(0.25, -1.0, 1.0);
        const double L = std::sqrt(1.25);
        const double along = 8.0 * (L - 0.5) / L + 4.0 * (1.5 - L) / 1.5;
        EXPECT_EQ(m->a().stateFlag[0], 1.0);
        EXPECT_NEAR(m->F(0, 1), along, 1e-14);
        EXPECT_EQ(m->F(0, 0), -0.5 * m->F(0, 1));
        EXPECT_EQ(m->F(0, 2), 0.0);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(m->F(1, k), -m->F(0, k));
    }
}

TEST(EccentricBond, ContactsRepelByTheCentreDistance) {
    // kn 8, radii 0.5: centres 0.5 apart overlap by 0.5 and push with 4.
    const struct {
        double x1;
        double e0;
        double e1;
        double force0;
    } cases[] = {
        {0.5, 0.0, 0.0, -4.0},
        {0.5, -2.0, 2.0, -4.0},    // eccentric points far apart
        {0.5, 0.25, -0.25, -4.0},  // eccentric points coincide
        {1.5, 1.0, -1.0, 0.0},     // eccentric points crossed, spheres apart
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << " " << c.e0);
        EccentricPair m;
        m.Place(1, c.x1, 0.0, 0.0);
        m.Eccentricity(0, c.e0, 0.5 * c.e0);
        m.Eccentricity(1, c.e1, 0.5 * c.e1);
        m.Contact(0, 1);
        m.Forces(1.0);
        m.ExpectForce(c.force0, 0.0);
        EXPECT_EQ(m.a().wForce[0], 0.0);
        EXPECT_EQ(m.a().wForce[1], 0.0);
    }
}

}  // namespace
