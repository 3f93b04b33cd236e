// Spring stiffnesses and masses from the elastic constants and the packing.
#include <gtest/gtest.h>

#include <sstream>

#include "model/CompleteSetUp.h"
#include "support/ModelFixture.h"
#include "support/TestTraits.h"

namespace {

const ProgramTraits kKolv3d = MakeTraits(ParticleLayout::Kolv3d, MaterialVariant::Elastic);
const ProgramTraits kPrx4d = MakeTraits(ParticleLayout::Prx4d, MaterialVariant::Elastic);
const ProgramTraits kEcc = MakeTraits(ParticleLayout::Prx4dEcc, MaterialVariant::Elastic);

// Four particles in a row, bonds of length 1, volume 2 each; two materials.
ModelFixture& Row(ModelFixture& f, double nu0, double nu1) {
    // Four particles one unit apart along x, with materials alternating 0, 1, 0, 1.
    std::vector<TestParticle> row;
    for (int i = 0; i < 4; ++i) row.push_back({1.5 + i, 1.5, 1.5, 0.5, i % 2});
    f.SetParticles(row);
    // The particle file is rebuilt from each record's values with index 17 set to 2, so that the
    // four volumes sum to 8.
    f.files.particles = "4\n";
    for (int i = 0; i < 4; ++i) {
        // Volume 2 in place of the sphere's.
        std::istringstream in(ParticleRecord(i, row[i]));
        std::vector<std::string> values;
        for (std::string v; in >> v;) values.push_back(v);
        values[17] = "2";
        for (const std::string& v : values) f.files.particles += v + " ";
        f.files.particles += "\n";
    }
    // Material 0 has E 1e10 and density 2000, material 1 has E 2e10 and density 3000; each test
    // chooses the Poisson's ratios.
    f.files.materials = "2\n" + MaterialRecord(MaterialVariant::Elastic, 0, 1.0e10, nu0, 2000) +
                        MaterialRecord(MaterialVariant::Elastic, 1, 2.0e10, nu1, 3000);
    return f;
}

TEST(MicroParameters, ThreeDimensionalStiffnessesAndMasses) {
    ModelFixture f(kKolv3d);
    ASSERT_EQ(Row(f, 0.2, 0.25).Initialize(), "");
    ASSERT_EQ(f.Run(CompleteSetUp), "");
    const Model& m = *f.model;
    // L2 = 3, V = 8: q = 3/8.
    const double kn0 = ((1.0e10 * 3) / (1 - 2 * 0.2)) / (3.0 / 8.0);
    EXPECT_DOUBLE_EQ(m.materials[0].normalStiffness, kn0);
    // The second stiffness is (1 - 4 nu) kn / (1 + nu), which is 0 at nu = 0.25, as material 1
    // shows.
    EXPECT_DOUBLE_EQ(m.materials[0].secondStiffness, ((1 - 4 * 0.2) * kn0) / 1.2);
    EXPECT_DOUBLE_EQ(m.materials[1].normalStiffness, ((2.0e10 * 3) / 0.5) / (3.0 / 8.0));
    EXPECT_EQ(m.materials[1].secondStiffness, 0.0);  // nu = 0.25
    // Mass is volume times density: 2 * 2000 for particle 0 and 2 * 3000 for particle 1.
    EXPECT_EQ(m.arrays->mass[0], 2 * 2000.0);
    EXPECT_EQ(m.arrays->mass[1], 2 * 3000.0);
}

TEST(MicroParameters, FourDimensionalStiffnesses) {
    ModelFixture f(kPrx4d);
    ASSERT_EQ(Row(f, 0.2, 0.3).Initialize(), "");
    // Before set-up these fields hold the corrected modulus and the ratio, so they are saved to
    // build the expected values.
    const double e0 = f.model->materials[0].normalStiffness;  // corrected modulus
    const double r0 = f.model->materials[0].secondStiffness;
    ASSERT_EQ(f.Run(CompleteSetUp), "");
    const Model& m = *f.model;
    // In four dimensions the factor is 6 in place of 3, and the ratio multiplies kn directly.
    const double kn0 = (e0 * 6) / (3.0 / 8.0);
    EXPECT_DOUBLE_EQ(m.materials[0].normalStiffness, kn0);
    EXPECT_DOUBLE_EQ(m.materials[0].secondStiffness, r0 * kn0);
    EXPECT_EQ(m.materials[1].secondStiffness, 0.0);  // nu above 0.25: r = 0
}

TEST(MicroParameters, BondsWithoutSlotsAndLongEccentricBondsCount) {
    ModelFixture f(kEcc);
    // Eccentric lengths 1, 1, 3: with the ratio 0.5 the threshold is 1.5,
    // so the long bond enters L2 as 9 * 0.1.
    f.SetParticles({{1.5, 1.5, 1.5}, {2.5, 1.5, 1.5}, {3.5, 1.5, 1.5}, {4.5, 1.5, 1.5}});
    f.dir.Write("ECC.dat", "4  0 0 0  0 0 0  0 0 0  2 0 0");
    f.files.header = "10 10 10 1.5 0.1 1e-6 1e-5 0 100 0 0 0 0.1 0.5 0.1";
    ASSERT_EQ(f.Initialize(), "");
    // The set-up prints its L2 and V; stdout is captured to find L2 = 1 + 1 + 0.9 = 2.9.
    testing::internal::CaptureStdout();
    ASSERT_EQ(f.Run(CompleteSetUp), "");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("L2= 2.9 V="), std::string::npos) << out;
}

TEST(MicroParameters, NoBondsOrNoVolumeIsAnError) {
    ModelFixture f(kKolv3d);
    // With the two particles four units apart the model has no bond, so the set-up stops.
    f.SetParticles({{1.5, 1.5, 1.5}, {5.5, 1.5, 1.5}});
    ASSERT_EQ(f.Initialize(), "");
    EXPECT_NE(f.Run(CompleteSetUp).find("the model has no bonds"), std::string::npos);

    ModelFixture g(kKolv3d);
    ASSERT_EQ(Row(g, 0.2, 0.2).Initialize(), "");
    // Zeroing every volume after initialisation makes V = 0, which the set-up reports as an error.
    for (double& v : g.model->arrays->volume) v = 0.0;
    EXPECT_NE(g.Run(CompleteSetUp).find("the particle volumes sum to 0"), std::string::npos);
}

}  // namespace
