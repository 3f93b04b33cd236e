// Time tables, the output-step rule, the position update's travel test and
// the time loop's load steps, run on two free particles (no bond law) so
// that every value follows by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "run/TimeLoop.h"
#include "support/ErrorOf.h"
#include "support/HandModel.h"
#include "support/ModelFiles.h"
#include "support/TestDirectory.h"
#include "support/TestTraits.h"

namespace {

LoadGroup Table(std::vector<double> times, std::vector<double> values) {
    LoadGroup g;
    g.times = std::move(times);
    g.values = std::move(values);
    return g;
}

TEST(TimeTable, InterpolatesExtrapolatesBackwardsAndEndsAtItsLastTime) {
    const LoadGroup two = Table({1.0, 2.0}, {10.0, 20.0});
    const LoadGroup three = Table({0.0, 1.0, 3.0}, {0.0, 4.0, 0.0});
    const struct {
        const LoadGroup* group;
        double t;
        bool active;
        double value;
    } cases[] = {
        {&two, 0.0, true, 0.0},     // extrapolated before the first time
        {&two, -1.0, true, -10.0},  // further back
        {&two, 1.0, true, 10.0},    {&two, 1.5, true, 15.0},
        {&two, 2.0, false, 0.0},    // not applied from the last time on
        {&two, 5.0, false, 0.0},
        {&three, 1.0, true, 4.0},   // at an inner time the next segment is taken
        {&three, 2.0, true, 2.0},
    };
    for (const auto& c : cases) {
        double value = -99.0;
        EXPECT_EQ(EvaluateTimeTable(*c.group, c.t, value), c.active) << c.t;
        EXPECT_EQ(value, c.active ? c.value : -99.0) << c.t;
    }
}

TEST(TimeTable, HistoryStepsAreEveryIntervalStepZeroAndTheLastStep) {
    EXPECT_TRUE(IsHistoryStep(0, 7, 3));
    EXPECT_TRUE(IsHistoryStep(3, 2, 3));   // the last step, also where its sum lands on the end time
    EXPECT_FALSE(IsHistoryStep(3, 2, 4));
    EXPECT_TRUE(IsHistoryStep(4, 2, 39));
    EXPECT_FALSE(IsHistoryStep(5, 2, -1));  // no step runs: no last step
}

TEST(PositionUpdate, ReportsATravelBeyondTheRebinDistanceOnly) {
    // Three particles each move 0.25 along x (velocity 1, dt 0.25) from the
    // travel given; the rebin distance is 1.
    const struct {
        double travel[3];
        bool beyond;
    } cases[] = {
        {{0.0, 0.5, 0.75}, false},  // 0.75 + 0.25 = 1 exactly: not beyond
        {{0.0, 0.0, 0.875}, true},  // the last particle alone
        {{0.875, 0.0, 0.0}, true},
    };
    for (const auto& c : cases) {
        HandModel m(ParticleLayout::Kolv3d, MaterialVariant::Elastic, 3);
        for (int i = 0; i < 3; ++i) {
            m.a().velocity[3 * i] = 1.0;
            m.a().travel[i] = c.travel[i];
        }
        EXPECT_EQ(SolveModelIIBody(3, m.a(), 0.25, 1.0), c.beyond) << c.travel[0] << " " << c.travel[2];
        EXPECT_EQ(m.a().travel[2], c.travel[2] + 0.25);
    }
}

// Two touching particles of radius 0.5 at x = 0.5 and 1.5, bonded by the
// search but without a bond law, so that they move under their loads and
// gravity alone. dt = 0.25 and no damping.
class FreeRun : public ::testing::Test {
protected:
    FreeRun() : files(MaterialVariant::Elastic) {
        files.particles = ParticleFileText({{0.5, 0.5, 0.5}, {1.5, 0.5, 0.5}});
        files.loadGroups = "0\n";
    }
    void SetHeader(double endTime, int outputInterval, double gx, double damping = 0.0) {
        std::ostringstream s;
        s << "10 10 10 1.0 0.1 0.25 " << endTime << " 0 " << outputInterval << " " << gx << " 0 0 " << damping
          << "\n";
        files.header = s.str();
    }
    std::string Run() {
        files.Write(dir);
        WorkingDirectory here(dir.Path());
        model = std::make_unique<Model>(traits);
        return ErrorOf([&] {
            model->Initialize();
            SolveModelII(*model);
        });
    }
    std::vector<int> EnergySteps() {
        std::vector<int> steps;
        std::istringstream in(dir.Read("OutPut/runE.dat"));
        for (std::string line; std::getline(in, line);) steps.push_back(std::stoi(line));
        return steps;
    }

    const ProgramTraits traits = MakeTraits(ParticleLayout::Kolv3d, MaterialVariant::Elastic);
    SmallModel files;
    TestDirectory dir;
    std::unique_ptr<Model> model;
};

TEST_F(FreeRun, QuarterStepsReachTheEndTimeExactly) {
    const struct {
        double endTime;
        std::vector<int> steps;
    } cases[] = {{1.0, {0, 2, 3}}, {0.9, {0, 2, 3}}};
    for (const auto& c : cases) {
        SetHeader(c.endTime, 2, 0.0);
        ASSERT_EQ(Run(), "");
        EXPECT_EQ(EnergySteps(), c.steps) << c.endTime;
        // Four steps ran in both cases, and the last is written also where
        // its sum lands on the end time: 0.25 four times is exactly 1.0.
        std::istringstream measure(dir.Read("OutPut/runM.dat"));
        int lines = 0;
        for (std::string line; std::getline(measure, line);) ++lines;
        EXPECT_EQ(lines, static_cast<int>(c.steps.size()));
    }
}

TEST_F(FreeRun, NoStepRunsWithoutTimeAndTheHistoriesExistEmpty) {
    SetHeader(0.0, 1, 0.0);
    ASSERT_EQ(Run(), "");
    for (const char* name : {"OutPut/runE.dat", "OutPut/runM.dat", "OutPut/runB.dat"}) EXPECT_EQ(dir.Read(name), "");
    // The set-up log is written in full, as no step follows.
    EXPECT_EQ(dir.Read("KOLV Log.txt"), "Make Consistency Begin\nMaterial List\nMeasure Point\nMake Consistency End\n");
}

TEST_F(FreeRun, DisplacementGroupHoldsItsMembersAfterItsTable) {
    // Gravity 1 along x pulls both; particle 0 is held on x by a
    // displacement table from 0 to 0.5 over times 0 to 1.
    SetHeader(2.0, 100, 1.0);
    files.loadGroups = "1\n0 1 -1 2 -1 2  0 0 2  0 1  0 0.5\n";
    ASSERT_EQ(Run(), "");
    const ParticleArrays& a = *model->arrays;
    EXPECT_EQ(a.position[0], 0.5);
    EXPECT_EQ(a.velocity[0], 0.0);
    EXPECT_EQ(a.displacement[0], 0.375);  // the value at t = 0.75, the last step the table acts
    // Particle 1 falls freely: v += g dt, then x += v dt, eight times.
    double v = 0.0, x = 1.5;
    for (int k = 0; k < 8; ++k) {
        v = 1.0 * 0.25 + v;
        x += v * 0.25;
    }
    EXPECT_EQ(a.velocity[3], v);
    EXPECT_EQ(a.position[3], x);
}

TEST_F(FreeRun, VelocityGroupActsUntilItsLastTimeAndDisplacementGroupWinsOverIt) {
    SetHeader(1.0, 100, 0.0);
    // Group 0 drives both particles at 2 along y until t = 0.5; group 1
    // holds particle 1 on y, and its zeroing comes after the velocity loads.
    files.loadGroups =
        "2\n"
        "0 4 -1 2 -1 2  1 1 2  0 0.5  2 2\n"
        "1 2 -1 2 -1 2  0 1 2  0 0.1  0 0\n";
    ASSERT_EQ(Run(), "");
    const ParticleArrays& a = *model->arrays;
    EXPECT_EQ(a.velocity[1], 2.0);  // kept after the table ended, nothing else acts
    EXPECT_EQ(a.position[1], 0.5 + 4 * 2.0 * 0.25);
    EXPECT_EQ(a.velocity[4], 0.0);
    EXPECT_EQ(a.position[4], 0.5);
}

TEST_F(FreeRun, ForceAndAccelerationGroupsAct) {
    SetHeader(0.5, 100, 0.0);
    // Force 1 along z on particle 0 (one member); acceleration 2 along z on particle 1.
    files.loadGroups =
        "2\n"
        "0 1 -1 2 -1 2  2 2 2  0 1  1 1\n"
        "1 2 -1 2 -1 2  3 2 2  0 1  2 2\n";
    ASSERT_EQ(Run(), "");
    const ParticleArrays& a = *model->arrays;
    const double mass = a.mass[0];
    EXPECT_EQ(a.velocity[2], (1.0 / mass) * 0.25 * 2);
    EXPECT_EQ(a.velocity[5], 2.0 * 0.25 * 2);
}

TEST_F(FreeRun, OutputForceSumsAreTheUndampedForcesOfThePreviousStep) {
    // A force of 4 t along z on particle 0; output at steps 0, 2 and the
    // last step 3. Damping 0.5 halves the force once the particle moves.
    SetHeader(0.9, 2, 0.0, 0.5);
    files.loadGroups = "1\n0 1 -1 2 -1 2  2 2 2  0 1  0 4\n";
    ASSERT_EQ(Run(), "");
    std::istringstream in(dir.Read("OutPut/runE.dat"));
    std::vector<double> sums;
    for (std::string line; std::getline(in, line);) {
        std::istringstream values(line);
        double v[10];
        for (double& x : v) values >> x;
        sums.push_back(v[9]);
    }
    // Nothing before the first step; then the forces at t = 0.25 and 0.5.
    EXPECT_EQ(sums, (std::vector<double>{0.0, 1.0, 2.0}));
}

TEST_F(FreeRun, MissingOutputDirectoryIsCreatedAndAnUnusableOneStopsTheRun) {
    SetHeader(0.25, 1, 0.0);
    ASSERT_FALSE(dir.Exists("OutPut"));
    ASSERT_EQ(Run(), "");
    EXPECT_TRUE(dir.Exists("OutPut/runE.dat"));
    EXPECT_TRUE(dir.Exists("OutPut/run000000.bin"));

    TestDirectory blocked;
    blocked.Write("OutPut", "a file where the directory should be");
    files.Write(blocked);
    WorkingDirectory here(blocked.Path());
    Model m(traits);
    m.Initialize();
    EXPECT_EQ(ErrorOf([&] { SolveModelII(m); }).rfind("cannot create the output directory \"OutPut\"", 0), 0u);
}

}  // namespace
