// Rigid loading platens of prx4d_jhb: load groups of type 10 move their faces
// at the velocity of their time table, and every platen holds its members
// against its face with a spring of twice their normal stiffness.
#pragma once

#include "model/Model.h"

// Moves both faces of every type-10 group whose table is active at t by the
// table's velocity times the time step, in file order.
void MovePlatens(Model& model, double t);
