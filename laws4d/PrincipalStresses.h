// Principal stresses of a symmetric stress tensor by the trigonometric method.
#pragma once

// stress: (xx, yy, zz, yz, xz, xy); principal receives s1 >= s2 >= s3.
void ComputePrincipalStresses(const double stress[6], double principal[3]);
