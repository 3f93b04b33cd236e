// Material records: the derived constants of each variant and bad records.
#include <gtest/gtest.h>

#include <cmath>

#include "model/MaterialFile.h"
#include "support/ErrorOf.h"
#include "support/TestDirectory.h"
#include "support/TestTraits.h"

namespace {

const ProgramTraits kElastic3d = MakeTraits(ParticleLayout::Kolv3d, MaterialVariant::Elastic);
const ProgramTraits kDruckerPrager = MakeTraits(ParticleLayout::Kolv3dPlastic, MaterialVariant::DruckerPrager);
const ProgramTraits kLawList = MakeTraits(ParticleLayout::Kolv3dPelk, MaterialVariant::LawList);
const ProgramTraits kMohrCoulomb = MakeTraits(ParticleLayout::Prx4dMc, MaterialVariant::MohrCoulomb);
const ProgramTraits kJhb = MakeTraits(ParticleLayout::Prx4dJhb, MaterialVariant::Jhb);
const ProgramTraits kPrx4d = MakeTraits(ParticleLayout::Prx4d, MaterialVariant::Elastic);
const ProgramTraits kPlastic = MakeTraits(ParticleLayout::Kolv3dPlastic, MaterialVariant::LawPlasticity);

// Reads a material file under the given traits and checks that the returned count equals the
// number of records stored.
std::vector<Material> Read(const std::string& text, const ProgramTraits& program) {
    TestDirectory dir;
    dir.Write("m.dat", text);
    std::vector<Material> materials;
    const int count = ReadMaterials(dir.File("m.dat"), materials, program);
    EXPECT_EQ(count, static_cast<int>(materials.size()));
    return materials;
}

// Returns the error text of the read; the tests treat an empty string as success.
std::string ReadError(const std::string& text, const ProgramTraits& program) {
    TestDirectory dir;
    dir.Write("m.dat", text);
    std::vector<Material> materials;
    return ErrorOf([&] { ReadMaterials(dir.File("m.dat"), materials, program); });
}

TEST(MaterialFile, ImpedancesUseTheSinglePrecisionFourThirds) {
    // Count 1, then material number 0, Young's modulus 1e10, Poisson's ratio 0.25, density 2500
    // and two more values. Before set-up, normalStiffness and secondStiffness hold the modulus and
    // the ratio as read.
    const Material m = Read("1  0 1.0e10 0.25 2500 1e-4 2e-4", kElastic3d)[0];
    // With G = 1e10 / 2.5 = 4e9 and K = 1e10 / 1.5, rho (K + 4/3 G) is about 2500 * 1.2e10 = 3e13,
    // whose root is near 5.4772e6. Only the precision of 4/3 separates this expectation from the
    // next line's.
    EXPECT_DOUBLE_EQ(m.pImpedance, 5.477225611325893e6);
    EXPECT_NE(m.pImpedance, 5.477225575051662e6);  // what the double 4/3 would give
    // sqrt(rho G) = sqrt(2500 * 4e9) = sqrt(1e13).
    EXPECT_DOUBLE_EQ(m.sImpedance, 3.1622776601683795e6);
    EXPECT_EQ(m.normalStiffness, 1.0e10);
    EXPECT_EQ(m.secondStiffness, 0.25);
    EXPECT_EQ(m.criticalShear, 2e-4);
}

TEST(MaterialFile, DruckerPragerModuliAndSurface) {
    // The cohesion shared by both records.
    const double c = 2.0e6;
    // After the six common values, each record gives the cohesion 2e6, two angles and a smoothing
    // value. The first record has equal angles of 30 and smoothing 0.5; the second has zero
    // friction.
    const auto records = Read("2  0 1.0e10 0.25 2500 1e-4 2e-4  2e6 30 30 0.5   1 1.0e10 0.25 2500 1e-4 2e-4  2e6 0 10 0",
                              kDruckerPrager);
    const Material& m = records[0];
    EXPECT_EQ(m.shearModulus, 4.0e9);
    EXPECT_DOUBLE_EQ(m.lambdaPlus2G, 4.0e9 * 1.3333333333333333 + 6.666666666666667e9);
    // lambda is compared exactly, including its rounding one step above 4e9.
    EXPECT_EQ(m.lambda, 4.0000000000000005e9);
    // The compliances are 1 / E, -nu / E and (1 + nu) / E.
    EXPECT_EQ(m.compliance11, 1.0e-10);
    EXPECT_EQ(m.compliance12, -0.25 / 1.0e10);
    EXPECT_EQ(m.shearCompliance, 1.25 / 1.0e10);
    EXPECT_EQ(m.dpAlphaDilation, m.dpAlpha);  // equal angles
    EXPECT_EQ(m.smoothing, 0.5);
    EXPECT_EQ(records[1].dpK, (c * 6.0) / (3.0 * 1.7320508075688772));  // zero friction angle
    EXPECT_EQ(records[1].dpAlpha, 0.0);
}

TEST(MaterialFile, MohrCoulombStrengthsAtZeroFriction) {
    // After the six common values come the tensile strength 3e6, the cohesion 1.5e6 and the
    // friction angle 0. With no friction, both strengths of the line reduce to 2c = 3e6.
    const Material m = Read("1  0 1e10 0.2 2500 1e-4 0.5  3e6 1.5e6 0", kMohrCoulomb)[0];
    EXPECT_EQ(m.tensileStrength, 3e6);
    EXPECT_EQ(m.compressiveStrength, 3e6);
    EXPECT_EQ(m.mcTensileStrength, 3e6);
    EXPECT_EQ(m.softeningRatio, 0.5);
}

TEST(MaterialFile, LawListsOfEveryLengthAndRecordNumbersIgnored) {
    // Record numbers 7, 3 and 5 are not used as indices, so records stay in file order. The value
    // after the six common ones is the parameter count (0, 2 and 1), followed by that many
    // parameters.
    const auto records = Read("3  7 1e10 0.2 2500 1e-4 2e-4 0   3 2e10 0.2 2500 1e-4 2e-4 2 5 6   5 3e10 0.2 2500 1 2 1 9",
                              kLawList);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].lawParameterCount, 0);
    EXPECT_EQ(records[1].normalStiffness, 2e10);
    EXPECT_EQ(records[1].lawParameterCount, 2);
    EXPECT_EQ(records[1].lawParameters[1], 6.0);
    EXPECT_EQ(records[2].lawParameters[0], 9.0);
}

TEST(MaterialFile, JhbRecordSkipsItsUnusedStrengths) {
    // The three values after the softening ratio are skipped, which leaves tensileStrength at 0.
    // Then come the bond parameter 0.75 and eleven particle parameters.
    const Material m = Read("1  0 1e10 0.3 2500 1e-4 0.5  1 2 3  0.75  1 2 3 4 5 6 7 8 9 10 11", kJhb)[0];
    EXPECT_EQ(m.jhbBondParameter, 0.75);
    EXPECT_EQ(m.jhbParticleParameters[0], 1.0);
    EXPECT_EQ(m.jhbParticleParameters[10], 11.0);
    EXPECT_EQ(m.tensileStrength, 0.0);
}

// The ends of the checked ranges are values in use, and a program that does
// not use a value leaves it unchecked.
TEST(MaterialFile, RangeEndsAreAccepted) {
    const struct {
        const char* text;
        const ProgramTraits* program;
    } cases[] = {
        {"2  0 1e10 0.2 2500 1e-4 0  3e6 1e6 30   1 1e10 0.2 2500 1e-4 1  3e6 1e6 30", &kMohrCoulomb},
        {"1  0 1e10 0.3 2500 1e-4 1  1 2 3  0.5  1 2 3 4 5 6 7 8 9 10 11", &kJhb},
        {"1  0 1e10 0.2 2500 1e-4 5", &kPrx4d},                       // softening ratio not used
        {"1  0 1e10 0.2 2500 1e-4 2e-4  2e6 30 10 0", &kDruckerPrager},  // the sharp cone
        {"1  0 1e10 0.2 2500 1e-4 2e-4  4 2e6 30 10 0", &kPlastic},
        {"1  0 1e10 0.2 2500 1e-4 2e-4  5 1 2 3 -4 5", &kLawList},  // entry 3 is no smoothing constant here
    };
    // Every case must read with no error at all. The softening ratios 0 and 1 and a smoothing
    // value of 0 are the range ends tried.
    for (const auto& c : cases) EXPECT_EQ(ReadError(c.text, *c.program), "") << c.text;
}

TEST(MaterialFile, BadRecordsAreErrors) {
    // Each case pairs a text and its traits with a substring of the expected message. A count of 2
    // with one record runs out at value 8 of record 1, and a friction angle of 90 makes a derived
    // strength non-finite.
    const struct {
        const char* text;
        const ProgramTraits* program;
        const char* message;
    } cases[] = {
        {"-1", &kElastic3d, "material count must not be negative"},
        {"2  0 1e10 0.2 2500 1e-4 2e-4", &kElastic3d, "ends before value 8 (material record 1)"},
        {"1  0 0 0.2 2500 1e-4 2e-4", &kElastic3d, "Young's modulus 0 must be positive"},
        {"1  0 1e10 0.2 0 1e-4 2e-4", &kElastic3d, "density 0 must be positive"},
        {"1  0 1e10 0.5 2500 1e-4 2e-4", &kElastic3d, "Poisson's ratio 0.5 must lie strictly between -1 and 0.5"},
        {"1  0 1e10 -1 2500 1e-4 2e-4", &kElastic3d, "Poisson's ratio -1 must lie"},
        {"1  0.0 1e10 0.2 2500 1e-4 2e-4", &kElastic3d, "expected the material number as an integer"},
        {"1  0 1e10 0.2 2500 1e-4 2e-4 21", &kLawList, "law parameter count is 21; it must lie from 0 to 20"},
        {"1  0 1e10 0.2 2500 1e-4 2e-4 -1", &kLawList, "law parameter count is -1"},
        {"1  0 1e10 0.2 2500 1e-4 2e-4 3 1 2", &kLawList, "a law parameter (a number) is missing"},
        {"1  0 1e10 0.2 2500 1e-4 0.5 1e6 1e6 90", &kMohrCoulomb, "not finite"},
        {"1  0 1e10 -0.9 2500 1e-4 0.5", &kPrx4d, "four-dimensional modulus ratio"},
        // A modulus ratio close to 0 that lifts Young's modulus beyond a double.
        {"1  0 1e295 -0.34995561721742829 2500 1e-4 0.5", &kPrx4d,
         "line 1, value 7 (material record 0): the derived corrected Young's modulus (divided by the four-dimensional "
         "modulus ratio 1.199040866595169e-14) is not finite; check Young's modulus 1e+295 and Poisson's ratio "
         "-0.3499556172174283"},
        // The law library's constants of a record.
        {"1  0 1e10 0.2 2500 1e-4 2e-4  4 1e308 30 10 0", &kPlastic,
         "the derived yield constant k, pressure coefficient alpha and dilation coefficient of the law library's yield "
         "surface are not all finite; check the cohesion 1e+308, the friction angle 30 and the dilation angle 10 (law "
         "parameters 1 to 3)"},
        {"1  0 1e10 0.3 2500 1e-4 1  1 2 3  0.5  1 2 3 4 5 1e10 7 1e-300 9 10 11", &kJhb,
         "the derived normalised tensile strength T / PHEL of the law library's JHB strength is not finite; check the "
         "JHB particle parameters T 1e+10 (entry 5) and PHEL 1e-300 (entry 7)"},
        {"1  0 1e10 0.3 2500 1e-4 1  1 2 3  1e308  1 2 3 4 5 6 7 8 9 10 11", &kJhb,
         "the derived JHB bond parameter of the record's bonds ((a + b) / 2) is not finite; check the JHB bond "
         "parameter 1e+308"},
    };
    for (const auto& c : cases) {
        const std::string message = ReadError(c.text, *c.program);
        // The long messages show that a non-finite derived value names the inputs to check, with
        // their record, entry or parameter numbers.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.text << "\n" << message;
    }
}

}  // namespace
