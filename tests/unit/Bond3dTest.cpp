// kolv3d's bond law and the three-dimensional frame: two particles and one
// bond worked by hand, thresholds, broken bonds, strain choice, contacts
// and independence of the thread count.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <random>

#include "laws3d/ElasticBrittleBond.h"
#include "run/ParticleKernels.h"
#include "run/TimeLoop.h"
#include "support/HandModel.h"
#include "support/ThreadCounts.h"

namespace {

// Particles 0 at the origin and 1 at (1, 0, 0), bonded; kn 8, ks 4.
struct TwoParticles : HandModel {
    TwoParticles() : HandModel(ParticleLayout::Kolv3d, MaterialVariant::Elastic, 2) {
        Place(0, 0.0, 0.0, 0.0);
        Place(1, 1.0, 0.0, 0.0);
        slot0 = Bond(0, 1);
        slot1 = kSlotStride;
        material().normalStiffness = 8.0;
        material().secondStiffness = 4.0;
        material().criticalNormal = 1.0;
        material().criticalShear = 1.0;
    }
    void Forces() {
        std::fill(a().force.begin(), a().force.end(), 0.0);
        kolv3d::ComputeForce_LCIII(*model);
    }
    int slot0;
    int slot1;
};

TEST(Bond3d, StretchedBondPullsBothEndsEquallyAndOppositely) {
    TwoParticles m;
    m.Move(1, 0.25, 0.0, 0.0);  // un = 0.25: Fn = kn un n = 2
    m.Forces();
    EXPECT_EQ(m.F(0, 0), 2.0);
    EXPECT_EQ(m.F(1, 0), -2.0);
    for (int k = 1; k < 3; ++k) EXPECT_EQ(m.F(0, k), 0.0);
    EXPECT_EQ(m.a().stateFlag[0], 1.0);
}

TEST(Bond3d, ShearFromTheMeanStrainIsEqualAndOpposite) {
    TwoParticles m;
    m.Move(1, 0.25, 0.0, 0.0);
    // xy = 0.25 at both ends: g = L (eps n) = 1.25 (0, 0.25, 0), s = (0, 0.3125, 0).
    m.a().tensor[5] = m.a().tensor[6 + 5] = 0.25;
    m.Forces();
    EXPECT_EQ(m.F(0, 0), 2.0);
    EXPECT_EQ(m.F(0, 1), 1.25);  // ks s_y
    EXPECT_EQ(m.F(1, 0), -2.0);
    EXPECT_EQ(m.F(1, 1), -1.25);
}

TEST(Bond3d, ThresholdIsMetWithoutBreakingAndExceededWithBreaking) {
    const struct {
        double critical;
        bool breaks;
    } cases[] = {{0.25, false}, {std::nextafter(0.25, 0.0), true}};
    for (const auto& c : cases) {
        TwoParticles m;
        m.material().criticalNormal = c.critical;
        m.Move(1, 0.25, 0.0, 0.0);
        m.Forces();
        SCOPED_TRACE(c.critical);
        EXPECT_EQ(m.a().stateFlag[0], c.breaks ? 0.0 : 1.0);
        EXPECT_EQ(m.a().slotFactor[m.slot0], c.breaks ? 0.0 : 1.0);
        EXPECT_EQ(m.a().slotAlive[m.slot0], c.breaks ? 0 : 1);
        EXPECT_EQ(m.F(0, 0), c.breaks ? 0.0 : 2.0);  // a tensile break adds nothing
        EXPECT_EQ(m.F(1, 0), c.breaks ? 0.0 : -2.0);
    }
}

TEST(Bond3d, ShearThresholdMetHoldsAndExceededBreaksButCompressionStillPushes) {
    for (const bool exceeded : {false, true}) {
        TwoParticles m;
        m.Move(1, -0.25, 0.0, 0.0);  // un = -0.25 (compressed), L = 0.75
        m.a().tensor[5] = m.a().tensor[6 + 5] = 0.5;  // |s| = 0.75 * 0.5 = 0.375
        m.material().criticalShear = exceeded ? std::nextafter(0.375, 0.0) : 0.375;
        m.Forces();
        SCOPED_TRACE(exceeded);
        EXPECT_EQ(m.F(0, 0), -2.0);                     // the normal force stays
        EXPECT_EQ(m.F(0, 1), exceeded ? 0.0 : 1.5);     // ks s_y only while intact
        EXPECT_EQ(m.a().stateFlag[0], exceeded ? 0.0 : 1.0);
        EXPECT_EQ(m.a().slotAlive[m.slot0], exceeded ? 0 : 1);
    }
}

TEST(Bond3d, BrokenBondPushesOnlyInCompression) {
    const struct {
        double move;
        double force0;
    } cases[] = {{0.25, 0.0}, {0.0, 0.0}, {-0.25, -2.0}};
    for (const auto& c : cases) {
        TwoParticles m;
        m.a().slotFactor[m.slot0] = m.a().slotFactor[m.slot1] = 0.0;
        m.Move(1, c.move, 0.0, 0.0);
        m.Forces();
        SCOPED_TRACE(c.move);
        EXPECT_EQ(m.F(0, 0), c.force0);
        EXPECT_EQ(m.F(1, 0), -c.force0);
    }
}

TEST(Bond3d, WithoutValidStrainsTheBondIsASpringOnItsLength) {
    TwoParticles m;
    m.a().savedStateFlag[0] = m.a().savedStateFlag[1] = 0.0;
    // The centres moved apart by 0.25 without any recorded displacement:
    // un is L - L0, not the projected displacement.
    m.a().position[3] = 1.25;
    m.a().tensor[5] = m.a().tensor[6 + 5] = 0.25;  // ignored
    m.Forces();
    EXPECT_EQ(m.F(0, 0), 2.0);
    EXPECT_EQ(m.F(0, 1), 0.0);
    EXPECT_EQ(m.a().slotAlive[m.slot0], 0);
    EXPECT_EQ(m.a().slotAlive[m.slot1], 0);
    EXPECT_EQ(m.a().slotFactor[m.slot0], 1.0);
}

TEST(Bond3d, OneValidEndLendsItsStrainToBothEnds) {
    TwoParticles m;
    m.a().savedStateFlag[1] = 0.0;
    m.a().tensor[5] = 0.25;        // particle 0's strain
    m.a().tensor[6 + 5] = 100.0;   // particle 1's, not valid
    m.Forces();
    EXPECT_EQ(m.F(0, 1), 1.0);  // ks * L * 0.25
    EXPECT_EQ(m.F(1, 1), -1.0);
}

// Two unit masses on a spring of kn = 1 swing with the period
// 2 pi sqrt(mu / kn), mu = 1/2, under the kernels of the time step.
TEST(Bond3d, TwoBondedParticlesOscillateWithTheSpringPeriod) {
    // Thousands of steps of two particles: one thread, so that the test does
    // not wait on thread wake-ups while other tests run beside it.
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    TwoParticles m;
    m.material().normalStiffness = 1.0;
    m.material().criticalNormal = m.material().criticalShear = 1.0e9;
    m.Move(1, 0.01, 0.0, 0.0);
    ParticleArrays& a = m.a();
    const double dt = 1.0e-3;
    double previous = 0.01;
    std::vector<double> downCrossings;
    for (int step = 0; step < 20000 && downCrossings.size() < 3; ++step) {
        ApplyGravity(a, 2, 0.0, 0.0, 0.0);
        kolv3d::ComputeForce_LCIII(*m.model);
        EXPECT_EQ(a.force[0], -a.force[3]);
        LocalDamping(a, 2, 0.0);
        ComputeAcclerate(a, 2);
        ComputeVelocity(a, 2, dt);
        SolveModelIIBody(2, a, dt, m.model->rebinDistance);
        const double stretch = a.displacement[3] - a.displacement[0];
        if (previous > 0.0 && stretch <= 0.0) downCrossings.push_back(step * dt);
        previous = stretch;
    }
    ASSERT_EQ(downCrossings.size(), 3u);
    const double period = 2.0 * 3.141592653589793 * std::sqrt(0.5);
    EXPECT_NEAR(downCrossings[2] - downCrossings[1], period, 2 * dt);
    EXPECT_NEAR(a.velocity[0] + a.velocity[3], 0.0, 1e-15);  // momentum stays 0
    omp_set_num_threads(threads);
}

TEST(Bond3d, PairValuesOfTwoMaterials) {
    HandModel m(ParticleLayout::Kolv3d, MaterialVariant::Elastic, 2, 2);
    m.material(0) = {};
    m.material(1) = {};
    m.material(0).normalStiffness = 2.0;
    m.material(1).normalStiffness = 6.0;
    m.material(0).secondStiffness = 3.0;
    m.material(1).secondStiffness = -3.0;
    m.material(0).criticalNormal = 1.0;
    m.material(1).criticalNormal = 2.0;
    const bond3d::PairValues p = bond3d::PairValuesOf(m.model->materials.data(), 0, 1);
    EXPECT_EQ(p.kn, 3.0);  // 2 * 2 * 6 / 8
    EXPECT_EQ(p.ks, 0.0);  // the stiffnesses sum to 0
    EXPECT_EQ(p.cn, 1.5);
}

TEST(Bond3d, ContactsPushApartOnlyWhileOverlapping) {
    const struct {
        double distance;
        double force0;
    } cases[] = {{1.0, 0.0}, {0.5, -4.0}, {0.0, 0.0}};  // touching, overlapping by 0.5, coincident
    for (const auto& c : cases) {
        HandModel m(ParticleLayout::Kolv3d, MaterialVariant::Elastic, 2);
        m.material().normalStiffness = 8.0;
        m.Place(0, 0.0, 0.0, 0.0);
        m.Place(1, c.distance, 0.0, 0.0);
        m.Contact(0, 1);
        kolv3d::ComputeForce_LCIII(*m.model);
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(m.a().force[0], c.force0);
        EXPECT_EQ(m.a().force[3], -c.force0);
    }
}

TEST(Bond3d, CoincidentBondEndsAddNothing) {
    TwoParticles m;
    m.a().position[3] = 0.0;
    m.Forces();
    for (const double f : m.a().force) EXPECT_EQ(f, 0.0);
    EXPECT_EQ(m.a().stateFlag[0], 1.0);
}

TEST(Bond3d, ParticleWithoutBondsOrContactsKeepsItsForce) {
    HandModel m(ParticleLayout::Kolv3d, MaterialVariant::Elastic, 1);
    m.a().force = {1.5, -2.5, 3.5};
    kolv3d::ComputeForce_LCIII(*m.model);
    EXPECT_EQ(m.a().force, (std::vector<double>{1.5, -2.5, 3.5}));
}

// A jittered 4 x 4 x 4 block bonded to its near neighbours, with strains,
// broken bonds and contacts: every array the law writes must be the same
// with 1 and 4 threads.
TEST(Bond3d, ResultsDoNotDependOnTheThreadCount) {
    const auto [one, four] = AtOneAndFourThreads([] {
        HandModel m(ParticleLayout::Kolv3d, MaterialVariant::Elastic, 64);
        m.material() = {};
        m.material().normalStiffness = 1.0e6;
        m.material().secondStiffness = 3.0e5;
        m.material().criticalNormal = 0.02;
        m.material().criticalShear = 0.02;
        std::mt19937 random(7);
        std::uniform_real_distribution<double> jitter(-0.03, 0.03);
        for (int i = 0; i < 64; ++i) {
            m.Place(i, i % 4, (i / 4) % 4, i / 16);
            m.Move(i, jitter(random), jitter(random), jitter(random));
            for (int k = 0; k < 6; ++k) m.a().tensor[6 * i + k] = jitter(random);
            m.a().savedStateFlag[i] = m.a().stateFlag[i] = i % 7 == 0 ? 0.0 : 1.0;
        }
        m.ForEachPairWithin(2.1, [&m](int i, int j, double d2) {
            if (d2 < 1.1) m.Bond(i, j);
            else m.Contact(i, j);
        });
        for (int i = 0; i < 64; ++i) m.a().radius[i] = 0.72;
        kolv3d::ComputeForce_LCIII(*m.model);
        return std::make_tuple(m.a().force, m.a().stateFlag, m.a().slotFactor, m.a().slotAlive);
    });
    EXPECT_EQ(one, four);
    // The block is deformed enough for bonds to break beyond the ten
    // particles that start damaged.
    const std::vector<double>& flags = std::get<1>(one);
    EXPECT_GT(std::count(flags.begin(), flags.end(), 0.0), 10);
}

}  // namespace
