// Result items from "PosItem.ini" and slot strength factors from "Webull.dat".
#include <gtest/gtest.h>

#include "model/StrengthFactors.h"
#include "support/ModelFixture.h"
#include "support/TestTraits.h"

namespace {

// Traits for the elastic kolv3d layout, shared by every test below.
const ProgramTraits kKolv3d = MakeTraits(ParticleLayout::Kolv3d, MaterialVariant::Elastic);

// Bonds are built before the factors are read, since the factors here are stored per bond slot and
// the tests below find them in the slots of bonded particles.
void BuildBondsAndReadWebull(Model& model) {
    model.BuildBonds();
    ReadWebull(model);
}

// Particles 0-1 bonded, particle 2 alone.
ModelFixture& TwoBondedOneAlone(ModelFixture& f) {
    // Particles 0 and 1 are 1.0 apart and particle 2 is 4.0 from its nearest neighbour; this
    // spacing decides which pairs the bond search joins.
    f.SetParticles({{1.5, 1.5, 1.5}, {2.5, 1.5, 1.5}, {6.5, 1.5, 1.5}});
    return f;
}

TEST(StrengthFactors, EachSlotTakesTheMeanOfItsEnds) {
    ModelFixture f(kKolv3d);
    // The leading 3 is the particle count, followed by one factor per particle; the 0-1 slot gets
    // (1.2 + 0.8) / 2 = 1.0 in both particles' slot lists.
    f.dir.Write("Webull.dat", "3  1.2 0.8 5.0");
    ASSERT_EQ(TwoBondedOneAlone(f).Initialize(), "");
    ASSERT_EQ(f.Run(BuildBondsAndReadWebull), "");
    const ParticleArrays& a = *f.model->arrays;
    EXPECT_EQ(a.slotFactor[0], 1.0);
    EXPECT_EQ(a.slotFactor[kSlotStride], 1.0);
    EXPECT_EQ(a.bondSlots[kSlotStride * 2 + kMaxSlots], 0);
    // Particle 2 has no slot, so its own factor of 5.0 is never used.
    EXPECT_EQ(a.slotFactor[kSlotStride * 2], 0.0);  // untouched
}

// A factor of 0 marks a bond as broken.
TEST(StrengthFactors, ZeroFactorsAreAllowed) {
    ModelFixture f(kKolv3d);
    // Two zero ends give a mean of (0 + 0) / 2 = 0.
    f.dir.Write("Webull.dat", "3  0 0 5.0");
    ASSERT_EQ(TwoBondedOneAlone(f).Initialize(), "");
    ASSERT_EQ(f.Run(BuildBondsAndReadWebull), "");
    EXPECT_EQ(f.model->arrays->slotFactor[0], 0.0);
    EXPECT_EQ(f.model->arrays->slotFactor[kSlotStride], 0.0);
}

// The count is tested first: a file for another model is passed over whatever it holds.
TEST(StrengthFactors, AFileOfAnotherCountChangesNothing) {
    // Two files with a count of 2 for three particles, and a null that writes no file at all; each
    // leaves the default factor of 1.0.
    for (const char* text : {"2  1.2 0.8", "2  -1 -1", static_cast<const char*>(nullptr)}) {
        ModelFixture f(kKolv3d);
        if (text != nullptr) f.dir.Write("Webull.dat", text);
        ASSERT_EQ(TwoBondedOneAlone(f).Initialize(), "");
        ASSERT_EQ(f.Run(BuildBondsAndReadWebull), "");
        EXPECT_EQ(f.model->arrays->slotFactor[0], 1.0);
    }
}

TEST(StrengthFactors, ResultItems) {
    ModelFixture f(kKolv3d);
    // The first 27 values are item flags (items 0, 7, 20 and 26 set); then an extra-flag count of
    // 2 and its two flags.
    f.dir.Write("PosItem.ini", "1 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 1\n2  1 1\n");
    ASSERT_EQ(TwoBondedOneAlone(f).Initialize(), "");
    ASSERT_EQ(f.Run(BuildBondsAndReadWebull), "");
    const ParticleArrays& a = *f.model->arrays;
    EXPECT_EQ(a.outputItems[0], 1);
    EXPECT_EQ(a.outputItems[7], 1);
    EXPECT_EQ(a.outputItems[26], 1);
    EXPECT_EQ(a.outputItems[25], 0);
    // Extra flags fill from index 0, so index 2, past the count, stays 0.
    EXPECT_EQ(a.outputItemsExtra[1], 1);
    EXPECT_EQ(a.outputItemsExtra[2], 0);
}

// Initialize still succeeds for each bad file; the error only surfaces from the Run step that
// reads the files.
TEST(StrengthFactors, BadFilesAreErrors) {
    const struct {
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"PosItem.ini", "1 0 0", "result-item file \"PosItem.ini\" ends before value 4 (item 3)"},
        {"PosItem.ini", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 21", "count of extra flags is 21"},
        {"PosItem.ini", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 2 1", "(extra flag 1): the extra flag"},
        {"PosItem.ini", "1.0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "as an integer, found \"1.0\""},
        {"Webull.dat", "3  1.0 1.0", "strength-factor file \"Webull.dat\" ends before value 4 (particle 2)"},
        {"Webull.dat", "3  1.0 x 1.0", "expected the strength factor as a number, found \"x\""},
    };
    for (const auto& c : cases) {
        ModelFixture f(kKolv3d);
        f.dir.Write(c.file, c.text);
        ASSERT_EQ(TwoBondedOneAlone(f).Initialize(), "");
        const std::string error = f.Run(BuildBondsAndReadWebull);
        // Only the shown part of the message is matched, so the surrounding wording may change
        // freely.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
