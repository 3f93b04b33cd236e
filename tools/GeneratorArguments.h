// Command-line arguments of the model generator: the directory and the
// options, all checked before anything is written.
#pragma once

#include <stdexcept>
#include <string>

#include "tools/ModelGenerator.h"

struct GeneratorCommand {
    bool help = false;  // print the usage and write nothing
    std::string directory;
    GeneratorOptions options;
    int steps = 200;  // time steps of the run; sets options.endTime
};

// A bad argument; the message names the option, what it expects and what it
// was given.
class ArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name; throws ArgumentError.
GeneratorCommand ParseGeneratorArguments(int argc, const char* const* argv);

// The usage text printed by --help.
std::string GeneratorUsage();
