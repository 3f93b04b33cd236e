// prx4d's bond law and the four-dimensional frame: self term, normal and
// mirror springs worked by hand, thresholds, broken bonds, the long-bond
// reduction, contacts and independence of the thread count.
#include <gtest/gtest.h>
#include <omp.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <tuple>
#include <vector>

#include "laws4d/ElasticBrittleBond4d.h"
#include "support/HandModel.h"
#include "support/ThreadCounts.h"

namespace {

// Particles 0 at the origin and 1 at (0.75, 0, 0), radius 0.5, bonded, at
// w = w0 = -0.5 (so dw0 = 1 and the mirror spring's reference length is
// 1.25); kn 8, k4 4, c 1.
struct TwoParticles : HandModel {
    TwoParticles() : HandModel(ParticleLayout::Prx4d, MaterialVariant::Elastic, 2) {
        Place(0, 0.0, 0.0, 0.0);
        Place(1, 0.75, 0.0, 0.0);
        slot0 = Bond(0, 1);
        material() = {};
        material().normalStiffness = 8.0;
        material().secondStiffness = 4.0;
        material().criticalNormal = 1.0;
    }
    void Forces() {
        std::fill(a().force.begin(), a().force.end(), 0.0);
        std::fill(a().wForce.begin(), a().wForce.end(), 0.0);
        prx4d::ComputeForce_LCIII(*model);
    }
    double F(int i) { return a().force[3 * i]; }
    int slot0;
};

TEST(Bond4d, SelfTermActsOnEveryParticle) {
    HandModel m(ParticleLayout::Prx4d, MaterialVariant::Elastic, 2);
    m.material().secondStiffness = 2.0;
    m.a().w[0] = -0.75;  // |2w| - |2w0| = 0.5
    m.a().w[1] = 0.5;    // mirror image at the same distance: nothing
    prx4d::ComputeForce_LCIII(*m.model);
    EXPECT_EQ(m.a().wForce[0], 1.0);
    EXPECT_EQ(m.a().wForce[1], 0.0);
}

TEST(Bond4d, NormalAndMirrorSpringsWorkedByHand) {
    TwoParticles m;
    // L = 1.5, E = 0.75: fn = 8 * 0.75 / 1.5 = 4. Both w at -1: dw = 2,
    // L4 = 2.5 against L40 = 1.25, f4 = 4 * 1.25 / 2.5 = 2.
    m.a().position[3] = 1.5;
    m.a().w[0] = m.a().w[1] = -1.0;
    m.Forces();
    EXPECT_EQ(m.F(0), 9.0);  // (fn + f4) * 1.5
    EXPECT_EQ(m.F(1), -9.0);
    // f4 dw = 4, plus the self term (2 - 1) * 4 = 4, alike at both ends.
    EXPECT_EQ(m.a().wForce[0], 8.0);
    EXPECT_EQ(m.a().wForce[1], 8.0);
    for (const int k : {1, 2, 4, 5}) EXPECT_EQ(m.a().force[k], 0.0);
}

TEST(Bond4d, ThresholdIsMetWithoutBreakingAndExceededWithBreaking) {
    const struct {
        double critical;
        bool breaks;
    } cases[] = {{0.75, false}, {std::nextafter(0.75, 0.0), true}};
    for (const auto& c : cases) {
        TwoParticles m;
        m.material().criticalNormal = c.critical;
        m.a().position[3] = 1.5;
        m.a().w[0] = m.a().w[1] = -1.0;
        m.Forces();
        SCOPED_TRACE(c.critical);
        EXPECT_EQ(m.a().stateFlag[0], c.breaks ? 0.0 : 1.0);
        EXPECT_EQ(m.a().slotFactor[m.slot0], c.breaks ? 0.0 : 1.0);
        EXPECT_EQ(m.a().slotIntact[m.slot0], c.breaks ? 0 : 1);
        EXPECT_EQ(m.F(0), c.breaks ? 0.0 : 9.0);
        EXPECT_EQ(m.a().wForce[0], c.breaks ? 4.0 : 8.0);  // the self term stays
    }
}

TEST(Bond4d, BrokenBondActsInFullUnlessStretched) {
    const struct {
        double x1;
        double w;
        double force0;
        double wForce0;
    } cases[] = {
        {1.0, -0.5, 0.0, 0.0},    // stretched: nothing
        {0.5, -0.5, -2.0, 0.0},   // E = -0.25: fn = -4 (dw = dw0 only within rounding)
        {0.75, -1.0, 0.0, 0.0},   // E = 0: fn = 0, the mirror spring still acts (below)
    };
    for (const auto& c : cases) {
        TwoParticles m;
        m.material().secondStiffness = 0.0;
        m.a().slotFactor[m.slot0] = m.a().slotFactor[kSlotStride] = 0.0;
        m.a().position[3] = c.x1;
        m.a().w[0] = m.a().w[1] = c.w;
        m.Forces();
        SCOPED_TRACE(c.x1);
        EXPECT_DOUBLE_EQ(m.F(0), c.force0);
        EXPECT_EQ(m.F(1), -m.F(0));
        EXPECT_EQ(m.a().stateFlag[0], c.x1 > 0.75 ? 0.0 : 1.0);
    }
    TwoParticles m;
    m.a().slotFactor[m.slot0] = m.a().slotFactor[kSlotStride] = 0.0;
    m.a().w[0] = m.a().w[1] = -1.0;  // E = 0, dw = 2: L4 = sqrt(4.5625) against 1.25
    m.Forces();
    const double f4 = 4.0 * (std::sqrt(0.5625 + 4.0) - 1.25) / std::sqrt(0.5625 + 4.0);
    EXPECT_EQ(m.F(0), f4 * 0.75);
    EXPECT_EQ(m.a().wForce[0], f4 * 2.0 + 4.0);
}

TEST(Bond4d, LongBondsSoftenTheirMirrorSpringBeyondTheSinglePrecisionRatio) {
    const double limit = 1.2000000476837158;  // 1.2f, for radii summing to 1
    EXPECT_EQ(bond4d::kLongBondRatio, limit);
    EXPECT_EQ(bond4d::MirrorStiffness(4.0, limit, 0.5, 0.5), 4.0);
    EXPECT_EQ(bond4d::MirrorStiffness(4.0, std::nextafter(limit, 2.0), 0.5, 0.5), 3.0);
    // Between the double 1.2 and 1.2f the full stiffness is kept.
    EXPECT_EQ(bond4d::MirrorStiffness(4.0, 1.2000000238, 0.5, 0.5), 4.0);
}

TEST(Bond4d, PairValuesOfTwoMaterials) {
    HandModel m(ParticleLayout::Prx4d, MaterialVariant::Elastic, 2, 2);
    m.material(0).normalStiffness = 2.0;
    m.material(1).normalStiffness = 6.0;
    m.material(0).secondStiffness = 1.5;
    m.material(1).secondStiffness = -1.5;
    m.material(0).criticalNormal = 0.5;
    m.material(1).criticalNormal = 1.0;
    const bond4d::PairValues p = bond4d::PairValuesOf(m.model->materials.data(), 1, 0);
    EXPECT_EQ(p.kn, 3.0);
    EXPECT_EQ(p.k4, 0.0);
    EXPECT_EQ(p.c, 0.75);
}

TEST(Bond4d, ContactsRepelWithoutFourthCoordinateForce) {
    const struct {
        double distance;
        double force0;
    } cases[] = {{1.0, 0.0}, {0.5, -4.0}, {0.0, 0.0}};
    for (const auto& c : cases) {
        HandModel m(ParticleLayout::Prx4d, MaterialVariant::Elastic, 2);
        m.material().normalStiffness = 8.0;
        m.Place(1, c.distance, 0.0, 0.0);
        m.Contact(0, 1);
        prx4d::ComputeForce_LCIII(*m.model);
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(m.a().force[0], c.force0);
        EXPECT_EQ(m.a().force[3], -c.force0);
        EXPECT_EQ(m.a().wForce[0], 0.0);
    }
}

TEST(Bond4d, CoincidentBondEndsAddNothing) {
    TwoParticles m;
    m.a().position[3] = 0.0;
    m.a().w[0] = -1.0;
    m.Forces();
    EXPECT_EQ(m.F(0), 0.0);
    EXPECT_EQ(m.a().wForce[0], 4.0);  // only the self term
    EXPECT_EQ(m.a().wForce[1], 0.0);
}

TEST(Bond4d, ResultsDoNotDependOnTheThreadCount) {
    const auto [one, four] = AtOneAndFourThreads([] {
        HandModel m(ParticleLayout::Prx4d, MaterialVariant::Elastic, 64);
        m.material().normalStiffness = 1.0e6;
        m.material().secondStiffness = 3.0e5;
        m.material().criticalNormal = 0.03;
        std::mt19937 random(11);
        std::uniform_real_distribution<double> jitter(-0.03, 0.03);
        for (int i = 0; i < 64; ++i) {
            m.Place(i, i % 4, (i / 4) % 4, i / 16);
            m.Move(i, jitter(random), jitter(random), jitter(random));
            m.a().w[i] = -0.5 + jitter(random);
        }
        m.ForEachPairWithin(3.1, [&m](int i, int j, double d2) {
            if (d2 < 2.1) m.Bond(i, j);  // faces and edges
            else m.Contact(i, j);
        });
        for (int i = 0; i < 64; ++i) m.a().radius[i] = 0.9;
        prx4d::ComputeForce_LCIII(*m.model);
        return std::make_tuple(m.a().force, m.a().wForce, m.a().stateFlag, m.a().slotFactor, m.a().slotIntact);
    });
    EXPECT_EQ(one, four);
    const std::vector<double>& flags = std::get<2>(one);
    EXPECT_GT(std::count(flags.begin(), flags.end(), 0.0), 0);
}

// The law keeps each slot's reference geometry and pair values and may take
// several bonds at a time; its forces, breaks and flags must be the bits of
// the bond formula evaluated one bond at a time. Two materials, long and
// short bonds, 1 to 18 bonds a particle, broken slots and coincident centres.
TEST(Bond4d, KeptSlotValuesGiveTheBitsOfTheBondFormula) {
    HandModel m(ParticleLayout::Prx4d, MaterialVariant::Elastic, 64, 2);
    m.material(0) = {};
    m.material(1) = {};
    m.material(0).normalStiffness = 1.0e6;
    m.material(1).normalStiffness = 3.0e6;
    m.material(0).secondStiffness = 3.0e5;
    m.material(1).secondStiffness = 7.0e5;
    m.material(0).criticalNormal = 0.03;
    m.material(1).criticalNormal = 0.05;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> jitter(-0.04, 0.04);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 64; ++i) {
        m.Place(i, i % 4, (i / 4) % 4, i / 16);
        m.a().w[i] = m.a().w0[i] = -0.5 + jitter(random);
        m.a().materialId[i] = i % 3 == 0 ? 1 : 0;
    }
    m.ForEachPairWithin(3.1, [&](int i, int j, double) {
        if (unit(random) < 0.85) m.Bond(i, j, unit(random) < 0.1 ? 0.0 : 0.5 + unit(random));
    });
    for (int i = 0; i < 64; ++i) {
        m.Move(i, jitter(random), jitter(random), jitter(random));
        m.a().w[i] += jitter(random);
    }
    // Particle 5 onto particle 6: a bond with no direction.
    for (int k = 0; k < 3; ++k) m.a().position[15 + k] = m.a().position[18 + k];
    ParticleArrays before = m.a();

    prx4d::ComputeForce_LCIII(*m.model);

    ParticleArrays& e = before;
    const Material* materials = m.model->materials.data();
    int breaks = 0;
    for (int i = 0; i < 64; ++i) {
        double f[3] = {e.force[3 * i], e.force[3 * i + 1], e.force[3 * i + 2]};
        double fw = e.wForce[i] + (std::fabs(2.0 * e.w[i]) - std::fabs(2.0 * e.w0[i])) *
                                      materials[e.materialId[i]].secondStiffness;
        const int first = kSlotStride * i;
        for (int s = 0; s < e.bondSlots[first + kMaxSlots]; ++s) {
            const int j = e.bondSlots[first + s];
            bond4d::Bond b;
            const double* X = e.referencePosition.data();
            if (!bond4d::MeasureBond(&e.position[3 * i], &e.position[3 * j], bond4d::Distance(X + 3 * i, X + 3 * j),
                                     e.w[i], e.w[j], e.w0[i], e.w0[j], b))
                continue;
            const bond4d::PairValues p = bond4d::PairValuesOf(materials, e.materialId[i], e.materialId[j]);
            if (b.E > p.c * e.slotFactor[first + s]) {
                e.stateFlag[i] = e.slotFactor[first + s] = 0.0;
                e.slotIntact[first + s] = 0;
                ++breaks;
                continue;
            }
            const double f4 = bond4d::MirrorFactor(b, bond4d::MirrorStiffness(p.k4, b.L0, e.radius[i], e.radius[j]));
            bond4d::AddBondContribution(b, bond4d::NormalFactor(b, p.kn), f4, f, fw);
        }
        e.force[3 * i] = f[0];
        e.force[3 * i + 1] = f[1];
        e.force[3 * i + 2] = f[2];
        e.wForce[i] = fw;
    }
    EXPECT_GT(breaks, 0);
    EXPECT_EQ(m.a().force, e.force);
    EXPECT_EQ(m.a().wForce, e.wForce);
    EXPECT_EQ(m.a().stateFlag, e.stateFlag);
    EXPECT_EQ(m.a().slotFactor, e.slotFactor);
    EXPECT_EQ(m.a().slotIntact, e.slotIntact);
}

// A copy of the first `count` entries of a table, placed so that the last
// one ends a page and the next page may not be read: a read past the copy
// stops the test.
template <class T>
class GuardedCopy {
public:
    GuardedCopy(const T* table, std::size_t count) : bytes_(count * sizeof(T)) {
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        readable_ = (bytes_ + page - 1) / page * page;
        size_ = readable_ + page;
        base_ = static_cast<char*>(mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        EXPECT_NE(base_, MAP_FAILED);
        EXPECT_EQ(mprotect(base_ + readable_, page, PROT_NONE), 0);
        std::copy(table, table + count, data());
    }
    GuardedCopy(const GuardedCopy&) = delete;
    GuardedCopy& operator=(const GuardedCopy&) = delete;
    ~GuardedCopy() { munmap(base_, size_); }
    T* data() { return reinterpret_cast<T*>(base_ + readable_ - bytes_); }

private:
    std::size_t bytes_;
    std::size_t readable_;
    std::size_t size_;
    char* base_;
};

// A 3 x 3 grid bonded along faces and diagonals (3 bonds at a corner, 5 at
// an edge, 8 in the centre, two materials), jittered, its slot values kept.
struct BondedGrid : HandModel {
    BondedGrid() : HandModel(ParticleLayout::Prx4d, MaterialVariant::Elastic, 9, 2) {
        for (int k = 0; k < 2; ++k) {
            material(k) = {};
            material(k).normalStiffness = 1.0e6 * (k + 1);
            material(k).secondStiffness = 3.0e5 * (k + 1);
            material(k).criticalNormal = 1.0;
        }
        std::mt19937 random(3);
        std::uniform_real_distribution<double> jitter(-0.04, 0.04);
        for (int i = 0; i < 9; ++i) {
            Place(i, i % 3, i / 3, 0.0);
            Move(i, jitter(random), jitter(random), jitter(random));
            a().w[i] = a().w0[i] = -0.5 + jitter(random);
            a().materialId[i] = i % 2;
        }
        ForEachPairWithin(2.1, [this](int i, int j, double) { Bond(i, j); });
        bond4d::PrepareSlotValues(*model);
    }
};

// No bond evaluation reads a slot value past its particle's own entries: the
// next particle's thresholds may be rewritten by another thread in the same
// loop. With the slot tables cut off right after the last particle's entries
// (its 3 bonds), in front of a page that may not be read, every particle of
// the grid gets the forces it gets from the whole tables.
TEST(Bond4d, BondsReadNothingPastTheParticlesOwnEntries) {
    BondedGrid m;
    prx4d::ElasticBrittleLaw law(*m.model);
    law.StartStep(*m.model);
    const auto forces = [&law] {
        std::vector<double> f(36, 0.0);
        for (int i = 0; i < 9; ++i) law.Bonds(i, &f[4 * i], f[4 * i + 3]);
        return f;
    };
    const std::vector<double> whole = forces();

    ASSERT_FALSE(law.uniformStiffness);
    ASSERT_EQ(m.a().bondSlots[kSlotStride * 8 + kMaxSlots], 3);
    const std::size_t used = static_cast<std::size_t>(law.slotStart[9]);
    GuardedCopy neighbour(law.neighbour, used);
    GuardedCopy referenceLength(law.referenceLength, used);
    GuardedCopy mirrorLength(law.mirrorLength, used);
    GuardedCopy normalStiffness(law.normalStiffness, used);
    GuardedCopy mirrorStiffness(law.mirrorStiffness, used);
    GuardedCopy threshold(law.threshold, used);
    law.neighbour = neighbour.data();
    law.referenceLength = referenceLength.data();
    law.mirrorLength = mirrorLength.data();
    law.normalStiffness = normalStiffness.data();
    law.mirrorStiffness = mirrorStiffness.data();
    law.threshold = threshold.data();
    EXPECT_EQ(forces(), whole);
    EXPECT_NE(whole[4 * 8], 0.0);
}

// A particle whose position is not finite: every bond of it is stretched
// without bound and breaks, and the padding entries past its bonds (one at
// the corner, three at the edge, none in the centre) add nothing, so its
// force stays 0.
TEST(Bond4d, PaddingAddsNothingToAParticleWhosePositionIsNotFinite) {
    const struct {
        int particle;
        int coordinate;
        double value;
    } cases[] = {{8, 0, INFINITY}, {7, 1, -INFINITY}, {4, 2, INFINITY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.particle);
        BondedGrid m;
        m.a().position[3 * c.particle + c.coordinate] = c.value;
        prx4d::ElasticBrittleLaw law(*m.model);
        law.StartStep(*m.model);
        double f[3] = {0.0, 0.0, 0.0};
        double fw = 0.0;
        law.Bonds(c.particle, f, fw);
        EXPECT_EQ(f[0], 0.0);
        EXPECT_EQ(f[1], 0.0);
        EXPECT_EQ(f[2], 0.0);
        EXPECT_EQ(fw, 0.0);
        const int first = kSlotStride * c.particle;
        ASSERT_GT(law.slotCount[c.particle], 0);
        for (int s = 0; s < law.slotCount[c.particle]; ++s) EXPECT_EQ(m.a().slotIntact[first + s], 0) << s;
    }
}

}  // namespace
