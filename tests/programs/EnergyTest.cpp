// Energy balance of whole runs: a generated block of every program loaded to
// fragmentation never holds more kinetic energy than the loads have put into
// it. A contact seen too late, or a bond whose two ends decide apart, throws
// particles apart with energy that no load supplied.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/OutputFiles.h"
#include "support/RunProgram.h"
#include "support/TestDirectory.h"
#include "tools/ModelGenerator.h"

namespace {

struct EnergyCase {
    const char* program;
    double velocity;  // of the top layer along z: negative compresses, positive pulls
};

void PrintTo(const EnergyCase& c, std::ostream* out) { *out << c.program << " at " << c.velocity << " m/s"; }

// Every program compressed; prx4d_ecc and the Mohr-Coulomb and JHB programs
// also pulled.
const EnergyCase kCases[] = {
    {"kolv3d", -2.0},
    {"kolv3d_pelk", -2.0},
    {"kolv3d_pelk_plastic", -2.0},
    {"kolv3d_dp", -2.0},
    {"prx4d", -2.0},
    {"prx4d_ecc", -2.0},
    {"prx4d_ecc", 2.0},
    {"prx4d_cohesive_pelk", -2.0},
    {"prx4d_mc", -2.0},
    {"prx4d_mc", 2.0},
    {"prx4d_mc_pelk", -2.0},
    {"prx4d_mc_pelk", 2.0},
    {"prx4d_mc_pelk_dif", -2.0},
    {"prx4d_mc_pelk_dif", 2.0},
    {"prx4d_jhb", -2.0},
    {"prx4d_jhb", 2.0},
};

// The trapezoid over the output lines misses part of the work between them.
// Sound runs stay below three quarters of the bound; runs that create energy
// pass it by a fifth or, most of them, many times over.
constexpr double kWorkMargin = 1.05;

// 216 particles, 12,000 steps at 2 m/s: far enough for every program's block
// to fragment, with a history line every 5 steps.
GeneratorOptions Block(const EnergyCase& c) {
    GeneratorOptions o;
    o.program = c.program;
    o.cellsX = 3;
    o.cellsY = 3;
    o.cellsZ = 6;
    o.loadingVelocity = c.velocity;
    o.endTime = 12000.5 * DefaultTimeStep(o);
    o.outputInterval = 5;
    o.coreNumber = 2;
    return o;
}

// The first two load groups of the generated block, the held bottom layer and
// the driven top layer, act along z; their work is the loads' work.
constexpr std::size_t kLoadedGroups = 2;

// The generated load groups followed by each group's box held along x and
// along y for as long as its table runs. A member of the driven layer thrown
// sideways far out of the domain would be stopped and given a million times
// its mass, and the velocity group would then drive that mass: held across,
// the layers stay in place.
std::string HeldAcrossToo(const std::string& loads) {
    std::istringstream in(loads);
    int count = 0;
    in >> count;
    const std::string records = loads.substr(static_cast<std::size_t>(in.tellg()));
    std::ostringstream held;
    held.precision(17);
    for (int g = 0; g < count; ++g) {
        double box[6];
        int type = 0;
        int axis = 0;
        int points = 0;
        for (double& v : box) in >> v;
        in >> type >> axis >> points;
        std::vector<double> table(2 * static_cast<std::size_t>(points));
        for (double& v : table) in >> v;
        for (const int across : {0, 1}) {
            for (const double v : box) held << v << ' ';
            held << "0 " << across << " 2  0 " << table[static_cast<std::size_t>(points) - 1] << "  0 0\n";
        }
    }
    return std::to_string(3 * count) + records + held.str();
}

// The member count of the driven layer, the second group, from the console.
int DrivenMembers(const std::string& console) {
    const std::string label = "TOTOAL BALLS: ";
    const std::size_t first = console.find(label);
    const std::size_t second = first == std::string::npos ? first : console.find(label, first + 1);
    return second == std::string::npos ? 0 : std::stoi(console.substr(second + label.size()));
}

class EnergyBalance : public testing::TestWithParam<EnergyCase> {};

TEST_P(EnergyBalance, KineticEnergyStaysBelowTheWorkDone) {
#ifdef KOLV_SANITIZE
    GTEST_SKIP() << "twelve thousand steps run in the optimised build";
#endif
    const EnergyCase& c = GetParam();
    const GeneratorOptions options = Block(c);
    TestDirectory dir;
    WriteGeneratedModel(options, dir.Path());
    // Result files are not needed: without the item list each holds only the count.
    dir.Remove("PosItem.ini");
    if (options.program == "prx4d_jhb") {
        // Velocity groups in place of the platens, so that the work shows in
        // the history; both layers also held across, as platens hold them.
        GeneratorOptions groups = options;
        groups.program = "prx4d";
        TestDirectory other;
        WriteGeneratedModel(groups, other.Path());
        dir.Write("loads.dat", HeldAcrossToo(other.Read("loads.dat")));
    }
    const ProgramRun run = RunBuiltProgram(options.program, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The driven layer is set moving at once: its kinetic energy comes with
    // the load, not from the specimen.
    const int driven = DrivenMembers(run.out);
    ASSERT_GT(driven, 0);
    const double startEnergy = 0.5 * driven * GeneratedTimeScale(options).mass * c.velocity * c.velocity;

    // Columns: step, time, kinetic energy, that of the damaged particles, then
    // per group the mean displacement x, y, z and the force sum x, y, z on its
    // members. The loaded groups' members move alike along z, and the loader
    // exerts minus the force on them.
    const auto rows = HistoryLines(dir.Read("OutPut/runE.dat"));
    ASSERT_EQ(rows.size(), 2401u);
    ASSERT_GE(rows[0].size(), 4 + 6 * kLoadedGroups);
    double work = 0.0;
    // The output line where the kinetic energy comes nearest the bound, or passes it furthest.
    struct Worst {
        double ratio = 0.0;
        double step = 0.0;
        double kinetic = 0.0;
        double work = 0.0;
    } worst;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), rows[0].size()) << "line " << i + 1;
        if (i > 0)
            for (std::size_t g = 0; g < kLoadedGroups; ++g) {
                const std::size_t z = 4 + 6 * g + 2;
                work -= 0.5 * (rows[i][z + 3] + rows[i - 1][z + 3]) * (rows[i][z] - rows[i - 1][z]);
            }
        const double kinetic = rows[i][2];
        const double bound = work + startEnergy;
        const double ratio = bound > 0.0 ? kinetic / bound : std::numeric_limits<double>::infinity();
        if (ratio > worst.ratio) worst = {ratio, rows[i][0], kinetic, work};
    }
    std::printf("%s at %g m/s: largest KE / (W + KE0) = %.3g at step %g\n", c.program, c.velocity, worst.ratio,
                worst.step);
    EXPECT_LE(worst.ratio, kWorkMargin) << "step " << worst.step << ": kinetic energy " << worst.kinetic
                                        << " J, work " << worst.work << " J, starting kinetic energy "
                                        << startEnergy << " J";

    // The block did fragment.
    EXPECT_GT(LastColumn(dir.Read("OutPut/runB.dat")).back(), 0.1);
}

std::string CaseName(const testing::TestParamInfo<EnergyCase>& info) {
    return std::string(info.param.program) + (info.param.velocity < 0.0 ? "_compressed" : "_pulled");
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, EnergyBalance, testing::ValuesIn(kCases), CaseName);

}  // namespace
