// The bond network: search tests, pair order, the 36-slot rule, the bond
// file, per-slot values and prx4d_ecc's threshold and statistics.
#include <gtest/gtest.h>

#include <cmath>

#include "support/ModelFixture.h"
#include "support/TestTraits.h"

namespace {

// Each program under test is a particle layout paired with a material variant, and a test hands
// one to ModelFixture to pick the program whose bond building it checks.
const ProgramTraits kKolv3d = MakeTraits(ParticleLayout::Kolv3d, MaterialVariant::Elastic);
const ProgramTraits kPlastic = MakeTraits(ParticleLayout::Kolv3dPlastic, MaterialVariant::DruckerPrager);
const ProgramTraits kPelk = MakeTraits(ParticleLayout::Kolv3dPelk, MaterialVariant::LawList);
const ProgramTraits kMc = MakeTraits(ParticleLayout::Prx4dMc, MaterialVariant::MohrCoulomb);
const ProgramTraits kEcc = MakeTraits(ParticleLayout::Prx4dEcc, MaterialVariant::Elastic);

// Wraps the member call as a free function so that it can be passed to ModelFixture::Run.
void BuildBonds(Model& model) { model.BuildBonds(); }

// Each particle owns kSlotStride ints in bondSlots: the entries from 0 hold partner indices and
// the entry at offset kMaxSlots holds the used-slot count, so particle 1 in the row of three reads
// 2 there.
int SlotCount(const Model& model, int i) { return model.arrays->bondSlots[kSlotStride * i + kMaxSlots]; }
int Slot(const Model& model, int i, int s) { return model.arrays->bondSlots[kSlotStride * i + s]; }

TEST(BondNetwork, SearchTestsTheCutOffAndTheAbsoluteGap) {
    const struct {
        double distance, radius, cellSize, gap;
        bool bonded;
    } cases[] = {
        {2.0, 1.0, 2.0, 0.1, true},     // at exactly the cell size
        {2.01, 1.0, 2.0, 0.1, false},   // beyond the cut-off, although within the gap tolerance
        {1.5, 0.5, 2.0, 0.5, false},    // gap equal to the tolerance
        {1.49, 0.5, 2.0, 0.5, true},    // separated by less than the tolerance
        {0.6, 0.5, 2.0, 0.5, true},     // overlapping by less than the tolerance
        {0.4, 0.5, 2.0, 0.5, false},    // overlapping by more
    };
    // A fresh fixture per case; the expected results match bonding only when distance ≤ cellSize
    // and |distance − 2·radius| < gap, e.g. 1.5 with radii 0.5 gives a gap of exactly 0.5, which
    // fails the strict test.
    for (const auto& c : cases) {
        ModelFixture f(kKolv3d);
        // Both particles sit on one x line starting at 2.5; the last two arguments set the cell
        // size and the gap tolerance.
        f.SetParticles({{2.5, 2.5, 2.5, c.radius}, {2.5 + c.distance, 2.5, 2.5, c.radius}}, c.cellSize, c.gap);
        ASSERT_EQ(f.Initialize(), "");
        ASSERT_EQ(f.Run(BuildBonds), "");
        EXPECT_EQ(f.model->bondCount, c.bonded ? 1 : 0) << c.distance << " " << c.gap;
    }
}

TEST(BondNetwork, ReferenceLengthsSlotsAndInitialDisplacement) {
    ModelFixture f(kPlastic);
    // Three touching particles in a row; the middle one starts displaced.
    f.SetParticles({{1.5, 1.5, 1.5}, {2.5, 1.5, 1.5}, {3.5, 1.5, 1.5}});
    // Finds the first "0 0 0" after the line starting with index 1 and makes it "0.25 0 0", giving
    // the middle particle an x displacement of 0.25.
    f.files.particles.replace(f.files.particles.find("0 0 0", f.files.particles.find("\n1 ")), 5, "0.25 0 0");
    ASSERT_EQ(f.Initialize(), "");
    ASSERT_EQ(f.Run(BuildBonds), "");
    const Model& m = *f.model;
    const ParticleArrays& a = *m.arrays;
    ASSERT_EQ(m.bondCount, 2);
    // Index 3 is particle 1's x, with three coordinates per particle; reference stays 2.5 while
    // position becomes 2.75.
    EXPECT_EQ(a.referencePosition[3], 2.5);
    EXPECT_EQ(a.position[3], 2.75);
    // Lengths come from reference positions: 2.5 − 1.5 = 1.0, not 2.75 − 1.5 = 1.25.
    for (int k = 0; k < 2; ++k) EXPECT_EQ(m.pairs->length[k], 1.0);
    // Every bond holds one slot at each end with the same values.
    EXPECT_EQ(SlotCount(m, 0), 1);
    EXPECT_EQ(SlotCount(m, 1), 2);
    EXPECT_EQ(Slot(m, 0, 0), 1);
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < SlotCount(m, i); ++s) {
            EXPECT_EQ(a.slotFactor[kSlotStride * i + s], 1.0);
            EXPECT_EQ(a.slotAlive[kSlotStride * i + s], 1);
            EXPECT_EQ(a.slotLength[kSlotStride * i + s], 1.0);
        }
    EXPECT_EQ(a.savedStateFlag, a.stateFlag);
    EXPECT_EQ(m.contactCount, 0);
}

TEST(BondNetwork, PerSlotDamageStartsWhole) {
    // The two layouts keep per-slot damage in different arrays, so each branch checks its own.
    for (const ProgramTraits* program : {&kPelk, &kMc}) {
        ModelFixture f(*program);
        f.SetParticles({{1.5, 1.5, 1.5}, {2.5, 1.5, 1.5}});
        ASSERT_EQ(f.Initialize(), "");
        ASSERT_EQ(f.Run(BuildBonds), "");
        const ParticleArrays& a = *f.model->arrays;
        if (program == &kPelk) {
            // Offset 0 is particle 0's first slot and offset kSlotStride is particle 1's first
            // slot.
            EXPECT_EQ(a.slotNormalDamage[0], 1.0);
            EXPECT_EQ(a.slotShearDamage[kSlotStride], 1.0);
        } else {
            EXPECT_EQ(a.slotDamage[0], 1.0);
            EXPECT_EQ(a.slotIntact[kSlotStride], 1);
        }
    }
}

// Particle 0 bonded by the bond file to 40 others placed around it.
ModelFixture& FortyBonds(ModelFixture& f) {
    std::vector<TestParticle> particles = {{5, 5, 5}};
    // The count 41 is the 40 bonds from particle 0 plus the extra 39–40 bond.
    std::string bonds = "41\n";
    for (int k = 1; k <= 40; ++k) {
        // Each particle goes on a unit circle in the z = 5 plane, so every one lies at distance 1
        // from particle 0.
        const double angle = 2.0 * 3.141592653589793 * k / 40.0;
        particles.push_back({5 + std::cos(angle), 5 + std::sin(angle), 5});
        bonds += "0 " + std::to_string(k) + " 1.0\n";
    }
    bonds += "39 40 0.5\n";  // both ends still have room
    f.SetParticles(particles, 2.0, 0.1);
    // "run 1" makes BuildBonds read MLSBond.dat; the next test shows that "run 2" yields no bonds.
    f.files.control = "header.dat particles.dat materials.dat loads.dat run 1";
    f.dir.Write("MLSBond.dat", bonds);
    return f;
}

TEST(BondNetwork, AParticleHoldsAtMost36BondSlots) {
    ModelFixture f(kKolv3d);
    ASSERT_EQ(FortyBonds(f).Initialize(), "");
    ASSERT_EQ(f.Run(BuildBonds), "");
    const Model& m = *f.model;
    // bondCount counts every file entry, including the four whose ends found particle 0 full.
    EXPECT_EQ(m.bondCount, 41);
    EXPECT_EQ(SlotCount(m, 0), 36);
    // Slots fill in file order, so particles 1 to 36 take slots 0 to 35.
    EXPECT_EQ(Slot(m, 0, 35), 36);
    EXPECT_EQ(SlotCount(m, 37), 0);  // its bond found particle 0 full
    EXPECT_EQ(SlotCount(m, 40), 1);
    EXPECT_EQ(Slot(m, 40, 0), 39);
    // The third column of the file becomes the slot factor.
    EXPECT_EQ(m.arrays->slotFactor[kSlotStride * 40], 0.5);
    // The node list still names every bond of particle 0.
    EXPECT_EQ(m.cellNodes[0].bondCount, 40);
    // The node keeps 40 bonds, and the 4 beyond the 36 slots are held in nodeBondOverflow.
    EXPECT_EQ(m.nodeBondOverflow.at(0).size(), 4u);
}

TEST(BondNetwork, OtherBondSourcesGiveNoBonds) {
    ModelFixture f(kKolv3d);
    f.SetParticles({{1.5, 1.5, 1.5}, {2.5, 1.5, 1.5}});
    f.files.control = "header.dat particles.dat materials.dat loads.dat run 2";
    ASSERT_EQ(f.Initialize(), "");
    ASSERT_EQ(f.Run(BuildBonds), "");
    EXPECT_EQ(f.model->bondCount, 0);
    EXPECT_EQ(SlotCount(*f.model, 0), 0);

    f.files.control = "header.dat particles.dat materials.dat loads.dat run 1";
    // A file whose count is 0 is valid and gives no bonds.
    f.dir.Write("MLSBond.dat", "0");
    ASSERT_EQ(f.Initialize(), "");
    ASSERT_EQ(f.Run(BuildBonds), "");
    EXPECT_EQ(f.model->bondCount, 0);
}

TEST(BondNetwork, BadBondFilesAreErrors) {
    const struct {
        const char* text;  // nullptr: no file
        const char* message;
    } cases[] = {
        {nullptr, "cannot open the bond file \"MLSBond.dat\""},
        {"2  0 1 1.0", "too short for the 2 bonds"},
        {"1  0 2 1.0", "(bond 0): particle index 2 is outside 0 to 1"},
        {"1  -1 0 1.0", "particle index -1 is outside 0 to 1"},
        {"1  1 1 1.0", "the bond joins particle 1 with itself"},
        {"1  0 1.0 1.0", "expected the second particle index as an integer"},
    };
    for (const auto& c : cases) {
        ModelFixture f(kKolv3d);
        f.SetParticles({{1.5, 1.5, 1.5}, {2.5, 1.5, 1.5}});
        f.files.control = "header.dat particles.dat materials.dat loads.dat run 1";
        if (c.text != nullptr) f.dir.Write("MLSBond.dat", c.text);
        // Initialize succeeds even with a bad or missing file; the error only comes out of
        // BuildBonds.
        ASSERT_EQ(f.Initialize(), "");
        const std::string error = f.Run(BuildBonds);
        // Only a substring is matched, so the message may carry more context.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(BondNetwork, EccentricThresholdAndStatistics) {
    // Three bonds of eccentric lengths 1, 1 and 2 (the last through the
    // eccentricity of particle 3).
    ModelFixture f(kEcc);
    f.SetParticles({{1.5, 1.5, 1.5}, {2.5, 1.5, 1.5}, {3.5, 1.5, 1.5}, {4.5, 1.5, 1.5}});
    // After the count 4, three values per particle follow; only particle 3 has an eccentricity,
    // (1, 0, 0).
    f.dir.Write("ECC.dat", "4  0 0 0  0 0 0  0 0 0  1 0 0");
    f.files.header = "10 10 10 1.5 0.1 1e-6 1e-5 0 100 0 0 0 0.1 0.75 0.01";
    ASSERT_EQ(f.Initialize(), "");
    ASSERT_EQ(f.Run(BuildBonds), "");
    const Model& m = *f.model;
    EXPECT_EQ(m.bondCount, 3);
    // 0.75 × 2, the longest eccentric length, gives 1.5.
    EXPECT_EQ(m.eccLengthRatio, 1.5);  // 0.75 of the longest eccentric bond
    const std::string log = m.log.str();
    EXPECT_EQ(log.substr(log.find("LN=")), "LN=0.75\nLNecc=0.5\n");

    ModelFixture none(kEcc);
    // With the particles 4 apart no bond forms, so the threshold and both logged values are 0.
    none.SetParticles({{1.5, 1.5, 1.5}, {5.5, 1.5, 1.5}});
    ASSERT_EQ(none.Initialize(), "");
    ASSERT_EQ(none.Run(BuildBonds), "");
    EXPECT_EQ(none.model->eccLengthRatio, 0.0);
    EXPECT_NE(none.model->log.str().find("LN=0\nLNecc=0\n"), std::string::npos);
}

}  // namespace
