// The generated bar of the whole-run tests.
#pragma once

#include <string>

#include "tools/ModelGenerator.h"

// 3 x 3 x 6 unit cells (216 particles) of the program's material, pulled at
// 1 m/s for 1500 steps with an output every 100 steps; threads in CORENUM.txt.
inline GeneratorOptions SmallBar(const std::string& program, int threads) {
    GeneratorOptions o;
    o.program = program;
    o.cellsX = 3;
    o.cellsY = 3;
    o.cellsZ = 6;
    o.loadingVelocity = 1.0;
    o.endTime = 1500.5 * DefaultTimeStep(o);
    o.outputInterval = 100;
    o.coreNumber = threads;
    return o;
}
