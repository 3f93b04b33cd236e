// The lines of the energy (E.dat), measure-point (M.dat) and damage-extent
// (B.dat) histories, and the console energy line. Numbers use the streams'
// default formatting.
#include <iostream>
#include <string>

#include "model/Model.h"
#include "run/OutputFiles.h"
#include "run/ResultFiles.h"
#include "run/StateCheck.h"

void Model::WriteOutputStep(int step, double t, std::ostream& energyHistory) {
    const ParticleArrays& a = *arrays;
    const double* const velocity = a.velocity.data();
    // The energy pass also checks every particle's state, before anything
    // of this step is written.
    const StateCheck state(a);
    bool notANumber = false;
    double allEnergy = 0.0;
    double damagedEnergy = 0.0;
    for (int p = 0; p < particleCount; ++p) {
        const double* const v = velocity + 3 * p;
        const double e = (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) * a.mass[p] * 0.5;
        allEnergy += e;
        if (a.stateFlag[p] == 0.0) damagedEnergy += e;
        if (state.IsNotANumber(p)) notANumber = true;
    }
    if (notANumber) StopUnstableRun(step, t, timeStep);

    const std::string name = ResultFileName(outputName, step);

    std::cout << allEnergy << " " << damagedEnergy << " " << std::endl;
    OutPutModel(*this, name.c_str());

    energyHistory << step << " " << t << " " << allEnergy << " " << damagedEnergy << " ";
    for (const LoadGroup& group : loadGroups) {
        double u[3] = {0.0, 0.0, 0.0};
        double f[3] = {0.0, 0.0, 0.0};
        for (const int p : group.members)
            for (int k = 0; k < 3; ++k) {
                u[k] += a.displacement[3 * p + k];
                f[k] += a.undampedForce[3 * p + k];
            }
        // A group without members has no mean: 0 / 0 is written as not-a-number.
        const double members = static_cast<double>(group.memberCount());
        energyHistory << u[0] / members << " " << u[1] / members << " " << u[2] / members << " " << f[0] << " "
                      << " " << f[1] << " " << f[2] << " ";
    }
    energyHistory << std::endl;
}

void Model::SampleMeasurePoints(int step, double t, std::ostream& measureHistory) {
    const ParticleArrays& a = *arrays;
    // A measure step may come at every step: only the sampled particles are checked.
    const StateCheck state(a);
    for (int i = 0; i < measureCount; ++i)
        if (state.IsNotANumber(measureIds[i])) StopUnstableRun(step, t, timeStep);
    const int highest = program.HighestMeasureCode();
    // A code outside the program's range repeats the previous point's value.
    double value = 0.0;
    for (int i = 0; i < measureCount; ++i) {
        const int p = measureIds[i];
        const int code = measureCodes[i];
        if (code >= 0 && code <= highest) {
            switch (code / 3) {
                case 0: value = a.displacement[3 * p + code]; break;
                case 1: value = a.velocity[3 * p + code - 3]; break;
                case 2: value = a.tensor[6 * p + code - 6]; break;
                default: value = a.stress[6 * p + code - 9]; break;
            }
        }
        measureHistory << value << " ";
    }
    measureHistory << std::endl;
}

void Model::WriteDamageExtent(std::ostream& damageHistory) {
    const ParticleArrays& a = *arrays;
    double totalVolume = 0.0;
    double damagedVolume = 0.0;
    double low[3] = {0.0, 0.0, 0.0};
    double high[3] = {0.0, 0.0, 0.0};
    bool first = true;
    for (int p = 0; p < particleCount; ++p) {
        totalVolume += a.volume[p];
        if (a.stateFlag[p] != 0.0) continue;
        damagedVolume += a.volume[p];
        const double* const X = &a.referencePosition[3 * p];
        for (int k = 0; k < 3; ++k) {
            if (first || X[k] < low[k]) low[k] = X[k];
            if (first || X[k] > high[k]) high[k] = X[k];
        }
        first = false;
    }
    damageHistory << low[0] << " " << high[0] << " " << low[1] << " " << high[1] << " " << low[2] << " " << high[2]
                  << " " << damagedVolume / totalVolume << std::endl;
}
