// Runs one computation with one thread and with four, for tests that the
// results do not depend on the thread count.
#pragma once

#include <omp.h>

#include <utility>

// Returns run()'s results with 1 and with 4 threads; the thread count is
// restored afterwards.
template <class Run>
auto AtOneAndFourThreads(Run run) {
    const int before = omp_get_max_threads();
    omp_set_num_threads(1);
    auto one = run();
    omp_set_num_threads(4);
    auto four = run();
    omp_set_num_threads(before);
    return std::make_pair(std::move(one), std::move(four));
}
