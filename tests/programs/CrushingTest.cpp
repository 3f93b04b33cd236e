// The crushing example: a prx4d_jhb specimen crushed between a fixed lower
// platen and a moving upper one. The test regenerates its input exactly as
// the committed example was made, checks it against the committed files
// where the source tree can be found, and runs it on one thread and on four.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/OutputFiles.h"
#include "support/RunProgram.h"
#include "support/TestDirectory.h"
#include "tools/ModelGenerator.h"

namespace {

namespace fs = std::filesystem;

// kolv_generate examples/crushing --program prx4d_jhb --cells 8 8 16
//   --velocity -4.0 --steps 3600 --output-interval 300 --name crush --threads 2
GeneratorOptions Crushing() {
    GeneratorOptions o;
    o.program = "prx4d_jhb";
    o.cellsX = 8;
    o.cellsY = 8;
    o.cellsZ = 16;
    o.loadingVelocity = -4.0;
    o.endTime = (3600 + 0.5) * DefaultTimeStep(o);
    o.outputInterval = 300;
    o.outputName = "crush";
    o.coreNumber = 2;
    return o;
}

// The committed example of the source tree this build was made from.
fs::path CommittedExample() { return fs::path(KOLV_SOURCE_DIR) / "examples" / "crushing"; }

// Runs the example on the thread count; returns every file written to OutPut.
FileSet RunCrushing(int threads) {
    TestDirectory dir;
    WriteGeneratedModel(Crushing(), dir.Path());
    dir.Write("CORENUM.txt", std::to_string(threads) + "\n");
    const ProgramRun run = RunBuiltProgram("prx4d_jhb", dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return FilesIn(dir.File("OutPut"));
}

TEST(Crushing, GeneratedInputIsTheCommittedExample) {
    TestDirectory dir;
    WriteGeneratedModel(Crushing(), dir.Path());
    const FileSet generated = FilesIn(dir.Path());
    EXPECT_EQ(generated.size(), 8u);
    // A run of the example in place adds its outputs there; only the inputs count.
    for (const auto& [name, bytes] : generated)
        EXPECT_EQ(ReadWholeFile((CommittedExample() / name).string()), bytes) << name;
}

TEST(Crushing, SpecimenBreaksTheSameWayOnAnyThreadCount) {
    const FileSet one = RunCrushing(1);
    EXPECT_EQ(RunCrushing(4), one);
    // 13 output steps (0 to 3600 by 300) with a result file each, and the
    // three histories.
    ASSERT_EQ(one.size(), 13u + 3u);
    ASSERT_EQ(one.count("crushB.dat"), 1u);
    // The damaged volume fraction grows from nothing to nearly all.
    const std::vector<double> damaged = LastColumn(one.at("crushB.dat"));
    ASSERT_EQ(damaged.size(), 13u);
    EXPECT_EQ(damaged.front(), 0.0);
    EXPECT_GT(damaged.back(), 0.9);
    EXPECT_TRUE(std::is_sorted(damaged.begin(), damaged.end()));
}

}  // namespace
