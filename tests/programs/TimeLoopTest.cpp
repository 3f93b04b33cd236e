// Whole runs of kolv3d and prx4d: a 3 x 3 x 3 block pulled apart until bonds
// break, with every history and result file compared between 1 and 4
// threads; and the output directory's creation and failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "programs/ProgramTable.h"
#include "support/ModelFiles.h"
#include "support/ResultFile.h"
#include "support/RunProgram.h"
#include "support/TestDirectory.h"

namespace {

// 27 touching spheres; the layer at x = 0.5 held along x, the layer at
// x = 2.5 pulled along x at 2 m/s, until 300 steps of 1 microsecond.
SmallModel PulledBlock() {
    SmallModel files(MaterialVariant::Elastic);
    std::vector<TestParticle> block;
    for (int i = 0; i < 27; ++i) block.push_back({0.5 + i % 3, 0.5 + (i / 3) % 3, 0.5 + i / 9});
    files.particles = ParticleFileText(block);
    files.header = "3 3 3 1.0 0.1 1e-6 3e-4 0 50 0 0 -9.81 0.05\n";
    files.loadGroups =
        "2\n"
        "0 0.6 0 3 0 3  0 0 2  0 1  0 0\n"
        "2.4 3 0 3 0 3  1 0 2  0 1  2 2\n";
    return files;
}

void WriteExtras(const TestDirectory& dir, int threads) {
    dir.Write("CORENUM.txt", std::to_string(threads) + "\n");
    dir.Write("MeasurePar.dat", "4 10\n0 3 7 99\n26 26 13 0\n");
    std::string items;
    for (int k = 0; k < 27; ++k) items += "1 ";
    dir.Write("PosItem.ini", items + "\n2 1 1\n");
}

// Every file of OutPut, by name.
std::map<std::string, std::string> OutputFiles(const TestDirectory& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("OutPut")))
        files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
    return files;
}

TEST(TimeLoop, WholeRunsAreByteIdenticalForOneAndFourThreads) {
    for (const char* program : {"kolv3d", "prx4d"}) {
        SCOPED_TRACE(program);
        std::map<std::string, std::string> outputs[2];
        for (const int threads : {1, 4}) {
            TestDirectory dir;
            PulledBlock().Write(dir);
            WriteExtras(dir, threads);
            const ProgramRun run = RunBuiltProgram(program, dir.Path());
            ASSERT_EQ(run.exitCode, 0) << run.err;
            outputs[threads == 4] = OutputFiles(dir);
        }
        EXPECT_EQ(outputs[0], outputs[1]);
        const auto& files = outputs[0];
        // Steps 0, 50, ..., 250 and the last step 299.
        ASSERT_EQ(files.size(), 3u + 7u);
        for (const char* name : {"run000000.bin", "run000250.bin", "run000299.bin", "runE.dat", "runM.dat"})
            EXPECT_EQ(files.count(name), 1u) << name;
        // 29 columns of 27 particles.
        EXPECT_EQ(files.at("run000299.bin").size(), 4u + 4u * 27u * 29u);
        // The pulled block is broken apart in the end: B.dat's last ratio is above 0.
        std::istringstream damage(files.at("runB.dat"));
        std::string line, last;
        int lines = 0;
        for (; std::getline(damage, line); ++lines) last = line;
        EXPECT_EQ(lines, 7);
        EXPECT_NE(last.substr(last.rfind(' ') + 1), "0") << last;
        // M.dat: one line per tenth step and the last one; four values each.
        std::istringstream measure(files.at("runM.dat"));
        lines = 0;
        for (; std::getline(measure, line); ++lines) {
            std::istringstream values(line);
            double v[4];
            ASSERT_TRUE(values >> v[0] >> v[1] >> v[2] >> v[3]) << line;
            EXPECT_EQ(v[3], v[2]);  // code 99 repeats the previous point
        }
        EXPECT_EQ(lines, 31);
    }
}

TEST(TimeLoop, OutputDirectoryIsCreatedOrItsFailureReported) {
    TestDirectory dir;
    PulledBlock().Write(dir);
    dir.Write("CORENUM.txt", "1\n");
    ProgramRun run = RunBuiltProgram("prx4d", dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(dir.Exists("OutPut/runE.dat"));
    EXPECT_EQ(ReadResultFile(dir.File("OutPut/run000000.bin")).bytes, 4u);  // no "PosItem.ini": no columns

    std::filesystem::remove_all(dir.File("OutPut"));
    dir.Write("OutPut", "a file in the directory's place");
    run = RunBuiltProgram("kolv3d", dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Error: cannot create the output directory \"OutPut\""), std::string::npos) << run.err;
}

}  // namespace
