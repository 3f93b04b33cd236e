// The small example of the README, examples/tiny: every file shown there is
// the file in the example, and a whole run writes what the README says.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/OutputFiles.h"
#include "support/ResultFile.h"
#include "support/RunProgram.h"
#include "support/TestDirectory.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExample = fs::path(KOLV_SOURCE_DIR) / "examples" / "tiny";

// Every value of every line of a history, infinities and not-a-numbers
// included.
std::vector<std::vector<double>> ValuesOf(const std::string& history) {
    std::vector<std::vector<double>> lines;
    std::istringstream in(history);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        lines.emplace_back();
        for (std::string word; words >> word;) lines.back().push_back(std::strtod(word.c_str(), nullptr));
    }
    return lines;
}

TEST(TinyExample, EveryInputFileIsShownInTheReadme) {
    const std::string readme = ReadWholeFile((fs::path(KOLV_SOURCE_DIR) / "README.md").string());
    const FileSet files = FilesIn(kExample);
    for (const char* name : {"mls.c", "header.dat", "particles.dat", "materials.dat", "loads.dat", "MeasurePar.dat",
                             "PosItem.ini", "CORENUM.txt"}) {
        ASSERT_EQ(files.count(name), 1u) << name;
        EXPECT_NE(readme.find("`" + std::string(name) + "`:\n\n```\n" + files.at(name) + "```\n"), std::string::npos)
            << name;
    }
}

// Copies the example's input files into dir.
void CopyExample(const TestDirectory& dir) {
    for (const auto& [name, bytes] : FilesIn(kExample))
        if (name != "KOLV Log.txt" && name != "CPUTime.txt") dir.Write(name, bytes);
}

// Replaces the first `from` in the copied file by `to`; false when the file
// does not hold `from`.
bool EditExample(const TestDirectory& dir, const char* name, const std::string& from, const std::string& to) {
    std::string text = dir.Read(name);
    const std::size_t at = text.find(from);
    if (at == std::string::npos) return false;
    dir.Write(name, text.replace(at, from.size(), to));
    return true;
}

TEST(TinyExample, ClampedPairHoldsThePulledPairUntilTheBondsBreak) {
    TestDirectory dir;
    CopyExample(dir);
    const ProgramRun run = RunBuiltProgram("prx4d", dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("2.01446e-07 0 \nOutput result file: OutPut/tiny000100.bin\n"), std::string::npos);

    const FileSet out = FilesIn(dir.File("OutPut"));
    EXPECT_EQ(out.size(), 3u + 16u);
    const auto energy = HistoryLines(out.at("tinyE.dat"));
    ASSERT_EQ(energy.size(), 16u);
    for (std::size_t k = 0; k < energy.size(); ++k) {
        const std::vector<double>& line = energy[k];
        ASSERT_EQ(line.size(), 4u + 4u * 6u);
        EXPECT_EQ(line[0], 100.0 * static_cast<double>(k));
        // The three clamping groups have the same members: the same columns,
        // no displacement, and the bottom pair's force equal and opposite to
        // the top pair's.
        for (int g = 1; g < 3; ++g)
            for (int c = 0; c < 6; ++c) EXPECT_EQ(line[4 + 6 * g + c], line[4 + c]) << k;
        for (int c = 0; c < 3; ++c) EXPECT_EQ(line[4 + c], 0.0);
        EXPECT_NEAR(line[4 + 18 + 2], 0.1 * line[1], 1e-12) << k;  // top pair: uz = 0.1 m/s times the time
        EXPECT_NEAR(line[4 + 18 + 5], -line[4 + 5], 1e-6 * std::abs(line[4 + 5]) + 1e-9) << k;
    }
    // The force grows in proportion to the stretch up to step 1000, then the bonds are broken.
    const double peak = energy[10][4 + 5];
    EXPECT_NEAR(peak, 1404.69, 0.01);
    EXPECT_NEAR(energy[5][4 + 5], 0.5 * peak, 0.005 * peak);
    for (std::size_t k = 11; k < 16; ++k) EXPECT_EQ(energy[k][4 + 18 + 5], 0.0) << k;
    const std::vector<double> damaged = LastColumn(out.at("tinyB.dat"));
    EXPECT_EQ(damaged[10], 0.0);
    EXPECT_EQ(damaged.back(), 1.0);

    // Three columns of four particles: id, displacement z, state flag.
    const ResultFile last = ReadResultFile(dir.File("OutPut/tiny001500.bin"));
    EXPECT_EQ(last.bytes, 4u + 3u * 4u * 4u);
    ASSERT_EQ(last.columns.size(), 3u);
    EXPECT_EQ(last.columns[0], (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(last.columns[1], (std::vector<float>{0, 0, 3e-6f, 3e-6f}));
    // Every particle has an upright bond stretched beyond 2e-6 m: marked -1.
    EXPECT_EQ(last.columns[2], (std::vector<float>{-1, -1, -1, -1}));
}

TEST(TinyExample, DrivenPairKeepsItsMassBeyondTheFreezeBox) {
    // The top pair, of 2 x 8e-9 m3 x 2500 kg/m3 = 4e-5 kg, breaks its bonds
    // at once and passes the freeze box's upper face (z = 0.01, from
    // z = 0.003). Driven at 100 m/s it passes near 7e-5 s and keeps the
    // kinetic energy 0.5 x 4e-5 kg x (100 m/s)^2 = 0.2 J; accelerated at
    // 4e6 m/s2 it passes near 5.9e-5 s, and after s steps of 2e-8 s it has
    // the velocity s dt a and the displacement s (s + 1) / 2 dt^2 a
    // (velocity, then position, each step): 400 m/s, 20 mm and 3.2 J at
    // 1e-4 s. Earlier, frozen at each search, it showed up to 1e4 J.
    constexpr double kDt = 2e-8;
    constexpr double kAcceleration = 4e6;
    const struct {
        const char* program;
        const char* drive;
        const char* endTime;
        const char* outputInterval;
        std::size_t lines;
    } cases[] = {
        {"prx4d", "1 2 2  0 1  100 100", "8e-5", "100", 41},
        {"kolv3d", "1 2 2  0 1  100 100", "8e-5", "100", 41},
        {"prx4d", "3 2 2  0 1  4e6 4e6", "1e-4", "250", 21},
        {"kolv3d", "3 2 2  0 1  4e6 4e6", "1e-4", "250", 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.drive);
        const bool accelerated = c.drive[0] == '3';
        TestDirectory dir;
        CopyExample(dir);
        ASSERT_TRUE(EditExample(dir, "loads.dat", "1 2 2  0 1  0.1 0.1", c.drive));
        ASSERT_TRUE(EditExample(dir, "header.dat", " 3e-5  0  100 ",
                                std::string(" ") + c.endTime + "  0  " + c.outputInterval + " "));
        const ProgramRun run = RunBuiltProgram(c.program, dir.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;

        const auto energy = HistoryLines(dir.Read("OutPut/tinyE.dat"));
        ASSERT_EQ(energy.size(), c.lines);
        constexpr std::size_t kTopPairZ = 4 + 18 + 2;
        EXPECT_GT(energy.back()[kTopPairZ], 0.007);  // beyond the freeze box
        for (std::size_t k = 1; k < energy.size(); ++k) {
            if (!accelerated) {
                EXPECT_EQ(energy[k][2], 0.2) << k;
                EXPECT_NEAR(energy[k][kTopPairZ], 100.0 * energy[k][1], 1e-12) << k;
                continue;
            }
            const double s = energy[k][0];
            const double v = s * kDt * kAcceleration;
            const double z = s * (s + 1.0) / 2.0 * kDt * kDt * kAcceleration;
            // The history shows six digits; in prx4d the fourth coordinate
            // of the breaking bonds adds up to 3e-6 J in the first lines.
            const double kinetic = 0.5 * 4e-5 * v * v;
            EXPECT_NEAR(energy[k][2], kinetic, 1e-5 * kinetic + 3e-6) << k;
            EXPECT_NEAR(energy[k][kTopPairZ], z, 1e-5 * z) << k;
        }
    }
}

TEST(TinyExample, TheLastStepIsWrittenAlsoWhereTheTimeSumLandsOnTheEndTime) {
    // Ten steps of 1e-6 s sum to exactly 1e-5 s: the run ends after step 9,
    // which is its last step and is written, as step 10 is with an end time
    // of 1.05e-5 s. The output interval is 100 steps.
    const struct {
        const char* endTime;
        std::vector<std::string> steps;
        std::vector<std::string> results;
    } cases[] = {{"1e-5", {"0", "9"}, {"tiny000000.bin", "tiny000009.bin"}},
                 {"1.05e-5", {"0", "10"}, {"tiny000000.bin", "tiny000010.bin"}}};
    for (const char* program : {"prx4d", "kolv3d"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(program) + " " + c.endTime);
            TestDirectory dir;
            CopyExample(dir);
            ASSERT_TRUE(EditExample(dir, "header.dat", " 2e-8  3e-5 ", std::string(" 1e-6  ") + c.endTime + " "));
            const ProgramRun run = RunBuiltProgram(program, dir.Path());
            ASSERT_EQ(run.exitCode, 0) << run.err;

            const FileSet out = FilesIn(dir.File("OutPut"));
            std::vector<std::string> steps;
            std::istringstream energy(out.at("tinyE.dat"));
            for (std::string line; std::getline(energy, line);) steps.push_back(line.substr(0, line.find(' ')));
            EXPECT_EQ(steps, c.steps);
            for (const char* history : {"tinyM.dat", "tinyB.dat"})
                EXPECT_EQ(HistoryLines(out.at(history)).size(), c.steps.size()) << history;
            std::vector<std::string> results;
            for (const auto& [name, bytes] : out)
                if (name.size() > 4 && name.substr(name.size() - 4) == ".bin") results.push_back(name);
            EXPECT_EQ(results, c.results);
        }
}

// A stiffness of 9.4e304 N/m makes the forces overflow at the first steps:
// the state is not a number from step 3 on. The run stops there with one
// error line and exit code 1; every history line and result file before
// that step stays, and nothing of step 3 or later is written, nor the run
// time, so an earlier run's files stay beside them.
TEST(TinyExample, ARunWhoseStateIsNoLongerANumberStopsAtTheStepThatWouldWriteIt) {
    TestDirectory dir;
    CopyExample(dir);
    ASSERT_TRUE(EditExample(dir, "header.dat", " 2e-8  3e-5  0  100 ", " 2e-8  2e-7  0  1 "));
    ASSERT_TRUE(EditExample(dir, "MeasurePar.dat", "2 100", "2 1"));
    ASSERT_TRUE(EditExample(dir, "materials.dat", "30e9", "1e307"));
    dir.Write("CPUTime.txt", "RunTime 1");
    std::filesystem::create_directory(dir.File("OutPut"));
    dir.Write("OutPut/tiny000003.bin", "earlier");
    const ProgramRun run = RunBuiltProgram("prx4d", dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "Error: the run has become unstable at step 3 (time 6e-08): a particle's position or velocity is not a "
              "number. The time step is 2e-08; a smaller one is the usual remedy: at most 0.2 sqrt(m / k), with m "
              "the smallest particle mass and k the stiffest bond (see \"Choosing the time step\" in the README)\n");
    EXPECT_EQ(run.out.find("Spend Time"), std::string::npos);
    EXPECT_EQ(run.out.substr(run.out.size() - 42), "Output result file: OutPut/tiny000002.bin\n");

    const FileSet out = FilesIn(dir.File("OutPut"));
    for (const char* history : {"tinyE.dat", "tinyM.dat", "tinyB.dat"}) {
        const auto lines = ValuesOf(out.at(history));
        ASSERT_EQ(lines.size(), 3u) << history;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (history == std::string("tinyE.dat")) {
                EXPECT_EQ(lines[k][0], static_cast<double>(k));
            }
            for (const double v : lines[k]) EXPECT_TRUE(std::isfinite(v)) << history << " line " << k;
        }
    }
    std::vector<std::string> results;
    for (const auto& [name, bytes] : out)
        if (name.size() > 4 && name.substr(name.size() - 4) == ".bin") results.push_back(name);
    EXPECT_EQ(results, (std::vector<std::string>{"tiny000000.bin", "tiny000001.bin", "tiny000002.bin", "tiny000003.bin"}));
    EXPECT_EQ(out.at("tiny000003.bin"), "earlier");
    EXPECT_EQ(dir.Read("CPUTime.txt"), "RunTime 1");
}

// A load group without members has no mean: its columns are not a number
// in a sound run, which still ends with exit code 0.
TEST(TinyExample, AGroupWithoutMembersDoesNotStopASoundRun) {
    TestDirectory dir;
    CopyExample(dir);
    const std::string loads = dir.Read("loads.dat");
    ASSERT_EQ(loads.substr(0, 2), "4\n");
    dir.Write("loads.dat", "5" + loads.substr(1) + "0.004 0.005  0.002 0.0025  0.004 0.005   2 0 2  0 1  0 0\n");
    const ProgramRun run = RunBuiltProgram("prx4d", dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto energy = ValuesOf(dir.Read("OutPut/tinyE.dat"));
    ASSERT_EQ(energy.size(), 16u);
    EXPECT_TRUE(std::isnan(energy.back()[4 + 24]));
}

// A force of 1e308 N along x on the top-right particle, added to the
// example as a fifth load group: the particle's position overflows in the
// first steps, it leaves the freeze box and stops along x (its velocity
// load drives it along z only), and every bond with it breaks at both ends. Only the displacement x of the two groups that hold
// it (the pulled top pair and the new group) is not finite; every other
// history value and result stays finite, and every particle ends damaged.
class TinyExampleOverflow : public testing::TestWithParam<const char*> {};

TEST_P(TinyExampleOverflow, OnlyTheOverflowingParticlesDisplacementIsNotFinite) {
    const std::string program = GetParam();
    TestDirectory dir;
    CopyExample(dir);
    const std::string loads = dir.Read("loads.dat");
    ASSERT_EQ(loads.substr(0, 2), "4\n");
    dir.Write("loads.dat", "5" + loads.substr(1) + "0.0025 0.004  0 0.002  0.0025 0.004   2 0 2  0 1  1e308 1e308\n");
    if (program == "prx4d_cohesive_pelk") dir.Write("materials.dat", "1\n0  30e9 0.2 2500  2e-6 0.5  3 0.5 2.0 0.0\n");
    const ProgramRun run = RunBuiltProgram(program, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const FileSet out = FilesIn(dir.File("OutPut"));
    constexpr std::size_t kTopPairX = 4 + 18;
    constexpr std::size_t kPushedX = 4 + 24;
    std::vector<std::string> wrong;  // values that are not as said above
    for (const char* history : {"tinyE.dat", "tinyM.dat", "tinyB.dat"}) {
        const auto lines = ValuesOf(out.at(history));
        ASSERT_EQ(lines.size(), 16u) << history;
        for (std::size_t k = 0; k < lines.size(); ++k)
            for (std::size_t c = 0; c < lines[k].size(); ++c) {
                const bool owned = history == std::string("tinyE.dat") && k > 0 && (c == kTopPairX || c == kPushedX);
                if (owned ? lines[k][c] != INFINITY : !std::isfinite(lines[k][c]))
                    wrong.push_back(std::string(history) + " line " + std::to_string(k) + " value " +
                                    std::to_string(c));
            }
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " values, the first " << wrong.front();
    const auto energy = ValuesOf(out.at("tinyE.dat"));
    EXPECT_EQ(energy.back().size(), 4u + 5u * 6u);
    EXPECT_EQ(energy.back()[kPushedX + 3], 1e308);
    EXPECT_EQ(LastColumn(out.at("tinyB.dat")).back(), 1.0);
    const ResultFile last = ReadResultFile(dir.File("OutPut/tiny001500.bin"));
    ASSERT_EQ(last.columns.size(), 3u);
    for (const std::vector<float>& column : last.columns)
        for (const float v : column) EXPECT_TRUE(std::isfinite(v));
}

INSTANTIATE_TEST_SUITE_P(SpringPrograms, TinyExampleOverflow,
                         testing::Values("prx4d", "prx4d_ecc", "prx4d_cohesive_pelk"));

}  // namespace
