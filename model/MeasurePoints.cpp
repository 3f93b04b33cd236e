// "MeasurePar.dat": the measure points of the M.dat history.
#include <algorithm>
#include <string>

#include "model/InputFile.h"
#include "model/Model.h"

void Model::ReadMeasurePoints() {
    InputFile in = InputFile::OpenIfPresent("MeasurePar.dat", "measure-point file");
    if (!in.IsOpen()) {
        // No measure points: M.dat gets an empty line per output step.
        measureCount = 0;
        measureInterval = outputInterval;
        return;
    }
    const int count = in.ReadInt("the measure-point count");
    if (count < 0) in.Fail("the measure-point count must not be negative");
    measureInterval = in.ReadInt("the measure interval");
    if (measureInterval < 1)
        in.Fail("the measure interval " + std::to_string(measureInterval) + " must be at least 1 step");
    in.RequireRoomFor(count, 2, "measure points");
    // The table holds 200 points; further points are read and passed over,
    // so that the ids are still taken from the id block of the file.
    measureCount = std::min(count, kMaxMeasurePoints);
    for (int k = 0; k < count; ++k) {
        in.SetRecord("measure point " + std::to_string(k));
        const int code = in.ReadInt("the measure code");
        if (k < measureCount) measureCodes[k] = code;
    }
    for (int k = 0; k < count; ++k) {
        in.SetRecord("measure point " + std::to_string(k));
        const int id = in.ReadInt("the particle id");
        if (id < 0) in.Fail("the particle id " + std::to_string(id) + " is negative");
        if (particleCount == 0) in.Fail("the measure point names particle " + std::to_string(id) + ", but the model has no particles");
        if (k < measureCount) measureIds[k] = id;
    }
}
