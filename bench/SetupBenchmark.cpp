// Times each set-up stage on generated close-packed blocks of 10^4 to 10^6
// particles and reports the peak memory per particle.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/BenchModels.h"
#include "programs/prx4d.h"

namespace {

double PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

void SetUpStages(benchmark::State& state) {
    for (auto _ : state) {
        SetUpTimes t;
        std::unique_ptr<Model> model = SetUpBlock(kPrx4dProgram, state.range(0), t);
        // A second detection after every particle moved by a fraction of a cell.
        for (double& x : model->arrays->position) x += 0.3 * model->cellSize;
        const double redetect = Seconds([&] { model->DetectContacts(0.0); });
        const double n = model->particleCount;
        state.SetIterationTime(t.read + t.bonds + t.contacts + t.strengthFactors + t.stiffnesses);
        state.counters["particles"] = n;
        state.counters["bonds"] = model->bondCount;
        state.counters["read_s"] = t.read;
        state.counters["bonds_s"] = t.bonds;
        state.counters["contacts_s"] = t.contacts;
        state.counters["webull_s"] = t.strengthFactors;
        state.counters["stiffness_s"] = t.stiffnesses;
        state.counters["redetect_s"] = redetect;
        state.counters["bonds_ns_per_particle"] = 1e9 * t.bonds / n;
        state.counters["contacts_ns_per_particle"] = 1e9 * t.contacts / n;
        state.counters["peak_bytes_per_particle"] = PeakResidentBytes() / n;
    }
}

BENCHMARK(SetUpStages)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
