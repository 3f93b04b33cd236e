// Clamping of out-of-range ids, written to the set-up log.
#include "model/ConsistencyChecks.h"

#include "model/Model.h"

void MakeConsistency(Model& model) {
    std::ostream& log = model.log;
    log << "Make Consistency Begin" << std::endl;
    log << "Material List" << std::endl;
    const int lastMaterial = model.materialCount - 1;
    bool reported = false;
    int* materialId = model.arrays->materialId.data();
    for (int i = 0; i < model.particleCount; ++i) {
        // Only ids above the last material are changed; an id at or below it passes as it is.
        if (materialId[i] <= lastMaterial) continue;
        materialId[i] = lastMaterial;
        // Only the first clamped id is logged; later ones are changed without a message.
        if (reported) continue;
        reported = true;
        log << "Material Num of the particle is larger than the max number in the material list" << std::endl;
        log << "It is assigned to " << lastMaterial << " instead" << std::endl;
    }

    log << "Measure Point" << std::endl;
    const int lastParticle = model.particleCount - 1;
    // Reset so that the measure points get their own first report.
    reported = false;
    for (int k = 0; k < model.measureCount; ++k) {
        // Measure points follow the same rule: an id beyond the last particle index becomes that
        // index.
        if (model.measureIds[k] <= lastParticle) continue;
        model.measureIds[k] = lastParticle;
        if (reported) continue;
        reported = true;
        log << "The ID of the measure point is larger than the max number in the particle model" << std::endl;
        log << "It is assigned to " << lastParticle << " instead" << std::endl;
    }
    log << "Make Consistency End" << std::endl;
}
