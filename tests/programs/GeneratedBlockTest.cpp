// Whole runs on a generated close-packed bar pulled until it breaks: the
// force on the pulled layer rises and collapses, damage appears, and every
// output file is the same with one thread and with four.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "programs/ProgramTable.h"
#include "support/OutputFiles.h"
#include "support/RunProgram.h"
#include "support/SmallBar.h"
#include "support/TestDirectory.h"
#include "tools/ModelGenerator.h"

namespace {

// Runs the program on the generated bar with the thread count; returns
// every file it wrote into OutPut.
FileSet RunSmallBar(const std::string& program, int threads, double eccentricity = 0.1) {
    TestDirectory dir;
    GeneratorOptions options = SmallBar(program, threads);
    options.eccentricity = eccentricity;
    WriteGeneratedModel(options, dir.Path());
    const ProgramRun run = RunBuiltProgram(program, dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return FilesIn(dir.File("OutPut"));
}

TEST(GeneratedBar, BreaksUnderTensionTheSameWayOnAnyThreadCount) {
    for (const char* program : {"prx4d", "kolv3d", "kolv3d_dp", "kolv3d_pelk_plastic", "kolv3d_pelk", "prx4d_ecc",
                                "prx4d_cohesive_pelk", "prx4d_mc", "prx4d_mc_pelk", "prx4d_mc_pelk_dif"}) {
        SCOPED_TRACE(program);
        const FileSet one = RunSmallBar(program, 1);
        EXPECT_EQ(one, RunSmallBar(program, 4));
        // 16 output steps and a result file each, plus the three histories.
        ASSERT_EQ(one.size(), 16u + 3u);

        const std::vector<double> force = LastColumn(one.at("runE.dat"));
        ASSERT_EQ(force.size(), 16u);
        const auto peakAt = std::min_element(force.begin(), force.end());
        const double peak = *peakAt;
        EXPECT_LT(peak, -300.0);  // the bar resists being pulled
        // and then it breaks: the force falls to a tenth of its peak. The
        // piece left on the pulled layer may still ring (prx4d_mc_pelk_dif,
        // which snaps at once), but far below the peak.
        const auto smallest = [](double a, double b) { return std::fabs(a) < std::fabs(b); };
        EXPECT_LT(std::fabs(*std::min_element(peakAt, force.end(), smallest)), 0.1 * std::fabs(peak));
        for (auto f = force.end() - 5; f != force.end(); ++f) EXPECT_LT(std::fabs(*f), 0.5 * std::fabs(peak));
        const std::vector<double> damaged = LastColumn(one.at("runB.dat"));
        EXPECT_EQ(damaged.front(), 0.0);
        EXPECT_GT(damaged.back(), 0.1);
    }
}

// The law library's Drucker-Prager surface is the built-in one: a material
// with the list (cohesion, friction, dilation, smoothing) behaves exactly as
// a built-in material with those values.
TEST(GeneratedBar, LibraryPlasticityRunsExactlyAsTheBuiltInDruckerPrager) {
    const FileSet builtIn = RunSmallBar("kolv3d_dp", 2);
    ASSERT_FALSE(builtIn.empty());
    EXPECT_EQ(RunSmallBar("kolv3d_pelk_plastic", 2), builtIn);
}

// The generator gives prx4d_mc's material and the law library the same
// strengths, and the library decides alike at both ends of a bond, damaged
// particles or not: prx4d_mc_pelk then runs exactly as prx4d_mc.
TEST(GeneratedBar, LibraryMohrCoulombRunsExactlyAsTheBuiltInTest) {
    const FileSet builtIn = RunSmallBar("prx4d_mc", 2);
    ASSERT_FALSE(builtIn.empty());
    EXPECT_EQ(RunSmallBar("prx4d_mc_pelk", 2), builtIn);
}

// Bond ends without eccentricity are the centres, and with the default
// threshold no bond is scaled: prx4d_ecc then runs exactly as prx4d.
TEST(GeneratedBar, EccentricBondsWithoutEccentricityRunExactlyAsCentreBonds) {
    const FileSet centres = RunSmallBar("prx4d", 2);
    ASSERT_FALSE(centres.empty());
    EXPECT_EQ(RunSmallBar("prx4d_ecc", 2, 0.0), centres);
}

}  // namespace
