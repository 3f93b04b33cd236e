// Program entry shared by the eleven programs.
#include "programs/ProgramEntry.h"

#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <new>
#include <string>

#include "model/InputFile.h"
#include "model/Model.h"
#include "run/TimeLoop.h"

namespace {

constexpr int kBannerWidth = 78;

// The most threads a run starts, unless the machine has more processors.
// Covers the processor count of any machine a "CORENUM.txt" may come from,
// and keeps what the OpenMP runtime sizes by the thread count (a stack
// array on the main thread, a team record, one stack per thread) small.
constexpr int kThreadLimit = 1024;

// Two lines of our own beneath the product and method lines.
constexpr BannerLine kDescriptionLine = {12, "Bonded-particle simulation of deformation and fracture"};
constexpr BannerLine kMethodNoteLine = {19, "Explicit time stepping, OpenMP parallel"};

void PrintBannerText(const BannerLine& line, std::ostream& out) {
    std::string text(static_cast<std::size_t>(line.leadingSpaces), ' ');
    text += line.text;
    if (text.size() < kBannerWidth) text.resize(kBannerWidth, ' ');
    out << text << '\n';
}

void WriteRunTime(double seconds) {
    std::ofstream out("CPUTime.txt", std::ios::out | std::ios::trunc);
    out << "RunTime " << seconds;
    out.close();
    if (!out) throw OutputError("cannot write \"CPUTime.txt\"");
}

// A build made for a machine with AVX2 stops with a message, not a crash,
// on a processor without it.
bool ProcessorRunsThisBuild() {
#if defined(__AVX2__)
    return __builtin_cpu_supports("avx2");
#else
    return true;
#endif
}

// Starts the run's threads before any file is written, so that a machine
// that cannot start them stops the run with an earlier run's files intact.
// Returns how many started.
int StartThreads() {
    int started = 0;
#pragma omp parallel reduction(+ : started)
    started += 1;
    return started;
}

}  // namespace

void PrintBanner(const ProgramTraits& program, std::ostream& out) {
    const std::string blank(7, ' ');
    const std::string rule = "   " + std::string(74, '=') + " ";
    out << blank << '\n' << blank << '\n' << rule << '\n';
    PrintBannerText(program.productLine, out);
    PrintBannerText(program.methodLine, out);
    PrintBannerText(kDescriptionLine, out);
    PrintBannerText(kMethodNoteLine, out);
    out << rule << '\n' << blank << '\n' << blank << '\n';
    out.flush();
}

int ReadCoreNumber() {
    InputFile in = InputFile::OpenIfPresent("CORENUM.txt", "thread-count file");
    int n = 0;
    if (in.IsOpen() && in.ReadLeadingInt(n)) return n;
    return omp_get_max_threads();
}

int RunProgram(const ProgramTraits& program) {
    PrintBanner(program, std::cout);
    if (!ProcessorRunsThisBuild()) {
        std::cerr << "Error: this build uses AVX2 instructions, which this processor does not have; "
                     "build it here with -DKOLV_SIMD=OFF"
                  << std::endl;
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    try {
        const int processors = omp_get_num_procs();
        int threads = ReadCoreNumber();
        // A count below 1 leaves the OpenMP default, held to the same limit.
        const int inEffect = threads >= 1 ? threads : omp_get_max_threads();
        const int limit = std::max(kThreadLimit, processors);
        std::string lowered;
        if (inEffect > limit) {
            lowered = "The thread count " + std::to_string(inEffect) + " is above the limit of " +
                      std::to_string(limit) + " and is lowered to " + std::to_string(limit) + ".";
            std::printf("%s\n", lowered.c_str());
            threads = limit;
        }
        if (threads >= 1) omp_set_num_threads(threads);
        std::printf("The machine has %d CPUs and the code will use %d of them.\n", processors, threads);
        std::fflush(stdout);
        StartThreads();

        {
            Model model(program);
            if (!lowered.empty()) model.log << lowered << '\n';
            model.Initialize();
            SolveModelII(model);
            const auto elapsed = std::chrono::steady_clock::now() - start;
            const double seconds =
                static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) / 1000.0;
            std::printf(program.IsFourDimensional() ? "4DPRX Spend Time=%f\n" : "KOLV3D Spend Time=%f\n", seconds);
            std::fflush(stdout);
            WriteRunTime(seconds);
        }
        return 0;
    } catch (const RunError& error) {
        std::cout.flush();
        std::cerr << "Error: " << error.what() << std::endl;
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        std::cerr << "Error: not enough memory for this model" << std::endl;
    }
    return 1;
}
