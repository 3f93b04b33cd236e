// The prx4d program; its traits are in programs/prx4d.h.
#include "programs/prx4d.h"
#include "programs/ProgramEntry.h"

int main() { return RunProgram(kPrx4dProgram); }
