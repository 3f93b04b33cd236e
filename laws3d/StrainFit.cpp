// Point collection, normal-matrix inversion and the fit of the strain.
#include "laws3d/StrainFit.h"

#include <cmath>
#include <utility>

#if defined(__AVX__)
#include <immintrin.h>
#endif

StrainFitWorkspace::StrainFitWorkspace() : fitPointCount(0) {}

void StrainFitWorkspace::CollectPoints(const ParticleArrays& a, int p) {
    const int* const slots = a.bondSlots.data() + kSlotStride * p;
    const int* const alive = a.slotAlive.data() + kSlotStride * p;
    const int count = slots[kMaxSlots];
    const bool intactOnly = a.stateFlag[p] != 0.0;
    fitPointCount = 1;
    pointParticle[0] = p;
    for (int s = 0; s < count; ++s)
        if (!intactOnly || alive[s] == 1) pointParticle[fitPointCount++] = slots[s];
}

bool StrainFitWorkspace::InvertNormalMatrix(const double* reference) {
    if (fitPointCount < 4) return false;
    // transpose(P) P in one pass over the points: every entry is its own sum
    // in point order, as a separate loop per entry would form it; the first
    // basis row is 1, whose products are the other factor exactly. The
    // matrix is symmetric, so each sum serves two entries.
    double s00 = 0.0, s01 = 0.0, s02 = 0.0, s03 = 0.0, s11 = 0.0, s12 = 0.0, s13 = 0.0, s22 = 0.0, s23 = 0.0,
           s33 = 0.0;
    for (int k = 0; k < fitPointCount; ++k) {
        const double* const X = reference + 3 * pointParticle[k];
        const double x = X[0];
        const double y = X[1];
        const double z = X[2];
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

namespace {

// The strain (xx, yy, zz, yz, xz, xy; tensor shears) from g[a][d], the
// derivative of displacement component d by reference coordinate a.
void SymmetricGradient(const double g[3][4], double strain[6]) {
    strain[0] = g[0][0];
    strain[1] = g[1][1];
    strain[2] = g[2][2];
    strain[3] = 0.5 * (g[1][2] + g[2][1]);
    strain[4] = 0.5 * (g[2][0] + g[0][2]);
    strain[5] = 0.5 * (g[0][1] + g[1][0]);
}

}  // namespace

// transpose(P) u of the three displacement components in one pass over the
// points, each entry its own sum in point order (the first basis row is 1);
// then the gradient rows 1 to 3 of inverse times those sums (the constant
// term, row 0, does not enter the strain).
#if defined(__AVX__)

// The components side by side in the lanes of one vector: lane d of sums[j]
// is entry j of component d.
void StrainFitWorkspace::FitStrain(const double* reference, const double* displacement, const double inverse[12],
                                   double strain[6]) const {
    const __m256i xyz = _mm256_set_epi64x(0, -1, -1, -1);
    __m256d sums[4] = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd()};
    for (int k = 0; k < fitPointCount; ++k) {
        const double* const X = reference + 3 * pointParticle[k];
        const __m256d u = _mm256_maskload_pd(displacement + 3 * pointParticle[k], xyz);
        sums[0] = _mm256_add_pd(sums[0], u);
        for (int j = 1; j < 4; ++j) sums[j] = _mm256_add_pd(sums[j], _mm256_mul_pd(_mm256_set1_pd(X[j - 1]), u));
    }
    alignas(32) double g[3][4];
    for (int a = 0; a < 3; ++a) {
        __m256d sum = _mm256_setzero_pd();
        for (int j = 0; j < 4; ++j)
            sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_set1_pd(inverse[4 * a + j]), sums[j]));
        _mm256_store_pd(g[a], sum);
    }
    SymmetricGradient(g, strain);
}

#else

void StrainFitWorkspace::FitStrain(const double* reference, const double* displacement, const double inverse[12],
                                   double strain[6]) const {
    double sums[3][4] = {};
    for (int k = 0; k < fitPointCount; ++k) {
        const double* const u = displacement + 3 * pointParticle[k];
        const double* const X = reference + 3 * pointParticle[k];
        for (int d = 0; d < 3; ++d) {
            sums[d][0] += u[d];
            for (int j = 1; j < 4; ++j) sums[d][j] += X[j - 1] * u[d];
        }
    }
    double g[3][4];
    for (int a = 0; a < 3; ++a)
        for (int d = 0; d < 3; ++d) {
            double sum = 0.0;
            for (int j = 0; j < 4; ++j) sum += inverse[4 * a + j] * sums[d][j];
            g[a][d] = sum;
        }
    SymmetricGradient(g, strain);
}

#endif

void ComputeStrain_LCII(Model& model) { ComputeStrain_LCIIWith(model, NoStressUpdate{}); }
