// Point collection, normal-matrix inversion and the fit of the strain.
#include "laws3d/StrainFit.h"

#include <cmath>
#include <utility>

StrainFitWorkspace::StrainFitWorkspace() : fitPointCount(0) {}

void StrainFitWorkspace::CollectPoints(const ParticleArrays& a, int p) {
    const double* const reference = a.referencePosition.data();
    const int* const slots = a.bondSlots.data() + kSlotStride * p;
    const int* const alive = a.slotAlive.data() + kSlotStride * p;
    const int count = slots[kMaxSlots];
    const bool intactOnly = a.stateFlag[p] != 0.0;
    fitPointCount = 0;
    auto add = [this, reference](int particle) {
        const int k = fitPointCount++;
        basis[0][k] = 1.0;
        basis[1][k] = reference[3 * particle];
        basis[2][k] = reference[3 * particle + 1];
        basis[3][k] = reference[3 * particle + 2];
        pointParticle[k] = particle;
    };
    add(p);
    for (int s = 0; s < count; ++s)
        if (!intactOnly || alive[s] == 1) add(slots[s]);
}

bool StrainFitWorkspace::InvertNormalMatrix() {
    if (fitPointCount < 4) return false;
    // transpose(P) P in one pass over the points: every entry is its own sum
    // in point order, as a separate loop per entry would form it; the first
    // basis row is 1, whose products are the other factor exactly. The
    // matrix is symmetric, so each sum serves two entries.
    double s00 = 0.0, s01 = 0.0, s02 = 0.0, s03 = 0.0, s11 = 0.0, s12 = 0.0, s13 = 0.0, s22 = 0.0, s23 = 0.0,
           s33 = 0.0;
    for (int k = 0; k < fitPointCount; ++k) {
        const double x = basis[1][k];
        const double y = basis[2][k];
        const double z = basis[3][k];
        s00 += 1.0;
        s01 += x;
        s02 += y;
        s03 += z;
        s11 += x * x;
        s12 += x * y;
        s13 += x * z;
        s22 += y * y;
        s23 += y * z;
        s33 += z * z;
    }
    normalMatrix[0][0] = s00;
    normalMatrix[0][1] = normalMatrix[1][0] = s01;
    normalMatrix[0][2] = normalMatrix[2][0] = s02;
    normalMatrix[0][3] = normalMatrix[3][0] = s03;
    normalMatrix[1][1] = s11;
    normalMatrix[1][2] = normalMatrix[2][1] = s12;
    normalMatrix[1][3] = normalMatrix[3][1] = s13;
    normalMatrix[2][2] = s22;
    normalMatrix[2][3] = normalMatrix[3][2] = s23;
    normalMatrix[3][3] = s33;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) inverseMatrix[i][j] = i == j ? 1.0 : 0.0;

    double (&a)[4][4] = normalMatrix;
    double (&b)[4][4] = inverseMatrix;
    for (int c = 0; c < 4; ++c) {
        // On ties the upper row stays the pivot; a NaN pivot is not zero.
        int pivotRow = c;
        double largest = std::fabs(a[c][c]);
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > largest) {
                largest = std::fabs(a[r][c]);
                pivotRow = r;
            }
        if (largest == 0.0) return false;
        if (pivotRow != c) {
            for (int j = c; j < 4; ++j) std::swap(a[c][j], a[pivotRow][j]);
            for (int j = 0; j < 4; ++j) std::swap(b[c][j], b[pivotRow][j]);
        }
        const double pivot = a[c][c];
        for (int j = c + 1; j < 4; ++j) a[c][j] /= pivot;
        for (int j = 0; j < 4; ++j) b[c][j] /= pivot;
        for (int r = c + 1; r < 4; ++r) {
            const double factor = a[r][c];
            for (int j = c + 1; j < 4; ++j) a[r][j] -= factor * a[c][j];
            for (int j = 0; j < 4; ++j) b[r][j] -= factor * b[c][j];
        }
    }
    // Back substitution, each row using the rows already finished below it.
    for (int r = 2; r >= 0; --r)
        for (int c = 3; c > r; --c)
            for (int j = 0; j < 4; ++j) b[r][j] -= a[r][c] * b[c][j];
    return true;
}

void StrainFitWorkspace::StoreInverse(double inverse[12]) const {
    for (int i = 1; i < 4; ++i)
        for (int j = 0; j < 4; ++j) inverse[4 * (i - 1) + j] = inverseMatrix[i][j];
}

void StrainFitWorkspace::FitStrain(const double* displacement, const double inverse[12], double strain[6]) {
    // transpose(P) u of the three displacement components in one pass over
    // the points, each entry its own sum in point order (the first basis
    // row is 1).
    double projectedValues[3][4] = {};
    for (int k = 0; k < fitPointCount; ++k) {
        const double* const u = displacement + 3 * pointParticle[k];
        const double x = basis[1][k];
        const double y = basis[2][k];
        const double z = basis[3][k];
        for (int d = 0; d < 3; ++d) {
            projectedValues[d][0] += u[d];
            projectedValues[d][1] += x * u[d];
            projectedValues[d][2] += y * u[d];
            projectedValues[d][3] += z * u[d];
        }
    }
    // Only the gradient rows of the coefficients enter the strain; the
    // constant term (row 0) is left out.
    for (int d = 0; d < 3; ++d) {
        coefficients[d][0] = 0.0;
        for (int i = 1; i < 4; ++i) {
            double sum = 0.0;
            for (int j = 0; j < 4; ++j) sum += inverse[4 * (i - 1) + j] * projectedValues[d][j];
            coefficients[d][i] = sum;
        }
    }
    // g[d][a]: derivative of displacement component d by reference coordinate a.
    const double (&g)[3][4] = coefficients;
    strain[0] = g[0][1];
    strain[1] = g[1][2];
    strain[2] = g[2][3];
    strain[3] = 0.5 * (g[2][2] + g[1][3]);
    strain[4] = 0.5 * (g[0][3] + g[2][1]);
    strain[5] = 0.5 * (g[1][1] + g[0][2]);
}

void ComputeStrain_LCII(Model& model) { ComputeStrain_LCIIWith(model, NoStressUpdate{}); }
