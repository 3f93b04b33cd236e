// The bond law of prx4d_ecc: prx4d's elastic-brittle law between the
// eccentric points of the two particles (centre plus eccentricity vector),
// with both stiffnesses scaled down for bonds longer than the model's
// eccentric threshold. It runs in prx4d's kernel: the eccentric points are
// its packed positions, and the eccentric reference length and scaled
// stiffnesses are kept per slot.
#pragma once

class Model;

namespace prx4d_ecc {

// The bond and contact forces of one step.
void ComputeForce_LCIII(Model& model);

}  // namespace prx4d_ecc
