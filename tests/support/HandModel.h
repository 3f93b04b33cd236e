// A Model filled by hand for kernel tests: particles placed one by one,
// bonds and contacts entered into both ends' slots, no input files.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "model/Model.h"
#include "support/TestTraits.h"

class HandModel {
public:
    HandModel(ParticleLayout layout, MaterialVariant variant, int particles, int materialCount = 1)
        : traits(MakeTraits(layout, variant)), model(std::make_unique<Model>(traits)) {
        Model& m = *model;
        m.particleCount = particles;
        m.arrays = std::make_unique<ParticleArrays>();
        AllocateParticleArrays(*m.arrays, layout, particles);
        m.materials.resize(static_cast<std::size_t>(materialCount));
        m.materialCount = materialCount;
        m.dumpBuffer.assign(static_cast<std::size_t>(particles), 0.0f);
        m.outputName = "run";
        ParticleArrays& a = *m.arrays;
        for (int i = 0; i < particles; ++i) {
            a.id[i] = i;
            a.radius[i] = 0.5;
            a.volume[i] = 1.0;
            a.mass[i] = 1.0;
            a.stateFlag[i] = 1.0;
            a.savedStateFlag[i] = 1.0;
            if (!a.w.empty()) a.w[i] = a.w0[i] = -0.5;
        }
    }

    ParticleArrays& a() { return *model->arrays; }
    Material& material(int m = 0) { return model->materials[static_cast<std::size_t>(m)]; }

    // Current and reference centre at (x, y, z).
    void Place(int i, double x, double y, double z) {
        const double p[3] = {x, y, z};
        for (int k = 0; k < 3; ++k) a().position[3 * i + k] = a().referencePosition[3 * i + k] = p[k];
    }
    // Moves the current centre and records the move as displacement.
    void Move(int i, double dx, double dy, double dz) {
        const double d[3] = {dx, dy, dz};
        for (int k = 0; k < 3; ++k) {
            a().position[3 * i + k] += d[k];
            a().displacement[3 * i + k] += d[k];
        }
    }

    // An intact bond in the next slot of each end; returns i's slot index.
    int Bond(int i, int j, double factor = 1.0) {
        const int si = AddSlot(a().bondSlots, i, j);
        const int sj = AddSlot(a().bondSlots, j, i);
        for (const int s : {si, sj}) {
            a().slotFactor[s] = factor;
            if (!a().slotAlive.empty()) a().slotAlive[s] = 1;
            if (!a().slotIntact.empty()) a().slotIntact[s] = 1;
            if (!a().slotDamage.empty()) a().slotDamage[s] = 1.0;
            if (!a().slotNormalDamage.empty()) a().slotNormalDamage[s] = a().slotShearDamage[s] = 1.0;
        }
        return si;
    }
    // Force component k of particle i.
    double F(int i, int k) { return a().force[3 * i + k]; }
    // Particle 0 feels (fx, fy, 0) and particle 1 exactly the opposite.
    void ExpectForce(double fx, double fy) {
        EXPECT_EQ(F(0, 0), fx);
        EXPECT_EQ(F(0, 1), fy);
        EXPECT_EQ(F(0, 2), 0.0);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(F(1, k), -F(0, k));
    }

    // Calls visit(i, j, d2) for every pair i < j whose reference centres are
    // less than sqrt(limit2) apart, d2 their squared distance.
    template <class Visit>
    void ForEachPairWithin(double limit2, Visit visit) {
        const int n = model->particleCount;
        const double* X = a().referencePosition.data();
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                double d2 = 0.0;
                for (int k = 0; k < 3; ++k) {
                    const double d = X[3 * j + k] - X[3 * i + k];
                    d2 += d * d;
                }
                if (d2 < limit2) visit(i, j, d2);
            }
    }

    void Contact(int i, int j) {
        AddSlot(a().contactSlots, i, j);
        AddSlot(a().contactSlots, j, i);
    }

    ProgramTraits traits;
    std::unique_ptr<Model> model;

private:
    static int AddSlot(std::vector<int>& slots, int i, int j) {
        int& count = slots[kSlotStride * i + kMaxSlots];
        const int s = kSlotStride * i + count++;
        slots[s] = j;
        return s;
    }
};
