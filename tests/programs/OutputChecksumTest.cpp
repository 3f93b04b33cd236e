// The bytes every program writes, held as checksums: small whole runs of all
// eleven programs, two bodies that meet and break in each three-dimensional
// program, and the tension example, at one thread and at eight. A change
// that is not meant to alter a result must leave these as they are; a change
// that alters one on purpose updates the tables below (a failing run prints
// its new checksums).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/OutputFiles.h"
#include "support/ParticleRecords.h"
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

// SmallBar's bar, 3 x 3 x 5 cells (180 particles), cut at mid-height into
// two bodies for 2000 steps: the upper one, its centres raised by 0.07
// radii, flies down onto the lower one at the speed of the top layer (1 m/s),
// which goes on pushing it down. The facing particles lie apart but within
// the gap tolerance, unbonded, so they are contacts from the start and push
// once the bodies meet. Each coordinate is jittered by up to 0.01 radii, and
// every particle takes one of two materials and a strength factor from 0.7
// to 1.3 ("Webull.dat") at random. The bonds come from a list
// ("MLSBond.dat") that joins the nearest and the second neighbours within
// each body: unequal lengths, up to 18 bonds a particle. The critical shear
// deformations are a tenth of the normal ones, so that bonds fail in shear
// as well as in tension (in kolv3d_pelk, which has no shear break, their
// shear springs soften to nothing).
void WriteTwoBodies(const std::string& program, int threads, const TestDirectory& dir) {
    GeneratorOptions o = SmallBar(program, threads);
    o.cellsZ = 5;
    o.loadingVelocity = -1.0;
    o.endTime = 2000.5 * DefaultTimeStep(o);
    o.outputInterval = 250;
    WriteGeneratedModel(o, dir.Path());
    const double r = o.radius;

    std::vector<ParticleRecord27> records = ReadParticleRecords(dir.Read("particles.dat"));
    const int n = static_cast<int>(records.size());
    std::vector<std::array<double, 3>> x(n);
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) x[i][c] = std::stod(records[i][kRecordPosition + c]);
    const auto [low, high] =
        std::minmax_element(x.begin(), x.end(), [](const auto& a, const auto& b) { return a[2] < b[2]; });
    const double cut = ((*low)[2] + (*high)[2]) / 2;

    FixedRandom random;
    std::vector<bool> upper(n);
    std::string factors = std::to_string(n) + "\n";
    for (int i = 0; i < n; ++i) {
        upper[i] = x[i][2] > cut;
        for (int c = 0; c < 3; ++c) x[i][c] += 0.01 * r * random.Next();
        if (upper[i]) {
            x[i][2] += 0.07 * r;
            records[i][kRecordVelocity + 2] = Text(o.loadingVelocity);
        }
        for (int c = 0; c < 3; ++c) records[i][kRecordPosition + c] = Text(x[i][c]);
        records[i][kRecordMaterial] = random.Next() < 0.0 ? "0" : "1";
        factors += Text(1.0 + 0.3 * random.Next()) + '\n';
    }

    // Within each body every pair within 2.9 radii: the nearest (2
    // radii) and the second neighbours (2.83 radii), not the third (3.46).
    std::string bonds;
    int bondCount = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const double d = std::hypot(x[j][0] - x[i][0], x[j][1] - x[i][1], x[j][2] - x[i][2]);
            if (upper[i] != upper[j] || d > 2.9 * r) continue;
            bonds += std::to_string(i) + ' ' + std::to_string(j) + " 1\n";
            ++bondCount;
        }

    const std::string law = DefaultLawValues(program).empty() ? "" : ' ' + DefaultLawValues(program);
    dir.Write("mls.c", "header.dat particles.dat materials.dat loads.dat run 1\n");
    dir.Write("particles.dat", ParticleRecordsText(records));
    dir.Write("materials.dat", "2\n0 30e9 0.2 2500 2e-6 2e-7" + law + "\n1 40e9 0.1 2600 3e-6 3e-7" + law + "\n");
    dir.Write("Webull.dat", factors);
    dir.Write("MLSBond.dat", std::to_string(bondCount) + "\n" + bonds);
}

std::string RunIn(const TestDirectory& dir, const std::string& program) {
    const ProgramRun run = RunBuiltProgram(program, dir.Path());
    EXPECT_EQ(run.exitCode, 0) << program << ": " << run.err;
    return ChecksumOf(FilesIn(dir.File("OutPut")));
}

// Runs each program of the table at one thread and at eight on the model
// that `write` puts into a fresh directory, and compares the checksums.
using ModelWriter = void (*)(const std::string& program, int threads, const TestDirectory& dir);
void ExpectChecksums(const std::map<std::string, std::string>& expected, ModelWriter write) {
    for (const auto& [program, checksum] : expected) {
        for (const int threads : {1, 8}) {
            TestDirectory dir;
            write(program, threads, dir);
            EXPECT_EQ(RunIn(dir, program), checksum) << program << " at " << threads << " threads";
        }
    }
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
    ExpectChecksums(expected, [](const std::string& program, int threads, const TestDirectory& dir) {
        WriteGeneratedModel(SmallRun(program, threads), dir.Path());
    });
}

// Two bodies that meet and break: shear failure, pairs of two materials,
// unequal bonds from a list, strength factors and contacts in every
// three-dimensional law.
TEST(OutputChecksums, TwoBodiesBreakingInShearAtOneAndEightThreads) {
    const std::map<std::string, std::string> expected = {
        {"kolv3d", "ae9411287f41727e (12 files)"},
        {"kolv3d_pelk", "f7f16c7a8bfdb07b (12 files)"},
        {"kolv3d_pelk_plastic", "da2efca4ff284632 (12 files)"},
        {"kolv3d_dp", "da2efca4ff284632 (12 files)"},
    };
    ExpectChecksums(expected, WriteTwoBodies);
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
