// Command-line front of the model generator: writes the input set of a
// close-packed block under uniaxial load into a directory.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/ModelGenerator.h"

namespace {

int Usage() {
    std::cerr << "usage: kolv_generate DIRECTORY [--program NAME] [--cells X Y Z] [--radius R] [--critical-normal C]\n"
                 "       [--critical-shear S] [--velocity V] [--steps N] [--output-interval N] [--damping A]\n"
                 "       [--name NAME] [--threads N] [--eccentricity F]\n"
                 "programs:";
    for (const std::string& name : GeneratorPrograms()) std::cerr << ' ' << name;
    std::cerr << " (default prx4d)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    GeneratorOptions o;
    int steps = 0;
    for (int k = 2; k < argc; ++k) {
        const std::string option = argv[k];
        auto next = [&]() -> std::string {
            if (k + 1 >= argc) throw std::invalid_argument(option + " needs a value");
            return argv[++k];
        };
        try {
            if (option == "--program") {
                o.program = next();
                if (!IsGeneratorProgram(o.program)) return Usage();
            } else if (option == "--cells") {
                o.cellsX = std::stoi(next());
                o.cellsY = std::stoi(next());
                o.cellsZ = std::stoi(next());
            } else if (option == "--radius") {
                o.radius = std::stod(next());
            } else if (option == "--critical-normal") {
                o.criticalNormal = std::stod(next());
            } else if (option == "--critical-shear") {
                o.criticalShear = std::stod(next());
            } else if (option == "--velocity") {
                o.loadingVelocity = std::stod(next());
            } else if (option == "--steps") {
                steps = std::stoi(next());
            } else if (option == "--output-interval") {
                o.outputInterval = std::stoi(next());
            } else if (option == "--damping") {
                o.damping = std::stod(next());
            } else if (option == "--name") {
                o.outputName = next();
            } else if (option == "--eccentricity") {
                o.eccentricity = std::stod(next());
            } else if (option == "--threads") {
                o.coreNumber = std::stoi(next());
            } else {
                return Usage();
            }
        } catch (const std::exception& e) {
            std::cerr << "kolv_generate: " << option << ": " << e.what() << "\n";
            return Usage();
        }
    }
    if (steps > 0) o.endTime = (steps + 0.5) * DefaultTimeStep(o);
    std::filesystem::create_directories(argv[1]);
    WriteGeneratedModel(o, argv[1]);
    std::cout << GeneratedParticleCount(o) << " particles written to " << argv[1] << "\n";
    return 0;
}
