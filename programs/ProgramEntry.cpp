// Program entry shared by the eleven programs.
#include "programs/ProgramEntry.h"

#include <omp.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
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

// Whether a thread count, an integer as ReadLeadingInteger gives it, sets
// the count: 1 or more.
bool SetsThreads(const std::string& count) { return count[0] != '-' && count != "0"; }

// Whether a thread count of 1 or more is above the limit, which is below
// 10^9: a count of ten digits or more is above it, whatever its length.
bool IsAbove(const std::string& count, int limit) { return count.size() > 9 || std::stoi(count) > limit; }

// The first value of OMP_NUM_THREADS ("8", or "8,4" for nested levels),
// read as the OpenMP runtime reads it: digits between optional white space.
bool FirstThreadCountOfEnvironment(unsigned long long& value) {
    const char* text = std::getenv("OMP_NUM_THREADS");
    if (text == nullptr) return false;
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (isSpace(*text)) ++text;
    if (*text == '+') ++text;
    const char* last = text + std::strlen(text);
    const auto [end, error] = std::from_chars(text, last, value);
    if (error != std::errc() || end == text) return false;
    const char* rest = end;
    while (isSpace(*rest)) ++rest;
    return *rest == '\0' || *rest == ',';
}

// The OpenMP default thread count. libgomp keeps the count of
// OMP_NUM_THREADS in an unsigned long and omp_get_max_threads cuts it to an
// int, where a count beyond the int range reads as a small, zero or negative
// one; so the variable's own value is taken where it is what the runtime
// took. A count the runtime holds and the variable does not explain becomes
// the processor count.
std::string DefaultThreadCount(int processors) {
    const int reported = omp_get_max_threads();
    unsigned long long variable = 0;
    if (FirstThreadCountOfEnvironment(variable) && static_cast<int>(variable) == reported)
        return std::to_string(variable);
    return std::to_string(reported >= 1 ? reported : processors);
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

std::optional<std::string> ReadCoreNumber() {
    InputFile in = InputFile::OpenIfPresent("CORENUM.txt", "thread-count file");
    std::string count;
    if (in.IsOpen() && in.ReadLeadingInteger(count)) return count;
    return std::nullopt;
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
        const int limit = std::max(kThreadLimit, processors);
        // A count below 1, a missing file or one that does not begin with an
        // integer leaves the OpenMP default, held to the same limit.
        const std::optional<std::string> read = ReadCoreNumber();
        const bool fileSets = read && SetsThreads(*read);
        const std::string asked = fileSets ? *read : DefaultThreadCount(processors);
        std::string lowered;
        int threads = 0;
        if (IsAbove(asked, limit)) {
            lowered = "The thread count " + asked + " is above the limit of " + std::to_string(limit) +
                      " and is lowered to " + std::to_string(limit) + ".";
            std::printf("%s\n", lowered.c_str());
            threads = limit;
        } else {
            threads = std::stoi(asked);
        }
        if (fileSets || !lowered.empty() || threads != omp_get_max_threads()) omp_set_num_threads(threads);
        // The CPU line shows a count below 1 from the file as it was read.
        const std::string shown = read && !fileSets && lowered.empty() ? *read : std::to_string(threads);
        std::printf("The machine has %d CPUs and the code will use %s of them.\n", processors, shown.c_str());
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
