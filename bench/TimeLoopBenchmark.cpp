// Times the steps of the time loop of the eleven programs on generated
// close-packed blocks (about 12 bonds a particle): of 10^4 and 10^5 particles
// on one thread and on the machine's processors, and for prx4d and kolv3d of
// 10^4, 10^5 and 10^6 particles at every thread count from 1 to the
// processors. Reports the cost per bond-end evaluation (one step divided by
// twice the bond count), the speedup over one thread, the set-up time by stage
// and the memory per particle.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <omp.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "bench/BenchModels.h"
#include "programs/kolv3d.h"
#include "programs/kolv3d_dp.h"
#include "programs/kolv3d_pelk.h"
#include "programs/kolv3d_pelk_plastic.h"
#include "programs/prx4d.h"
#include "programs/prx4d_cohesive_pelk.h"
#include "programs/prx4d_ecc.h"
#include "programs/prx4d_jhb.h"
#include "programs/prx4d_mc.h"
#include "programs/prx4d_mc_pelk.h"
#include "programs/prx4d_mc_pelk_dif.h"
#include "run/TimeLoop.h"

namespace {

// Resident memory of the process now, from /proc.
double ResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    return 0.0;
}

// One set-up model at a time, kept across the thread counts of its size.
struct LoadedModel {
    const ProgramTraits* program = nullptr;
    long long size = 0;
    std::unique_ptr<Model> model;
    double t = 0.0;
    SetUpTimes stages;
    double bytesPerParticle = 0.0;
    double oneThreadStep = 0.0;
};

LoadedModel& Load(const ProgramTraits& program, long long size) {
    static LoadedModel loaded;
    if (loaded.program == &program && loaded.size == size) return loaded;
    loaded.model.reset();
    // The previous model's memory goes back to the system, so that the
    // baseline does not count it as room for the next one.
    malloc_trim(0);
    const double baseline = ResidentBytes();
    loaded.model = SetUpBlock(program, size, loaded.stages);
    loaded.program = &program;
    loaded.size = size;
    loaded.t = 0.0;
    loaded.bytesPerParticle = (ResidentBytes() - baseline) / loaded.model->particleCount;
    return loaded;
}

void Steps(benchmark::State& state, const ProgramTraits* program) {
    LoadedModel& loaded = Load(*program, state.range(0));
    Model& model = *loaded.model;
    const int threads = static_cast<int>(state.range(1));
    // Where the program's bond law reads the time, it lives in the Model, as in a run.
    double& t = program->keepsTimeInModel ? model.time : loaded.t;
    omp_set_num_threads(threads);
    const auto start = std::chrono::steady_clock::now();
    // The common step, after which no output follows.
    for (auto _ : state) {
        StepModel(model, t, false);
        t += model.timeStep;
    }
    const double step =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / state.iterations();
    omp_set_num_threads(omp_get_num_procs());
    if (threads == 1) loaded.oneThreadStep = step;
    state.counters["particles"] = model.particleCount;
    state.counters["bonds_per_particle"] = 2.0 * model.bondCount / model.particleCount;
    state.counters["ns_per_bond_end"] = 1e9 * step / (2.0 * model.bondCount);
    state.counters["speedup"] = loaded.oneThreadStep / step;
    state.counters["efficiency"] = loaded.oneThreadStep / step / threads;
    state.counters["bytes_per_particle"] = loaded.bytesPerParticle;
    if (threads == 1) {
        state.counters["read_s"] = loaded.stages.read;
        state.counters["bonds_s"] = loaded.stages.bonds;
        state.counters["contacts_s"] = loaded.stages.contacts;
        state.counters["webull_s"] = loaded.stages.strengthFactors;
        state.counters["stiffness_s"] = loaded.stages.stiffnesses;
        state.counters["slot_values_s"] = loaded.stages.slotValues;
    }
}

// Steps per measurement: enough for a stable figure, few on large blocks.
int StepsFor(long long size) { return size <= 10000 ? 200 : size <= 100000 ? 40 : 8; }

// Every thread count from 1 to the processors, or only 1 and the processors.
void Register(const ProgramTraits& program, std::initializer_list<long long> sizes, bool everyThreadCount) {
    const std::string name = std::string(program.name) + "_step";
    const int processors = omp_get_num_procs();
    for (long long size : sizes)
        for (int threads = 1; threads <= processors; ++threads) {
            if (!everyThreadCount && threads != 1 && threads != processors) continue;
            benchmark::RegisterBenchmark(name.c_str(), Steps, &program)
                ->Args({size, threads})
                ->ArgNames({"particles", "threads"})
                ->Iterations(StepsFor(size))
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
}

// The two elastic-brittle programs at every size and thread count; the
// others at the two smaller sizes, to keep a full run reasonable.
void RegisterAll() {
    for (const ProgramTraits* program : {&kPrx4dProgram, &kKolv3dProgram})
        Register(*program, {10000LL, 100000LL, 1000000LL}, true);
    for (const ProgramTraits* program :
         {&kKolv3dPelkProgram, &kKolv3dPelkPlasticProgram, &kKolv3dDpProgram, &kPrx4dEccProgram,
          &kPrx4dCohesivePelkProgram, &kPrx4dMcProgram, &kPrx4dMcPelkProgram, &kPrx4dMcPelkDifProgram,
          &kPrx4dJhbProgram})
        Register(*program, {10000LL, 100000LL}, false);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
