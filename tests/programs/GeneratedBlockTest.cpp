// Whole runs on a generated close-packed bar pulled until it breaks: the
// force on the pulled layer rises and collapses, damage appears, and every
// output file is the same with one thread and with three.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "programs/ProgramTable.h"
#include "support/RunProgram.h"
#include "support/TestDirectory.h"
#include "tools/ModelGenerator.h"

namespace {

GeneratorOptions PulledBar(int threads) {
    GeneratorOptions o;
    o.cellsX = 3;
    o.cellsY = 3;
    o.cellsZ = 6;
    o.loadingVelocity = 1.0;
    o.endTime = 1500.5 * DefaultTimeStep(o);
    o.outputInterval = 100;
    o.coreNumber = threads;
    return o;
}

std::map<std::string, std::string> OutputFiles(const TestDirectory& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("OutPut")))
        files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
    return files;
}

// The last value of every line of a history: the pulled layer's force z.
std::vector<double> LastColumn(const std::string& history) {
    std::vector<double> values;
    std::istringstream lines(history);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        double value = 0.0;
        for (double v; words >> v;) value = v;
        values.push_back(value);
    }
    return values;
}

TEST(GeneratedBar, BreaksUnderTensionTheSameWayOnAnyThreadCount) {
    for (const char* program : {"prx4d", "kolv3d"}) {
        SCOPED_TRACE(program);
        std::map<std::string, std::string> outputs[2];
        for (const int threads : {1, 3}) {
            TestDirectory dir;
            WriteGeneratedModel(PulledBar(threads), dir.Path());
            const ProgramRun run = RunBuiltProgram(program, dir.Path());
            ASSERT_EQ(run.exitCode, 0) << run.err;
            outputs[threads == 3] = OutputFiles(dir);
        }
        EXPECT_EQ(outputs[0], outputs[1]);
        // 16 output steps and a result file each, plus the three histories.
        EXPECT_EQ(outputs[0].size(), 16u + 3u);

        const std::vector<double> force = LastColumn(outputs[0]["runE.dat"]);
        ASSERT_EQ(force.size(), 16u);
        const double peak = *std::min_element(force.begin(), force.end());
        EXPECT_LT(peak, -1000.0);  // the bar resists being pulled
        EXPECT_LT(std::fabs(force.back()), 0.1 * std::fabs(peak));  // and then it has broken
        const std::vector<double> damaged = LastColumn(outputs[0]["runB.dat"]);
        EXPECT_EQ(damaged.front(), 0.0);
        EXPECT_GT(damaged.back(), 0.1);
    }
}

}  // namespace
