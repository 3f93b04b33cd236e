// The explicit time loop of every program: loads from the
// time tables, the particle kernels, the program's strain fit and bond law,
// contact detection after enough travel, and the three histories.
#pragma once

#include "model/LoadGroup.h"
#include "model/Model.h"
#include "model/ParticleArrays.h"

// Finishes the set-up that needs the whole model, checks the names of every
// output file, creates "OutPut" when missing, writes the set-up log and opens
// the histories, then steps from time 0 while the time is below the end
// time. Throws InputError or OutputError (an output name with a '/', a name
// too long, a file that cannot be created) before the first file is written, OutputError when
// a history or result file cannot be written during the run, and
// UnstableRunError at an output or measure step whose state is not a number.
// A program without a bond law (computeForce null) moves under its loads
// and body force alone.
void SolveModelII(Model& model);

// The phases of one step after its output: body force, force loads, the
// program's own phase, strain fit and bond law, absorbing boundaries, the
// program's own phase, damping, integration with the acceleration, velocity
// and displacement loads, positions, and contact detection after enough
// travel. t is the time at the start of the step. The step keeps the values
// that only the outputs read (the undamped force) when nextStepWritesOutput.
void StepModel(Model& model, double t, bool nextStepWritesOutput);

// The group's table value at time t: linear between the points around t,
// extended backwards before the first time. False (and value untouched)
// from the last time on, when the table no longer acts.
bool EvaluateTimeTable(const LoadGroup& group, double t, double& value);

// Whether a step writes the output (or measure) lines: every interval-th
// step, step 0, and the last step of the run.
bool IsHistoryStep(int step, int interval, long long lastStep);

// Body of the step's last parallel region, particle by particle:
// ComputeDisplacement, then the position update: position += velocity * dt,
// travel += the step's L1 length, savedStateFlag := stateFlag, and
// w += wVelocity * dt in the four-dimensional programs. Returns whether the
// travel of one of the calling thread's particles now exceeds rebinDistance.
bool SolveModelIIBody(int n, ParticleArrays& a, double timeStep, double rebinDistance);

// Load steps; groups in file order, members in stored order, each on the
// group's axis only.
void ApplyDisplacementLoads(Model& model, double t);   // type 0: displacement := value
void ApplyForceLoads(Model& model, double t);          // type 2: force += value
void ApplyAccelerationLoads(Model& model, double t);   // type 3: acceleration := value
void ApplyVelocityLoads(Model& model, double t);       // type 1: velocity := value
void HoldDisplacementGroups(Model& model);             // type 0, active or not: velocity := 0
