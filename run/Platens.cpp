// Platen motion and the platen springs.
#include "run/Platens.h"

#include "run/TimeLoop.h"

void MovePlatens(Model& model, double t) {
    for (LoadGroup& group : model.loadGroups) {
        double velocity = 0.0;
        if (group.type != kLoadMovingPlaten || !EvaluateTimeTable(group, t, velocity)) continue;
        const double d = velocity * model.timeStep;
        group.boxMin[group.component] += d;
        group.boxMax[group.component] += d;
    }
}

void Model::ApplyPlatenBoundary() {
    ParticleArrays& a = *arrays;
    for (const LoadGroup& group : loadGroups) {
        if (group.type != kLoadMovingPlaten && group.type != kLoadFixedPlaten) continue;
        const int c = group.component;
        // Side 0 presses from below on the lower face, side 1 from above on
        // the upper face; other sides exert nothing.
        double face;
        double s;
        if (group.side == 0) {
            face = group.boxMin[c];
            s = 1.0;
        } else if (group.side == 1) {
            face = group.boxMax[c];
            s = -1.0;
        } else {
            continue;
        }
        for (const int p : group.members) {
            // The member's distance from the face into the specimen, less its
            // radius: negative while it presses into the platen.
            const double gap = s * (a.position[3 * p + c] - face) - a.radius[p];
            const double kn = materials[static_cast<std::size_t>(a.materialId[p])].normalStiffness;
            a.force[3 * p + c] += -(gap * (2.0 * kn)) * s;
        }
    }
}
