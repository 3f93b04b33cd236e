// Contact detection: the gap test, bonded pairs kept out, re-binning, the
// freeze box and the 36 contact slots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/ModelFixture.h"
#include "support/TestTraits.h"

namespace {

const ProgramTraits kPrx4d = MakeTraits(ParticleLayout::Prx4d, MaterialVariant::Elastic);

void BuildBondsAndContacts(Model& model) {
    model.BuildBonds();
    model.DetectContacts(0.0);
}
void DetectContacts(Model& model) { model.DetectContacts(0.0); }

int ContactCount(const Model& model, int i) { return model.arrays->contactSlots[kSlotStride * i + kMaxSlots]; }

TEST(ContactDetection, SignedGapBelowTheTolerance) {
    const struct {
        double distance;
        bool contact;
    } cases[] = {{1.5, false}, {1.49, true}, {1.0, true}, {0.3, true}};
    for (const auto& c : cases) {
        ModelFixture f(kPrx4d);
        // Bond search off, so that touching pairs are contacts.
        f.SetParticles({{2.5, 2.5, 2.5}, {2.5 + c.distance, 2.5, 2.5}}, 2.0, 0.5);
        f.files.control = "header.dat particles.dat materials.dat loads.dat run 2";
        ASSERT_EQ(f.Initialize(), "");
        ASSERT_EQ(f.Run(BuildBondsAndContacts), "");
        EXPECT_EQ(f.model->contactCount, c.contact ? 1 : 0) << c.distance;
        EXPECT_EQ(ContactCount(*f.model, 0), c.contact ? 1 : 0);
        if (c.contact) {
            EXPECT_EQ(f.model->pairs->state[0], kPairContact);
            EXPECT_EQ(f.model->arrays->contactSlots[0], 1);
            EXPECT_EQ(f.model->arrays->contactSlots[kSlotStride], 0);
        }
    }
}

TEST(ContactDetection, BondedPairsNeverBecomeContacts) {
    // The bond file bonds particle 0 to 40 touching neighbours, more than a
    // cell node holds; none of them may become a contact.
    ModelFixture f(kPrx4d);
    std::vector<TestParticle> particles = {{5, 5, 5}};
    std::string bonds = "40\n";
    for (int k = 1; k <= 40; ++k) {
        const double angle = 2.0 * 3.141592653589793 * k / 40.0;
        particles.push_back({5 + std::cos(angle), 5 + std::sin(angle), 5});
        bonds += "0 " + std::to_string(k) + " 1.0\n";
    }
    f.SetParticles(particles, 2.0, 0.1);
    f.files.control = "header.dat particles.dat materials.dat loads.dat run 1";
    f.dir.Write("MLSBond.dat", bonds);
    ASSERT_EQ(f.Initialize(), "");
    ASSERT_EQ(f.Run(BuildBondsAndContacts), "");
    const Model& m = *f.model;
    EXPECT_GT(m.contactCount, 0);  // the overlapping neighbours touch each other
    for (int c = 0; c < m.contactCount; ++c) EXPECT_NE(m.pairs->first[m.bondCount + c], 0);
    EXPECT_EQ(ContactCount(m, 0), 0);
    // Each neighbour overlaps its 2 or 4 nearest on the ring: at most 36 slots.
    for (int i = 1; i <= 40; ++i) EXPECT_LE(ContactCount(m, i), kMaxSlots);
}

TEST(ContactDetection, AtMost36ContactSlotsInSearchOrder) {
    // 40 small particles packed inside the reach of one large one.
    ModelFixture f(kPrx4d);
    std::vector<TestParticle> particles = {{5, 5, 5, 1.0}};
    for (int k = 0; k < 40; ++k) {
        const double angle = 2.0 * 3.141592653589793 * k / 40.0;
        particles.push_back({5 + 1.05 * std::cos(angle), 5 + 1.05 * std::sin(angle), 5, 0.05});
    }
    f.SetParticles(particles, 2.0, 0.02);
    f.files.control = "header.dat particles.dat materials.dat loads.dat run 2";
    ASSERT_EQ(f.Initialize(), "");
    ASSERT_EQ(f.Run(BuildBondsAndContacts), "");
    EXPECT_EQ(f.model->contactCount, 40);
    EXPECT_EQ(ContactCount(*f.model, 0), 36);
    int withoutSlot = 0;
    for (int i = 1; i <= 40; ++i) withoutSlot += ContactCount(*f.model, i) == 0;
    EXPECT_EQ(withoutSlot, 4);
}

TEST(ContactDetection, RebinningFollowsTheParticles) {
    ModelFixture f(kPrx4d);
    f.SetParticles({{0.5, 0.5, 0.5}, {5.5, 0.5, 0.5}}, 1.0, 0.1);
    f.files.control = "header.dat particles.dat materials.dat loads.dat run 2";
    ASSERT_EQ(f.Initialize(), "");
    ASSERT_EQ(f.Run(BuildBondsAndContacts), "");
    EXPECT_EQ(f.model->contactCount, 0);
    // Particle 1 moves next to particle 0, into its neighbour cell.
    f.model->arrays->position[3] = 1.4;
    f.model->arrays->travel[1] = 4.1;
    ASSERT_EQ(f.Run(DetectContacts), "");
    EXPECT_EQ(f.model->contactCount, 1);
    EXPECT_EQ(f.model->cellHeads[1], 1);
    EXPECT_EQ(f.model->cellHeads[5], kNoNode);
    EXPECT_EQ(f.model->arrays->travel[1], 0.0);
}

TEST(ContactDetection, FreezeBoxAndItsNonCompoundingMass) {
    ModelFixture f(kPrx4d);
    // Domain 10: the freeze box runs from -10 to 20 on every axis.
    f.SetParticles({{-10.0, 5, 5}, {20.0, 5, 5}, {20.5, 5, 5}, {5, -10.01, 5}}, 1.0, 0.1);
    f.files.control = "header.dat particles.dat materials.dat loads.dat run 2";
    ASSERT_EQ(f.Initialize(), "");
    ASSERT_EQ(f.Run(BuildBondsAndContacts), "");
    ParticleArrays& a = *f.model->arrays;
    const double frozen = a.volume[2] * 2500.0 * 1000000;
    for (int repeat = 0; repeat < 2; ++repeat) {
        a.velocity[3 * 2] = a.velocity[3 * 0] = 1.0;
        ASSERT_EQ(f.Run(DetectContacts), "");
        EXPECT_EQ(a.velocity[0], 1.0);  // on a face: inside
        EXPECT_EQ(a.mass[1], a.volume[1] * 2500.0);
        EXPECT_EQ(a.velocity[3 * 2], 0.0);
        EXPECT_DOUBLE_EQ(a.mass[2], frozen);
        EXPECT_DOUBLE_EQ(a.mass[3], frozen);
    }
}

void DetectContactsAtHalf(Model& model) { model.DetectContacts(0.5); }
void DetectContactsAtOne(Model& model) { model.DetectContacts(1.0); }

TEST(ContactDetection, VelocityAndAccelerationLoadsKeepTheirParticlesMassAndMotionWhileTheirTableActs) {
    // Three particles beyond the freeze box (x > 20): particle 0 in a group
    // of the case's type along y whose table ends at time 1, particle 1 in a
    // displacement group of the same table, particle 2 in no group. A force
    // load drives nothing: its particle is frozen like the others.
    const struct {
        void (*detect)(Model&);
        int type;
        bool driven;
    } cases[] = {
        {DetectContactsAtHalf, kLoadVelocity, true},      {DetectContactsAtOne, kLoadVelocity, false},
        {DetectContactsAtHalf, kLoadAcceleration, true},  {DetectContactsAtOne, kLoadAcceleration, false},
        {DetectContactsAtHalf, kLoadForce, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.driven ? " driven" : " frozen"));
        ModelFixture f(kPrx4d);
        f.SetParticles({{20.5, 2, 5}, {20.5, 5, 5}, {20.5, 8, 5}}, 1.0, 0.1);
        f.files.loadGroups = "2\n20 21 1 3 4 6  " + std::to_string(c.type) +
                             " 1 2  0 1  7 7\n20 21 4 6 4 6  0 1 2  0 1  7 7\n";
        f.files.control = "header.dat particles.dat materials.dat loads.dat run 2";
        ASSERT_EQ(f.Initialize(), "");
        ASSERT_EQ(f.Run(BuildBondsAndContacts), "");
        ParticleArrays& a = *f.model->arrays;
        for (int i = 0; i < 3; ++i) {
            a.mass[i] = a.volume[i] * 2500.0;
            for (int k = 0; k < 3; ++k) a.velocity[3 * i + k] = 1.0 + k;
        }
        ASSERT_EQ(f.Run(c.detect), "");
        for (int i = 0; i < 3; ++i) {
            const bool frozen = i != 0 || !c.driven;
            EXPECT_DOUBLE_EQ(a.mass[i], a.volume[i] * 2500.0 * (frozen ? 1000000 : 1)) << i;
            // The driven particle stops across its load's axis only.
            for (int k = 0; k < 3; ++k) EXPECT_EQ(a.velocity[3 * i + k], frozen || k != 1 ? 0.0 : 1.0 + k) << i;
        }
    }
}

}  // namespace
