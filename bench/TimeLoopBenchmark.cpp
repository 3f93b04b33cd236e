// Times the steps of the time loop of prx4d and kolv3d on generated
// close-packed blocks of 10^4, 10^5 and 10^6 particles (about 12 bonds each)
// at every thread count from 1 to the machine's processors. Reports the cost
// per bond-end evaluation (one step divided by twice the bond count), the
// speedup over one thread, the set-up time by stage and the memory per particle.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "laws3d/ElasticBrittleBond.h"
#include "laws3d/StrainFit.h"
#include "laws4d/ElasticBrittleBond4d.h"
#include "model/Model.h"
#include "model/StrengthFactors.h"
#include "run/TimeLoop.h"
#include "tools/ModelGenerator.h"

namespace {

constexpr ProgramTraits kPrx4d = {
    .name = "prx4d",
    .family = Family::FourD,
    .particleLayout = ParticleLayout::Prx4d,
    .materialVariant = MaterialVariant::Elastic,
    .productLine = {0, ""},
    .methodLine = {0, ""},
    .rebinOnGapTolerance = true,
    .startLawLibrary = nullptr,
    .computeForce = prx4d::ComputeForce_LCIII,
};

constexpr ProgramTraits kKolv3d = {
    .name = "kolv3d",
    .family = Family::ThreeD,
    .particleLayout = ParticleLayout::Kolv3d,
    .materialVariant = MaterialVariant::Elastic,
    .productLine = {0, ""},
    .methodLine = {0, ""},
    .rebinOnGapTolerance = true,
    .startLawLibrary = nullptr,
    .computeForce = kolv3d::ComputeForce_LCIII,
    .computeStrain = ComputeStrain_LCII,
};

// Resident memory of the process now, from /proc.
double ResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    return 0.0;
}

template <class Stage>
double Seconds(Stage stage) {
    const auto start = std::chrono::steady_clock::now();
    stage();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One set-up model at a time, kept across the thread counts of its size.
struct LoadedModel {
    const ProgramTraits* program = nullptr;
    long long size = 0;
    std::unique_ptr<Model> model;
    double t = 0.0;
    double stages[5] = {};  // read, bonds, contacts, strength factors, stiffnesses
    double bytesPerParticle = 0.0;
    double oneThreadStep = 0.0;
};

LoadedModel& Load(const ProgramTraits& program, long long size) {
    static LoadedModel loaded;
    if (loaded.program == &program && loaded.size == size) return loaded;
    loaded.model.reset();
    const double baseline = ResidentBytes();
    GeneratorOptions options;
    const int side = static_cast<int>(std::lround(std::cbrt(size / 8.0)));
    options.cellsX = options.cellsY = side;
    options.cellsZ = 2 * side;
    options.variant = MaterialVariant::Elastic;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kolv-loop-bench";
    std::filesystem::create_directories(dir);
    WriteGeneratedModel(options, dir.string());
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::ostringstream sink;
    std::streambuf* console = std::cout.rdbuf(sink.rdbuf());
    loaded.model = std::make_unique<Model>(program);
    Model& model = *loaded.model;
    loaded.stages[0] = Seconds([&] { model.Initialize(); });
    loaded.stages[1] = Seconds([&] { model.BuildBonds(); });
    loaded.stages[2] = Seconds([&] { model.DetectContacts(); });
    loaded.stages[3] = Seconds([&] { ReadWebull(model); });
    loaded.stages[4] = Seconds([&] { model.SelectMicroParameters(); });
    std::cout.rdbuf(console);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
    loaded.program = &program;
    loaded.size = size;
    loaded.t = 0.0;
    loaded.bytesPerParticle = (ResidentBytes() - baseline) / model.particleCount;
    return loaded;
}

void Steps(benchmark::State& state, const ProgramTraits* program) {
    LoadedModel& loaded = Load(*program, state.range(0));
    Model& model = *loaded.model;
    const int threads = static_cast<int>(state.range(1));
    omp_set_num_threads(threads);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        StepModel(model, loaded.t);
        loaded.t += model.timeStep;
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
        state.counters["read_s"] = loaded.stages[0];
        state.counters["bonds_s"] = loaded.stages[1];
        state.counters["contacts_s"] = loaded.stages[2];
        state.counters["webull_s"] = loaded.stages[3];
        state.counters["stiffness_s"] = loaded.stages[4];
    }
}

// Steps per measurement: enough for a stable figure, few on large blocks.
int StepsFor(long long size) { return size <= 10000 ? 200 : size <= 100000 ? 40 : 8; }

void Register(const char* name, const ProgramTraits* program) {
    for (long long size : {10000LL, 100000LL, 1000000LL})
        for (int threads = 1; threads <= omp_get_num_procs(); ++threads)
            benchmark::RegisterBenchmark(name, Steps, program)
                ->Args({size, threads})
                ->ArgNames({"particles", "threads"})
                ->Iterations(StepsFor(size))
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    Register("prx4d_step", &kPrx4d);
    Register("kolv3d_step", &kKolv3d);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
