// What a run leaves of an earlier run with the same output name: result
// files beyond its own last step stay, and a file that cannot be written
// stops it with this run's files and the earlier run's side by side.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include "support/ModelFiles.h"
#include "support/RunProgram.h"
#include "support/TestDirectory.h"

namespace {

// The small model with an output every second step and at its last step,
// the tenth (step 9).
SmallModel EveryOtherStep() {
    SmallModel model(MaterialVariant::Elastic);
    model.header = "8 1 1 1.0 0.1 1e-6 9.5e-6 0 2 0 0 -9.81 0.1\n";
    return model;
}

std::string ResultName(int step) {
    char name[32];
    std::snprintf(name, sizeof name, "OutPut/run%06d.bin", step);
    return name;
}

// An earlier, longer run: histories and a result file every second step up to 20.
void WriteEarlierRun(const TestDirectory& dir) {
    std::filesystem::create_directory(dir.File("OutPut"));
    for (const char* history : {"runE.dat", "runM.dat", "runB.dat"}) dir.Write(std::string("OutPut/") + history, "earlier");
    for (int step = 0; step <= 20; step += 2) dir.Write(ResultName(step), "earlier");
}

// The step numbers of the energy history.
std::vector<int> EnergySteps(const TestDirectory& dir) {
    std::vector<int> steps;
    std::istringstream lines(dir.Read("OutPut/runE.dat"));
    for (std::string line; std::getline(lines, line);) steps.push_back(std::stoi(line));
    return steps;
}

TEST(EarlierRun, ResultFilesBeyondTheLastStepStay) {
    TestDirectory dir;
    EveryOtherStep().Write(dir);
    WriteEarlierRun(dir);
    const ProgramRun run = RunBuiltProgram("kolv3d", dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(EnergySteps(dir), (std::vector<int>{0, 2, 4, 6, 8, 9}));
    for (int step = 0; step <= 8; step += 2) EXPECT_NE(dir.Read(ResultName(step)), "earlier") << step;
    EXPECT_TRUE(dir.Exists(ResultName(9)));
    for (int step = 10; step <= 20; step += 2) EXPECT_EQ(dir.Read(ResultName(step)), "earlier") << step;
}

TEST(EarlierRun, AFileThatCannotBeWrittenStopsTheRunMidway) {
    TestDirectory dir;
    EveryOtherStep().Write(dir);
    WriteEarlierRun(dir);
    // A directory where the result file of step 4 goes.
    std::filesystem::remove(dir.File(ResultName(4)));
    std::filesystem::create_directory(dir.File(ResultName(4)));
    dir.Write("CPUTime.txt", "RunTime 1.5");

    const ProgramRun run = RunBuiltProgram("kolv3d", dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Error: cannot create the result file \"OutPut/run000004.bin\"\n");
    // This run's histories up to the failure, its result files before it, and
    // the earlier run's from there on.
    EXPECT_EQ(EnergySteps(dir), (std::vector<int>{0, 2}));
    for (const int step : {0, 2}) EXPECT_NE(dir.Read(ResultName(step)), "earlier") << step;
    for (int step = 6; step <= 20; step += 2) EXPECT_EQ(dir.Read(ResultName(step)), "earlier") << step;
    EXPECT_EQ(dir.Read("KOLV Log.txt"), "Make Consistency Begin\nMaterial List\nMeasure Point\nMake Consistency End\n");
    EXPECT_EQ(dir.Read("CPUTime.txt"), "RunTime 1.5");
}

}  // namespace
