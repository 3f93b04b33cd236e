// The per-particle strain fit: linear fields, rigid motions, the point set
// chosen by the state flag, failed fits and a full 36-bond list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "laws3d/StrainFit.h"
#include "support/HandModel.h"

namespace {

constexpr double kTolerance = 1e-12;

// Particle 0 at (0.1, 0.2, 0.3) bonded to `neighbours` particles around it
// in general position.
struct Star : HandModel {
    explicit Star(int neighbours) : HandModel(ParticleLayout::Kolv3d, MaterialVariant::Elastic, neighbours + 1) {
        Place(0, 0.1, 0.2, 0.3);
        for (int k = 1; k <= neighbours; ++k) {
            const double angle = 0.7 * k;
            Place(k, 0.1 + std::cos(angle) * (1.0 + 0.05 * k), 0.2 + std::sin(angle) * 0.9,
                  0.3 + std::cos(1.3 * k) * 0.8);
            Bond(0, k);
        }
    }
    // u = c + B X at every particle's reference position.
    void Displace(const double c[3], const double B[3][3]) {
        for (int i = 0; i < model->particleCount; ++i) {
            const double* X = &a().referencePosition[3 * i];
            for (int d = 0; d < 3; ++d)
                a().displacement[3 * i + d] = c[d] + B[d][0] * X[0] + B[d][1] * X[1] + B[d][2] * X[2];
        }
    }
    void ExpectStrain(int i, const double expected[6]) {
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(a().tensor[6 * i + k], expected[k], kTolerance) << k;
    }
};

TEST(StrainFit, LinearFieldGivesTheSymmetricGradient) {
    Star m(6);
    const double c[3] = {0.3, -0.2, 0.1};
    const double B[3][3] = {{0.01, 0.02, -0.03}, {0.04, -0.05, 0.06}, {0.07, 0.08, 0.09}};
    m.Displace(c, B);
    ComputeStrain_LCII(*m.model);
    // xx, yy, zz, then the tensor shears (B + B^T) / 2 as yz, xz, xy.
    const double expected[6] = {0.01, -0.05, 0.09, 0.07, 0.02, 0.03};
    m.ExpectStrain(0, expected);
}

TEST(StrainFit, RigidMotionsGiveNoStrain) {
    Star m(5);
    const double translation[3] = {1.5, -2.0, 0.25};
    const double none[3][3] = {};
    const double rotation[3][3] = {{0.0, -0.003, 0.002}, {0.003, 0.0, -0.001}, {-0.002, 0.001, 0.0}};
    const double zero[6] = {};
    for (const auto* B : {&none, &rotation}) {
        m.Displace(translation, *B);
        ComputeStrain_LCII(*m.model);
        m.ExpectStrain(0, zero);
    }
}

TEST(StrainFit, ThreeNeighboursAreEnoughAndTwoAreNot) {
    const double c[3] = {};
    const double B[3][3] = {{0.5, 0.0, 0.0}, {0.0, 0.25, 0.0}, {0.0, 0.0, 0.125}};
    Star three(3);
    three.Displace(c, B);
    ComputeStrain_LCII(*three.model);
    const double expected[6] = {0.5, 0.25, 0.125, 0.0, 0.0, 0.0};
    three.ExpectStrain(0, expected);
    EXPECT_EQ(three.a().stateFlag[0], 1.0);

    Star two(2);
    two.Displace(c, B);
    const double before[6] = {1, 2, 3, 4, 5, 6};
    std::copy(before, before + 6, two.a().tensor.begin());
    ComputeStrain_LCII(*two.model);
    two.ExpectStrain(0, before);  // kept
    EXPECT_EQ(two.a().stateFlag[0], 0.0);
    EXPECT_EQ(two.a().savedStateFlag[0], 0.0);
}

TEST(StrainFit, FailedFitOfADamagedParticleChangesNothing) {
    Star m(2);
    m.a().stateFlag[0] = m.a().savedStateFlag[0] = 0.0;
    m.a().tensor[0] = 0.5;
    for (int step = 0; step < 2; ++step) {
        ComputeStrain_LCII(*m.model);
        EXPECT_EQ(m.a().tensor[0], 0.5);
        EXPECT_EQ(m.a().stateFlag[0], 0.0);
    }
}

TEST(StrainFit, ZeroPivotFailsTheFitAndClearsBothFlags) {
    // Every point in the plane Z = 0: the normal matrix is singular.
    HandModel m(ParticleLayout::Kolv3d, MaterialVariant::Elastic, 5);
    const double xy[5][2] = {{0, 0}, {1, 0}, {0, 1}, {-1, 0.5}, {0.5, -1}};
    for (int i = 0; i < 5; ++i) m.Place(i, xy[i][0], xy[i][1], 0.0);
    for (int k = 1; k < 5; ++k) m.Bond(0, k);
    m.a().tensor[2] = 0.75;
    ComputeStrain_LCII(*m.model);
    EXPECT_EQ(m.a().stateFlag[0], 0.0);
    EXPECT_EQ(m.a().savedStateFlag[0], 0.0);
    EXPECT_EQ(m.a().tensor[2], 0.75);
}

TEST(StrainFit, IntactParticlesFitOverIntactBondsAndDamagedOnesOverAll) {
    // Three intact bonds follow one field; two broken bonds another.
    const double c[3] = {};
    const double intact[3][3] = {{0.02, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    const double broken[3][3] = {{0.5, 0.0, 0.0}, {0.0, 0.5, 0.0}, {0.0, 0.0, 0.5}};
    for (const double flag : {1.0, 2.0, 0.0}) {
        Star m(5);
        m.Displace(c, intact);
        Star other(5);
        other.Displace(c, broken);
        for (const int k : {4, 5}) {
            m.a().slotAlive[k - 1] = 0;
            for (int d = 0; d < 3; ++d) m.a().displacement[3 * k + d] = other.a().displacement[3 * k + d];
        }
        m.a().stateFlag[0] = m.a().savedStateFlag[0] = flag;
        ComputeStrain_LCII(*m.model);
        SCOPED_TRACE(flag);
        if (flag != 0.0) {
            const double expected[6] = {0.02, 0, 0, 0, 0, 0};
            m.ExpectStrain(0, expected);  // the four points fit exactly
        } else {
            EXPECT_GT(std::fabs(m.a().tensor[0] - 0.02), 1e-3);  // the broken bonds count
        }
        EXPECT_EQ(m.a().stateFlag[0], flag);
    }
}

TEST(StrainFit, FullBondListOfThirtySixNeighboursIsFitted) {
    Star m(kMaxSlots);
    const double c[3] = {0.1, 0.2, 0.3};
    const double B[3][3] = {{0.001, 0.002, 0.003}, {0.0, 0.004, 0.0}, {-0.003, 0.0, 0.005}};
    m.Displace(c, B);
    ComputeStrain_LCII(*m.model);
    const double expected[6] = {0.001, 0.004, 0.005, 0.0, 0.0, 0.001};
    m.ExpectStrain(0, expected);
}

// A stress update that records the strain increment as xx stress.
struct RecordUpdate {
    static constexpr bool kKeepsPreviousStrain = true;
    ParticleArrays* a;
    void operator()(int p) const { a->stress[6 * p] = a->tensor[6 * p] - a->plasticStrain[6 * p]; }
};

// The plug of a stress update sees the previous strain in plasticStrain and
// runs after the new strain is written, only for fitted particles.
TEST(StrainFit, StressUpdateHookRunsAfterASuccessfulFit) {
    HandModel m(ParticleLayout::Kolv3dPlastic, MaterialVariant::DruckerPrager, 5);
    const double points[5][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    for (int i = 0; i < 5; ++i) m.Place(i, points[i][0], points[i][1], points[i][2]);
    for (int k = 1; k < 5; ++k) m.Bond(0, k);
    for (int i = 0; i < 5; ++i) m.a().displacement[3 * i] = 0.25 * points[i][0];
    m.a().tensor[0] = 0.125;
    ComputeStrain_LCIIWith(*m.model, RecordUpdate{&m.a()});
    EXPECT_EQ(m.a().plasticStrain[0], 0.125);
    EXPECT_NEAR(m.a().tensor[0], 0.25, kTolerance);
    EXPECT_NEAR(m.a().stress[0], 0.125, kTolerance);
    // Particles 1 to 4 have one bond each: no fit, no update.
    for (int i = 1; i < 5; ++i) EXPECT_EQ(m.a().stress[6 * i], 0.0);
}

// Each particle keeps its inverted normal matrix from step to step; when a
// bond breaks the next fit is over the remaining points, exactly as a fresh
// fit over them.
TEST(StrainFit, KeptFitFollowsItsPointSetWhenABondBreaks) {
    Star kept(6);
    Star fresh(6);
    for (Star* m : {&kept, &fresh})
        for (int i = 0; i < 7; ++i) {
            // Not linear: each point set fits its own strain.
            const double* X = &m->a().referencePosition[3 * i];
            m->a().displacement[3 * i] = 0.01 * X[0] * X[1];
            m->a().displacement[3 * i + 2] = 0.02 * X[2] * X[2];
        }
    ComputeStrain_LCII(*kept.model);
    const std::vector<double> before(kept.a().tensor.begin(), kept.a().tensor.begin() + 6);
    ComputeStrain_LCII(*kept.model);
    EXPECT_EQ(std::vector<double>(kept.a().tensor.begin(), kept.a().tensor.begin() + 6), before);
    kept.a().slotAlive[2] = 0;
    fresh.a().slotAlive[2] = 0;
    ComputeStrain_LCII(*kept.model);
    ComputeStrain_LCII(*fresh.model);
    const std::vector<double> after(kept.a().tensor.begin(), kept.a().tensor.begin() + 6);
    EXPECT_EQ(after, std::vector<double>(fresh.a().tensor.begin(), fresh.a().tensor.begin() + 6));
    EXPECT_NE(after, before);
}

}  // namespace
