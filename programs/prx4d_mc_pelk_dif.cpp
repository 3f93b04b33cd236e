// The prx4d_mc_pelk_dif program; its traits are in programs/prx4d_mc_pelk_dif.h.
#include "programs/prx4d_mc_pelk_dif.h"
#include "programs/ProgramEntry.h"

int main() { return RunProgram(kPrx4dMcPelkDifProgram); }
