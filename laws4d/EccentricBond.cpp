// prx4d_ecc's bond evaluation in the four-dimensional frame. Contacts are
// the frame's, between the centres.
#include "laws4d/EccentricBond.h"

#include "model/EccentricLength.h"

namespace prx4d_ecc {

EccentricLaw::EccentricLaw(Model& model)
    : BondArrays4d(model),
      eccentricity(model.arrays->eccentricity.data()),
      threshold(model.eccLengthRatio),
      stiffnessFactor(model.eccStiffnessFactor) {}

inline void EccentricLaw::Bond(int i, int slot, int j, double f[3], double& fw) const {
    // The eccentricity vectors keep their direction while the particles move.
    const double* const ei = eccentricity + 3 * i;
    const double* const ej = eccentricity + 3 * j;
    const double* const xi = position + 3 * i;
    const double* const xj = position + 3 * j;
    const double pi[3] = {xi[0] + ei[0], xi[1] + ei[1], xi[2] + ei[2]};
    const double pj[3] = {xj[0] + ej[0], xj[1] + ej[1], xj[2] + ej[2]};
    const double L0 = std::sqrt(EccentricReferenceLengthSquared(referencePosition, eccentricity, i, j));
    bond4d::Bond b;
    if (!bond4d::MeasureBond(pi, pj, L0, w[i], w[j], w0[i], w0[j], b)) return;
    bond4d::PairValues pair = bond4d::PairValuesOf(materials, materialId[i], materialId[j]);
    if (b.L0 > threshold) {
        pair.kn *= stiffnessFactor;
        pair.k4 *= stiffnessFactor;
    }
    if (b.E > pair.c * slotFactor[slot]) {
        BreakBond(i, slot);
        return;
    }
    const double fn = bond4d::NormalFactor(b, pair.kn);
    // The long-bond reduction is decided on the distance of the centres.
    const double centreDistance = bond4d::Distance(referencePosition + 3 * i, referencePosition + 3 * j);
    const double f4 = bond4d::MirrorFactor(b, bond4d::MirrorStiffness(pair.k4, centreDistance, radius[i], radius[j]));
    bond4d::AddBondContribution(b, fn, f4, f, fw);
}

void ComputeForce_LCIII(Model& model) { bond4d::ComputeForce_LCIII(model, EccentricLaw(model)); }

}  // namespace prx4d_ecc
