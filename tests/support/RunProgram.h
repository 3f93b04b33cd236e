// Runs one of the built programs in a directory and collects what it printed.
#pragma once

#include <string>

struct ProgramRun {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

ProgramRun RunBuiltProgram(const std::string& program, const std::string& directory);
