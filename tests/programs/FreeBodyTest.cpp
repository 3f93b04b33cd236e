// Free bodies at damping 0, without loads or gravity: a spinning block and
// two blocks that meet and break. Nothing does work on them, so their kinetic
// energy never rises above its start. A bond whose two ends compute its force
// apart makes energy from nothing; so does the small-strain kinematics of the
// three-dimensional programs, which reads a rigid rotation as deformation, once
// a body has turned far enough.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/OutputFiles.h"
#include "support/ParticleRecords.h"
#include "support/RunProgram.h"
#include "support/TestDirectory.h"
#include "tools/ModelGenerator.h"

namespace {

// The largest kinetic energy a sound run shows, as a multiple of the start:
// the start sets the springs vibrating, which trades energy with the motion.
constexpr double kEnergyMargin = 1.01;

// Angular speed (rad/s) and the angle (rad) up to which the three-dimensional
// programs keep a spinning body's kinetic energy within kEnergyMargin, as the
// README states them; measured by the disabled test below on the generator's
// blocks of 3 and 4 cells a side.
struct RotationLimit {
    double spin;
    double angle;
};
constexpr RotationLimit kRotationLimits[] = {{1.0, 0.0005}, {10.0, 0.002}, {50.0, 0.006}, {1000.0, 0.04}};

// The four-dimensional programs spin far past those angles.
constexpr RotationLimit kFourDimensionalSpin = {1000.0, 0.5};

enum class Motion { Spin, Meet };

struct FreeBodyCase {
    const char* program;
    Motion motion;
    RotationLimit spin;  // of the spinning block
    // The meeting blocks' bonds too strong to break (the spinning block's
    // always are), and the steps they run on after they touch.
    bool unbreakable = false;
    int stepsAfterMeeting = 400;
};

void PrintTo(const FreeBodyCase& c, std::ostream* out) {
    *out << c.program;
    if (c.motion == Motion::Spin)
        *out << " spinning at " << c.spin.spin << " rad/s through " << c.spin.angle << " rad";
    else
        *out << " meeting";
}

// Each three-dimensional program spinning at a slow and a fast stated limit.
const FreeBodyCase kCases[] = {
    {"kolv3d", Motion::Spin, kRotationLimits[1]},
    {"kolv3d", Motion::Spin, kRotationLimits[3]},
    {"kolv3d_pelk", Motion::Spin, kRotationLimits[1]},
    {"kolv3d_pelk", Motion::Spin, kRotationLimits[3]},
    {"kolv3d_pelk_plastic", Motion::Spin, kRotationLimits[1]},
    {"kolv3d_pelk_plastic", Motion::Spin, kRotationLimits[3]},
    {"kolv3d_dp", Motion::Spin, kRotationLimits[1]},
    {"kolv3d_dp", Motion::Spin, kRotationLimits[3]},
    {"prx4d", Motion::Spin, kFourDimensionalSpin},
    {"prx4d_ecc", Motion::Spin, kFourDimensionalSpin},
    {"prx4d_cohesive_pelk", Motion::Spin, kFourDimensionalSpin},
    {"prx4d_mc", Motion::Spin, kFourDimensionalSpin},
    {"prx4d_mc_pelk", Motion::Spin, kFourDimensionalSpin},
    {"prx4d_mc_pelk_dif", Motion::Spin, kFourDimensionalSpin},
    {"prx4d_jhb", Motion::Spin, kFourDimensionalSpin},
    {"kolv3d", Motion::Meet, {}},
    {"kolv3d_pelk", Motion::Meet, {}},
    {"kolv3d_pelk_plastic", Motion::Meet, {}},
    {"kolv3d_dp", Motion::Meet, {}},
    {"prx4d", Motion::Meet, {}},
    {"prx4d_ecc", Motion::Meet, {}},
    {"prx4d_cohesive_pelk", Motion::Meet, {}},
    {"prx4d_mc", Motion::Meet, {}},
    {"prx4d_mc_pelk", Motion::Meet, {}},
    {"prx4d_mc_pelk_dif", Motion::Meet, {}},
    {"prx4d_jhb", Motion::Meet, {}},
};

// The spinning block turns about an axis through its centre of mass, tilted
// against every axis of the packing.
const double kSpinAxis[3] = {1.0 / std::sqrt(14.0), 2.0 / std::sqrt(14.0), 3.0 / std::sqrt(14.0)};

// The meeting blocks close at 20 m/s from a fifth of a radius apart (beyond
// the gap tolerance: no bond joins them), and run on for 400 steps after they
// touch: long enough for the waves to cross them a few times and break the
// generated bonds where they meet, too short to turn their fragments (a few
// hundred rad/s) through the three-dimensional limit.
constexpr double kMeetingSpeed = 20.0;
constexpr double kMeetingGap = 0.2;  // radii

constexpr int kInterval = 5;  // steps between history lines

// A block of the generator, its particles jittered by up to 2 % of the radius
// along each axis (within the gap tolerance, so the same bonds form), drawn at
// random into two materials, the second stiffer and denser.
constexpr double kSecondStiffer = 1.5;
constexpr double kSecondDenser = 1.2;
std::vector<ParticleRecord27> JitteredBlock(const GeneratorOptions& o, const std::string& particles,
                                            FixedRandom& random) {
    std::vector<ParticleRecord27> records = ReadParticleRecords(particles);
    for (ParticleRecord27& r : records) {
        for (int k = 0; k < 3; ++k)
            r[kRecordPosition + k] = Text(std::stod(r[kRecordPosition + k]) + 0.02 * o.radius * random.Next());
        const bool second = random.Next() < 0.0;
        r[kRecordMaterial] = second ? "1" : "0";
        if (second) r[kRecordMass] = Text(std::stod(r[kRecordMass]) * kSecondDenser);
    }
    return records;
}

std::string TwoMaterials(const GeneratorOptions& o) {
    const std::string law = DefaultLawValues(o.program);
    std::string text = "2\n";
    for (int m = 0; m < 2; ++m)
        text += std::to_string(m) + ' ' + Text(o.youngsModulus * (m == 0 ? 1.0 : kSecondStiffer)) + ' ' +
                Text(o.poissonsRatio) + ' ' + Text(o.density * (m == 0 ? 1.0 : kSecondDenser)) + ' ' +
                Text(o.criticalNormal) + ' ' + Text(o.criticalShear) + (law.empty() ? "" : " " + law) + '\n';
    return text;
}

// Moves the block by offset and gives it the velocities of a rigid body that
// moves at v and turns at omega (rad/s) about its centre of mass.
void SetRigidMotion(std::vector<ParticleRecord27>& records, const double offset[3], const double omega[3],
                    const double v[3]) {
    double mass = 0.0;
    double c[3] = {0.0, 0.0, 0.0};
    for (const ParticleRecord27& r : records) {
        mass += std::stod(r[kRecordMass]);
        for (int k = 0; k < 3; ++k) c[k] += std::stod(r[kRecordMass]) * std::stod(r[kRecordPosition + k]);
    }
    for (ParticleRecord27& r : records) {
        double x[3];
        for (int k = 0; k < 3; ++k) {
            x[k] = std::stod(r[kRecordPosition + k]) - c[k] / mass;
            r[kRecordPosition + k] = Text(std::stod(r[kRecordPosition + k]) + offset[k]);
        }
        const double turn[3] = {omega[1] * x[2] - omega[2] * x[1], omega[2] * x[0] - omega[0] * x[2],
                                omega[0] * x[1] - omega[1] * x[0]};
        for (int k = 0; k < 3; ++k) r[kRecordVelocity + k] = Text(v[k] + turn[k]);
    }
}

double KineticEnergy(const std::vector<ParticleRecord27>& records) {
    double energy = 0.0;
    for (const ParticleRecord27& r : records) {
        double v2 = 0.0;
        for (int k = 0; k < 3; ++k) v2 += std::stod(r[kRecordVelocity + k]) * std::stod(r[kRecordVelocity + k]);
        energy += 0.5 * std::stod(r[kRecordMass]) * v2;
    }
    return energy;
}

struct FreeBodyRun {
    int steps = 0;
    double timeStep = 0.0;
    double startEnergy = 0.0;
    std::vector<std::vector<double>> history;  // the lines of <name>E.dat
    std::string damage;                         // <name>B.dat
};

// Writes the free body into the directory and runs the program on it: the
// generator's block of `cells` a side with the particles, materials, header
// and loads replaced. The domain is three times what it holds along each
// axis, the bodies in its middle, far from the box outside which the
// programs stop particles. The spinning block's bonds do not break.
FreeBodyRun RunFreeBody(const FreeBodyCase& c, int cells, unsigned seed, const TestDirectory& dir) {
    const bool spin = c.motion == Motion::Spin;
    GeneratorOptions o;
    o.program = c.program;
    o.cellsX = o.cellsY = o.cellsZ = cells;
    o.damping = 0.0;
    o.outputInterval = kInterval;
    o.coreNumber = 2;
    if (spin || c.unbreakable) {
        o.criticalNormal = 1.0;
        if (!IsFourDimensionalProgram(o.program)) o.criticalShear = 1.0;
    }
    FreeBodyRun run;
    run.timeStep = DefaultTimeStep(o);
    const double size = cells * 2.0 * std::sqrt(2.0) * o.radius;
    const double gap = kMeetingGap * o.radius;
    const double spanX = spin ? size : 2.0 * size + gap;
    run.steps = spin ? static_cast<int>(std::ceil(c.spin.angle / c.spin.spin / run.timeStep))
                     : static_cast<int>(std::ceil(gap / kMeetingSpeed / run.timeStep)) + c.stepsAfterMeeting;
    run.steps = (run.steps + kInterval - 1) / kInterval * kInterval;
    o.endTime = (run.steps + 0.5) * run.timeStep;
    WriteGeneratedModel(o, dir.Path());
    // Result files are not needed: without the item list each holds only the count.
    dir.Remove("PosItem.ini");

    FixedRandom random;
    random.engine.seed(seed);
    const std::string generated = dir.Read("particles.dat");
    const double none[3] = {0.0, 0.0, 0.0};
    std::vector<ParticleRecord27> records;
    if (spin) {
        records = JitteredBlock(o, generated, random);
        const double offset[3] = {size, size, size};
        const double omega[3] = {c.spin.spin * kSpinAxis[0], c.spin.spin * kSpinAxis[1], c.spin.spin * kSpinAxis[2]};
        SetRigidMotion(records, offset, omega, none);
    } else {
        for (const int side : {0, 1}) {
            std::vector<ParticleRecord27> block = JitteredBlock(o, generated, random);
            const double offset[3] = {spanX + side * (size + gap), size, size};
            const double v[3] = {(side == 0 ? 0.5 : -0.5) * kMeetingSpeed, 0.0, 0.0};
            SetRigidMotion(block, offset, none, v);
            records.insert(records.end(), block.begin(), block.end());
        }
        for (std::size_t i = 0; i < records.size(); ++i) records[i][0] = std::to_string(i);
        if (o.program == "prx4d_ecc") {
            // The generated eccentricities, once for each block.
            const std::string ecc = dir.Read("ECC.dat");
            const std::string vectors = ecc.substr(ecc.find('\n') + 1);
            dir.Write("ECC.dat", std::to_string(records.size()) + "\n" + vectors + vectors);
        }
    }
    run.startEnergy = KineticEnergy(records);
    dir.Write("particles.dat", ParticleRecordsText(records));
    dir.Write("materials.dat", TwoMaterials(o));
    // Two groups of a type that acts on nothing, whose force sums the history
    // shows: every particle, and the half of them below a cut across x
    // (through the spinning block's middle, or between the meeting blocks).
    const std::string cut = Text(spin ? 1.5 * size : spanX + size + 0.5 * gap);
    dir.Write("loads.dat", "2\n-1 1 -1 1 -1 1  5 0 0\n-1 " + cut + " -1 1 -1 1  5 0 0\n");
    dir.Write("header.dat", Text(3.0 * spanX) + ' ' + Text(3.0 * size) + ' ' + Text(3.0 * size) + ' ' +
                                Text(2.5 * o.radius) + ' ' + Text(0.1 * o.radius) + ' ' + Text(run.timeStep) + ' ' +
                                Text(o.endTime) + " 0 " + std::to_string(kInterval) + " 0 0 0 0\n");

    const ProgramRun program = RunBuiltProgram(c.program, dir.Path());
    EXPECT_EQ(program.exitCode, 0) << program.err;
    run.history = HistoryLines(dir.Read("OutPut/runE.dat"));
    run.damage = dir.Read("OutPut/runB.dat");
    return run;
}

// The kinetic energy of a history line (its third value: that of every
// particle's motion in x, y and z) over the start.
double EnergyRatio(const FreeBodyRun& run, std::size_t line) { return run.history[line][2] / run.startEnergy; }

// Component k of the force sum of group g on a history line: after the step,
// the time and the two energies, six values per group, the force sum last.
double GroupForce(const FreeBodyRun& run, std::size_t line, int g, int k) {
    return run.history[line][static_cast<std::size_t>(4 + 6 * g + 3 + k)];
}

// Every bond and contact pushes its two ends equally and oppositely, so the
// forces on all particles sum to nothing but rounding, however large the
// forces within the body (those across the cut, on the half).
constexpr double kUnbalancedForce = 1e-6;

class FreeBodyEnergy : public testing::TestWithParam<FreeBodyCase> {};

TEST_P(FreeBodyEnergy, KineticEnergyNeverRisesAboveTheStart) {
    const FreeBodyCase& c = GetParam();
#ifdef KOLV_SANITIZE
    if (c.motion == Motion::Spin) GTEST_SKIP() << "thousands of steps run in the optimised build";
#endif
    TestDirectory dir;
    const FreeBodyRun run = RunFreeBody(c, 3, 1, dir);
    ASSERT_EQ(run.history.size(), static_cast<std::size_t>(run.steps / kInterval + 1));
    // The first line holds the starting motion (six digits).
    EXPECT_NEAR(EnergyRatio(run, 0), 1.0, 1e-5);
    std::size_t worst = 0;
    for (std::size_t line = 0; line < run.history.size(); ++line)
        if (!(EnergyRatio(run, line) <= EnergyRatio(run, worst))) worst = line;
    ASSERT_EQ(run.history[0].size(), 4u + 6u * 2u);
    double across = 0.0;
    double unbalanced = 0.0;
    std::size_t unbalancedLine = 0;
    for (std::size_t line = 0; line < run.history.size(); ++line)
        for (int k = 0; k < 3; ++k) {
            across = std::max(across, std::fabs(GroupForce(run, line, 1, k)));
            if (std::fabs(GroupForce(run, line, 0, k)) > unbalanced) {
                unbalanced = std::fabs(GroupForce(run, line, 0, k));
                unbalancedLine = line;
            }
        }
    std::printf("%s: largest KE / KE0 = %.6g at step %g of %d; largest force sum %.3g N, on the half %.3g N\n",
                testing::PrintToString(c).c_str(), EnergyRatio(run, worst), run.history[worst][0], run.steps,
                unbalanced, across);
    EXPECT_LE(EnergyRatio(run, worst), kEnergyMargin) << "step " << run.history[worst][0];
    EXPECT_GT(across, 0.0);
    EXPECT_LE(unbalanced, kUnbalancedForce * across) << "force sum on all particles at step "
                                                     << run.history[unbalancedLine][0];
    // The meeting blocks broke bonds.
    if (c.motion == Motion::Meet) {
        EXPECT_GT(LastColumn(run.damage).back(), 0.0);
    }
}

std::string CaseName(const testing::TestParamInfo<FreeBodyCase>& info) {
    const FreeBodyCase& c = info.param;
    return std::string(c.program) +
           (c.motion == Motion::Meet ? "_meeting" : "_spinning_" + std::to_string(static_cast<int>(c.spin.spin)));
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, FreeBodyEnergy, testing::ValuesIn(kCases), CaseName);

// The measurement behind kRotationLimits, run by hand (it takes minutes):
//   build/bin/program_tests --gtest_also_run_disabled_tests --gtest_filter='*RotationLimit*'
// Each three-dimensional program spins blocks of 3 and 4 cells a side, with
// two jitters each, at each stated speed through three times the stated
// angle, and prints the angle at which the kinetic energy first passes
// kEnergyMargin times the start; no block may pass it before the stated angle.
class RotationLimitOf : public testing::TestWithParam<const char*> {};

TEST_P(RotationLimitOf, DISABLED_FirstEnergyGain) {
    for (const RotationLimit& limit : kRotationLimits)
        for (const int cells : {3, 4})
            for (const unsigned seed : {1u, 7u}) {
                const FreeBodyCase c = {GetParam(), Motion::Spin, {limit.spin, 3.0 * limit.angle}};
                TestDirectory dir;
                const FreeBodyRun run = RunFreeBody(c, cells, seed, dir);
                double angle = -1.0;
                for (std::size_t line = 0; line < run.history.size() && angle < 0.0; ++line)
                    if (!(EnergyRatio(run, line) <= kEnergyMargin)) angle = run.history[line][1] * limit.spin;
                std::printf("%s, %d cells a side, jitter %u, %g rad/s: ", c.program, cells, seed, limit.spin);
                if (angle < 0.0)
                    std::printf("within %g through %g rad\n", kEnergyMargin, c.spin.angle);
                else
                    std::printf("passes %g at %.3g rad\n", kEnergyMargin, angle);
                EXPECT_TRUE(angle < 0.0 || angle > limit.angle) << c.program << " at " << limit.spin << " rad/s";
            }
}

// Two blocks of 4 cells a side that meet at 20 m/s, their bonds too strong to
// break, bounce apart spinning at a few hundred rad/s; the time at which their
// kinetic energy first passes kEnergyMargin times the start.
TEST_P(RotationLimitOf, DISABLED_FirstEnergyGainOfBlocksThatMeet) {
    const FreeBodyCase c = {GetParam(), Motion::Meet, {}, true, 10000};
    TestDirectory dir;
    const FreeBodyRun run = RunFreeBody(c, 4, 1, dir);
    for (std::size_t line = 0; line < run.history.size(); ++line)
        if (!(EnergyRatio(run, line) <= kEnergyMargin)) {
            std::printf("%s, blocks that meet: passes %g at step %g (%.3g s)\n", c.program, kEnergyMargin,
                        run.history[line][0], run.history[line][1]);
            return;
        }
    std::printf("%s, blocks that meet: within %g for %d steps\n", c.program, kEnergyMargin, run.steps);
}

INSTANTIATE_TEST_SUITE_P(ThreeDimensional, RotationLimitOf,
                         testing::Values("kolv3d", "kolv3d_pelk", "kolv3d_pelk_plastic", "kolv3d_dp"));

}  // namespace
