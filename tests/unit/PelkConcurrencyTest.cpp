// Every law of the library called from many OpenMP threads at once gives
// bit for bit the results of serial calls.
#include <gtest/gtest.h>
#include <omp.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "pelk/KOLVPELKV0.h"
#include "support/TestDirectory.h"

namespace {

using KOLVPELK::KOLVPELKV0;

// Number of random input sets, each evaluated once serially and once across threads.
constexpr int kCases = 4000;

// The arguments of one case. principal is built so that principal[0] >= principal[1] >=
// principal[2].
struct Inputs {
    double stress[6];
    double principal[3];
    double ratio[2];
    double flag;
    int factor;
    int rate;
    double jhb[4];
};

// The outputs of one case, compared bit for bit.
struct Outputs {
    double yield;
    double directions[12];
    double springs[3];
    double mc[2];
    double particle;
    int failed;
};

Outputs Evaluate(const Inputs& in, const double* list, int thread) {
    Outputs out;
    // Zeroes the whole object, padding included, because the later memcmp compares every byte of
    // Outputs.
    std::memset(&out, 0, sizeof out);
    out.yield = KOLVPELKV0::GetDP_F(in.stress, list, 4);
    double* d = out.directions;
    // n fills directions 0 to 5 and m fills directions 6 to 11.
    KOLVPELKV0::GetPM_nm(in.stress, list, 4, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9], d[10], d[11]);
    out.springs[0] = out.springs[1] = out.springs[2] = 1.0;
    // The shared list holds the Drucker-Prager entries at 0 to 3, the five spring entries at 4 to
    // 8 and three more at 9 to 11.
    KOLVPELKV0::NormalShear_Spring_PELK(in.ratio[0], in.ratio[1], out.springs[0], out.springs[1], list + 4, 5);
    KOLVPELKV0::Normal_Spring_PELK(in.ratio[1], out.springs[2], list + 9, 3);
    // Scratch space local to each call, so threads never share it.
    double work[20];
    out.mc[0] = KOLVPELKV0::MC_PELK(in.principal, in.flag, static_cast<int>(in.flag), in.factor, work, thread);
    out.mc[1] = KOLVPELKV0::MC_PELK(in.principal, in.flag, in.flag, in.factor, in.rate, work, thread);
    // Damage is 1 for flag 0 and 0 otherwise, and the resulting strength becomes the bond strength
    // in the next call.
    KOLVPELKV0::JHB_PELK_Particle(in.flag == 0.0 ? 1.0 : 0.0, in.jhb[0], 0.9, 0.6, 0.3, 0.6, 0.2, 0.2e9, 5.0e9, 3.0e9,
                                  130.0e9, 0.0, 0.0, out.particle);
    KOLVPELKV0::JHB_PELK_Bond(in.jhb[1], in.jhb[2], in.jhb[3], out.particle, out.failed);
    return out;
}

TEST(PelkConcurrency, EveryFunctionGivesTheSerialResultsFromManyThreads) {
    TestDirectory dir;
    // The strength file is written and loaded once, before any case runs, so serial and parallel
    // calls see the same loaded values.
    dir.Write("PELK_MC.dat", "1.0e6 3.0e6 30 1 10 0.2 2.5\n");
    std::string error;
    ASSERT_TRUE(KOLVPELKV0::LoadMCStrengths(dir.File("PELK_MC.dat").c_str(), true, error)) << error;

    // Drucker-Prager, spring and cohesive lists side by side.
    const double list[] = {2.0e6, 30.0, 10.0, 1.0e10, 0.5, 1.0, 0.8, 2.0, 1.0, 0.3, 1.0, 0.0};
    // A fixed seed makes the cases the same on every run.
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> stress(-1.0e7, 1.0e7);
    std::uniform_real_distribution<double> ratio(-0.5, 3.0);
    std::vector<Inputs> inputs(kCases);
    const double specials[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), 0.0};
    for (int k = 0; k < kCases; ++k) {
        Inputs& in = inputs[k];
        for (double& s : in.stress) s = stress(random);
        in.principal[0] = stress(random) * 0.3;
        in.principal[2] = in.principal[0] - std::fabs(stress(random));
        in.principal[1] = 0.5 * (in.principal[0] + in.principal[2]);
        // Every 50th case takes a special ratio in turn: k = 0 gets infinity, 50 minus infinity,
        // 100 NaN, 150 zero.
        in.ratio[0] = k % 50 == 0 ? specials[(k / 50) % 4] : ratio(random);
        in.ratio[1] = k % 70 == 0 ? specials[(k / 70) % 4] : ratio(random);
        in.flag = k % 3 == 0 ? 0.0 : 1.0;
        in.factor = k % 4;
        in.rate = static_cast<int>(random() % 2000) - 1000;
        in.jhb[0] = ratio(random) * 0.01;
        in.jhb[1] = stress(random) * 0.1;
        in.jhb[2] = ratio(random) * 100.0;
        in.jhb[3] = 0.01 * (k % 5);
    }

    std::vector<Outputs> serial(kCases);
    for (int k = 0; k < kCases; ++k) serial[k] = Evaluate(inputs[k], list, 0);

    std::vector<Outputs> parallel(kCases);
#pragma omp parallel for schedule(dynamic, 7) num_threads(8)
    for (int k = 0; k < kCases; ++k) parallel[k] = Evaluate(inputs[k], list, omp_get_thread_num());

    int mismatches = 0;
    // Byte comparison also matches identical NaN results, which == on doubles never does.
    for (int k = 0; k < kCases; ++k) mismatches += std::memcmp(&serial[k], &parallel[k], sizeof(Outputs)) != 0;
    EXPECT_EQ(mismatches, 0);

    // The cases reach both verdicts of each failure test.
    int mcFailures = 0, jhbFailures = 0;
    // A nonzero mc[0] counts as an MC failure, and the limits below require both outcomes in each
    // test.
    for (const Outputs& o : serial) {
        mcFailures += o.mc[0] != 0.0;
        jhbFailures += o.failed;
    }
    EXPECT_GT(mcFailures, 0);
    EXPECT_LT(mcFailures, kCases);
    EXPECT_GT(jhbFailures, 0);
    EXPECT_LT(jhbFailures, kCases);
}

}  // namespace
