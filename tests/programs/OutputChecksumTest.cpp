// The bytes every program writes, held as checksums: small whole runs of all
// eleven programs and the tension example, at one thread and at eight. A
// change that is not meant to alter a result must leave these as they are; a
// change that alters one on purpose updates the table below (a failing run
// prints its new checksums).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "support/OutputFiles.h"
#include "support/RunProgram.h"
#include "support/SmallBar.h"
#include "support/TestDirectory.h"
#include "tools/ModelGenerator.h"

namespace {

namespace fs = std::filesystem;

// FNV-1a, 64 bits.
std::uint64_t Checksum(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// One checksum over every output file, in name order, with the names.
std::string ChecksumOf(const FileSet& files) {
    std::string all;
    for (const auto& [name, bytes] : files) all += name + '\n' + bytes;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Checksum(all)));
    return std::string(text) + " (" + std::to_string(files.size()) + " files)";
}

// A bar of 216 particles loaded to fracture in 1500 steps: pulled apart, or
// crushed between platens in prx4d_jhb.
GeneratorOptions SmallRun(const std::string& program, int threads) {
    GeneratorOptions o = SmallBar(program, threads);
    if (program == "prx4d_jhb") o.loadingVelocity = -4.0;
    o.outputInterval = 300;
    return o;
}

std::string RunIn(const TestDirectory& dir, const std::string& program) {
    const ProgramRun run = RunBuiltProgram(program, dir.Path());
    EXPECT_EQ(run.exitCode, 0) << program << ": " << run.err;
    return ChecksumOf(FilesIn(dir.File("OutPut")));
}

TEST(OutputChecksums, SmallRunsOfEveryProgramAtOneAndEightThreads) {
    const std::map<std::string, std::string> expected = {
        {"kolv3d", "6baeed5481051ab4 (9 files)"},
        {"kolv3d_pelk", "bbecb1e73f3dd223 (9 files)"},
        {"kolv3d_pelk_plastic", "defea27ddb6f2635 (9 files)"},
        {"kolv3d_dp", "defea27ddb6f2635 (9 files)"},
        {"prx4d", "d18315d5ebe886e3 (9 files)"},
        {"prx4d_ecc", "bd82ac4b2a6c2919 (9 files)"},
        {"prx4d_cohesive_pelk", "3163f98fffc0e77e (9 files)"},
        {"prx4d_mc", "671f56b698b18337 (9 files)"},
        {"prx4d_mc_pelk", "671f56b698b18337 (9 files)"},
        {"prx4d_mc_pelk_dif", "9bc488d9d14467af (9 files)"},
        {"prx4d_jhb", "63ef4d6dd93e604b (9 files)"},
    };
    for (const auto& [program, checksum] : expected) {
        for (const int threads : {1, 8}) {
            TestDirectory dir;
            WriteGeneratedModel(SmallRun(program, threads), dir.Path());
            EXPECT_EQ(RunIn(dir, program), checksum) << program << " at " << threads << " threads";
        }
    }
}

// The tension example is large for the sanitizer build; it runs in the
// optimised build only.
TEST(OutputChecksums, TensionExampleAtOneAndEightThreads) {
#ifdef KOLV_SANITIZE
    GTEST_SKIP() << "the example runs in the optimised build";
#endif
    const std::string expected = "bd2bd173a01dcaf3 (24 files)";
    for (const int threads : {1, 8}) {
        TestDirectory dir;
        for (const auto& [name, bytes] : FilesIn(fs::path(KOLV_SOURCE_DIR) / "examples" / "tension"))
            if (name != "KOLV Log.txt" && name != "CPUTime.txt") dir.Write(name, bytes);
        dir.Write("CORENUM.txt", std::to_string(threads) + "\n");
        EXPECT_EQ(RunIn(dir, "prx4d"), expected) << threads << " threads";
    }
}

}  // namespace
