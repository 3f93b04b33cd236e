// The model generator's command line, run as a user runs it: the usage,
// every kind of bad value, directories and files that cannot be written, and
// the time step it prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestDirectory.h"

namespace {

namespace fs = std::filesystem;

using Arguments = std::vector<std::string>;

// True only when the directory has no entries at all; each test calls it on its own fresh
// directory after the run, so any file or subdirectory the generator left behind fails the check.
bool IsEmptyDirectory(const std::string& path) { return fs::is_empty(path); }

// Help wins over everything else on the line: the last case puts an invalid cell count before
// --help, yet the run must still print the usage, exit with 0 and report nothing on stderr.
TEST(GeneratorArguments, HelpPrintsTheUsageAndWritesNothing) {
    for (const Arguments& arguments : {Arguments{"--help"}, Arguments{"-h"}, Arguments{"model", "--help"},
                                       Arguments{"model", "--cells", "-1", "4", "4", "--help"}}) {
        SCOPED_TRACE(arguments.back());
        TestDirectory dir;
        const ProgramRun run = RunBuiltProgram("kolv_generate", dir.Path(), arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        // rfind with position 0 only matches at the start, so the usage line must open the output
        // rather than appear somewhere in it.
        EXPECT_EQ(run.out.rfind("usage: kolv_generate DIRECTORY [options]\n", 0), 0u) << run.out;
        // Each option only has to occur somewhere in the usage text; its order and its description
        // are not checked.
        for (const char* option : {"--program", "--cells", "--radius", "--critical-normal", "--critical-shear",
                                   "--velocity", "--steps", "--output-interval", "--damping", "--name", "--threads",
                                   "--eccentricity", "--help"})
            EXPECT_NE(run.out.find(option), std::string::npos) << option;
        // Printing the help must not create even the model directory.
        EXPECT_TRUE(IsEmptyDirectory(dir.Path()));
    }
}

// What the message says after "kolv_generate: ".
const std::string kCells = "--cells: expected three whole numbers from 1 to 2147483647 (unit cells along x, y and z)";
const std::string kRadius = "--radius: expected a positive number (the particle radius)";
// The upper bound is one below the int maximum: 2147483647 is refused as out of range, while
// 2147483646 passes this check and is then refused by the separate time-sum check in the table
// below.
const std::string kSteps = "--steps: expected a whole number from 1 to 2147483646 (the time steps)";
// A name of 235 characters is the first length refused, as the case built with std::string(235,
// 'n') shows.
const std::string kName =
    "--name: expected an output name of 1 to 234 characters without white space, control characters, '/' or '\\'";

// The arguments follow the program name, and the message is the text that stderr carries after
// "kolv_generate: ".
struct BadCase {
    Arguments arguments;
    std::string message;
};

TEST(GeneratorArguments, EveryBadValueIsNamedAndNothingIsWritten) {
    // The particle count is checked apart from each value's range and is computed in floating
    // point. For example, 2147483647 cells along each axis give 4 × 2147483647³ ≈ 3.96141e+28
    // particles, and 1000³ cells give 4e+09; both are above 2147483647. "--cells 4 4 --steps 5"
    // shows that a missing third value is never taken from the next option. The meaning of
    // --critical-shear depends on the program: a ratio from 0 to 1 for the prx4d family, a
    // positive deformation for kolv3d. "inf" is refused as not a number before either range
    // applies.
    const std::vector<BadCase> cases = {
        {{"model", "--cells", "-1", "4", "4"}, kCells + ", got \"-1\""},
        {{"model", "--cells", "4", "0", "4"}, kCells + ", got \"0\""},
        {{"model", "--cells", "abc", "4", "4"}, kCells + ", got \"abc\""},
        {{"model", "--cells", "4", "4", "1.5"}, kCells + ", got \"1.5\""},
        {{"model", "--cells", "4", "4", "99999999999"}, kCells + ", got \"99999999999\""},
        {{"model", "--cells", "4", "4"}, kCells + ", got nothing"},
        {{"model", "--cells", "4", "4", "--steps", "5"}, kCells + ", got nothing"},
        {{"model", "--cells", "1000", "1000", "1000"},
         "--cells: expected at most 2147483647 particles, four per unit cell, got 1000 1000 1000 (4e+09 particles)"},
        {{"model", "--cells", "2147483647", "2147483647", "2147483647"},
         "--cells: expected at most 2147483647 particles, four per unit cell, got 2147483647 2147483647 2147483647 "
         "(3.96141e+28 particles)"},
        {{"model", "--radius", "0"}, kRadius + ", got \"0\""},
        {{"model", "--radius", "-0.001"}, kRadius + ", got \"-0.001\""},
        {{"model", "--radius", "inf"}, kRadius + ", got \"inf\""},
        {{"model", "--radius", "1e-3m"}, kRadius + ", got \"1e-3m\""},
        {{"model", "--radius"}, kRadius + ", got nothing"},
        {{"model", "--radius", "1e200"},
         "--radius: expected a radius whose particle mass, block size and time step are finite and not zero, got "
         "1e+200"},
        {{"model", "--critical-normal", "0"},
         "--critical-normal: expected a positive number (the critical normal deformation), got \"0\""},
        {{"model", "--critical-shear", "-1"}, "--critical-shear: expected a softening ratio from 0 to 1 for prx4d, got -1"},
        {{"model", "--program", "prx4d_mc", "--critical-shear", "1.5"},
         "--critical-shear: expected a softening ratio from 0 to 1 for prx4d_mc, got 1.5"},
        {{"model", "--program", "kolv3d", "--critical-shear", "0"},
         "--critical-shear: expected a positive critical shear deformation for kolv3d, got 0"},
        {{"model", "--critical-shear", "inf"},
         "--critical-shear: expected a number (the critical shear deformation or softening ratio), got \"inf\""},
        {{"model", "--velocity", "nan"}, "--velocity: expected a number (the loading velocity), got \"nan\""},
        {{"model", "--velocity", "fast"}, "--velocity: expected a number (the loading velocity), got \"fast\""},
        {{"model", "--steps", "0"}, kSteps + ", got \"0\""},
        {{"model", "--steps", "-5"}, kSteps + ", got \"-5\""},
        {{"model", "--steps", "1e3"}, kSteps + ", got \"1e3\""},
        {{"model", "--steps", "2147483647"}, kSteps + ", got \"2147483647\""},
        {{"model", "--steps", "2147483646"}, "--steps: 2147483646 steps of the chosen time step take the run beyond 2147483647 steps of the programs' time sum: give fewer steps"},
        {{"model", "--output-interval", "0"},
         "--output-interval: expected a whole number from 1 to 2147483647 (steps between outputs), got \"0\""},
        {{"model", "--damping", "1"},
         "--damping: expected a number at least 0 and below 1 (the local damping coefficient), got \"1\""},
        {{"model", "--damping", "-0.1"},
         "--damping: expected a number at least 0 and below 1 (the local damping coefficient), got \"-0.1\""},
        {{"model", "--name", ""}, kName + ", got \"\""},
        {{"model", "--name", "a b"}, kName + ", got \"a b\""},
        {{"model", "--name", "out/run"}, kName + ", got \"out/run\""},
        {{"model", "--name", "a\x7f"}, kName + ", got \"a\\x7f\""},
        {{"model", "--name", std::string(235, 'n')}, kName + ", got \"" + std::string(235, 'n') + "\""},
        {{"model", "--threads", "0"},
         "--threads: expected a whole number from 1 to 2147483647 (the thread count), got \"0\""},
        {{"model", "--eccentricity", "1"},
         "--eccentricity: expected a number at least 0 and below 1 (a fraction of the radius), got \"1\""},
        {{"model", "--program", "prx5d"},
         "--program: expected one of kolv3d, kolv3d_pelk, kolv3d_pelk_plastic, kolv3d_dp, prx4d, prx4d_ecc, "
         "prx4d_cohesive_pelk, prx4d_mc, prx4d_mc_pelk, prx4d_mc_pelk_dif, prx4d_jhb, got \"prx5d\""},
        {{"model", "--cell", "4", "4", "4"}, "unknown option \"--cell\""},
        {{"--cells", "1", "1", "1"}, "no directory given: the first argument names the model's directory"},
        {{"model", "other"}, "one directory expected, got \"model\" and \"other\""},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.message);
        TestDirectory dir;
        const ProgramRun run = RunBuiltProgram("kolv_generate", dir.Path(), c.arguments);
        // Bad arguments exit with 2; the test below expects 1 when a file or directory cannot be
        // written, so the two kinds of failure stay apart.
        EXPECT_EQ(run.exitCode, 2);
        // The whole stderr text is compared, including the hint line that follows every message.
        EXPECT_EQ(run.err, "kolv_generate: " + c.message + "\nRun kolv_generate --help for the usage.\n");
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(IsEmptyDirectory(dir.Path()));
    }
}

// As root every permission is granted, so the directories that cannot be
// written are made of paths that cannot exist.
TEST(GeneratorArguments, UnwritableDirectoryOrFileIsAnErrorNotAnAbort) {
    TestDirectory dir;
    dir.Write("plain", "a file, not a directory\n");
    // "plain" is a regular file, so the directory "plain/model" cannot be created; the message
    // ends with the system's error text for that case.
    const ProgramRun underFile = RunBuiltProgram("kolv_generate", dir.Path(), {"plain/model"});
    EXPECT_EQ(underFile.exitCode, 1);
    EXPECT_EQ(underFile.err, "kolv_generate: cannot create the directory \"plain/model\": Not a directory\n");
    EXPECT_EQ(underFile.out, "");

    // mls.c is made a directory, so the model directory already exists and the generator fails
    // only when it opens that file; the message then names the file, not the directory.
    fs::create_directories(dir.File("model/mls.c"));
    const ProgramRun blocked = RunBuiltProgram("kolv_generate", dir.Path(), {"model"});
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_EQ(blocked.err, "kolv_generate: cannot create model/mls.c: Is a directory\n");
    EXPECT_EQ(blocked.out, "");
}

TEST(GeneratorArguments, WritesTheModelAndPrintsTheStepInItsHeader) {
    TestDirectory dir;
    // The parent "out" does not exist yet, so the generator must create nested directories. Cells
    // 2 × 1 × 3 at four particles each give the 24 particles of the first line.
    const ProgramRun run = RunBuiltProgram("kolv_generate", dir.Path(),
                                           {"out/model", "--cells", "2", "1", "3", "--steps", "10", "--name", "bar"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::istringstream lines(run.out);
    std::string written;
    std::string stepLine;
    std::getline(lines, written);
    std::getline(lines, stepLine);
    EXPECT_EQ(written, "24 particles written to out/model");
    std::istringstream step(stepLine);
    std::string word;
    double printed = 0.0;
    // The two extraction words consume "time" and "step", leaving the printed step value.
    step >> word >> word >> printed;
    EXPECT_EQ(stepLine.rfind("time step ", 0), 0u) << stepLine;
    EXPECT_NE(stepLine.find(" for 10 steps ("), std::string::npos) << stepLine;

    std::istringstream header(dir.Read("out/model/header.dat"));
    double values[7] = {};
    for (double& v : values) header >> v;
    // The console prints fewer digits than header.dat holds, so the printed step is matched to a
    // relative 1e-5. The sixth header value is the step and the seventh is the end time: 10 steps
    // plus half a step, 10.5 times the step.
    EXPECT_NEAR(printed, values[5], 1e-5 * values[5]);
    EXPECT_DOUBLE_EQ(values[6], 10.5 * values[5]);
    // mls.c lists the four input files, then the --name value and a final 0.
    EXPECT_EQ(dir.Read("out/model/mls.c"), "header.dat particles.dat materials.dat loads.dat bar 0\n");
}

// The ends of the softening ratio's range are written, and the programs that
// use the ratio run the models.
TEST(GeneratorArguments, SofteningRatiosFromZeroToOneRun) {
    // The ratios are passed and compared as text, so each end of the range is checked exactly as
    // it was written, once with each of two programs.
    for (const auto& [program, ratio] : {std::pair{"prx4d_mc", "0"}, std::pair{"prx4d_jhb", "1"}}) {
        SCOPED_TRACE(program);
        TestDirectory dir;
        const ProgramRun made = RunBuiltProgram(
            "kolv_generate", dir.Path(),
            {"model", "--program", program, "--critical-shear", ratio, "--cells", "1", "1", "2", "--steps", "10"});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        std::istringstream materials(dir.Read("model/materials.dat"));
        std::string value;
        // In materials.dat the tokens are the material count, then the first material's index,
        // three material values and its two critical deformations; the seventh token is therefore
        // the first material's critical shear field.
        for (int k = 0; k < 7; ++k) materials >> value;
        EXPECT_EQ(value, ratio);
        // The generator wrote into the "model" subdirectory, so the program runs there rather than
        // in the test directory itself.
        const ProgramRun run = RunBuiltProgram(program, dir.File("model"));
        EXPECT_EQ(run.exitCode, 0) << run.err;
    }
}

}  // namespace
