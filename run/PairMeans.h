// How the values of a bond or contact between two particles of different
// materials are formed from the two materials' values.
#pragma once

// Stiffness of a pair: the harmonic mean 2ab / (a + b). Two stiffnesses
// that sum to exactly 0 give 0 instead of a division by zero.
inline double PairStiffness(double a, double b) {
    const double sum = a + b;
    return sum == 0.0 ? 0.0 : 2.0 * a * b / sum;
}

// Critical value of a pair: the arithmetic mean.
inline double PairCritical(double a, double b) { return (a + b) * 0.5; }
