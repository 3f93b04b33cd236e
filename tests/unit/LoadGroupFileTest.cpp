// Load groups: member selection, force sharing, platen records and bad records.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "model/LoadGroupFile.h"
#include "model/ParticleFile.h"
#include "support/ErrorOf.h"
#include "support/TestDirectory.h"
#include "support/TestTraits.h"

namespace {

const ProgramTraits kPrx4d = MakeTraits(ParticleLayout::Prx4d, MaterialVariant::Elastic);
// Under the JHB traits a platen record of type 10 or 11 carries a side value right after its point
// count; kPrx4d reads the same text without it.
const ProgramTraits kJhb = MakeTraits(ParticleLayout::Prx4dJhb, MaterialVariant::Jhb);

// Four particles at x = 0, 1, 2, 3 (y = z = 0).
ParticleArrays Row() {
    ParticleArrays a;
    AllocateParticleArrays(a, ParticleLayout::Prx4d, 4);
    for (int i = 0; i < 4; ++i) {
        a.id[i] = i;
        a.position[3 * i] = i;
    }
    return a;
}

struct Result {
    std::vector<LoadGroup> groups;
    std::string console;
    std::string error;
};

// Writes the text as l.dat in a fresh test directory and reads it against the four-particle row.
// An empty error means the read succeeded, and console holds what the reader printed.
Result Read(const std::string& text, const ProgramTraits& program = kPrx4d) {
    TestDirectory dir;
    dir.Write("l.dat", text);
    Result r;
    const ParticleArrays a = Row();
    std::ostringstream console;
    // cout is sent to a string buffer while the file is read, so the member counts it prints can
    // be compared.
    std::streambuf* old = std::cout.rdbuf(console.rdbuf());
    r.error = ErrorOf([&] { ReadLoadGroups(dir.File("l.dat"), r.groups, a, 4, program); });
    // cout is restored before console is destroyed, so later output does not go into a dead
    // buffer.
    std::cout.rdbuf(old);
    r.console = console.str();
    return r;
}

TEST(LoadGroupFile, ForceIsSharedAmongMembers) {
    // Each record is a box (x, y and z minimum and maximum), a load type, an axis, a point count,
    // the times and then the values. The type 2 forces 10 and 20, shared by four members, become
    // 2.5 and 5.0. The second box, x from 5 to 6, holds no particle, and its values come out as 0.
    const Result r = Read("2   0 3 -1 1 -1 1  2 0 2  0 1  10 20   5 6 -1 1 -1 1  2 1 2  0 1  10 20");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.groups[0].members, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(r.groups[0].values, (std::vector<double>{2.5, 5.0}));
    EXPECT_EQ(r.groups[0].times, (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ(r.groups[1].memberCount(), 0);
    EXPECT_EQ(r.groups[1].values, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(r.console, "TOTOAL BALLS: 4\nTOTOAL BALLS: 0\n");
}

TEST(LoadGroupFile, ClosedBoxesAndOverlappingGroups) {
    const Result r = Read(
        "4   1 2 0 0 0 0  0 0 2 0 1 5 5"   // faces and corners belong
        "    2 1 -1 1 -1 1  1 0 2 0 1 5 5"  // minimum above maximum: empty
        "    1.5 9 -1 1 -1 1  3 2 2 0 1 5 5"
        "    -9 9 -9 9 -9 9  4 7 0");       // absorbing, any axis, no table
    ASSERT_EQ(r.error, "");
    // Particles 1 and 2 sit on the faces x = 1 and x = 2, and y = z = 0 lies on the box's flat
    // sides, so they count as inside.
    EXPECT_EQ(r.groups[0].members, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.groups[1].memberCount(), 0);
    EXPECT_EQ(r.groups[2].members, (std::vector<int>{2, 3}));
    EXPECT_EQ(r.groups[2].values, (std::vector<double>{5.0, 5.0}));  // only force is divided
    // The box from -9 to 9 on every axis takes all four particles, although its record has no time
    // table.
    EXPECT_EQ(r.groups[3].memberCount(), 4);
    EXPECT_EQ(r.groups[3].pointCount(), 0);
}

TEST(LoadGroupFile, PlatenRecordsCarryTheirSideOnlyInJhb) {
    const std::string text = "2   -1 0.5 -1 1 -1 1  11 0 0  1 7.5 8.5   2.5 9 -1 1 -1 1  10 0 2  0  0 1 -2 -2";
    const Result jhb = Read(text, kJhb);
    ASSERT_EQ(jhb.error, "");
    // Group 0's box, x from -1 to 0.5, holds only particle 0, and the side 1 follows its point
    // count of 0.
    EXPECT_EQ(jhb.groups[0].side, 1);
    EXPECT_EQ(jhb.groups[0].members, (std::vector<int>{0}));
    EXPECT_EQ(jhb.groups[1].side, 0);
    EXPECT_EQ(jhb.groups[1].values, (std::vector<double>{-2.0, -2.0}));
    // Elsewhere the same text is read without the side values and fails.
    EXPECT_NE(Read(text, kPrx4d).error, "");
}

TEST(LoadGroupFile, BadRecordsAreErrors) {
    const struct {
        const char* text;
        const ProgramTraits* program;
        const char* message;
    } cases[] = {
        {"-2", &kPrx4d, "load-group count must not be negative"},
        {"1  0 1 0 1 0 1  0 3 2 0 1 0 0", &kPrx4d, "the axis is 3; load type 0 needs 0 (x), 1 (y) or 2 (z)"},
        {"1  0 1 0 1 0 1  1 0 1 0 5", &kPrx4d, "load type 1 needs a time table of at least 2 points, found 1"},
        {"1  0 1 0 1 0 1  2 0 3 0 1 1 5 5 5", &kPrx4d, "times of the time table must increase strictly"},
        {"1  0 1 0 1 0 1  3 0 -1", &kPrx4d, "point count must not be negative"},
        {"1  0 1 0 1 0 1  0 0 2 0 1 0", &kPrx4d, "too short for the 2 time-table points"},
        {"1  0 1 0 1 0 1  0 0.0 2 0 1 0 0", &kPrx4d, "expected the axis as an integer, found \"0.0\""},
        {"1  0 1 0 1 0 1  11 -1 0 0 0 0", &kJhb, "the axis is -1; load type 11"},
        {"1  0 1 0 1 0 1  10 0 1 0 0 1", &kJhb, "load type 10 needs a time table of at least 2 points"},
    };
    // A case passes when its message appears anywhere in the error; on a mismatch the text and the
    // full error are printed.
    for (const auto& c : cases) {
        const Result r = Read(c.text, *c.program);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.text << "\n" << r.error;
    }
}

TEST(LoadGroupFile, OtherTypesAreReadWithoutChecks) {
    // Type 7 accepts axis 9 and a one-point table. Under kPrx4d a type 10 record with axis 5 and
    // no points ends without a side value and still reads.
    const Result r = Read("2  0 1 0 1 0 1  7 9 1 5 6   0 1 0 1 0 1  10 5 0", kPrx4d);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.groups[0].values, (std::vector<double>{6.0}));
}

}  // namespace
