// Result files: size and columns, the dump-time marks of each marking kind,
// the fourth-coordinate columns and the restoring of the flags.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "run/ResultFiles.h"
#include "support/ErrorOf.h"
#include "support/HandModel.h"
#include "support/ResultFile.h"
#include "support/TestDirectory.h"

namespace {

// Each test gets a fresh TestDirectory and, through WorkingDirectory, runs inside it, so the
// relative name "r.bin" lands there; dir is declared before here, so it is built first and its
// Path() is ready when here is initialised.
class ResultFiles : public ::testing::Test {
protected:
    ResultFiles() : here(dir.Path()) {}
    // Dumps the model to "r.bin" and reads it back.
    ResultFile Dump(HandModel& m) {
        // Stdout is captured so the announcement line can be checked exactly rather than printed.
        testing::internal::CaptureStdout();
        OutPutModel(*m.model, "r.bin");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Output result file: r.bin\n");
        return ReadResultFile(dir.File("r.bin"));
    }
    TestDirectory dir;
    WorkingDirectory here;
};

// With no output item selected, the 4 bytes are only the particle count, 3.
TEST_F(ResultFiles, WithoutItemsTheFileHoldsOnlyTheCount) {
    HandModel m(ParticleLayout::Kolv3d, MaterialVariant::Elastic, 3);
    const ResultFile file = Dump(m);
    EXPECT_EQ(file.bytes, 4u);
    EXPECT_EQ(file.count, 3);
}

// Items 0, 7, 19 and 26 plus extra items 0 and 1 give six columns of 3 floats after the count: 4 +
// 4 * 3 * 6 = 76 bytes.
TEST_F(ResultFiles, SelectedColumnsInItemOrderWithTheVelocityCopies) {
    HandModel m(ParticleLayout::Kolv3d, MaterialVariant::Elastic, 3);
    ParticleArrays& a = m.a();
    // Velocities are x, y, z per particle, so the x column reads 1.5, -1, 7 and the y column reads
    // 2.5, 0.1, 8.
    a.velocity = {1.5, 2.5, 0, -1, 0.1, 0, 7, 8, 9};
    a.tensor[6 * 2 + 5] = 0.25;
    a.materialId = {0, 0, 0};
    for (const int item : {0, 7, 19, 26}) a.outputItems[item] = 1;
    a.outputItemsExtra[0] = a.outputItemsExtra[1] = 1;
    a.outputItemsExtra[2] = a.outputItemsExtra[19] = 1;  // select nothing
    const ResultFile file = Dump(m);
    EXPECT_EQ(file.bytes, 4u + 4u * 3u * 6u);
    ASSERT_EQ(file.columns.size(), 6u);
    EXPECT_EQ(file.columns[0], (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(file.columns[1], (std::vector<float>{1.5f, -1.0f, 7.0f}));
    EXPECT_EQ(file.columns[2], (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(file.columns[3], (std::vector<float>{0, 0, 0.25f}));
    EXPECT_EQ(file.columns[4], file.columns[1]);  // item 27 copies item 7
    EXPECT_EQ(file.columns[5], (std::vector<float>{2.5f, 0.1f, 8.0f}));
}

// Particles 0 and 1 bonded one apart, particle 2 alone; critical 0.25.
struct Stretched : HandModel {
    // The stretch moves particle 1 along x away from its bonded neighbour. Item 20 selects the
    // mark column.
    Stretched(ParticleLayout layout, double stretch) : HandModel(layout, MaterialVariant::Elastic, 3) {
        Place(0, 0, 0, 0);
        Place(1, 1, 0, 0);
        Place(2, 5, 0, 0);
        Bond(0, 1);
        material().criticalNormal = 0.25;
        a().position[3] += stretch;
        a().position[6] += 100.0;  // far off, but without bonds
        a().outputItems[20] = 1;
    }
};

TEST_F(ResultFiles, OverStretchMarksOnlyBeyondTheCriticalValue) {
    const struct {
        double stretch;
        bool brokenSlots;
        float flag;
    } cases[] = {{0.25, false, 1.0f}, {0.5, false, -1.0f}, {0.5, true, -1.0f}};
    for (const auto& c : cases) {
        Stretched m(ParticleLayout::Kolv3d, c.stretch);
        // Slot 0 and slot kSlotStride are the two ends of the one bond.
        if (c.brokenSlots) m.a().slotFactor[0] = m.a().slotFactor[kSlotStride] = 0.0;
        const ResultFile file = Dump(m);
        SCOPED_TRACE(c.stretch);
        EXPECT_EQ(file.columns.at(0), (std::vector<float>{c.flag, c.flag, 1.0f}));
        EXPECT_EQ(m.a().stateFlag, (std::vector<double>{1.0, 1.0, 1.0}));  // restored
    }
}

// Here particle 0 is stretched past the critical value yet stays 1; only particle 1, whose flag
// was 0, is marked -1, and its 0 is restored afterwards.
TEST_F(ResultFiles, MohrCoulombProgramsMarkOnlyDamagedParticles) {
    Stretched m(ParticleLayout::Prx4dMc, 0.5);
    m.a().stateFlag[1] = m.a().savedStateFlag[1] = 0.0;
    const ResultFile file = Dump(m);
    EXPECT_EQ(file.columns.at(0), (std::vector<float>{1.0f, -1.0f, 1.0f}));
    EXPECT_EQ(m.a().stateFlag, (std::vector<double>{1.0, 0.0, 1.0}));
}

// Column 3 holds 13 and 19, entry 3 of each particle's six tensor entries. Afterwards entry 2 of
// particle 1 holds its w, -0.75, while entry 5 keeps 21.
TEST_F(ResultFiles, FourthCoordinateColumnsAreFilledAndStay) {
    HandModel m(ParticleLayout::Prx4d, MaterialVariant::Elastic, 2);
    m.a().wDisplacement = {0.5, 1.5};
    m.a().wVelocity = {-2.0, 2.0};
    m.a().w = {-0.25, -0.75};
    for (int k = 0; k < 12; ++k) m.a().tensor[k] = 10.0 + k;
    for (int item = 21; item <= 26; ++item) m.a().outputItems[item] = 1;
    const ResultFile file = Dump(m);
    EXPECT_EQ(file.columns.at(0), (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(file.columns.at(1), (std::vector<float>{-2.0f, 2.0f}));
    EXPECT_EQ(file.columns.at(2), (std::vector<float>{-0.25f, -0.75f}));
    EXPECT_EQ(file.columns.at(3), (std::vector<float>{13.0f, 19.0f}));
    EXPECT_EQ(m.a().tensor[6 + 2], -0.75);
    EXPECT_EQ(m.a().tensor[6 + 5], 21.0);
}

// Particle 0 has an undamaged bond and shows 1. Particle 1 has a bond damaged to 0.6 and shows 0
// under kolv3d_pelk and 0.6 under prx4d cohesive. Particle 2, whose flag is 0, shows 0.
TEST_F(ResultFiles, DamageMarksOfTheLawsThatKeepBondDamage) {
    const struct {
        ParticleLayout layout;
        float flag;
    } cases[] = {{ParticleLayout::Kolv3dPelk, 0.0f}, {ParticleLayout::Prx4dCohesive, 0.6f}};
    for (const auto& c : cases) {
        HandModel m(c.layout, MaterialVariant::LawList, 3);
        m.Bond(0, 1);
        m.Bond(1, 2);
        std::vector<double>& damage = c.layout == ParticleLayout::Kolv3dPelk ? m.a().slotNormalDamage
                                                                              : m.a().slotDamage;
        damage[kSlotStride + 1] = 0.6;  // particle 1's bond to particle 2
        damage[2 * kSlotStride] = 0.6;  // particle 2's bond to particle 1
        m.a().stateFlag[2] = m.a().savedStateFlag[2] = 0.0;
        m.a().outputItems[20] = 1;
        const ResultFile file = Dump(m);
        EXPECT_EQ(file.columns.at(0), (std::vector<float>{1.0f, c.flag, 0.0f}));
        EXPECT_EQ(m.a().stateFlag, (std::vector<double>{1.0, 1.0, 0.0}));
    }
}

// The directory "missing" does not exist in the test directory, so creating the file fails and
// ErrorOf returns the message; the captured stdout is drained and discarded.
TEST_F(ResultFiles, UnwritableFileStopsTheRun) {
    HandModel m(ParticleLayout::Kolv3d, MaterialVariant::Elastic, 1);
    testing::internal::CaptureStdout();
    const std::string error = ErrorOf([&] { OutPutModel(*m.model, "missing/r.bin"); });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, "cannot create the result file \"missing/r.bin\"");
}

}  // namespace
