// The set-up that needs the whole model, done at the start of the time loop:
// bonds and their slots, the first contacts, strength factors, stiffnesses.
#pragma once

class Model;

void CompleteSetUp(Model& model);
