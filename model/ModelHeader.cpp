// Model header reader and the cell counts it implies.
#include "model/ModelHeader.h"

#include <climits>

#include "model/CellGrid.h"
#include "model/InputFile.h"
#include "model/Model.h"
#include "model/StepCount.h"

void ReadModelHeader(const std::string& fileName, Model& model) {
    InputFile in(fileName, "model header file");
    model.domainSize[0] = in.ReadDouble("the domain size x");
    model.domainSize[1] = in.ReadDouble("the domain size y");
    model.domainSize[2] = in.ReadDouble("the domain size z");
    model.cellSize = in.ReadDouble("the cell size");
    if (!(model.cellSize > 0.0)) in.Fail("the cell size " + NumberText(model.cellSize) + " must be positive");
    model.gapTolerance = in.ReadDouble("the gap tolerance");
    model.timeStep = in.ReadDouble("the time step");
    if (!(model.timeStep > 0.0)) in.Fail("the time step " + NumberText(model.timeStep) + " must be positive");
    model.endTime = in.ReadDouble("the end time");
    if (CountSteps(model.timeStep, model.endTime) < 0)
        in.Fail("expected an end time reached within " + std::to_string(kMaxStepCount) + " time steps of " +
                ExactNumberText(model.timeStep) + ", found " + ExactNumberText(model.endTime));
    in.ReadDouble("value 8 (not used)");
    model.outputInterval = in.ReadInt("the output interval");
    if (model.outputInterval < 1)
        in.Fail("the output interval " + std::to_string(model.outputInterval) + " must be at least 1 step");
    model.gravity[0] = in.ReadDouble("gravity x");
    model.gravity[1] = in.ReadDouble("gravity y");
    model.gravity[2] = in.ReadDouble("gravity z");
    model.dampingCoefficient = in.ReadDouble("the damping coefficient");
    if (model.program.HeaderValueCount() == 15) {
        // Optional: a 13-value header keeps the construction defaults.
        // The threshold is the ratio times the longest eccentric bond; longer
        // bonds keep the factor times their stiffnesses. A ratio of 0 or less
        // makes every bond long; a factor of 0 leaves long bonds without
        // stiffness (and the model without any when all are long), a negative
        // one makes them push when pulled.
        const auto readPositive = [&in](const char* what, double& value) {
            if (in.AtEnd()) return;
            value = in.ReadDouble(what);
            if (!(value > 0.0)) in.Fail(std::string(what) + " " + ExactNumberText(value) + " must be positive");
        };
        readPositive("the eccentric length ratio", model.eccLengthRatio);
        readPositive("the eccentric stiffness factor", model.eccStiffnessFactor);
    }

    double total = 1.0;
    for (double size : model.domainSize) total *= CellCountAlong(size, model.cellSize);
    if (total > INT_MAX)
        in.Fail("the domain of " + NumberText(model.domainSize[0]) + " x " + NumberText(model.domainSize[1]) + " x " +
                NumberText(model.domainSize[2]) + " with the cell size " + NumberText(model.cellSize) + " needs " +
                NumberText(total) + " cells, more than a 32-bit cell count holds; use a larger cell size");
}
