// The bond law of kolv3d_dp and kolv3d_pelk_plastic: the strain branch worked
// by hand, its break paths, the spring on the last length once an end is
// damaged, contacts and independence of the thread count.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>

#include "laws3d/PlasticStrainBond.h"
#include "support/HandModel.h"
#include "support/ThreadCounts.h"

namespace {

// Particles 0 at the origin and 1 at (2, 0, 0), bonded with strength factor
// w and a rest length equal to the reference length; kn 8, ks 4, critical
// values out of reach unless a test lowers them.
struct TwoParticles : HandModel {
    explicit TwoParticles(double w = 1.0)
        : HandModel(ParticleLayout::Kolv3dPlastic, MaterialVariant::DruckerPrager, 2) {
        Place(0, 0.0, 0.0, 0.0);
        Place(1, 2.0, 0.0, 0.0);
        slot0 = Bond(0, 1, w);
        slot1 = kSlotStride;
        a().slotLength[slot0] = a().slotLength[slot1] = 2.0;
        material().normalStiffness = 8.0;
        material().secondStiffness = 4.0;
        material().criticalNormal = 100.0;
        material().criticalShear = 100.0;
    }
    // Component k (xx yy zz yz xz xy) of the strain and the plastic strain at
    // both ends.
    void Strain(int k, double at0, double at1) {
        a().tensor[k] = at0;
        a().tensor[6 + k] = at1;
    }
    void Plastic(int k, double at0, double at1) {
        a().plasticStrain[k] = at0;
        a().plasticStrain[6 + k] = at1;
    }
    void Forces() {
        std::fill(a().force.begin(), a().force.end(), 0.0);
        plastic3d::ComputeForce_LCIII(*model);
    }
    // Both ends' flags and slots after one evaluation.
    void ExpectBroken(bool broken, double w) {
        for (const int i : {0, 1}) EXPECT_EQ(a().stateFlag[i], broken ? 0.0 : 1.0);
        for (const int s : {slot0, slot1}) {
            EXPECT_EQ(a().slotFactor[s], broken ? 0.0 : w);
            EXPECT_EQ(a().slotAlive[s], broken ? 0 : 1);
        }
    }
    int slot0;
    int slot1;
};

TEST(PlasticStrainBond, NoElasticDeformationGivesNoForce) {
    // Undeformed, and deformed entirely plastically: the elongation 0.5 equals
    // the plastic elongation L0 * mean plastic xx, and the shear strain equals
    // the plastic shear strain.
    for (const bool plastic : {false, true}) {
        TwoParticles m;
        if (plastic) {
            m.Move(1, 0.5, 0.0, 0.0);
            m.Plastic(0, 0.5, 0.0);
            m.Strain(5, 0.25, 0.25);
            m.Plastic(5, 0.5, 0.0);
        }
        m.Forces();
        SCOPED_TRACE(plastic);
        m.ExpectForce(0.0, 0.0);
        m.ExpectBroken(false, 1.0);
    }
}

TEST(PlasticStrainBond, StrainBranchWorkedByHand) {
    TwoParticles m;
    // Current x_1 = (3, 4, 0), L = 5; the reference direction n = (1, 0, 0)
    // gives un = 1 (the current direction would give 3.8).
    m.Move(1, 1.0, 4.0, 0.0);
    // Mean strain xx 0.25, xy 0.5, xz 0.25: a = L0 (eps n) = (0.5, 1, 0.5)
    // and ds = (0, 1, 0.5); yy, zz and yz do not act on n.
    m.Strain(0, 0.0, 0.5);
    m.Strain(4, 0.5, 0.0);
    m.Strain(5, 0.25, 0.75);
    for (const int k : {1, 2, 3}) m.Strain(k, 1.0, 1.0);
    // Mean plastic xx 0.125, xy 0.25: b = (0.25, 0.5, 0), bn = 0.25,
    // dps = (0, 0.5, 0).
    m.Plastic(0, 0.25, 0.0);
    m.Plastic(5, 0.0, 0.5);
    m.Forces();
    // Fn = 8 (1 - 0.25) = 6 along x; Fs = 4 (ds - dps) = (0, 2, 2).
    EXPECT_EQ(m.F(0, 0), 6.0);
    EXPECT_EQ(m.F(0, 1), 2.0);
    EXPECT_EQ(m.F(0, 2), 2.0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m.F(1, k), -m.F(0, k));
    m.ExpectBroken(false, 1.0);
    // Both ends store the current length as the spring's rest length.
    EXPECT_EQ(m.a().slotLength[m.slot0], 5.0);
    EXPECT_EQ(m.a().slotLength[m.slot1], 5.0);
}

// w = 0.5 halves both thresholds. The bond compares its total deformations
// with them, not the elastic parts left after the plastic strain.
TEST(PlasticStrainBond, StrainBranchBreaksWhenATotalExceedsItsThreshold) {
    const struct {
        const char* what;
        double move;       // of particle 1 along x: un
        double plasticXx;  // mean; bn = 2 plasticXx
        double strainXy;   // mean; ts = 2 strainXy
        double plasticXy;  // mean
        double cn;
        double cs;
        bool breaks;
        double fx;
        double fy;
    } cases[] = {
        // un 0.5, bn 0.25: Fn = 8 * 0.25.
        {"normal met", 0.5, 0.125, 0.0, 0.0, 1.0, 100.0, false, 2.0, 0.0},
        {"normal exceeded in tension adds nothing", 0.5, 0.125, 0.0, 0.0, 0.5, 100.0, true, 0.0, 0.0},
        // un -0.5: Fn = -4; ts 0.5, elastic shear 0.25: Fs = 4 * 0.25.
        {"shear met", -0.5, 0.0, 0.25, 0.125, 100.0, 1.0, false, -4.0, 1.0},
        {"shear exceeded in compression adds Fn only", -0.5, 0.0, 0.25, 0.125, 100.0, 0.5, true, -4.0, 0.0},
    };
    for (const auto& c : cases) {
        TwoParticles m(0.5);
        m.material().criticalNormal = c.cn;
        m.material().criticalShear = c.cs;
        m.Move(1, c.move, 0.0, 0.0);
        m.Plastic(0, c.plasticXx, c.plasticXx);
        m.Strain(5, c.strainXy, c.strainXy);
        m.Plastic(5, c.plasticXy, c.plasticXy);
        m.Forces();
        SCOPED_TRACE(c.what);
        m.ExpectForce(c.fx, c.fy);
        m.ExpectBroken(c.breaks, 0.5);
        // The rest length is rewritten in the same evaluation, break or not.
        EXPECT_EQ(m.a().slotLength[m.slot0], 2.0 + c.move);
        EXPECT_EQ(m.a().slotLength[m.slot1], 2.0 + c.move);
    }
}

// Once an end is damaged the bond is a spring kn (L - rest) d / L on its
// current centres; it breaks when L - L0 exceeds cn w with one damaged end,
// and as soon as L exceeds L0 with two. Strains and displacements no longer
// count. w = 0.5, L0 = 2.
TEST(PlasticStrainBond, DamagedEndsMakeTheBondASpringOnItsLastLength) {
    const double beyond = std::nextafter(2.0, 3.0);  // L0 by the smallest step
    const struct {
        const char* what;
        double saved0;
        double saved1;
        double x;  // current centre of particle 1
        double y;
        double rest;
        double cn;
        bool breaks;
        double fx;
        double fy;
    } cases[] = {
        // L = 2.5 along (0.6, 0.8): kn (L - rest) = 2.5; L - L0 = 0.5 = cn w.
        {"one damaged end, threshold met", 1.0, 0.0, 1.5, 2.0, 2.1875, 1.0, false, 1.5, 2.0},
        {"the other end damaged", 0.0, 1.0, 1.5, 2.0, 2.1875, 1.0, false, 1.5, 2.0},
        {"one damaged end, threshold exceeded", 1.0, 0.0, 1.5, 2.0, 2.1875, std::nextafter(1.0, 0.0), true, 0.0, 0.0},
        {"one damaged end, barely longer", 1.0, 0.0, beyond, 0.0, 2.0, 1.0e9, false, 8.0 * (beyond - 2.0), 0.0},
        {"two damaged ends, barely longer", 0.0, 0.0, beyond, 0.0, 2.0, 1.0e9, true, 0.0, 0.0},
        {"two damaged ends at L0 push", 0.0, 0.0, 2.0, 0.0, 2.25, 1.0e9, false, -2.0, 0.0},
        {"two damaged ends, compressed", 0.0, 0.0, 1.5, 0.0, 2.25, 1.0e9, false, -6.0, 0.0},
    };
    for (const auto& c : cases) {
        TwoParticles m(0.5);
        m.material().criticalNormal = c.cn;
        m.a().savedStateFlag[0] = c.saved0;
        m.a().savedStateFlag[1] = c.saved1;
        m.a().slotLength[m.slot0] = m.a().slotLength[m.slot1] = c.rest;
        m.a().position[3] = c.x;
        m.a().position[4] = c.y;
        // Ignored by the spring: a recorded displacement and the strains.
        m.a().displacement[3] = 0.25;
        m.Strain(5, 0.25, 0.25);
        m.Plastic(0, 0.125, 0.125);
        m.Forces();
        SCOPED_TRACE(c.what);
        m.ExpectForce(c.fx, c.fy);
        m.ExpectBroken(c.breaks, 0.5);
        EXPECT_EQ(m.a().slotLength[m.slot0], c.rest);
        EXPECT_EQ(m.a().slotLength[m.slot1], c.rest);
    }
}

TEST(PlasticStrainBond, ContactsPushApartOnlyWhileOverlapping) {
    const struct {
        const char* what;
        double x;  // centre of particle 1; particle 0 at the origin
        double y;
        double radius1;  // particle 0's radius is 2.5
        int material1;   // particle 0 is of material 0 (kn 5)
        double fx;
        double fy;
    } cases[] = {
        {"touching", 3.0, 4.0, 2.5, 0, 0.0, 0.0},
        {"apart", 3.0, 4.0, 2.0, 0, 0.0, 0.0},
        // gap = 5 - 6 = -1: kn gap d / D = -(3, 4).
        {"overlapping", 3.0, 4.0, 3.5, 0, -3.0, -4.0},
        // Material 1 has kn 20: 2 * 5 * 20 / 25 = 8, the harmonic mean
        // (the arithmetic one is 12.5).
        {"two materials", 3.0, 4.0, 3.5, 1, -4.8, -6.4},
    };
    for (const auto& c : cases) {
        HandModel m(ParticleLayout::Kolv3dPlastic, MaterialVariant::DruckerPrager, 2, 2);
        m.material(0).normalStiffness = 5.0;
        m.material(1).normalStiffness = 20.0;
        m.a().materialId[1] = c.material1;
        m.Place(0, 0.0, 0.0, 0.0);
        m.Place(1, c.x, c.y, 0.0);
        m.a().radius[0] = 2.5;
        m.a().radius[1] = c.radius1;
        m.Contact(0, 1);
        plastic3d::ComputeForce_LCIII(*m.model);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m.a().force[0], c.fx);
        EXPECT_EQ(m.a().force[1], c.fy);
        EXPECT_EQ(m.a().force[2], 0.0);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(m.a().force[3 + k], -m.a().force[k]);
        EXPECT_EQ(m.a().stateFlag[0], 1.0);
        EXPECT_EQ(m.a().stateFlag[1], 1.0);
    }
}

// A jittered 4 x 4 x 4 block of two materials bonded to its near
// neighbours, with strains, plastic strains, damaged particles, stretched
// rest lengths and contacts: every array the law writes must be the same
// with 1 and 4 threads.
TEST(PlasticStrainBond, ResultsDoNotDependOnTheThreadCount) {
    const auto [one, four] = AtOneAndFourThreads([] {
        HandModel m(ParticleLayout::Kolv3dPlastic, MaterialVariant::DruckerPrager, 64, 2);
        for (const int k : {0, 1}) {
            m.material(k).normalStiffness = k == 0 ? 1.0e6 : 3.0e6;
            m.material(k).secondStiffness = k == 0 ? 3.0e5 : 5.0e5;
            m.material(k).criticalNormal = k == 0 ? 0.02 : 0.03;
            m.material(k).criticalShear = k == 0 ? 0.02 : 0.01;
        }
        std::mt19937 random(11);
        std::uniform_real_distribution<double> jitter(-0.03, 0.03);
        for (int i = 0; i < 64; ++i) {
            m.Place(i, i % 4, (i / 4) % 4, i / 16);
            m.Move(i, jitter(random), jitter(random), jitter(random));
            for (int k = 0; k < 6; ++k) {
                m.a().tensor[6 * i + k] = jitter(random);
                m.a().plasticStrain[6 * i + k] = 0.5 * jitter(random);
            }
            m.a().materialId[i] = i % 3 == 0 ? 1 : 0;
            m.a().savedStateFlag[i] = m.a().stateFlag[i] = i % 7 == 0 ? 0.0 : 1.0;
            m.a().radius[i] = 0.72;
        }
        m.ForEachPairWithin(2.1, [&](int i, int j, double d2) {
            if (d2 < 1.1) {
                const int si = m.Bond(i, j);
                const int sj = kSlotStride * j + m.a().bondSlots[kSlotStride * j + kMaxSlots] - 1;
                m.a().slotLength[si] = m.a().slotLength[sj] = std::sqrt(d2) + jitter(random);
            } else {
                m.Contact(i, j);
            }
        });
        plastic3d::ComputeForce_LCIII(*m.model);
        return std::make_tuple(m.a().force, m.a().stateFlag, m.a().slotFactor, m.a().slotAlive, m.a().slotLength);
    });
    EXPECT_EQ(one, four);
    // Bonds break beyond the ten particles that start damaged, and others hold.
    const std::vector<double>& flags = std::get<1>(one);
    EXPECT_GT(std::count(flags.begin(), flags.end(), 0.0), 10);
    EXPECT_GT(std::count(flags.begin(), flags.end(), 1.0), 0);
}

}  // namespace
