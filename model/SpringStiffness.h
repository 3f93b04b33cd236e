// The spring stiffnesses that a material's elastic constants give a bonded
// packing, with q the sum of the squared bond lengths over the sum of the
// particle volumes. The set-up selects them; the model generator bounds its
// time step with them.
#pragma once

// Three-dimensional programs: the normal spring from Young's modulus E and
// Poisson's ratio nu, and the shear spring from the normal one.
inline double NormalStiffness3d(double E, double nu, double q) { return ((E * 3) / (1 - 2 * nu)) / q; }
inline double ShearStiffness3d(double kn, double nu) { return ((1 - 4 * nu) * kn) / (nu + 1); }

// Four-dimensional programs: the normal spring from the corrected modulus;
// the mirror spring is the fourth-dimension ratio times it.
inline double NormalStiffness4d(double correctedE, double q) { return (correctedE * 6) / q; }
