// The prx4d_ecc program; its traits are in programs/prx4d_ecc.h.
#include "programs/prx4d_ecc.h"
#include "programs/ProgramEntry.h"

int main() { return RunProgram(kPrx4dEccProgram); }
