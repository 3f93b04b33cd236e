// Body force, local damping, the three integration updates and the
// absorbing boundary, in both families.
#include <gtest/gtest.h>

#include "run/ParticleKernels.h"
#include "support/HandModel.h"

namespace {

// ApplyGravity overwrites the preset 9s rather than adding to them. Particle 0, of mass 2, gets 2
// × (1, -2, 4) = (2, -4, 8), particle 1, of mass 0.5, gets (0.5, -1, 2), and the fourth force
// wForce goes to 0.
TEST(ParticleKernels, GravityStartsTheForceSumAndClearsTheFourthForce) {
    HandModel m(ParticleLayout::Prx4d, MaterialVariant::Elastic, 2);
    m.a().mass = {2.0, 0.5};
    m.a().force = {9, 9, 9, 9, 9, 9};
    m.a().wForce = {7.0, 7.0};
    ApplyGravity(m.a(), 2, 1.0, -2.0, 4.0);
    EXPECT_EQ(m.a().force, (std::vector<double>{2, -4, 8, 0.5, -1, 2}));
    EXPECT_EQ(m.a().wForce, (std::vector<double>{0.0, 0.0}));
}

// With a count of 0, the kernels leave the one-particle arrays alone: force keeps its preset
// values and undampedForce is never filled.
TEST(ParticleKernels, NoParticlesTouchesNothing) {
    HandModel m(ParticleLayout::Kolv3d, MaterialVariant::Elastic, 1);
    m.a().force = {1, 2, 3};
    ApplyGravity(m.a(), 0, 5, 5, 5);
    LocalDamping(m.a(), 0, 0.5);
    ComputeAcclerate(m.a(), 0);
    EXPECT_EQ(m.a().force, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(m.a().undampedForce, (std::vector<double>{0, 0, 0}));
}

// Each case follows damped = force - alpha |force| sign(velocity). For velocity -1, force 8 and
// alpha 0.25 that is 8 + 2 = 10.
TEST(ParticleKernels, DampingOpposesEachMovingComponentOnly) {
    const struct {
        double velocity;
        double force;
        double alpha;
        double damped;
    } cases[] = {
        {1.0, 8.0, 0.25, 6.0},    // moving with the force: reduced
        {-1.0, 8.0, 0.25, 10.0},  // moving against it: increased
        {1.0, -8.0, 0.25, -10.0},
        {0.0, 8.0, 0.25, 8.0},    // at rest: undamped
        {3.0, 8.0, 0.0, 8.0},     // no damping
    };
    for (const auto& c : cases) {
        HandModel m(ParticleLayout::Prx4d, MaterialVariant::Elastic, 1);
        // The three components move with the case velocity, not at all, and against it, so one
        // call covers all three signs.
        m.a().velocity = {c.velocity, 0.0, -c.velocity};
        m.a().force = {c.force, c.force, c.force};
        m.a().wVelocity = {c.velocity};
        m.a().wForce = {c.force};
        LocalDamping(m.a(), 1, c.alpha);
        // The reversed third velocity flips the damping term, giving 2f - damped, for example 2*8
        // - 6 = 10 in the first case.
        const double mirrored = c.velocity == 0.0 ? c.force : 2 * c.force - c.damped;
        EXPECT_EQ(m.a().force, (std::vector<double>{c.damped, c.force, mirrored})) << c.velocity;
        EXPECT_EQ(m.a().undampedForce, (std::vector<double>{c.force, c.force, c.force}));
        EXPECT_EQ(m.a().wForce[0], c.damped);
    }
}

TEST(ParticleKernels, IntegrationIsSymplecticEulerInBothFamilies) {
    for (const ParticleLayout layout : {ParticleLayout::Kolv3d, ParticleLayout::Prx4d}) {
        HandModel m(layout, MaterialVariant::Elastic, 1);
        ParticleArrays& a = m.a();
        a.mass = {4.0};
        a.force = {8.0, -2.0, 1.0};
        a.velocity = {1.0, 1.0, 1.0};
        a.displacement = {0.5, 0.5, 0.5};
        // Velocity advances from the new acceleration and displacement from the new velocity. a =
        // (8, -2, 1)/4, v = 1 + 0.5a gives (2, 0.75, 1.125), and d = 0.5 + 0.5v gives (1.5, 0.875,
        // 1.0625).
        ComputeAcclerate(a, 1);
        ComputeVelocity(a, 1, 0.5);
        ComputeDisplacement(a, 1, 0.5);
        EXPECT_EQ(a.acceleration, (std::vector<double>{2.0, -0.5, 0.25}));
        EXPECT_EQ(a.velocity, (std::vector<double>{2.0, 0.75, 1.125}));
        EXPECT_EQ(a.displacement, (std::vector<double>{1.5, 0.875, 1.0625}));
    }
    // The Prx4d fourth component takes the same steps: wAcceleration 2/4 = 0.5, wVelocity 1 +
    // 0.25, wDisplacement 0.5 × 1.25.
    HandModel m(ParticleLayout::Prx4d, MaterialVariant::Elastic, 1);
    m.a().mass = {4.0};
    m.a().wForce = {2.0};
    m.a().wVelocity = {1.0};
    ComputeAcclerate(m.a(), 1);
    ComputeVelocity(m.a(), 1, 0.5);
    ComputeDisplacement(m.a(), 1, 0.5);
    EXPECT_EQ(m.a().wAcceleration[0], 0.5);
    EXPECT_EQ(m.a().wVelocity[0], 1.25);
    EXPECT_EQ(m.a().wDisplacement[0], 0.625);
}

TEST(ParticleKernels, AbsorbingBoundaryDampsNormalAndTangentialVelocities) {
    HandModel m(ParticleLayout::Prx4d, MaterialVariant::Elastic, 2);
    m.material().pImpedance = 3.0;
    m.material().sImpedance = 1.0;
    m.a().volume = {2.0, 2.0};  // half volume over radius: 2
    m.a().velocity = {1, 2, 3, 1, 2, 3};
    m.a().wVelocity = {5.0, 5.0};
    auto group = [](int type, int component, std::vector<int> members) {
        LoadGroup g;
        g.type = type;
        g.component = component;
        g.members = std::move(members);
        return g;
    };
    const std::vector<LoadGroup> groups = {
        group(4, 1, {0}),     // normal y: P on y, S on x and z
        group(4, 0, {1}),     // normal x
        group(4, 0, {1}),     // particle 1 again: damped twice
        group(4, 3, {0, 1}),  // no such axis: nothing
        group(1, 0, {0, 1}),  // not absorbing
    };
    ApplyViscousBoundary(groups.data(), m.a(), 5, m.model->materials.data());
    // Each component gets -impedance × 2 × velocity, with P on the normal axis and S on the
    // others. Particle 0 gets y = -3*2*2 = -12, x = -2 and z = -6, while particle 1's two x groups
    // each add -6. wForce stays 0 even though wVelocity is 5.
    EXPECT_EQ(m.a().force, (std::vector<double>{-2, -12, -6, -12, -8, -12}));
    EXPECT_EQ(m.a().wForce, (std::vector<double>{0.0, 0.0}));
}

}  // namespace
