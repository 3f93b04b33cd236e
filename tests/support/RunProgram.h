// Runs one of the built programs in a directory and collects what it printed.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs the program with the arguments in the directory; `environment` adds
// variables ("NAME=value") to the program's environment.
ProgramRun RunBuiltProgram(const std::string& program, const std::string& directory,
                           const std::vector<std::string>& arguments = {},
                           const std::vector<std::string>& environment = {});
