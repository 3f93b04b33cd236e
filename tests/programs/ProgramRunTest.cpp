// Whole-program runs: banner, CPU line, set-up output, log and run time.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "programs/ProgramTable.h"
#include "support/ModelFiles.h"
#include "support/RunProgram.h"
#include "support/TestDirectory.h"

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

namespace {

std::string Padded(const std::string& text) { return text + std::string(78 - text.size(), ' '); }

// The small model with an end time of 0: the run ends after the set-up.
SmallModel SetUpOnly() {
    SmallModel model(MaterialVariant::Elastic);
    model.header = "8 1 1 1.0 0.1 1e-6 0 0 100 0 0 -9.81 0.1\n";
    return model;
}

TEST(ProgramRun, EveryProgramStartsReadsItsModelAndReportsIt) {
    for (const ProgramCase& program : AllPrograms()) {
        SCOPED_TRACE(program.name);
        TestDirectory dir;
        SmallModel(program.variant).Write(dir);
        dir.Write("CORENUM.txt", "2\n");
        // Strengths of the law library's Mohr-Coulomb test, with the rate constants.
        dir.Write("PELK_MC.dat", "3e6 8e6 35 1  1 0.1 3");
        const ProgramRun run = RunBuiltProgram(program.name, dir.Path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::vector<std::string> lines = SplitLines(run.out);
        ASSERT_GE(lines.size(), 14u) << run.out;
        const std::string blank(7, ' ');
        const std::string rule = "   " + std::string(74, '=') + " ";
        EXPECT_EQ(lines[0], blank);
        EXPECT_EQ(lines[1], blank);
        EXPECT_EQ(lines[2], rule);
        EXPECT_EQ(lines[3], Padded(program.productLine));
        EXPECT_EQ(lines[4], Padded(program.methodLine));
        EXPECT_EQ(lines[5].size(), 78u);
        EXPECT_EQ(lines[6].size(), 78u);
        EXPECT_EQ(lines[7], rule);
        EXPECT_EQ(lines[8], blank);
        EXPECT_EQ(lines[9], blank);
        EXPECT_TRUE(std::regex_match(lines[10], std::regex("The machine has [0-9]+ CPUs and the code will use 2 of them\\.")))
            << lines[10];
        std::size_t next = 11;
        if (program.name == "kolv3d_pelk_plastic") {
            // The law library's message comes before anything else of the set-up.
            while (next < lines.size() && lines[next].rfind("TOTOAL", 0) != 0) ++next;
            EXPECT_GT(next, 11u);
        }
        ASSERT_GE(lines.size(), next + 6);
        EXPECT_EQ(lines[next], "TOTOAL BALLS: 1");
        EXPECT_EQ(lines[next + 1], "TOTOAL BALLS: 1");
        if (program.fourD) {
            EXPECT_EQ(lines[next + 2], "4D Parameters Correct: [1] 4D Ratio=0.668906 ERatio=1.27854");
            ++next;
        }
        next += 2;
        std::string log = "Make Consistency Begin\nMaterial List\nMeasure Point\nMake Consistency End\n";
        if (program.name == "prx4d_ecc") {
            // Seven bonds with slots among eight particles, none beyond the threshold.
            EXPECT_EQ(lines[next++], "LN= 0.875");
            EXPECT_EQ(lines[next++], "LNecc= 0.875");
            log += "LN=0.875\nLNecc=0.875\n";
        }
        // Seven bonds of length 1 and eight spheres of radius 0.5.
        EXPECT_EQ(lines[next++], "L2= 7 V=4.18879");
        EXPECT_EQ(lines[next++], "The micro parameters are auto selected as:");
        EXPECT_TRUE(std::regex_match(lines[next++], std::regex(program.fourD ? "Kn= [0-9.e+]+" : "Kn= [0-9.e+]+ Ks= [0-9.e+]+")))
            << lines[next - 1];
        // The time loop's lines, where the program has one, come before the elapsed time.
        EXPECT_TRUE(std::regex_match(lines.back(), std::regex(std::string(program.fourD ? "4DPRX" : "KOLV3D") +
                                                              " Spend Time=[0-9]+\\.[0-9]{6}")))
            << lines.back();
        EXPECT_EQ(dir.Read("KOLV Log.txt"), log);
        EXPECT_TRUE(std::regex_match(dir.Read("CPUTime.txt"), std::regex("RunTime [0-9.e+-]+")))
            << dir.Read("CPUTime.txt");
    }
}

TEST(ProgramRun, ThreadCountFromCoreNumberFile) {
    const struct {
        const char* file;  // nullptr: no file
        const char* shown;
    } cases[] = {{"4", "4"},   {"0", "0"},          {"-3", "-3"}, {"64", "64"}, {"3 threads", "3"},
                 {"+007", "7"}, {"-99999999999", "-99999999999"}};
    for (const auto& c : cases) {
        TestDirectory dir;
        SetUpOnly().Write(dir);
        dir.Write("CORENUM.txt", c.file);
        const ProgramRun run = RunBuiltProgram("kolv3d", dir.Path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(run.out.find(std::string("the code will use ") + c.shown + " of them."), std::string::npos)
            << c.file << "\n"
            << run.out;
    }
}

// A count no machine starts is lowered to the limit (1024, or the processor
// count when that is more), with a line on the console and in the log, and
// the run goes on with that many threads. The count comes from
// "CORENUM.txt", of any length, or from OMP_NUM_THREADS where the file leaves
// the OpenMP default; libgomp reads the variable as a 64-bit count, which
// beyond the int range wrapped past the limit and crashed the run.
TEST(ProgramRun, ThreadCountAboveTheLimitIsLowered) {
    const std::string limit = std::to_string(std::max(1024, omp_get_num_procs()));
    const struct {
        const char* file;         // nullptr: no "CORENUM.txt"
        const char* environment;  // OMP_NUM_THREADS, or nullptr
        const char* count;        // as the line shows it
    } cases[] = {
        {"100000", nullptr, "100000"},
        {"2147483647", nullptr, "2147483647"},
        {"99999999999", nullptr, "99999999999"},
        {nullptr, "4294967296", "4294967296"},
        {nullptr, "2147483648", "2147483648"},
        {"0", " 100000,2", "100000"},
        {"many", "4294967297", "4294967297"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file != nullptr ? c.file : "no file") + ", " +
                     (c.environment != nullptr ? c.environment : "no variable"));
        TestDirectory dir;
        SetUpOnly().Write(dir);
        if (c.file != nullptr) dir.Write("CORENUM.txt", c.file);
        std::vector<std::string> environment;
        if (c.environment != nullptr) environment.push_back(std::string("OMP_NUM_THREADS=") + c.environment);
        const ProgramRun run = RunBuiltProgram("kolv3d", dir.Path(), {}, environment);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::string note =
            "The thread count " + std::string(c.count) + " is above the limit of " + limit + " and is lowered to " + limit + ".\n";
        EXPECT_NE(run.out.find(note + "The machine has "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("the code will use " + limit + " of them.\n"), std::string::npos) << run.out;
        EXPECT_EQ(dir.Read("KOLV Log.txt"), note + "Make Consistency Begin\nMaterial List\nMeasure Point\nMake Consistency End\n");
    }
}

TEST(ProgramRun, WithoutCoreNumberTheDefaultThreadCountIsShown) {
    for (const char* content : {static_cast<const char*>(nullptr), "many"}) {
        TestDirectory dir;
        SetUpOnly().Write(dir);
        if (content != nullptr) dir.Write("CORENUM.txt", content);
        const ProgramRun run = RunBuiltProgram("prx4d", dir.Path());
        EXPECT_EQ(run.exitCode, 0);
        std::smatch match;
        ASSERT_TRUE(std::regex_search(run.out, match, std::regex("will use ([0-9]+) of them")));
        EXPECT_GE(std::stoi(match[1]), 1);
    }
}

}  // namespace
