/* The crushing example's four input files, followed by crush and 0. */
header.dat particles.dat materials.dat loads.dat crush 0
