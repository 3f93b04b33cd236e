/* The tension example's four input files, followed by tension and 0. */
header.dat particles.dat materials.dat loads.dat tension 0
