// The kolv3d_pelk_plastic program; its traits are in programs/kolv3d_pelk_plastic.h.
#include "programs/kolv3d_pelk_plastic.h"
#include "programs/ProgramEntry.h"

int main() { return RunProgram(kKolv3dPelkPlasticProgram); }
