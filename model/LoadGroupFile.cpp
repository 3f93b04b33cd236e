// Load-group file reader and member selection.
#include "model/LoadGroupFile.h"

#include <iostream>
#include <string>

#include "model/InputFile.h"

namespace {

// Values of a record without its time table: box, type, axis, point count.
constexpr int kFixedValues = 9;

// Types whose axis and time table the time loops use.
bool UsesTimeTable(int type, bool jhb) {
    // Types 0 to 3 always, the moving platen only under prx4d_jhb; absorbing groups and fixed
    // platens carry no table the loops read.
    return (type >= kLoadDisplacement && type <= kLoadAcceleration) || (jhb && type == kLoadMovingPlaten);
}

// A fixed platen needs an axis though it has no table.
bool UsesAxis(int type, bool jhb) { return UsesTimeTable(type, jhb) || (jhb && type == kLoadFixedPlaten); }

// A closed box: particles on a face or corner belong to it.
void SelectMembers(LoadGroup& g, const ParticleArrays& a, int n) {
    for (int j = 0; j < n; ++j) {
        const double* p = &a.position[3 * j];
        // Tested on the positions as read, before any step, with both bounds inclusive; the stored
        // value is the particle's id.
        if (g.boxMin[0] <= p[0] && p[0] <= g.boxMax[0] && g.boxMin[1] <= p[1] && p[1] <= g.boxMax[1] &&
            g.boxMin[2] <= p[2] && p[2] <= g.boxMax[2])
            g.members.push_back(a.id[j]);
    }
}

}  // namespace

int ReadLoadGroups(const std::string& fileName, std::vector<LoadGroup>& loadGroups, const ParticleArrays& arrays,
                   int n, const ProgramTraits& program) {
    InputFile in(fileName, "load-group file");
    const int count = in.ReadInt("the load-group count");
    if (count < 0) in.Fail("the load-group count must not be negative");
    // Checked before assign, so a huge count fails on the file's size instead of allocating that
    // many groups.
    in.RequireRoomFor(count, kFixedValues, "load groups");
    loadGroups.assign(static_cast<std::size_t>(count), LoadGroup{});
    const bool jhb = program.IsJhb();

    for (int k = 0; k < count; ++k) {
        LoadGroup& g = loadGroups[k];
        in.SetRecord("load group " + std::to_string(k));
        g.boxMin[0] = in.ReadDouble("xmin");
        g.boxMax[0] = in.ReadDouble("xmax");
        g.boxMin[1] = in.ReadDouble("ymin");
        g.boxMax[1] = in.ReadDouble("ymax");
        g.boxMin[2] = in.ReadDouble("zmin");
        g.boxMax[2] = in.ReadDouble("zmax");
        g.type = in.ReadInt("the load type");
        g.component = in.ReadInt("the axis");
        // Types that never read the axis may hold any integer there.
        if (UsesAxis(g.type, jhb) && (g.component < 0 || g.component > 2))
            in.Fail("the axis is " + std::to_string(g.component) + "; load type " + std::to_string(g.type) +
                    " needs 0 (x), 1 (y) or 2 (z)");
        const int points = in.ReadInt("the point count");
        if (points < 0) in.Fail("the point count must not be negative");
        if (UsesTimeTable(g.type, jhb) && points < 2)
            in.Fail("load type " + std::to_string(g.type) + " needs a time table of at least 2 points, found " +
                    std::to_string(points));
        // A fixed platen's record holds the side and two more values that are read and dropped to
        // keep the values after them in place.
        if (jhb && g.type == kLoadFixedPlaten) {
            g.side = in.ReadInt("the platen side");
            in.ReadDouble("a platen value (not used)");
            in.ReadDouble("a platen value (not used)");
        } else if (jhb && g.type == kLoadMovingPlaten) {
            g.side = in.ReadInt("the platen side");
        }

        SelectMembers(g, arrays, n);

        // Two values per point: its time here, its table value below.
        in.RequireRoomFor(points, 2, "time-table points");
        g.times.resize(static_cast<std::size_t>(points));
        for (int p = 0; p < points; ++p) {
            g.times[p] = in.ReadDouble("a time");
            // Strict increase only for table types; times 0, 1, 1 fail at the third point.
            if (p > 0 && UsesTimeTable(g.type, jhb) && !(g.times[p] > g.times[p - 1]))
                in.Fail("the times of the time table must increase strictly");
        }
        std::cout << "TOTOAL BALLS: " << g.memberCount() << std::endl;

        g.values.resize(static_cast<std::size_t>(points));
        for (double& v : g.values) v = in.ReadDouble("a time-table value");
        if (g.type == kLoadForce) {
            // The file gives the group's total force; each member gets its share.
            const double share = g.memberCount() != 0 ? 1.0 / static_cast<double>(g.memberCount()) : 0.0;
            for (double& v : g.values) v = share * v;
        }
    }
    // The count read, equal to loadGroups.size().
    return count;
}
