/* The tiny example's four input files, followed by tiny and 0. */
header.dat particles.dat materials.dat loads.dat tiny 0
