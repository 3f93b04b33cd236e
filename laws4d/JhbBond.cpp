// prx4d_jhb's first loop and failure test in the Mohr-Coulomb law.
#include "laws4d/JhbBond.h"

#include "pelk/KOLVPELKV0.h"

namespace prx4d_jhb {

// Runs as the law's StartStep inside the launcher's parallel region; the omp for has no nowait, so
// its closing barrier makes every particle's sums and JHB value complete before any bond reads
// them through JhbVariant.
void ComputeParticleLawBody(Model& model) {
    ParticleArrays& a = *model.arrays;
    const int n = model.particleCount;
    const double* const position = a.position.data();
    const double* const reference = a.referencePosition.data();
    const double* const radius = a.radius.data();
    const double* const slotFactor = a.slotFactor.data();
    const double* const stateFlag = a.stateFlag.data();
    const int* const bondSlots = a.bondSlots.data();
    const int* const contactSlots = a.contactSlots.data();
    const int* const materialId = a.materialId.data();
    double* const tensor = a.tensor.data();
    double* const previousStress = a.previousStress.data();
    double* const elongationSum = a.jhbElongationSum.data();
    double* const lengthSquaredSum = a.jhbLengthSquaredSum.data();
    double* const referenceSquaredSum = a.jhbReferenceLengthSquaredSum.data();
    double* const particleValue = a.jhbParticleValue.data();
#pragma omp for schedule(static)
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 6; ++k) {
            // The tensor is kept as previousStress, then cleared for this step.
            previousStress[6 * i + k] = tensor[6 * i + k];
            tensor[6 * i + k] = 0.0;
        }
        double elongation = 0.0;
        double lengths = 0.0;
        double references = 0.0;
        // Bonds within critical times their factor: intact, softening, or
        // broken and compressed. Coincident centres are passed over, as in
        // the bond law, so that no zero length enters the sums.
        const int first = kSlotStride * i;
        const int count = bondSlots[first + kMaxSlots];
        for (int s = 0; s < count; ++s) {
            const int j = bondSlots[first + s];
            const double L = bond4d::Distance(position + 3 * i, position + 3 * j);
            if (L == 0.0) continue;
            const double L0 = bond4d::Distance(reference + 3 * i, reference + 3 * j);
            const double E = L - L0;
            double kn;
            double k4;
            double critical;
            double softening;
            model.PairMicroParameters(i, j, kn, k4, critical, softening);
            // The negated test also passes over a bond whose comparison involves a NaN. Example:
            // critical 0.01 with slot factor 0.5 counts the bond only while E <= 0.005; a slot
            // with factor 0 counts only while E <= 0.
            if (!(E <= critical * slotFactor[first + s])) continue;
            references += L0 * L0;
            lengths += L * L;
            elongation += E;
        }
        // Overlapping contacts count with their (negative) gap.
        const int contacts = contactSlots[first + kMaxSlots];
        for (int s = 0; s < contacts; ++s) {
            const int j = contactSlots[first + s];
            Overlap o;
            // For a contact, the radius sum stands in for the rest length, and the gap for the
            // elongation.
            if (!MeasureOverlap(position, radius, i, j, o)) continue;
            elongation += o.gap;
            references += (radius[i] + radius[j]) * (radius[i] + radius[j]);
            lengths += o.distance * o.distance;
        }
        elongationSum[i] = elongation;
        lengthSquaredSum[i] = lengths;
        referenceSquaredSum[i] = references;
        // q is the relative excess of squared rest lengths over squared current lengths. Example:
        // references 4, lengths 3.61 give q ≈ 0.108, positive when the particle is compressed
        // overall. With nothing counted, q is 0 and no 0/0 is formed.
        const double q = references != 0.0 ? references / lengths - 1.0 : 0.0;
        const double* const p = model.materials[static_cast<std::size_t>(materialId[i])].jhbParticleParameters;
        double value;
        // The first argument is 1 for a particle whose state flag is 0 and 0 otherwise; the eleven
        // material parameters are passed in order.
        KOLVPELK::KOLVPELKV0::JHB_PELK_Particle(stateFlag[i] == 0.0 ? 1.0 : 0.0, q, p[0], p[1], p[2], p[3], p[4],
                                                p[5], p[6], p[7], p[8], p[9], p[10], value);
        particleValue[i] = value;
    }
}

bool JhbVariant::Fails(int i, int j, double I, const double S[6], const bond4d::Bond& b) const {
    // The mean stress resolved on the bond's direction (xx, yy, zz, yz, xz, xy).
    const double n[3] = {b.d[0] / b.L, b.d[1] / b.L, b.d[2] / b.L};
    // n·S·n with the shear entries placed symmetrically: S[5] pairs x with y, S[4] pairs x with z,
    // and S[3] pairs y with z.
    const double normalStress = n[0] * (S[0] * n[0] + S[5] * n[1] + S[4] * n[2]) +
                                n[1] * (S[5] * n[0] + S[1] * n[1] + S[3] * n[2]) +
                                n[2] * (S[4] * n[0] + S[3] * n[1] + S[2] * n[2]);
    // Positive while the bond is shorter than at rest; a bond without a
    // reference length has no strain rate.
    const double rate = b.L0 != 0.0 ? (b.L0 - b.L) / (b.L0 * rateTime) : 0.0;
    double strength = I * (jhbParticleValue[i] + jhbParticleValue[j]) * 0.5;
    if (savedStateFlag[i] == 0.0 && savedStateFlag[j] == 0.0) strength *= 0.1;
    const Material* const materials = model.materials.data();
    const double bondParameter = (materials[static_cast<std::size_t>(model.arrays->materialId[i])].jhbBondParameter +
                                  materials[static_cast<std::size_t>(model.arrays->materialId[j])].jhbBondParameter) *
                                 0.5;
    int failed = 0;
    KOLVPELK::KOLVPELKV0::JHB_PELK_Bond(normalStress, rate, bondParameter, strength, failed);
    // Only a library result of exactly 1 counts as failure.
    return failed == 1;
}

// rateTime is the time at the end of the step, so the rates in Fails use time + timeStep.
void ComputeForce_LCIII(Model& model) {
    const ParticleArrays& a = *model.arrays;
    mohr_coulomb::ComputeForce_LCIII(
        model, JhbVariant{model, a.radius.data(), a.savedStateFlag.data(), a.jhbElongationSum.data(),
                          a.jhbParticleValue.data(), model.time + model.timeStep});
}

}  // namespace prx4d_jhb
