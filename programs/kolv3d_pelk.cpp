// The kolv3d_pelk program; its traits are in programs/kolv3d_pelk.h.
#include "programs/kolv3d_pelk.h"
#include "programs/ProgramEntry.h"

int main() { return RunProgram(kKolv3dPelkProgram); }
