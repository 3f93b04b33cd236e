// The kolv3d_dp program; its traits are in programs/kolv3d_dp.h.
#include "programs/kolv3d_dp.h"
#include "programs/ProgramEntry.h"

int main() { return RunProgram(kKolv3dDpProgram); }
