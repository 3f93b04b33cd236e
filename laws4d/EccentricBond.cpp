// prx4d_ecc's bond evaluation: prx4d's kernel, whose set-up of the slot
// values and packed positions follows the program's eccentric layout.
#include "laws4d/EccentricBond.h"

#include "laws4d/ElasticBrittleBond4d.h"

namespace prx4d_ecc {

void ComputeForce_LCIII(Model& model) { prx4d::ComputeForce_LCIII(model); }

}  // namespace prx4d_ecc
