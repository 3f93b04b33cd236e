// The E.dat, M.dat and B.dat lines, the console energy line, the names of
// the result files and the check of every output name before a run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <vector>

#include "support/ErrorOf.h"
#include "run/OutputFiles.h"
#include "support/HandModel.h"
#include "support/TestDirectory.h"

namespace {

// Three particles of mass 2 in a directory with "OutPut".
class Histories : public ::testing::Test {
protected:
    // dir is declared before here, so it exists before WorkingDirectory switches into it, and
    // "OutPut" is created inside the test directory.
    Histories() : here(dir.Path()) {
        std::filesystem::create_directory("OutPut");
        m.a().mass = {2.0, 2.0, 2.0};
        m.a().velocity = {1, 2, 2, 0, 0, 1, 0, 0, 0};  // energies 9, 1, 0
    }
    TestDirectory dir;
    WorkingDirectory here;
    HandModel m{ParticleLayout::Kolv3d, MaterialVariant::Elastic, 3};
};

// Particle 1 is damaged and group 0 holds particles 0 and 1: displacement means (1+3)/2, (2+4)/2,
// (3+5)/2 give 2 3 4, and undampedForce sums give 1.5, 1 and 0; particle 2's 9s never enter
// because it is in no group.
TEST_F(Histories, EnergyLineHoldsEnergiesAndPerGroupMeansAndSums) {
    m.a().stateFlag[1] = 0.0;
    m.a().displacement = {1, 2, 3, 3, 4, 5, 9, 9, 9};
    m.a().undampedForce = {1, 1, 1, 0.5, 0, -1, 9, 9, 9};
    m.model->loadGroups.resize(2);
    m.model->loadGroups[0].members = {0, 1};
    m.model->loadGroupCount = 2;

    std::ostringstream line;
    testing::internal::CaptureStdout();
    m.model->WriteOutputStep(7, 0.5, line);
    // The console gets the total energy 10 and the damaged particles' energy 1 (particle 1's),
    // then the result file named after step 7.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "10 1 \nOutput result file: OutPut/run000007.bin\n");
    // The member-less group: 0 / 0 means and zero sums.
    const double none = static_cast<double>(m.model->loadGroups[1].memberCount());
    std::ostringstream nan;
    nan << none / none;
    const std::string n = nan.str();
    EXPECT_EQ(line.str(), "7 0.5 10 1 2 3 4 1.5  1 0 " + n + " " + n + " " + n + " 0  0 0 \n");
    EXPECT_NE(n.find("nan"), std::string::npos);
}

// With every particle damaged, the damaged energy equals the total 10; without groups the line
// ends after the two energies.
TEST_F(Histories, EnergyLineWithoutGroupsAndWithEveryParticleDamaged) {
    for (double& f : m.a().stateFlag) f = 0.0;
    std::ostringstream line;
    testing::internal::CaptureStdout();
    m.model->WriteOutputStep(0, 0.0, line);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(line.str(), "0 0 10 10 \n");
}

// Step 1234567 needs seven digits and keeps them all; 7 + 250 + 10 = 267 characters goes past 255.
TEST_F(Histories, ResultFileNamesAreZeroFilledToSixDigitsAtLeast) {
    std::ostringstream line;
    testing::internal::CaptureStdout();
    m.model->WriteOutputStep(0, 0.0, line);
    m.model->WriteOutputStep(1234567, 0.0, line);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(dir.Exists("OutPut/run000000.bin"));
    EXPECT_TRUE(dir.Exists("OutPut/run1234567.bin"));
    m.model->outputName = std::string(250, 'x');
    EXPECT_NE(ErrorOf([&] { m.model->WriteOutputStep(1, 0.0, line); }).find("longer than 255 characters"),
              std::string::npos);
}

// An end time of 0 gives -1, meaning no step runs; 9.5e-6 over steps of 1e-6 ends at step 9.
TEST(OutputNames, TheLastStepIsCountedAsTheTimeLoopCountsIt) {
    EXPECT_EQ(LastStep(0.25, 1.0), 3);  // 0.25 four times is exactly 1.0
    EXPECT_EQ(LastStep(0.25, 0.9), 3);
    EXPECT_EQ(LastStep(0.25, 0.0), -1);
    EXPECT_EQ(LastStep(1e-6, 9.5e-6), 9);
}

// A name fits when "OutPut/" (7), the name and the step digits plus ".bin" total at most 255: 7 +
// 238 + 10 = 255, 7 + 237 + 11 = 255 for seven digits, and 7 + 243 + 5 = 255 for "E.dat" alone.
TEST(OutputNames, EveryNameIsCheckedWithTheDigitsOfTheLastStep) {
    const struct {
        std::size_t length;  // of the output name
        double timeStep;
        double endTime;
        const char* error;  // the start of the message, or "" when every name fits
    } cases[] = {
        {238, 0.25, 1.0, ""},  // "OutPut/", the name, "000003.bin": 255 characters
        {239, 0.25, 1.0, "the result file name"},
        {237, 1.0, 1234567.5, ""},  // the last step, 1234567, has seven digits
        {238, 1.0, 1234567.5, "the result file name"},
        {243, 0.25, 0.0, ""},  // no step runs: the histories alone, "OutPut/", the name, "E.dat"
        {244, 0.25, 0.0, "the history file name"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf([&] { CheckOutputNames(std::string(c.length, 'x'), LastStep(c.timeStep, c.endTime)); });
        // rfind at position 0 tests that the message starts with the expected text; an empty
        // expectation matches any message, so the next line also demands an empty one.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.length << " " << c.endTime << ": " << error;
        if (*c.error == '\0') EXPECT_EQ(error, "");
        else EXPECT_NE(error.find("longer than 255 characters: shorten the output name in \"mls.c\""), std::string::npos);
    }
}

// Code -1 comes first and repeats the starting value 0; code 3 on particle 0 gives 1 and the
// unknown 99 repeats it; code 0 on particle 1 reads displacement 3.0 and code 8 the tensor entry 6
// + 2.
TEST_F(Histories, MeasureLineRepeatsThePreviousValueForUnknownCodes) {
    m.a().displacement[3] = 3.0;
    m.a().tensor[6 + 2] = 0.5;
    Model& model = *m.model;
    const int codes[] = {-1, 3, 99, 0, 8, 9};
    const int ids[] = {0, 0, 0, 1, 1, 1};
    model.measureCount = 6;
    std::copy(codes, codes + 6, model.measureCodes);
    std::copy(ids, ids + 6, model.measureIds);
    std::ostringstream line;
    model.SampleMeasurePoints(0, 0.0, line);
    // kolv3d samples codes 0 to 8: code 9 repeats the tensor value before it.
    EXPECT_EQ(line.str(), "0 1 1 3 0.5 0.5 \n");

    // With no measure points the line is a bare newline.
    model.measureCount = 0;
    std::ostringstream empty;
    model.SampleMeasurePoints(0, 0.0, empty);
    EXPECT_EQ(empty.str(), "\n");
}

// Codes 9, 10 and 11 give the first three stress entries 1, 2 and 3; code 12 repeats the 3.
TEST(HistoriesOfStress, PlasticityProgramsSampleTheNormalStresses) {
    HandModel m(ParticleLayout::Kolv3dPlastic, MaterialVariant::DruckerPrager, 1);
    m.a().stress = {1, 2, 3, 4, 5, 6};
    m.model->measureCount = 4;
    const int codes[] = {9, 10, 11, 12};
    std::copy(codes, codes + 4, m.model->measureCodes);
    std::ostringstream line;
    m.model->SampleMeasurePoints(0, 0.0, line);
    EXPECT_EQ(line.str(), "1 2 3 3 \n");
}

// Seven values: three axis bounds of two numbers each and the damaged volume fraction, all 0 when
// nothing is damaged.
TEST_F(Histories, DamageLineIsZerosWithoutDamage) {
    std::ostringstream line;
    m.model->WriteDamageExtent(line);
    EXPECT_EQ(line.str(), "0 0 0 0 0 0 0\n");
}

// Only particles 1 and 2 are damaged, so particle 0's -9s are left out: x from -1 to 1, y 2 to 5,
// z 0 to 3, and volume (1 + 3) / (1 + 1 + 3) = 0.8.
TEST_F(Histories, DamageLineBoundsTheDamagedReferencePositions) {
    m.a().volume = {1.0, 1.0, 3.0};
    m.a().stateFlag = {1.0, 0.0, 0.0};
    m.a().referencePosition = {-9, -9, -9, 1, 2, 3, -1, 5, 0};
    m.a().position = {7, 7, 7, 7, 7, 7, 7, 7, 7};  // not what is measured
    std::ostringstream line;
    m.model->WriteDamageExtent(line);
    EXPECT_EQ(line.str(), "-1 1 2 5 0 3 0.8\n");
}

// A state that is not a number stops the step's writers before they write
// anything; an infinite position, or a not-a-number elsewhere than in the
// state, does not.
TEST(UnstableState, OutputAndMeasureWritersStopBeforeWriting) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        ParticleLayout layout;
        std::vector<double> ParticleArrays::*array;
        double value;
        bool stops;
    } cases[] = {
        {"position", ParticleLayout::Kolv3d, &ParticleArrays::position, kNaN, true},
        {"velocity", ParticleLayout::Kolv3d, &ParticleArrays::velocity, kNaN, true},
        {"w", ParticleLayout::Prx4d, &ParticleArrays::w, kNaN, true},
        {"w velocity", ParticleLayout::Prx4d, &ParticleArrays::wVelocity, kNaN, true},
        {"infinite position", ParticleLayout::Prx4d, &ParticleArrays::position, kInf, false},
        {"displacement", ParticleLayout::Prx4d, &ParticleArrays::displacement, kNaN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDirectory dir;
        WorkingDirectory here(dir.Path());
        std::filesystem::create_directory("OutPut");
        HandModel m(c.layout, MaterialVariant::Elastic, 3);
        m.model->timeStep = 2e-8;
        // The member pointer picks which array of the case is spoiled.
        std::vector<double>& values = m.a().*c.array;
        values[values.size() - 1] = c.value;  // the last particle's
        // The output step checks every particle.
        std::ostringstream energy;
        testing::internal::CaptureStdout();
        const std::string error = ErrorOf([&] { m.model->WriteOutputStep(12, 2.4e-7, energy); });
        const std::string console = testing::internal::GetCapturedStdout();
        // A measure step checks the particles it samples: the last one, then only the first.
        m.model->measureCount = 1;
        m.model->measureIds[0] = 2;
        std::ostringstream sampled;
        const std::string measureError = ErrorOf([&] { m.model->SampleMeasurePoints(13, 2.6e-7, sampled); });
        m.model->measureIds[0] = 0;
        std::ostringstream other;
        EXPECT_EQ(ErrorOf([&] { m.model->SampleMeasurePoints(13, 2.6e-7, other); }), "");
        EXPECT_EQ(other.str(), "0 \n");
        // An infinite position or a not-a-number displacement still lets the output step write its
        // result file.
        if (!c.stops) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(measureError, "");
            EXPECT_TRUE(dir.Exists("OutPut/run000012.bin"));
            continue;
        }
        // The message quotes the step, the time and the time step 2e-08 set above.
        EXPECT_EQ(error,
                  "the run has become unstable at step 12 (time 2.4e-07): a particle's position or velocity is not "
                  "a number. The time step is 2e-08; a smaller one is the usual remedy: at most 0.2 sqrt(m / k), "
                  "with m the smallest particle mass and k the stiffest bond (see \"Choosing the time step\" in "
                  "the README)");
        EXPECT_EQ(measureError.rfind("the run has become unstable at step 13 (time 2.6e-07): ", 0), 0u)
            << measureError;
        // Nothing reaches the energy line, the measure line, the console or the result file once
        // the state is found not to be a number.
        EXPECT_EQ(energy.str(), "");
        EXPECT_EQ(sampled.str(), "");
        EXPECT_EQ(console, "");
        EXPECT_FALSE(dir.Exists("OutPut/run000012.bin"));
    }
}

}  // namespace
