// The kolv3d program; its traits are in programs/kolv3d.h.
#include "programs/kolv3d.h"
#include "programs/ProgramEntry.h"

int main() { return RunProgram(kKolv3dProgram); }
