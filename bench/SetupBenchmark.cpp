// Times each set-up stage on generated close-packed blocks of 10^4 to 10^6
// particles and reports the peak memory per particle.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "model/Model.h"
#include "model/StrengthFactors.h"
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
    .computeForce = nullptr,
};

double PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// A block of about `particles` particles, 4 per unit cell, twice as tall as wide.
GeneratorOptions Block(long long particles) {
    GeneratorOptions o;
    const int side = static_cast<int>(std::lround(std::cbrt(particles / 8.0)));
    o.cellsX = side;
    o.cellsY = side;
    o.cellsZ = 2 * side;
    return o;
}

template <class Stage>
double Seconds(Stage stage) {
    const auto start = std::chrono::steady_clock::now();
    stage();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SetUpStages(benchmark::State& state) {
    const GeneratorOptions options = Block(state.range(0));
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("kolv-setup-bench-" + std::to_string(state.range(0)));
    std::filesystem::create_directories(dir);
    WriteGeneratedModel(options, dir.string());
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // The set-up prints its console lines; keep them out of the report.
    std::ostringstream sink;
    std::streambuf* console = std::cout.rdbuf(sink.rdbuf());

    for (auto _ : state) {
        Model model(kPrx4d);
        const double read = Seconds([&] { model.Initialize(); });
        const double bonds = Seconds([&] { model.BuildBonds(); });
        const double contacts = Seconds([&] { model.DetectContacts(); });
        const double factors = Seconds([&] { ReadWebull(model); });
        const double stiffness = Seconds([&] { model.SelectMicroParameters(); });
        // A second detection after every particle moved by a fraction of a cell.
        for (double& x : model.arrays->position) x += 0.3 * model.cellSize;
        const double redetect = Seconds([&] { model.DetectContacts(); });
        state.SetIterationTime(read + bonds + contacts + factors + stiffness);
        state.counters["particles"] = model.particleCount;
        state.counters["bonds"] = model.bondCount;
        state.counters["read_s"] = read;
        state.counters["bonds_s"] = bonds;
        state.counters["contacts_s"] = contacts;
        state.counters["webull_s"] = factors;
        state.counters["stiffness_s"] = stiffness;
        state.counters["redetect_s"] = redetect;
        state.counters["bonds_ns_per_particle"] = 1e9 * bonds / model.particleCount;
        state.counters["contacts_ns_per_particle"] = 1e9 * contacts / model.particleCount;
        state.counters["peak_bytes_per_particle"] = PeakResidentBytes() / model.particleCount;
    }

    std::cout.rdbuf(console);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}

BENCHMARK(SetUpStages)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
