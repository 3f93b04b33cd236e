// The rigid platens of prx4d_jhb: the spring that holds every member against
// its face, the motion of moving platens under their time tables, fixed
// platens and platens without a side, and both phases within one step.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "run/Platens.h"
#include "run/TimeLoop.h"
#include "support/HandModel.h"

namespace {

// Particles with two materials, kn 1000 and 3000, and platen groups.
struct PlatenModel : HandModel {
    explicit PlatenModel(int n) : HandModel(ParticleLayout::Prx4dJhb, MaterialVariant::Jhb, n, 2) {
        material(0).normalStiffness = 1000.0;
        material(1).normalStiffness = 3000.0;
        model->timeStep = 0.25;
    }
    // A group on axis c whose box spans [lower, upper] on that axis and
    // [-100, 100] on the other two; returns its index.
    int AddGroup(int type, int side, int c, double lower, double upper, std::vector<int> members,
                 std::vector<double> times = {}, std::vector<double> values = {}) {
        LoadGroup g;
        for (int k = 0; k < 3; ++k) {
            g.boxMin[k] = k == c ? lower : -100.0;
            g.boxMax[k] = k == c ? upper : 100.0;
        }
        g.type = type;
        g.side = side;
        g.component = c;
        g.members = std::move(members);
        g.times = std::move(times);
        g.values = std::move(values);
        model->loadGroups.push_back(g);
        model->loadGroupCount = static_cast<int>(model->loadGroups.size());
        return model->loadGroupCount - 1;
    }
    LoadGroup& group(int g) { return model->loadGroups[static_cast<std::size_t>(g)]; }
    void SetCoordinate(int i, int c, double v) { a().position[3 * i + c] = v; }
};

TEST(Platen, SpringHoldsEachMemberAgainstItsFace) {
    // Lower faces at -2, upper faces at 3; the member stands 0.01 into or off
    // its face, or touches it. f / kn is the expected force over the member's
    // own stiffness, along the axis only.
    const struct {
        const char* what;
        int type, side, c, material;
        double radius;
        double coordinate;
        double f;
    } cases[] = {
        {"pressed into the lower face", 10, 0, 2, 0, 0.5, -2.0 + 0.5 - 0.01, 0.02},
        {"pressed into the upper face", 11, 1, 0, 1, 0.25, 3.0 - 0.25 + 0.01, -0.02},
        {"off the lower face: pulled back", 11, 0, 1, 1, 0.5, -2.0 + 0.5 + 0.01, -0.02},
        {"off the upper face: pulled back", 10, 1, 2, 0, 0.25, 3.0 - 0.25 - 0.01, 0.02},
        {"touching the lower face", 10, 0, 0, 1, 0.5, -1.5, 0.0},
        {"touching the upper face", 11, 1, 1, 0, 0.25, 2.75, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Particle 1 stands where particle 0 does but belongs to no group.
        PlatenModel m(2);
        for (const int i : {0, 1}) {
            m.a().radius[i] = c.radius;
            m.a().materialId[i] = c.material;
            m.SetCoordinate(i, c.c, c.coordinate);
        }
        m.AddGroup(c.type, c.side, c.c, -2.0, 3.0, {0});
        std::fill(m.a().force.begin(), m.a().force.end(), 0.5);
        m.model->ApplyPlatenBoundary();
        const double kn = m.material(c.material).normalStiffness;
        for (int k = 0; k < 3; ++k) {
            if (k == c.c && c.f != 0.0) EXPECT_NEAR(m.F(0, k), 0.5 + c.f * kn, 1e-9);
            else EXPECT_EQ(m.F(0, k), 0.5) << "axis " << k;
            EXPECT_EQ(m.F(1, k), 0.5) << "axis " << k;
        }
    }
}

TEST(Platen, FacesMoveOnlyWithAnActiveMovingPlatensTable) {
    // Steps of 0.25 at t = 0, 0.25, ..., 1.25 against tables that end at 1.
    PlatenModel m(1);
    const int steady = m.AddGroup(10, 0, 1, -1.0, 3.0, {}, {0.0, 1.0}, {2.0, 2.0});
    const int ramp = m.AddGroup(10, 1, 2, 0.5, 4.0, {}, {0.0, 1.0}, {0.0, 4.0});  // velocities 0, 1, 2, 3
    const int sideless = m.AddGroup(10, 2, 0, -1.0, 3.0, {}, {0.0, 1.0}, {2.0, 2.0});
    const int fixed = m.AddGroup(11, 0, 1, -1.0, 3.0, {}, {0.0, 1.0}, {2.0, 2.0});
    const int velocity = m.AddGroup(1, 0, 1, -1.0, 3.0, {}, {0.0, 1.0}, {2.0, 2.0});
    const struct {
        int group;
        double lower, upper;
        double moved[6];  // the motion so far after each step
    } expected[] = {
        {steady, -1.0, 3.0, {0.5, 1.0, 1.5, 2.0, 2.0, 2.0}},
        {ramp, 0.5, 4.0, {0.0, 0.25, 0.75, 1.5, 1.5, 1.5}},
        {sideless, -1.0, 3.0, {0.5, 1.0, 1.5, 2.0, 2.0, 2.0}},
        {fixed, -1.0, 3.0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
        {velocity, -1.0, 3.0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    };
    for (int step = 0; step < 6; ++step) {
        MovePlatens(*m.model, 0.25 * step);
        for (const auto& e : expected) {
            const LoadGroup& g = m.group(e.group);
            SCOPED_TRACE(testing::Message() << "group " << e.group << " after the step at t = " << 0.25 * step);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(g.boxMin[k], k == g.component ? e.lower + e.moved[step] : -100.0);
                EXPECT_EQ(g.boxMax[k], k == g.component ? e.upper + e.moved[step] : 100.0);
            }
        }
    }
}

TEST(Platen, FixedPlatensHoldTheirMembersAndOtherSidesExertNothing) {
    // Every member is pressed 0.01 into the faces of its group (or, without
    // a side, stands well off them); the tables stay active throughout.
    PlatenModel m(4);
    m.SetCoordinate(0, 2, -1.0 + 0.5 - 0.01);  // lower face of the fixed platen
    m.SetCoordinate(1, 2, 3.0 - 0.5 + 0.01);   // upper face of the fixed platen
    m.SetCoordinate(2, 2, -1.0 + 0.5 - 0.01);  // side 2: would be pressed into the lower face
    m.SetCoordinate(3, 2, 7.0);                // side -1: far off both faces
    const int lower = m.AddGroup(11, 0, 2, -1.0, 3.0, {0}, {0.0, 10.0}, {5.0, 5.0});
    const int upper = m.AddGroup(11, 1, 2, -1.0, 3.0, {1}, {0.0, 10.0}, {5.0, 5.0});
    const int sideTwo = m.AddGroup(10, 2, 2, -1.0, 3.0, {2}, {0.0, 10.0}, {2.0, 2.0});
    m.AddGroup(10, -1, 2, -1.0, 3.0, {3}, {0.0, 10.0}, {2.0, 2.0});
    for (int step = 0; step < 4; ++step) MovePlatens(*m.model, 0.25 * step);
    for (const int g : {lower, upper}) {
        EXPECT_EQ(m.group(g).boxMin[2], -1.0);
        EXPECT_EQ(m.group(g).boxMax[2], 3.0);
    }
    EXPECT_EQ(m.group(sideTwo).boxMin[2], 1.0);
    m.model->ApplyPlatenBoundary();
    EXPECT_NEAR(m.F(0, 2), 20.0, 1e-9);
    EXPECT_NEAR(m.F(1, 2), -20.0, 1e-9);
    for (const int i : {2, 3})
        for (int k = 0; k < 3; ++k) EXPECT_EQ(m.F(i, k), 0.0) << "particle " << i << " axis " << k;
}

TEST(Platen, WithinAStepTheSpringActsFromTheMovedFaceAndIsDamped) {
    // prx4d_jhb's two phases in the time step. The particle at z = 1 (radius
    // 0.5, kn 1024) touches the upper face at 1.5 and moves up at 1; the face
    // comes down by 0.0625 * 0.25 in the step, so the spring pushes with
    // 2 kn 2^-6 = 32, which damping 0.5 against the motion raises to 48.
    PlatenModel m(1);
    m.traits.afterForceLoads = MovePlatens;
    m.traits.afterAbsorbingBoundaries = [](Model& model) { model.ApplyPlatenBoundary(); };
    m.material(0).normalStiffness = 1024.0;
    m.model->dampingCoefficient = 0.5;
    m.model->rebinDistance = 1e9;
    m.SetCoordinate(0, 2, 1.0);
    m.a().velocity[2] = 1.0;
    const int platen = m.AddGroup(10, 1, 2, -10.0, 1.5, {0}, {0.0, 1.0}, {-0.0625, -0.0625});
    StepModel(*m.model, 0.0, true);
    EXPECT_EQ(m.group(platen).boxMax[2], 1.484375);
    EXPECT_EQ(m.group(platen).boxMin[2], -10.015625);
    EXPECT_EQ(m.a().undampedForce[2], -32.0);
    EXPECT_EQ(m.F(0, 2), -48.0);
    EXPECT_EQ(m.a().velocity[2], -11.0);
    EXPECT_EQ(m.a().position[2], -1.75);
    for (const int k : {0, 1}) EXPECT_EQ(m.a().undampedForce[k], 0.0);
}

}  // namespace
