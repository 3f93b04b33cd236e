// The three-dimensional bond laws on one jittered block against reference
// fingerprints: two materials with their pair means, damaged particles and
// their springs, broken slots, bonds breaking, softening and bond counts of
// every remainder by four. Whether the bonds go one at a time or four at a
// time, every bit written must be the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "laws3d/ElasticBrittleBond.h"
#include "laws3d/PlasticStrainBond.h"
#include "laws3d/SpringDamageBond.h"
#include "support/HandModel.h"

namespace {

// FNV-1a (64 bits) over the bytes of every array a bond law writes.
template <class... Arrays>
std::string Fingerprint(const Arrays&... arrays) {
    std::uint64_t h = 14695981039346656037ull;
    const auto add = [&h](const auto& v) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(v.data());
        for (std::size_t k = 0; k < v.size() * sizeof(v[0]); ++k) {
            h ^= bytes[k];
            h *= 1099511628211ull;
        }
    };
    (add(arrays), ...);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// A 4 x 4 x 4 block of unit spacing, jittered, bonded to its neighbours
// within sqrt(2.1) (from 6 to 18 bonds a particle) and in contact with those
// farther up to sqrt(3.1); one particle has 36 bonds. Every third particle is
// of material 1. Two particles in seven start damaged, some of them bonded to
// each other, and every 29th bond starts broken. The forces are evaluated
// twice, with a further move in between.
std::string RunBlock(ParticleLayout layout, MaterialVariant variant, void (*computeForce)(Model&)) {
    HandModel m(layout, variant, 64, 2);
    ParticleArrays& a = m.a();
    for (const int k : {0, 1}) {
        Material& material = m.material(k);
        material.normalStiffness = k == 0 ? 1.0e6 : 3.0e6;
        material.secondStiffness = k == 0 ? 3.0e5 : 5.0e5;
        material.criticalNormal = k == 0 ? 0.05 : 0.06;
        material.criticalShear = k == 0 ? 0.03 : 0.02;
        // Softening from 40% of the critical values (linear and exponential).
        const double list[5] = {0.4, 1.5 + k, 0.4, 2.0, static_cast<double>(k)};
        material.lawParameterCount = 5;
        for (int p = 0; p < 5; ++p) material.lawParameters[p] = list[p];
    }
    std::mt19937 random(5);
    std::uniform_real_distribution<double> jitter(-0.02, 0.02);
    for (int i = 0; i < 64; ++i) {
        m.Place(i, i % 4, (i / 4) % 4, i / 16);
        m.Move(i, jitter(random), jitter(random), jitter(random));
        for (int k = 0; k < 6; ++k) {
            a.tensor[6 * i + k] = 0.5 * jitter(random);
            if (!a.plasticStrain.empty()) a.plasticStrain[6 * i + k] = 0.25 * jitter(random);
        }
        a.materialId[i] = i % 3 == 0 ? 1 : 0;
        a.savedStateFlag[i] = a.stateFlag[i] = i % 7 < 2 ? 0.0 : 1.0;
        a.radius[i] = 0.72;
    }
    int bonds = 0;
    m.ForEachPairWithin(3.1, [&](int i, int j, double d2) {
        if (d2 >= 2.1) {
            m.Contact(i, j);
            return;
        }
        const int si = m.Bond(i, j, ++bonds % 29 == 0 ? 0.0 : 0.75 + 0.5 * (bonds % 5) / 4.0);
        const int sj = kSlotStride * j + a.bondSlots[kSlotStride * j + kMaxSlots] - 1;
        if (!a.slotLength.empty()) a.slotLength[si] = a.slotLength[sj] = std::sqrt(d2) + jitter(random);
    });
    // Particle 21, inside the block, gets the full 36 bonds: the 18 above and
    // 18 more to particles that it is not in contact with.
    for (int j = 0; j < 64 && a.bondSlots[kSlotStride * 21 + kMaxSlots] < kMaxSlots; ++j) {
        double d2 = 0.0;
        for (int k = 0; k < 3; ++k) d2 += std::pow(a.referencePosition[3 * j + k] - a.referencePosition[3 * 21 + k], 2);
        if (d2 >= 3.1) m.Bond(21, j);
    }
    computeForce(*m.model);
    for (int i = 0; i < 64; i += 5) m.Move(i, 0.01, -0.02, 0.015);
    computeForce(*m.model);
    return Fingerprint(a.force, a.stateFlag, a.slotFactor, a.slotAlive, a.slotNormalDamage, a.slotShearDamage,
                       a.slotLength);
}

// The fingerprints of the laws evaluated one bond at a time.
TEST(Bond3dReference, EveryLawWritesItsReferenceBits) {
    const struct {
        const char* law;
        ParticleLayout layout;
        MaterialVariant variant;
        void (*computeForce)(Model&);
        const char* expected;
    } cases[] = {
        {"elastic-brittle", ParticleLayout::Kolv3d, MaterialVariant::Elastic, kolv3d::ComputeForce_LCIII,
         "e38eb7d2da291833"},
        {"spring damage", ParticleLayout::Kolv3dPelk, MaterialVariant::LawList, kolv3d_pelk::ComputeForce_LCIII,
         "eb6471c27a524899"},
        {"plastic strain", ParticleLayout::Kolv3dPlastic, MaterialVariant::DruckerPrager,
         plastic3d::ComputeForce_LCIII, "28b0f2e9a2630336"},
    };
    for (const auto& c : cases) EXPECT_EQ(RunBlock(c.layout, c.variant, c.computeForce), c.expected) << c.law;
}

}  // namespace
