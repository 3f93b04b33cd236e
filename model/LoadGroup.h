// A load group: a box in space, the particles that were inside it as read,
// a load type on one axis and its time table.
#pragma once

#include <vector>

enum LoadType {
    kLoadDisplacement = 0,
    kLoadVelocity = 1,
    kLoadForce = 2,
    kLoadAcceleration = 3,
    kLoadAbsorbing = 4,
    kLoadMovingPlaten = 10,  // prx4d_jhb
    kLoadFixedPlaten = 11,   // prx4d_jhb
};

struct LoadGroup {
    double boxMin[3] = {};
    double boxMax[3] = {};
    int type = 0;
    int component = 0;  // 0 x, 1 y, 2 z
    // The time table; force values are already shared among the members.
    std::vector<double> values;
    std::vector<double> times;
    // Member particle ids (equal to their indexes), in index order.
    std::vector<int> members;
    // prx4d_jhb platens: 0 lower face, 1 upper face, other values no force.
    int side = 0;

    int pointCount() const { return static_cast<int>(times.size()); }
    int memberCount() const { return static_cast<int>(members.size()); }
};
