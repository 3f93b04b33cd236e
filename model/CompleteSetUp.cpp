/*
 * Runs the whole-model set-up in a fixed order, ending with the program's own bond preparation
 * where it has one.
 */
#include "model/CompleteSetUp.h"

#include "model/Model.h"
#include "model/StrengthFactors.h"

void CompleteSetUp(Model& model) {
    model.BuildBonds();
    model.DetectContacts(0.0);
    ReadWebull(model);
    model.SelectMicroParameters();
    if (model.program.prepareBonds != nullptr) model.program.prepareBonds(model);
}
