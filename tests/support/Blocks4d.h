// A jittered block of four-dimensional particles for the tests of the
// Mohr-Coulomb and JHB laws.
#pragma once

#include <random>

#include "model/MaterialFile.h"
#include "support/HandModel.h"

// 64 particles on a unit grid, jittered, in two materials, with bonds to the
// face and edge neighbours (strength factors 0.5 to 2) and, if asked,
// contacts between corner neighbours; radius 0.9, w jittered about w0.
inline void BuildJitteredBlock4d(HandModel& m, unsigned seed, bool contacts) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(-0.03, 0.03);
    std::uniform_real_distribution<double> factor(0.5, 2.0);
    for (int k = 0; k < 2; ++k) {
        m.material(k).normalStiffness = k == 0 ? 1.0e6 : 3.0e6;
        m.material(k).secondStiffness = k == 0 ? 3.0e5 : 5.0e5;
        m.material(k).criticalNormal = k == 0 ? 0.03 : 0.05;
        m.material(k).softeningRatio = k == 0 ? 0.5 : 0.3;
        m.material(k).tensileStrength = k == 0 ? 3.0e4 : 5.0e4;
        DeriveMohrCoulombStrengths(m.material(k), k == 0 ? 5.0e4 : 8.0e4, k == 0 ? 30.0 : 40.0);
    }
    for (int i = 0; i < 64; ++i) {
        m.Place(i, i % 4, (i / 4) % 4, i / 16);
        m.Move(i, jitter(random), jitter(random), jitter(random));
        m.a().w[i] = -0.5 + jitter(random);
        m.a().radius[i] = 0.9;
        m.a().materialId[i] = static_cast<int>(random() % 2);
    }
    m.ForEachPairWithin(3.1, [&](int i, int j, double d2) {
        if (d2 < 2.1) m.Bond(i, j, factor(random));
        else if (contacts) m.Contact(i, j);
    });
}
