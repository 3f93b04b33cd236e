// Command-line front of the model generator: writes the input set of a
// close-packed block under uniaxial load into a directory and prints the
// time step it chose. Exit code 2 for a bad argument (nothing is written),
// 1 when the directory or a file cannot be written.
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "pelk/QuotedText.h"
#include "tools/GeneratorArguments.h"
#include "tools/ModelGenerator.h"

int main(int argc, char** argv) {
    GeneratorCommand command;
    try {
        command = ParseGeneratorArguments(argc, argv);
    } catch (const ArgumentError& e) {
        std::cerr << "kolv_generate: " << e.what() << "\nRun kolv_generate --help for the usage.\n";
        return 2;
    }
    if (command.help) {
        std::cout << GeneratorUsage();
        return 0;
    }
    const GeneratorOptions& o = command.options;
    try {
        std::error_code error;
        std::filesystem::create_directories(command.directory, error);
        if (error)
            throw std::runtime_error("cannot create the directory " + Quoted(command.directory) + ": " + error.message());
        WriteGeneratedModel(o, command.directory);
    } catch (const std::exception& e) {
        std::cerr << "kolv_generate: " << e.what() << "\n";
        return 1;
    }
    const double step = DefaultTimeStep(o);
    const PackingTimeScale scale = GeneratedTimeScale(o);
    std::cout << GeneratedParticleCount(o) << " particles written to " << command.directory << "\n"
              << "time step " << step << " for " << command.steps << " steps (" << step / scale.Value()
              << " sqrt(m / k) with the particle mass m = " << scale.mass << " and the stiffest bond k = "
              << scale.stiffness << ")\n";
    return 0;
}
