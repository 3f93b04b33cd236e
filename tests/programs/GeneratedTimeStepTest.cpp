// The generator's time step: the stiffest bond it assumes is the one the
// programs select for the block it writes, and the step stays within the
// stable fraction of sqrt(m / k).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "support/RunProgram.h"
#include "support/SmallBar.h"
#include "support/TestDirectory.h"
#include "tools/ModelGenerator.h"

namespace {

// The number after `label` in the console text; NaN when it is missing.
double ValueAfter(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return std::nan("");
    std::istringstream in(text.substr(at + label.size()));
    double value = std::nan("");
    in >> value;
    return value;
}

GeneratorOptions Block(const std::string& program, int x, int y, int z) {
    GeneratorOptions o;
    o.program = program;
    o.cellsX = x;
    o.cellsY = y;
    o.cellsZ = z;
    o.endTime = 1.5 * DefaultTimeStep(o);
    return o;
}

TEST(GeneratedTimeStep, StiffestBondIsTheOneTheProgramSelects) {
    for (const GeneratorOptions& o : {Block("prx4d", 1, 1, 1), Block("prx4d", 2, 3, 4), Block("prx4d_jhb", 2, 2, 1),
                                      Block("kolv3d", 1, 1, 1), Block("kolv3d_dp", 3, 1, 2)}) {
        SCOPED_TRACE(o.program + " " + std::to_string(o.cellsX) + std::to_string(o.cellsY) + std::to_string(o.cellsZ));
        TestDirectory dir;
        WriteGeneratedModel(o, dir.Path());
        const ProgramRun run = RunBuiltProgram(o.program, dir.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The console prints six significant digits.
        const double kn = ValueAfter(run.out, "Kn= ");
        const double selected = IsFourDimensionalProgram(o.program)
                                    ? kn * (1.0 + ValueAfter(run.out, "4D Ratio="))
                                    : std::max(kn, std::fabs(ValueAfter(run.out, "Ks= ")));
        EXPECT_NEAR(GeneratedTimeScale(o).stiffness, selected, 1e-5 * selected);
        EXPECT_NEAR(ValueAfter(run.out, "L2= "), GeneratedBondCount(o) * 4.0 * o.radius * o.radius,
                    1e-5 * ValueAfter(run.out, "L2= "));
    }
}

TEST(GeneratedTimeStep, StaysWithinTheStableFraction) {
    for (const std::string& program : GeneratorPrograms()) {
        for (const int cells : {1, 2, 6}) {
            const GeneratorOptions o = Block(program, cells, 1, cells);
            SCOPED_TRACE(program + " " + std::to_string(cells));
            EXPECT_GT(DefaultTimeStep(o), 0.0);
            EXPECT_LE(DefaultTimeStep(o), kStableStepFraction * GeneratedTimeScale(o).Value());
        }
    }
    // A single cell of the four-dimensional packing has 1.5 bonds per
    // particle: its springs are stiff enough that the bound sets the step.
    const GeneratorOptions cell = Block("prx4d", 1, 1, 1);
    EXPECT_EQ(DefaultTimeStep(cell), kStableStepFraction * GeneratedTimeScale(cell).Value());
    EXPECT_LT(DefaultTimeStep(cell), DefaultTimeStep(SmallBar("prx4d", 1)));
}

}  // namespace
