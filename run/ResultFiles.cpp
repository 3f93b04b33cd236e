// Result-file marking, dump and restore.
#include "run/ResultFiles.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "model/RunError.h"

// DumpResultArrays hands the count and the floats to fwrite as they lie in memory, so the file
// takes the host's byte order; a big-endian build stops here.
static_assert(std::endian::native == std::endian::little, "result files are written little-endian, as in memory");

namespace {

// The over-stretch mark written for the dump.
constexpr double kOverStretchedMark = -1.0;

// Copies the flags into savedStateFlag before any marking overwrites them; the loop ends in a
// barrier, so every copy exists before the marking starts.
void SaveStateFlagsBody(ParticleArrays& a, int n) {
    const double* const stateFlag = a.stateFlag.data();
    double* const saved = a.savedStateFlag.data();
#pragma omp for schedule(static)
    for (int p = 0; p < n; ++p) saved[p] = stateFlag[p];
}

void RestoreStateFlagsBody(ParticleArrays& a, int n) {
    const double* const saved = a.savedStateFlag.data();
    double* const stateFlag = a.stateFlag.data();
#pragma omp for schedule(static)
    for (int p = 0; p < n; ++p) stateFlag[p] = saved[p];
}

// tensor 0..2 := the fourth-coordinate displacement, velocity and coordinate.
inline void FillFourthCoordinateColumns(ParticleArrays& a, int i) {
    // Rows of tensor are six wide, and ColumnOf reads offsets 0 to 2 as result items 21 to 23, so
    // these values appear there.
    a.tensor[6 * i] = a.wDisplacement[i];
    a.tensor[6 * i + 1] = a.wVelocity[i];
    a.tensor[6 * i + 2] = a.w[i];
}

// Marks particle i with -1 when one of its bonds, broken or not, is
// stretched by more than the critical normal deformation of the pair. The
// distances are three-dimensional, between the centres.
template <bool DamagedOnly, bool FourthColumns>
void ComputeParticle_MarkerBody(Model& model) {
    ParticleArrays& a = *model.arrays;
    const int n = model.particleCount;
    const double* const position = a.position.data();
    const double* const reference = a.referencePosition.data();
    const int* const materialId = a.materialId.data();
    const int* const bondSlots = a.bondSlots.data();
    const Material* const materials = model.materials.data();
    double* const stateFlag = a.stateFlag.data();
#pragma omp for schedule(static)
    for (int i = 0; i < n; ++i) {
        // Each particle owns kSlotStride ints of bondSlots: partner indices in the first count
        // entries, and the count itself at offset kMaxSlots.
        const int* const slots = bondSlots + kSlotStride * i;
        const int count = slots[kMaxSlots];
        // The flag starts from its current value, so a particle with no over-stretched bond keeps
        // whatever flag it had.
        double flag = stateFlag[i];
        for (int s = 0; s < count; ++s) {
            const int e = slots[s];
            double dx = position[3 * e] - position[3 * i];
            double dy = position[3 * e + 1] - position[3 * i + 1];
            double dz = position[3 * e + 2] - position[3 * i + 2];
            const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
            dx = reference[3 * e] - reference[3 * i];
            dy = reference[3 * e + 1] - reference[3 * i + 1];
            dz = reference[3 * e + 2] - reference[3 * i + 2];
            const double D = std::sqrt(dx * dx + dy * dy + dz * dz);
            double c = materials[materialId[i]].criticalNormal;
            // Two materials give the arithmetic mean of their critical values, as PairCritical
            // forms it; a single material keeps its own value.
            if (materialId[i] != materialId[e]) c = (c + materials[materialId[e]].criticalNormal) * 0.5;
            // Example: a current distance of 1.3, a reference distance of 1.0 and a critical value
            // of 0.2 give a stretch of 0.3 > 0.2, so the flag becomes -1. Under DamagedOnly a
            // nonzero flag such as 0.5 is left alone, and once the flag is -1, later bonds leave
            // it there.
            if (d - D > c && (!DamagedOnly || flag == 0.0)) flag = kOverStretchedMark;
        }
        stateFlag[i] = flag;
        if constexpr (FourthColumns) FillFourthCoordinateColumns(a, i);
    }
}

// Marks particle i with the damage of its bonds: kolv3d_pelk writes 0 for a
// particle with any normal damage below its flag (the damage truncated
// toward zero), prx4d_cohesive_pelk the smallest bond damage below the flag.
template <ResultMarking Marking, bool FourthColumns>
void MarkDamagedParticlesBody(Model& model) {
    ParticleArrays& a = *model.arrays;
    const int n = model.particleCount;
    const int* const bondSlots = a.bondSlots.data();
    const double* const damage =
        Marking == ResultMarking::NormalDamage ? a.slotNormalDamage.data() : a.slotDamage.data();
    double* const stateFlag = a.stateFlag.data();
#pragma omp for schedule(static)
    for (int i = 0; i < n; ++i) {
        const int first = kSlotStride * i;
        const int count = bondSlots[first + kMaxSlots];
        double flag = stateFlag[i];
        for (int s = 0; s < count; ++s) {
            // The damage array shares the slot layout, so slot s of particle i lies at first + s.
            const double d = damage[first + s];
            // The flag only goes down. Example with a starting flag of 1 and damages 0.7 then 0.4:
            // BondDamage ends at 0.4; NormalDamage sets trunc(0.7) = 0, and 0.4 is not below 0, so
            // it ends at 0.
            if (d < flag) flag = Marking == ResultMarking::NormalDamage ? std::trunc(d) : d;
        }
        stateFlag[i] = flag;
        if constexpr (FourthColumns) FillFourthCoordinateColumns(a, i);
    }
}

// One result column: every stride-th double from a start, or an int array.
struct Column {
    // ColumnOf sets exactly one of values and ints; DumpResultArrays tests ints first, and stride
    // applies only to values.
    const double* values = nullptr;
    int stride = 1;
    const int* ints = nullptr;
};

Column ColumnOf(const ParticleArrays& a, int item) {
    if (item == 0) return {.ints = a.id.data()};
    if (item <= 15) {
        // Items 1 to 15: position, displacement, velocity, acceleration, force.
        const std::vector<double>* vectors[5] = {&a.position, &a.displacement, &a.velocity, &a.acceleration,
                                                 &a.force};
        // Each vector spans three items. Example: item 8 gives (8 - 1) / 3 = 2, velocity, and (8 -
        // 1) % 3 = 1, its y component, read every third double.
        return {.values = vectors[(item - 1) / 3]->data() + (item - 1) % 3, .stride = 3};
    }
    switch (item) {
        case 16: return {.values = a.radius.data()};
        case 17: return {.values = a.volume.data()};
        case 18: return {.values = a.mass.data()};
        case 19: return {.ints = a.materialId.data()};
        case 20: return {.values = a.stateFlag.data()};
        case 27: return {.values = a.velocity.data(), .stride = 3};      // a second copy of item 7
        case 28: return {.values = a.velocity.data() + 1, .stride = 3};  // a second copy of item 8
        default: return {.values = a.tensor.data() + (item - 21), .stride = 6};  // items 21 to 26
    }
}

inline bool ItemSelected(const ParticleArrays& a, int item) {
    // Items from kOutputItemCount on read the extra flag array, with item kOutputItemCount at its
    // index 0.
    return item < kOutputItemCount ? a.outputItems[item] != 0 : a.outputItemsExtra[item - kOutputItemCount] != 0;
}

}  // namespace

ResultMarking ResultMarkingOf(ParticleLayout layout) {
    switch (layout) {
        case ParticleLayout::Kolv3dPelk: return ResultMarking::NormalDamage;
        case ParticleLayout::Prx4dCohesive: return ResultMarking::BondDamage;
        case ParticleLayout::Prx4dMc:
        case ParticleLayout::Prx4dJhb: return ResultMarking::OverStretchDamagedOnly;
        default: return ResultMarking::OverStretch;
    }
}

bool FillsFourthCoordinateColumns(ParticleLayout layout) {
    return layout == ParticleLayout::Prx4d || layout == ParticleLayout::Prx4dEcc ||
           layout == ParticleLayout::Prx4dCohesive;
}

void ComputeParticle_Marker(Model& model) {
    if (model.particleCount < 1) return;
    // Both choices are made before the region and copied into each thread, so the whole team takes
    // one branch and shares one worksharing loop.
    const ResultMarking marking = ResultMarkingOf(model.program.particleLayout);
    const bool fourth = FillsFourthCoordinateColumns(model.program.particleLayout);
#pragma omp parallel default(none) shared(model) firstprivate(marking, fourth)
    {
        // Only the damaged-only instance tests the flag against 0; only the plain over-stretch
        // branch can fill the fourth-coordinate columns.
        if (marking == ResultMarking::OverStretchDamagedOnly) ComputeParticle_MarkerBody<true, false>(model);
        else if (fourth) ComputeParticle_MarkerBody<false, true>(model);
        else ComputeParticle_MarkerBody<false, false>(model);
    }
}

void OutPutModel(Model& model, const char* name) {
    ParticleArrays& a = *model.arrays;
    const int n = model.particleCount;
    const ResultMarking marking = ResultMarkingOf(model.program.particleLayout);
    // With no particles, no region is opened, and the file still gets written, holding only the
    // count.
    if (n >= 1) {
#pragma omp parallel default(none) shared(a) firstprivate(n)
        SaveStateFlagsBody(a, n);
        // NormalDamage marks without the fourth-coordinate columns; BondDamage fills them, and
        // they stay after the dump.
        if (marking == ResultMarking::NormalDamage) {
#pragma omp parallel default(none) shared(model)
            MarkDamagedParticlesBody<ResultMarking::NormalDamage, false>(model);
        } else if (marking == ResultMarking::BondDamage) {
#pragma omp parallel default(none) shared(model)
            MarkDamagedParticlesBody<ResultMarking::BondDamage, true>(model);
        } else {
            ComputeParticle_Marker(model);
        }
    }
    std::cout << "Output result file: " << name << std::endl;
    DumpResultArrays(name, a, n, model.dumpBuffer.data());
    // Restores the flags saved before marking, so the time loop goes on with the unmarked values.
    if (n >= 1) {
#pragma omp parallel default(none) shared(a) firstprivate(n)
        RestoreStateFlagsBody(a, n);
    }
}

void DumpResultArrays(const char* name, const ParticleArrays& a, int n, float* buffer) {
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr) throw OutputError(std::string("cannot create the result file \"") + name + "\"");
    const std::int32_t count = n;
    bool written = std::fwrite(&count, sizeof count, 1, file) == 1;
    // A negative n yields size 0 instead of a huge unsigned value.
    const std::size_t size = n > 0 ? static_cast<std::size_t>(n) : 0;
    for (int item = 0; item < kResultItemCount && written; ++item) {
        // An empty model has empty columns: only the count is written.
        if (!ItemSelected(a, item) || n < 1) continue;
        const Column column = ColumnOf(a, item);
        if (column.ints != nullptr) {
            // Integers convert to float exactly only up to 16777216.
            for (int p = 0; p < n; ++p) buffer[p] = static_cast<float>(column.ints[p]);
        } else {
            for (int p = 0; p < n; ++p) buffer[p] = static_cast<float>(column.values[column.stride * p]);
        }
        // The buffer is reused for every column, so it must hold at least n floats.
        written = std::fwrite(buffer, sizeof(float), size, file) == size;
    }
    // fclose flushes buffered data, so its failure counts as a failed write; the file is closed
    // before any throw.
    if (std::fclose(file) != 0) written = false;
    if (!written) throw OutputError(std::string("cannot write the result file \"") + name + "\"");
}
