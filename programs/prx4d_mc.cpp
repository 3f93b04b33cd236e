// The prx4d_mc program; its traits are in programs/prx4d_mc.h.
#include "programs/prx4d_mc.h"
#include "programs/ProgramEntry.h"

int main() { return RunProgram(kPrx4dMcProgram); }
