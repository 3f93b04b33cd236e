// kolv3d_pelk's bond law: the pair parameter list of two materials, the
// stored damage factors that only fall, softening in tension and shear,
// the break threshold and the spring used without two valid strains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "laws3d/SpringDamageBond.h"
#include "support/HandModel.h"

namespace {

void SetList(Material& material, const std::vector<double>& list) {
    material.lawParameterCount = static_cast<int>(list.size());
    std::copy(list.begin(), list.end(), material.lawParameters);
}

// Particles 0 at the origin and 1 at (1, 0, 0), bonded with strength factor
// w; kn 8, ks 4, critical values 1 and an empty law list (elastic up to the
// break).
struct TwoParticles : HandModel {
    explicit TwoParticles(double w = 1.0) : HandModel(ParticleLayout::Kolv3dPelk, MaterialVariant::LawList, 2) {
        Place(0, 0.0, 0.0, 0.0);
        Place(1, 1.0, 0.0, 0.0);
        slot0 = Bond(0, 1, w);
        slot1 = kSlotStride;
        material().normalStiffness = 8.0;
        material().secondStiffness = 4.0;
        material().criticalNormal = 1.0;
        material().criticalShear = 1.0;
    }
    // The stored factors of both ends' slots.
    void Stored(double normal, double shear) {
        for (const int s : {slot0, slot1}) {
            a().slotNormalDamage[s] = normal;
            a().slotShearDamage[s] = shear;
        }
    }
    void ExpectStored(double normal, double shear) {
        for (const int s : {slot0, slot1}) {
            EXPECT_EQ(a().slotNormalDamage[s], normal);
            EXPECT_EQ(a().slotShearDamage[s], shear);
        }
    }
    // The same mean xy strain at both ends.
    void StrainXy(double xy) { a().tensor[5] = a().tensor[6 + 5] = xy; }
    void Forces() {
        std::fill(a().force.begin(), a().force.end(), 0.0);
        kolv3d_pelk::ComputeForce_LCIII(*model);
    }
    int slot0;
    int slot1;
};

// Particles 0 and 2 of material 0, particle 1 of material 1.
struct ThreeParticles : HandModel {
    ThreeParticles() : HandModel(ParticleLayout::Kolv3dPelk, MaterialVariant::LawList, 3, 2) { a().materialId[1] = 1; }
    struct Pair {
        double kn, ks, cn, cs;
        double list[kMaxLawParameters];
        int count;
    };
    Pair Of(int i, int j) {
        Pair p{};
        std::fill(p.list, p.list + kMaxLawParameters, -7.0);  // marks entries left alone
        model->PairLawParameters(i, j, p.kn, p.ks, p.cn, p.cs, p.list, p.count);
        return p;
    }
};

TEST(SpringDamageBond, PairListIsTheLongerListOrTheMeanOfEqualLengths) {
    const struct {
        const char* what;
        std::vector<double> list0;
        std::vector<double> list1;
        int i;
        int j;
        std::vector<double> expected;
    } cases[] = {
        {"one material", {0.25, 0.5, 0.75}, {1.0, 2.0, 3.0, 4.0, 5.0}, 0, 2, {0.25, 0.5, 0.75}},
        {"counts 3 and 5", {0.25, 0.5, 0.75}, {1.0, 2.0, 3.0, 4.0, 5.0}, 0, 1, {1.0, 2.0, 3.0, 4.0, 5.0}},
        {"counts 5 and 3", {0.25, 0.5, 0.75}, {1.0, 2.0, 3.0, 4.0, 5.0}, 1, 0, {1.0, 2.0, 3.0, 4.0, 5.0}},
        {"counts 5 and 3, material 0 longer", {1.0, 2.0, 3.0, 4.0, 5.0}, {0.25, 0.5, 0.75}, 1, 0,
         {1.0, 2.0, 3.0, 4.0, 5.0}},
        {"counts 4 and 4", {0.25, 0.5, 0.75, 1.0}, {0.75, 1.5, 0.25, 2.0}, 0, 1, {0.5, 1.0, 0.5, 1.5}},
        {"counts 4 and 4, other order", {0.25, 0.5, 0.75, 1.0}, {0.75, 1.5, 0.25, 2.0}, 1, 0, {0.5, 1.0, 0.5, 1.5}},
        {"counts 0 and 0", {}, {}, 0, 1, {}},
    };
    for (const auto& c : cases) {
        ThreeParticles m;
        SetList(m.material(0), c.list0);
        SetList(m.material(1), c.list1);
        const ThreeParticles::Pair p = m.Of(c.i, c.j);
        SCOPED_TRACE(c.what);
        ASSERT_EQ(p.count, static_cast<int>(c.expected.size()));
        EXPECT_EQ(std::vector<double>(p.list, p.list + p.count), c.expected);
        EXPECT_TRUE(std::all_of(p.list + p.count, p.list + kMaxLawParameters, [](double v) { return v == -7.0; }));
    }
}

TEST(SpringDamageBond, PairStiffnessesAreHarmonicAndCriticalValuesArithmeticMeans) {
    ThreeParticles m;
    m.material(0).normalStiffness = 2.0;
    m.material(0).secondStiffness = 3.0;
    m.material(0).criticalNormal = 1.0;
    m.material(0).criticalShear = 0.5;
    m.material(1).normalStiffness = 6.0;
    m.material(1).secondStiffness = 1.0;
    m.material(1).criticalNormal = 2.0;
    m.material(1).criticalShear = 1.5;
    for (const auto& [i, j] : {std::pair{0, 1}, std::pair{1, 0}}) {
        const ThreeParticles::Pair p = m.Of(i, j);
        EXPECT_EQ(p.kn, 3.0);  // 2 * 2 * 6 / 8
        EXPECT_EQ(p.ks, 1.5);  // 2 * 3 * 1 / 4
        EXPECT_EQ(p.cn, 1.5);
        EXPECT_EQ(p.cs, 1.0);
    }
    const ThreeParticles::Pair own = m.Of(0, 2);
    EXPECT_EQ(own.kn, 2.0);
    EXPECT_EQ(own.ks, 3.0);
    EXPECT_EQ(own.cn, 1.0);
    EXPECT_EQ(own.cs, 0.5);
    // Second stiffnesses that sum to exactly 0 give 0.
    m.material(1).secondStiffness = -3.0;
    EXPECT_EQ(m.Of(0, 1).ks, 0.0);
}

TEST(SpringDamageBond, LibraryFactorAboveTheStoredOneChangesNothing) {
    TwoParticles m;
    m.Stored(0.6, 0.6);
    // un 0.25 and |s| = 1.25 * 0.25 = 0.3125: both ratios below 1, so the
    // empty list returns 1.0 for both springs.
    m.Move(1, 0.25, 0.0, 0.0);
    m.StrainXy(0.25);
    m.Forces();
    m.ExpectForce(0.6 * 2.0, 0.6 * 1.25);  // an kn un, as ks |s|
    m.ExpectStored(0.6, 0.6);
}

// un = -0.25 (L = 0.75), |s| = 0.75 * 0.25 = 0.1875: the normal force -2 is
// never softened in compression; the shear force 0.75 is scaled by the stored
// shear factor, whatever happens to the normal one.
TEST(SpringDamageBond, CompressedBondCarriesItsFullNormalForce) {
    const struct {
        const char* what;
        double w;
        std::vector<double> list;
        double storedNormal;  // after the evaluation; 0.5 before
        double storedShear;
        double fy;
    } cases[] = {
        {"damaged", 1.0, {}, 0.5, 0.5, 0.5 * 0.75},
        // No normal strength (onset -1): the normal factor falls to 0 even in
        // compression, yet the normal force stays whole.
        {"normal factor falls to 0", 1.0, {-1.0}, 0.0, 0.5, 0.5 * 0.75},
        // A broken slot: ratios -0.25 / 0 and 0.1875 / 0; the infinite shear
        // ratio takes the shear factor to 0.
        {"broken", 0.0, {}, 0.5, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        TwoParticles m(c.w);
        SetList(m.material(), c.list);
        m.Stored(0.5, 0.5);
        m.Move(1, -0.25, 0.0, 0.0);
        m.StrainXy(0.25);
        m.Forces();
        SCOPED_TRACE(c.what);
        m.ExpectForce(-2.0, c.fy);
        m.ExpectStored(c.storedNormal, c.storedShear);
        EXPECT_EQ(m.a().stateFlag[0], 1.0);
        EXPECT_EQ(m.a().slotFactor[m.slot0], c.w);
    }
}

TEST(SpringDamageBond, TensileBondSoftensAlongTheLinearLaw) {
    TwoParticles m(0.5);  // cn' = cs' = 0.5
    // Normal onset 0.25, end 0.75; shear onset 0.3125, end 1.5625; linear.
    SetList(m.material(), {0.25, 0.75, 0.3125, 1.5625, 0.0});
    m.Move(1, 0.25, 0.0, 0.0);  // un 0.25: ratio 0.5
    m.StrainXy(0.25);           // |s| = 1.25 * 0.25 = 0.3125: ratio 0.625
    m.Forces();
    // D = (r0 / r) (r1 - r) / (r1 - r0):
    //   normal (0.25 / 0.5) (0.25 / 0.5) = 0.25,
    //   shear (0.3125 / 0.625) (0.9375 / 1.25) = 0.375.
    // Force: 0.25 * kn un + 0.375 * ks |s| = (0.25 * 2, 0.375 * 1.25).
    m.ExpectForce(0.5, 0.46875);
    m.ExpectStored(0.25, 0.375);
    EXPECT_EQ(m.a().stateFlag[0], 1.0);
    EXPECT_EQ(m.a().slotAlive[m.slot0], 1);
}

// un = 0.25 and cn' = 0.25 give the library a ratio of exactly 1, where the
// list (onset 0.5, end 1.5) gives 0.5 * 0.5 = 0.25; a threshold one step
// lower breaks the bond in tension: no force, factors left as they were.
TEST(SpringDamageBond, BreaksOnlyAboveTheCriticalElongation) {
    for (const bool exceeded : {false, true}) {
        TwoParticles m(0.5);
        m.material().criticalNormal = exceeded ? std::nextafter(0.5, 0.0) : 0.5;
        SetList(m.material(), {0.5, 1.5});
        m.Stored(0.75, 0.75);
        m.Move(1, 0.25, 0.0, 0.0);
        m.Forces();
        SCOPED_TRACE(exceeded);
        m.ExpectForce(exceeded ? 0.0 : 0.25 * 2.0, 0.0);
        m.ExpectStored(exceeded ? 0.75 : 0.25, 0.75);
        for (const int i : {0, 1}) EXPECT_EQ(m.a().stateFlag[i], exceeded ? 0.0 : 1.0);
        for (const int s : {m.slot0, m.slot1}) {
            EXPECT_EQ(m.a().slotFactor[s], exceeded ? 0.0 : 0.5);
            EXPECT_EQ(m.a().slotAlive[s], exceeded ? 0 : 1);
        }
    }
}

// Only two valid strains give the bond shear; otherwise it is a spring on
// L - L0. The centres are 0.25 farther apart than in the reference state
// with no recorded displacement.
TEST(SpringDamageBond, WithoutTwoValidStrainsTheBondIsASpringOnItsLength) {
    const struct {
        double saved0;
        double saved1;
        double fx;
        double fy;
        int alive;
    } cases[] = {
        {1.0, 1.0, 0.0, 1.25, 1},  // un from the displacement: 0
        {1.0, 0.0, 2.0, 0.0, 0},
        {0.0, 1.0, 2.0, 0.0, 0},
        {0.0, 0.0, 2.0, 0.0, 0},
    };
    for (const auto& c : cases) {
        TwoParticles m;
        m.a().savedStateFlag[0] = c.saved0;
        m.a().savedStateFlag[1] = c.saved1;
        m.a().position[3] = 1.25;
        m.StrainXy(0.25);
        m.Forces();
        SCOPED_TRACE(testing::Message() << c.saved0 << " " << c.saved1);
        m.ExpectForce(c.fx, c.fy);
        for (const int s : {m.slot0, m.slot1}) {
            EXPECT_EQ(m.a().slotAlive[s], c.alive);
            EXPECT_EQ(m.a().slotFactor[s], 1.0);
        }
        EXPECT_EQ(m.a().stateFlag[0], 1.0);
    }
}

// An oblique bond with different full strains at its ends, softening in both
// springs (exponential law), loaded and then partly unloaded: the two ends
// store the same factors and feel exactly opposite forces.
TEST(SpringDamageBond, DamagedBondIsEqualAndOppositeAtBothEnds) {
    HandModel m(ParticleLayout::Kolv3dPelk, MaterialVariant::LawList, 2);
    m.material().normalStiffness = 1.0e6;
    m.material().secondStiffness = 4.0e5;
    m.material().criticalNormal = 0.1;
    m.material().criticalShear = 0.05;
    SetList(m.material(), {0.2, 1.0, 0.2, 1.0, 1.0});
    m.Place(0, 0.1, -0.2, 0.3);
    m.Place(1, 1.0, 0.4, -0.2);
    const int slot0 = m.Bond(0, 1, 0.9);
    const int slot1 = kSlotStride;
    const double strain[2][6] = {{0.01, -0.02, 0.015, 0.03, -0.01, 0.02}, {-0.005, 0.01, 0.02, 0.01, 0.025, -0.015}};
    for (int i = 0; i < 2; ++i) std::copy(strain[i], strain[i] + 6, m.a().tensor.begin() + 6 * i);
    m.Move(0, 0.01, 0.02, -0.03);
    m.Move(1, 0.15, -0.05, 0.04);
    ParticleArrays& a = m.a();
    double normal = 1.0;
    double shear = 1.0;
    for (const double back : {0.0, -0.05}) {
        m.Move(1, back, 0.0, 0.0);
        std::fill(a.force.begin(), a.force.end(), 0.0);
        kolv3d_pelk::ComputeForce_LCIII(*m.model);
        SCOPED_TRACE(back);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(a.force[3 + k], -a.force[k]);
        EXPECT_EQ(a.slotNormalDamage[slot0], a.slotNormalDamage[slot1]);
        EXPECT_EQ(a.slotShearDamage[slot0], a.slotShearDamage[slot1]);
        // Damaged in both springs, never healed, never broken.
        EXPECT_LT(a.slotNormalDamage[slot0], 1.0);
        EXPECT_LT(a.slotShearDamage[slot0], 1.0);
        EXPECT_LE(a.slotNormalDamage[slot0], normal);
        EXPECT_LE(a.slotShearDamage[slot0], shear);
        normal = a.slotNormalDamage[slot0];
        shear = a.slotShearDamage[slot0];
        EXPECT_EQ(a.stateFlag[0], 1.0);
        EXPECT_EQ(a.slotFactor[slot0], 0.9);
    }
}

}  // namespace
