// The generator's time step: bounded by the fastest vibration of the springs
// that the programs will select for the packing it writes.
#include <algorithm>
#include <cmath>

#include "model/FourDimensionalCorrection.h"
#include "model/SpringStiffness.h"
#include "tools/ModelGenerator.h"

long long GeneratedBondCount(const GeneratorOptions& o) {
    // In units of half a cell edge the particles sit at the points (a, b, c)
    // with 0 <= a < 2X, 0 <= b < 2Y, 0 <= c < 2Z and a + b + c even; their
    // nearest neighbours lie at (+-1, +-1, 0) and its permutations. Counted
    // by direction: the pairs along (1, 1, 0) and (1, -1, 0) are the even
    // points of a (2X - 1) x (2Y - 1) x 2Z box, and so on.
    const long long x = o.cellsX;
    const long long y = o.cellsY;
    const long long z = o.cellsZ;
    return 2 * ((2 * x - 1) * (2 * y - 1) * z + (2 * x - 1) * y * (2 * z - 1) + x * (2 * y - 1) * (2 * z - 1));
}

double PackingTimeScale::Value() const { return std::sqrt(mass / stiffness); }

PackingTimeScale GeneratedTimeScale(const GeneratorOptions& o) {
    const double r = o.radius;
    const double edge = 2.0 * std::sqrt(2.0) * r;
    const double volume = edge * edge * edge / 4.0;  // as written: the space-filling share of a particle
    const double volumeSum = static_cast<double>(GeneratedParticleCount(o)) * volume;
    const double lengthSum = static_cast<double>(GeneratedBondCount(o)) * (4.0 * r * r);
    const double q = lengthSum / volumeSum;
    double stiffest = 0.0;
    if (IsFourDimensionalProgram(o.program)) {
        // prx4d_jhb's extra normal force above a Poisson's ratio of 0.25 is
        // not counted: its mirror spring is then 0.
        const FourDimensionalFit fit = FitFourDimensionalParameters(o.poissonsRatio, o.program == "prx4d_jhb");
        const double kn = NormalStiffness4d(o.youngsModulus / fit.modulusRatio, q);
        stiffest = kn + std::fabs(fit.ratio * kn);
    } else {
        const double kn = NormalStiffness3d(o.youngsModulus, o.poissonsRatio, q);
        stiffest = std::max(std::fabs(kn), std::fabs(ShearStiffness3d(kn, o.poissonsRatio)));
    }
    return {volume * o.density, stiffest};
}

double DefaultTimeStep(const GeneratorOptions& o) {
    // A tenth of sqrt(m / kn) with the normal stiffness of an unbounded
    // packing (kn = E V / (4 r^2): six bonds of length 2r per particle, no
    // four-dimensional correction), which is 0.2 r sqrt(density / E). Kept
    // in this form: the committed examples and the tests' outputs hold its
    // bits.
    const double r = o.radius;
    const double cellVolume = std::pow(2.0 * std::sqrt(2.0) * r, 3) / 4.0;
    const double kn = 6.0 * o.youngsModulus * cellVolume / (6.0 * 4.0 * r * r);
    const double mass = o.density * cellVolume;
    const double waveStep = 0.1 * std::sqrt(mass / kn);
    return std::min(waveStep, kStableStepFraction * GeneratedTimeScale(o).Value());
}
