// prx4d_cohesive_pelk's bond law: cohesive softening between zero and the
// critical elongation through the law library, the stored damage factor,
// breaking, and the parameter list of a bond between two materials.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "laws4d/CohesiveBond.h"
#include "pelk/KOLVPELKV0.h"
#include "support/HandModel.h"

namespace {

void SetList(Material& material, const std::vector<double>& list) {
    material.lawParameterCount = static_cast<int>(list.size());
    std::copy(list.begin(), list.end(), material.lawParameters);
}

double LibraryFactor(double ratio, const Material& material) {
    double factor = 1.0;
    KOLVPELK::KOLVPELKV0::Normal_Spring_PELK(ratio, factor, material.lawParameters, material.lawParameterCount);
    return factor;
}

// Particles 0 at the origin and 1 at (1, 0, 0), radius 0.5, bonded; kn 6,
// k4 4, c 2, w0 = -0.375 (dw0 = 0.75, so L40 = 1.25), and the linear list
// (0.25, 1.25, 0): factor 0.375 at the ratio 0.5 and 0.0625 at 1.
//
// Worked geometries, (x1, w) -> L, E, fn, dw, L4, f4, unscaled force on 0,
// bond and self parts of wForce:
//   (2, -0.75)  -> 2,    1,    3,  1.5, 2.5,  2,  10,  3,  3
//   (1.5, -1)   -> 1.5,  0.5,  2,  2,   2.5,  2,   6,  4,  5
//   (3, -2)     -> 3,    2,    4,  4,   5,    3,  21, 12, 13
//   (1, 0)      -> 1,    0,    0,  0,   1,   -1,  -1,  0, -3
//   (0.5, 0)    -> 0.5, -0.5, -6,  0,   0.5, -6,  -6,  0, -3
struct CohesivePair : HandModel {
    explicit CohesivePair(double factor = 1.0, int materials = 1)
        : HandModel(ParticleLayout::Prx4dCohesive, MaterialVariant::LawList, 2, materials) {
        Place(1, 1.0, 0.0, 0.0);
        Bond(0, 1, factor);
        for (int k = 0; k < materials; ++k) {
            material(k) = {};
            material(k).normalStiffness = 6.0;
            material(k).secondStiffness = 4.0;
            material(k).criticalNormal = 2.0;
            SetList(material(k), {0.25, 1.25, 0.0});
        }
        for (const int i : {0, 1}) a().w0[i] = -0.375;
    }
    void Forces(double x1, double w) {
        a().position[3] = x1;
        a().w[0] = a().w[1] = w;
        std::fill(a().force.begin(), a().force.end(), 0.0);
        std::fill(a().wForce.begin(), a().wForce.end(), 0.0);
        prx4d_cohesive_pelk::ComputeForce_LCIII(*model);
    }
    // Both ends: opposite forces along x, equal wForce.
    void Expect(double force, double wForce) {
        ExpectForce(force, 0.0);
        EXPECT_EQ(a().wForce[0], wForce);
        EXPECT_EQ(a().wForce[1], wForce);
    }
    double& Damage(int i) { return a().slotDamage[kSlotStride * i]; }
    void Break() {
        for (const int i : {0, 1}) {
            a().slotFactor[kSlotStride * i] = 0.0;
            a().slotIntact[kSlotStride * i] = 0;
            a().stateFlag[i] = 0.0;
        }
    }
    void ExpectIntact(bool intact, double factor = 1.0) {
        for (const int i : {0, 1}) {
            EXPECT_EQ(a().stateFlag[i], intact ? 1.0 : 0.0);
            EXPECT_EQ(a().slotFactor[kSlotStride * i], intact ? factor : 0.0);
            EXPECT_EQ(a().slotIntact[kSlotStride * i], intact ? 1 : 0);
        }
    }
};

TEST(CohesiveBond, ElongationAtTheThresholdSoftensAndAboveItBreaks) {
    // Slot factor 0.5, so c' = 1 = E at (2, -0.75): the library gets the
    // ratio 1 exactly. Just below c' = 1 the bond breaks and only the self
    // term remains.
    const struct {
        double critical;
        bool breaks;
    } cases[] = {{2.0, false}, {std::nextafter(2.0, 0.0), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.critical);
        CohesivePair m(0.5);
        m.material().criticalNormal = c.critical;
        m.Forces(2.0, -0.75);
        m.ExpectIntact(!c.breaks, 0.5);
        if (c.breaks) {
            m.Expect(0.0, 3.0);
            EXPECT_EQ(m.Damage(0), 1.0);  // a break leaves the stored factor
        } else {
            ASSERT_EQ(LibraryFactor(1.0, m.material()), 0.0625);
            EXPECT_EQ(m.Damage(0), 0.0625);
            EXPECT_EQ(m.Damage(1), 0.0625);
            m.Expect(0.0625 * 10.0, 0.0625 * 3.0 + 3.0);
        }
    }
}

TEST(CohesiveBond, StoredFactorScalesBothSpringsAndTheFourthCoordinateAlike) {
    // At (2, -0.75) the ratio is 0.5. Without a list the bond is elastic;
    // with it the normal part (3 * 2), the mirror part (2 * 2) of the force
    // and the bond's wForce (2 * 1.5) all take the factor 0.375.
    CohesivePair elastic;
    SetList(elastic.material(), {});
    elastic.Forces(2.0, -0.75);
    elastic.Expect(10.0, 3.0 + 3.0);
    EXPECT_EQ(elastic.Damage(0), 1.0);

    CohesivePair m;
    m.Forces(2.0, -0.75);
    m.Expect(0.375 * 6.0 + 0.375 * 4.0, 0.375 * 3.0 + 3.0);
    EXPECT_EQ(m.Damage(0), 0.375);
    EXPECT_EQ(m.Damage(1), 0.375);
    m.ExpectIntact(true);  // softening alone does not mark the particles
}

TEST(CohesiveBond, SofteningHistoryKeepsTheSmallestFactor) {
    const struct {
        const char* what;
        double x1;
        double w;
        double force;
        double wForce;
        double damage;
    } steps[] = {
        {"stretched to the ratio 0.5: 0.375", 2.0, -0.75, 3.75, 4.125, 0.375},
        {"compressed: full force, factor kept", 0.5, 0.0, -6.0, -3.0, 0.375},
        {"ratio 0.25, library 1: stored 0.375 applies", 1.5, -1.0, 0.375 * 6.0, 0.375 * 4.0 + 5.0, 0.375},
        {"ratio 1, library 0.0625: the smaller factor", 3.0, -2.0, 0.0625 * 21.0, 0.0625 * 12.0 + 13.0, 0.0625},
    };
    CohesivePair m;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        m.Forces(s.x1, s.w);
        m.Expect(s.force, s.wForce);
        EXPECT_EQ(m.Damage(0), s.damage);
        EXPECT_EQ(m.Damage(1), s.damage);
        m.ExpectIntact(true);
    }
}

TEST(CohesiveBond, UnstretchedAndBrokenBondsBypassTheLibrary) {
    // With the list (-1, 1, 0) any call of the library would return 0 and be
    // stored; the stored factors 0.5 (intact) and 1 (broken) stay as they are.
    const struct {
        const char* what;
        bool broken;
        double x1;
        double w;
        double force;
        double wForce;
    } cases[] = {
        {"intact, E = 0: unscaled mirror spring", false, 1.0, 0.0, -1.0, -3.0},
        {"intact, compressed: unscaled", false, 0.5, 0.0, -6.0, -3.0},
        {"broken, compressed: full", true, 0.5, 0.0, -6.0, -3.0},
        {"broken, E = 0: full mirror spring", true, 1.0, 0.0, -1.0, -3.0},
        {"broken, stretched: nothing", true, 2.0, -0.75, 0.0, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CohesivePair m;
        SetList(m.material(), {-1.0, 1.0, 0.0});
        ASSERT_EQ(LibraryFactor(0.0, m.material()), 0.0);
        const double stored = c.broken ? 1.0 : 0.5;
        if (c.broken) m.Break();
        m.Damage(0) = m.Damage(1) = stored;
        m.Forces(c.x1, c.w);
        m.Expect(c.force, c.wForce);
        EXPECT_EQ(m.Damage(0), stored);
        EXPECT_EQ(m.Damage(1), stored);
        m.ExpectIntact(!c.broken);
    }
}

TEST(CohesiveBond, NegativeThresholdBreaksAShortenedBondThatStillPushes) {
    // Compressed to (0.5, 0): E = -0.5.
    const struct {
        double critical;
        double x1;
        double w;
        bool breaks;
        double force;
        double wForce;
    } cases[] = {
        {-0.75, 0.5, 0.0, true, -6.0, -3.0},   // E above c': breaks, pushes in full
        {-0.5, 0.5, 0.0, false, -6.0, -3.0},    // E at c': intact, in full
        {-0.75, 2.0, -0.75, true, 0.0, 3.0},   // stretched: breaks, adds nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.critical << " " << c.x1);
        CohesivePair m;
        m.material().criticalNormal = c.critical;
        m.Forces(c.x1, c.w);
        m.ExpectIntact(!c.breaks);
        m.Expect(c.force, c.wForce);
        EXPECT_EQ(m.Damage(0), 1.0);
    }
}

TEST(CohesiveBond, TwoMaterialsUseTheLongerListOrTheMeanOfEqualOnes) {
    // Same stiffnesses and c in both materials; at the ratio 0.5 only the
    // list (0.25, 1.25, 0) gives 0.375: (0.5) alone gives 1, (0.25, 1.75, 0)
    // 5/12 and (0.25, 0.75, 0) 0.25.
    const struct {
        std::vector<double> list0;
        std::vector<double> list1;
    } cases[] = {
        {{0.5}, {0.25, 1.25, 0.0}},
        {{0.25, 1.25, 0.0}, {0.5}},
        {{0.25, 1.75, 0.0}, {0.25, 0.75, 0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list0.front() << " " << c.list1.front());
        CohesivePair m(1.0, 2);
        SetList(m.material(0), c.list0);
        SetList(m.material(1), c.list1);
        m.a().materialId[1] = 1;
        m.Forces(2.0, -0.75);
        EXPECT_EQ(m.Damage(0), 0.375);
        EXPECT_EQ(m.Damage(1), 0.375);
        m.Expect(3.75, 4.125);
    }
}

}  // namespace
