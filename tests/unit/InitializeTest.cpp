// The whole set-up on small models: control file, header, particles, measure
// points, eccentricities, consistency clamps and the log.
#include <gtest/gtest.h>

#include "model/Model.h"
#include "support/ErrorOf.h"
#include "support/ModelFiles.h"
#include "support/TestDirectory.h"
#include "support/TestTraits.h"

namespace {

// Each test builds its model with one of these program set-ups. As the tests below show, the
// set-up decides which per-particle values are read: the fourth coordinate w in Prx4d,
// eccentricities in Prx4dEcc, and fractional state flags only in the cohesive program.
const ProgramTraits kKolv3d = MakeTraits(ParticleLayout::Kolv3d, MaterialVariant::Elastic);
const ProgramTraits kPrx4d = MakeTraits(ParticleLayout::Prx4d, MaterialVariant::Elastic);
const ProgramTraits kEcc = MakeTraits(ParticleLayout::Prx4dEcc, MaterialVariant::Elastic);
const ProgramTraits kCohesive = MakeTraits(ParticleLayout::Prx4dCohesive, MaterialVariant::LawList);

// Run can be called several times in one test. Each call rewrites the files into the same
// directory and replaces the model, so nothing read by an earlier call carries over.
class Initialize : public ::testing::Test {
protected:
    // Writes the model with the given changes and runs the set-up in its
    // directory; returns the error message, or "".
    std::string Run(const SmallModel& files, const ProgramTraits& program) {
        files.Write(dir);
        // The set-up opens its input files by name from the current directory, so it has to run
        // inside the test directory while `here` is alive.
        WorkingDirectory here(dir.Path());
        model = std::make_unique<Model>(program);
        // The model is assigned before Initialize runs, so after a failed run it still holds
        // whatever was read before the error.
        return ErrorOf([&] { model->Initialize(); });
    }

    TestDirectory dir;
    std::unique_ptr<Model> model;
};

TEST_F(Initialize, SmallModelIsReadCompletely) {
    SmallModel files(MaterialVariant::Elastic);
    // ASSERT rather than EXPECT, because on a failed set-up the dereferences below would read a
    // half-built model.
    ASSERT_EQ(Run(files, kKolv3d), "");
    const Model& m = *model;
    EXPECT_EQ(m.particleCount, 8);
    EXPECT_EQ(m.materialCount, 1);
    EXPECT_EQ(m.loadGroupCount, 2);
    EXPECT_EQ(m.outputName, "run");
    EXPECT_EQ(m.bondSource, 0);
    EXPECT_EQ(m.outputInterval, 100);
    EXPECT_EQ(m.gravity[2], -9.81);
    EXPECT_EQ(m.dampingCoefficient, 0.1);
    EXPECT_EQ(m.rebinDistance, 0.8 * 0.1);  // 0.8 gap tolerances
    EXPECT_EQ(m.cellTotal, 8);
    EXPECT_EQ(m.dumpBuffer.size(), 8u);
    // Positions are stored as x, y, z per particle, so 3 * 7 is the x coordinate of particle 7,
    // which the small model places at 7.5.
    EXPECT_EQ(m.arrays->position[3 * 7], 7.5);
    // After set-up, reference positions, undamped forces and output items all start at zero.
    for (double v : m.arrays->referencePosition) EXPECT_EQ(v, 0.0);
    for (double v : m.arrays->undampedForce) EXPECT_EQ(v, 0.0);
    for (int v : m.arrays->outputItems) EXPECT_EQ(v, 0);
    // No "MeasurePar.dat": no points, sampled at the output interval.
    EXPECT_EQ(m.measureCount, 0);
    EXPECT_EQ(m.measureInterval, 100);
    // The log is kept in memory. With nothing clamped it holds only the four section markers, in
    // this order.
    EXPECT_EQ(m.log.str(), "Make Consistency Begin\nMaterial List\nMeasure Point\nMake Consistency End\n");
    // The log is written when the time loop starts, after every input file.
    EXPECT_FALSE(dir.Exists("KOLV Log.txt"));
}

TEST_F(Initialize, FourDimensionalParticlesStartAtMinusTheirRadius) {
    SmallModel files(MaterialVariant::Elastic);
    files.header = "8 1 1 1.0 0.1 1e-6 1e-5 0 100 0 0 -9.81 0.1\n";
    ASSERT_EQ(Run(files, kPrx4d), "");
    for (int i = 0; i < 8; ++i) {
        // In the four-dimensional layout, both the current and the initial w equal minus the
        // particle radius of 0.5.
        EXPECT_EQ(model->arrays->w[i], -0.5);
        EXPECT_EQ(model->arrays->w0[i], -0.5);
    }
    // Corrected material: E / ER and the fourth-dimension ratio.
    EXPECT_NEAR(model->materials[0].normalStiffness, 1.0e10 / 1.2785353412, 1.0);
    // The second stiffness and the model's fourth-dimension ratio come out as the same value.
    EXPECT_NEAR(model->materials[0].secondStiffness, 0.66890550968, 1e-10);
    EXPECT_NEAR(model->fourthDimensionRatio, 0.66890550968, 1e-10);
}

TEST_F(Initialize, ControlFileWithFiveEntriesSearchesTheCellGrid) {
    SmallModel files(MaterialVariant::Elastic);
    // The control file names five entries and has no sixth token, so the bond source keeps its
    // default of 0.
    files.control = "header.dat particles.dat materials.dat loads.dat run";
    ASSERT_EQ(Run(files, kKolv3d), "");
    EXPECT_EQ(model->bondSource, 0);
    // A sixth token sets the bond source, and any further tokens are ignored.
    files.control = "header.dat particles.dat materials.dat loads.dat run 2 anything after";
    ASSERT_EQ(Run(files, kKolv3d), "");
    EXPECT_EQ(model->bondSource, 2);
}

TEST_F(Initialize, EccentricHeaderValuesAreOptional) {
    SmallModel files(MaterialVariant::Elastic);
    // The default header stops after its thirteenth value, so the eccentric program falls back to
    // a length ratio of 1 and a stiffness factor of 0.001.
    ASSERT_EQ(Run(files, kEcc), "");
    EXPECT_EQ(model->eccLengthRatio, 1.0);
    EXPECT_EQ(model->eccStiffnessFactor, 0.001);
    EXPECT_EQ(model->rebinDistance, 0.8 * 0.1);  // 0.8 gap tolerances, as in every program
    // The two extra header values are read in order as the length ratio and the stiffness factor.
    files.header = "8 1 1 1.0 0.1 1e-6 1e-5 0 100 0 0 -9.81 0.1 0.5 0.02";
    ASSERT_EQ(Run(files, kEcc), "");
    EXPECT_EQ(model->eccLengthRatio, 0.5);
    EXPECT_EQ(model->eccStiffnessFactor, 0.02);
    // Any positive ratio and factor: above 1 no bond is long, or long bonds are stiffer.
    files.header = "8 1 1 1.0 0.1 1e-6 1e-5 0 100 0 0 -9.81 0.1 2 3";
    ASSERT_EQ(Run(files, kEcc), "");
    EXPECT_EQ(model->eccLengthRatio, 2.0);
    EXPECT_EQ(model->eccStiffnessFactor, 3.0);
}

TEST_F(Initialize, EccentricitiesOnlyFromAFileOfTheRightCount) {
    SmallModel files(MaterialVariant::Elastic);
    // The file gives a count, then one x y z vector per particle. The z component is set to i so
    // that each vector can be recognised.
    std::string vectors = "8\n";
    for (int i = 0; i < 8; ++i) vectors += "0.1 0.2 " + std::to_string(i) + "\n";
    dir.Write("ECC.dat", vectors);
    ASSERT_EQ(Run(files, kEcc), "");
    // 3 * 7 + 2 is the z component of particle 7, which holds 7. Index 1 is the y component of
    // particle 0.
    EXPECT_EQ(model->arrays->eccentricity[3 * 7 + 2], 7.0);
    EXPECT_EQ(model->arrays->eccentricity[1], 0.2);

    // A count of 7 does not match the 8 particles, so the whole file is ignored without error and
    // every eccentricity stays zero, even though the values are short.
    dir.Write("ECC.dat", "7\n0.1 0.2 0.3");
    ASSERT_EQ(Run(files, kEcc), "");
    for (double e : model->arrays->eccentricity) EXPECT_EQ(e, 0.0);

    dir.Remove("ECC.dat");
    ASSERT_EQ(Run(files, kEcc), "");
    for (double e : model->arrays->eccentricity) EXPECT_EQ(e, 0.0);

    // With the right count, short data is an error. The count is value 1 and 0.1, 0.2 and 0.3 are
    // values 2 to 4, so value 5 is the first component of vector 1.
    dir.Write("ECC.dat", "8\n0.1 0.2 0.3");
    EXPECT_NE(Run(files, kEcc).find("eccentricity file \"ECC.dat\" ends before value 5 (vector 1)"),
              std::string::npos);
}

TEST_F(Initialize, OutOfRangeIdsAreClampedAndTheFirstOfEachKindLogged) {
    SmallModel files(MaterialVariant::Elastic);
    std::vector<TestParticle> particles;
    // The three particles use material ids 0, 5 and 9, but only materials 0 to 2 are defined
    // below.
    for (int material : {0, 5, 9}) particles.push_back({0.5, 0.5, 0.5, 0.5, material});
    files.particles = ParticleFileText(particles);
    files.materials = "3\n" + MaterialRecord(MaterialVariant::Elastic, 0, 1e10, 0.2, 2500) +
                      MaterialRecord(MaterialVariant::Elastic, 1, 1e10, 0.2, 2500) +
                      MaterialRecord(MaterialVariant::Elastic, 2, 1e10, 0.2, 2500);
    // The file gives the count 3 and the interval 10, then the codes 0 1 2, then the ids 1 3 4.
    // Ids 3 and 4 lie past the last particle, 2.
    dir.Write("MeasurePar.dat", "3 10  0 1 2  1 3 4");
    ASSERT_EQ(Run(files, kKolv3d), "");
    // Ids 5 and 9 both become 2, the highest material index. Yet only one material message appears
    // in the log, because just the first clamp of each kind is logged.
    EXPECT_EQ(model->arrays->materialId, (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(model->measureIds[0], 1);
    EXPECT_EQ(model->measureIds[1], 2);
    EXPECT_EQ(model->measureIds[2], 2);
    EXPECT_EQ(model->measureInterval, 10);
    EXPECT_EQ(model->log.str(),
              "Make Consistency Begin\nMaterial List\n"
              "Material Num of the particle is larger than the max number in the material list\n"
              "It is assigned to 2 instead\n"
              "Measure Point\n"
              "The ID of the measure point is larger than the max number in the particle model\n"
              "It is assigned to 2 instead\n"
              "Make Consistency End\n");
}

TEST_F(Initialize, MeasurePointsBeyondTheTableAreReadAndPassedOver) {
    SmallModel files(MaterialVariant::Elastic);
    // There are 250 points at interval 5, with codes k % 9 followed by ids k % 8. Every id is
    // within the 8 particles, so nothing is clamped.
    std::string text = "250 5\n";
    for (int k = 0; k < 250; ++k) text += std::to_string(k % 9) + " ";
    text += "\n";
    for (int k = 0; k < 250; ++k) text += std::to_string(k % 8) + " ";
    dir.Write("MeasurePar.dat", text);
    ASSERT_EQ(Run(files, kKolv3d), "");
    // Only 200 points are kept. All 250 codes are still read, because otherwise the ids would be
    // taken from the tail of the code block rather than from the id block.
    EXPECT_EQ(model->measureCount, 200);
    EXPECT_EQ(model->measureCodes[199], 199 % 9);
    EXPECT_EQ(model->measureIds[0], 0);  // ids come from the id block
    EXPECT_EQ(model->measureIds[199], 199 % 8);

    // A zero count is accepted and leaves no measure points.
    dir.Write("MeasurePar.dat", "0 1");
    ASSERT_EQ(Run(files, kKolv3d), "");
    EXPECT_EQ(model->measureCount, 0);
}

TEST_F(Initialize, StateFlagsAreIntegersExceptInTheCohesiveProgram) {
    SmallModel files(MaterialVariant::LawList);
    std::vector<TestParticle> particles(3);
    // The cohesive program reads state flags as numbers, so "1.0" and "0.5" are accepted.
    particles[0].stateFlag = "1.0";
    particles[1].stateFlag = "0.5";
    particles[2].stateFlag = "0";
    files.particles = ParticleFileText(particles);
    ASSERT_EQ(Run(files, kCohesive), "");
    EXPECT_EQ(model->arrays->stateFlag, (std::vector<double>{1.0, 0.5, 0.0}));

    SmallModel intFiles(MaterialVariant::Elastic);
    particles[0].stateFlag = "0";
    particles[1].stateFlag = "1";
    intFiles.particles = ParticleFileText(particles);
    ASSERT_EQ(Run(intFiles, kKolv3d), "");
    EXPECT_EQ(model->arrays->stateFlag, (std::vector<double>{0.0, 1.0, 0.0}));
    // The same text fed to an integer program fails on "1.0" in record 0, because an integer token
    // may not carry a decimal point.
    intFiles.particles = files.particles;
    const std::string error = Run(intFiles, kKolv3d);
    EXPECT_NE(error.find("particle record 0): expected the state flag as an integer, found \"1.0\""),
              std::string::npos)
        << error;
}

TEST_F(Initialize, EmptyModelNeedsNoMaterial) {
    SmallModel files(MaterialVariant::Elastic);
    // A model with no particles, materials or load groups is accepted, and it builds no cell
    // nodes.
    files.particles = "0";
    files.materials = "0";
    files.loadGroups = "0";
    ASSERT_EQ(Run(files, kPrx4d), "");
    EXPECT_EQ(model->particleCount, 0);
    EXPECT_EQ(model->cellNodes.size(), 0u);
}

}  // namespace
