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

TEST(TinyExample, VelocityDrivenPairKeepsItsMassBeyondTheFreezeBox) {
    // The top pair driven at 100 m/s breaks its bonds at once and passes the
    // freeze box's upper face (z = 0.01, from z = 0.003) near 7e-5 s. Its
    // kinetic energy stays what the prescribed motion carries:
    // 2 x 0.5 x (8e-9 m3 x 2500 kg/m3) x (100 m/s)^2 = 0.2 J.
    for (const char* program : {"prx4d", "kolv3d"}) {
        SCOPED_TRACE(program);
        TestDirectory dir;
        CopyExample(dir);
        std::string loads = dir.Read("loads.dat");
        const std::string drive = "1 2 2  0 1  0.1 0.1";
        ASSERT_NE(loads.find(drive), std::string::npos);
        dir.Write("loads.dat", loads.replace(loads.find(drive), drive.size(), "1 2 2  0 1  100 100"));
        std::string header = dir.Read("header.dat");
        ASSERT_NE(header.find(" 3e-5 "), std::string::npos);
        dir.Write("header.dat", header.replace(header.find(" 3e-5 "), 6, " 8e-5 "));
        const ProgramRun run = RunBuiltProgram(program, dir.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;

        const auto energy = HistoryLines(dir.Read("OutPut/tinyE.dat"));
        ASSERT_EQ(energy.size(), 41u);
        EXPECT_GT(energy.back()[4 + 18 + 2], 0.007);  // beyond the freeze box
        for (std::size_t k = 1; k < energy.size(); ++k) {
            EXPECT_EQ(energy[k][2], 0.2) << k;
            EXPECT_NEAR(energy[k][4 + 18 + 2], 100.0 * energy[k][1], 1e-12) << k;
        }
    }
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
