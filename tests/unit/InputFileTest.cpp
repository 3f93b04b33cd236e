// The strict token reader: whole tokens only, and messages that say where.
#include <gtest/gtest.h>

#include "model/InputFile.h"
#include "support/ErrorOf.h"
#include "support/TestDirectory.h"

namespace {

// Each case holds one token, whether ReadInt accepts it, and the value it should give.
struct IntCase {
    const char* text;
    bool valid;
    int value;
};

TEST(InputFile, IntegersAreWholeTokens) {
    // Only an optional sign followed by digits is accepted. Decimal points, trailing letters, a
    // bare sign and values past the int maximum 2147483647 are all rejected.
    const IntCase cases[] = {
        {"42", true, 42},     {"+5", true, 5},       {"-3", true, -3},  {"1.0", false, 0},
        {"100.0", false, 0},  {"12abc", false, 0},   {"abc", false, 0}, {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"-", false, 0},
    };
    TestDirectory dir;
    for (const IntCase& c : cases) {
        // The file is rewritten for each case and opened anew, so each read sees a single token.
        dir.Write("f.txt", c.text);
        InputFile in(dir.File("f.txt"), "test file");
        if (c.valid) {
            EXPECT_EQ(in.ReadInt("the count"), c.value) << c.text;
        } else {
            // A rejected token is reported by throwing, and ErrorOf turns that into a non-empty
            // message.
            EXPECT_NE(ErrorOf([&] { in.ReadInt("the count"); }), "") << c.text;
        }
    }
}

struct DoubleCase {
    const char* text;
    bool valid;
    double value;
};

TEST(InputFile, NumbersArePlainDecimals) {
    // Signs, exponents and a leading or trailing point are accepted. Rejected are inf, nan, hex
    // floats, a second point, a comma, two signs, an exponent without digits before it, and 1e999,
    // which overflows a double.
    const DoubleCase cases[] = {
        {"1.5", true, 1.5},  {"-2e3", true, -2000.0}, {"+.5", true, 0.5},   {"3.", true, 3.0},
        {"7", true, 7.0},    {"1E-2", true, 0.01},    {"inf", false, 0},    {"nan", false, 0},
        {"0x1p3", false, 0}, {"1.5.2", false, 0},     {"1,5", false, 0},    {"1e999", false, 0},
        {"+-1", false, 0},   {"e5", false, 0},
    };
    TestDirectory dir;
    for (const DoubleCase& c : cases) {
        dir.Write("f.txt", c.text);
        InputFile in(dir.File("f.txt"), "test file");
        if (c.valid) {
            EXPECT_EQ(in.ReadDouble("x"), c.value) << c.text;
        } else {
            EXPECT_NE(ErrorOf([&] { in.ReadDouble("x"); }), "") << c.text;
        }
    }
}

TEST(InputFile, MessagesNameFileLineValueAndRecord) {
    TestDirectory dir;
    dir.Write("parts.dat", "2\n0 1.5\n1 abc\n");
    InputFile in(dir.File("parts.dat"), "particle file");
    in.ReadInt("count");
    in.ReadInt("id");
    in.ReadDouble("x");
    // From here on, messages add this label in parentheses after the position.
    in.SetRecord("particle record 1");
    in.ReadInt("id");
    const std::string message = ErrorOf([&] { in.ReadDouble("the radius"); });
    EXPECT_NE(message.find("particle file \"" + dir.File("parts.dat") + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("line 3, value 5 (particle record 1)"), std::string::npos) << message;
    EXPECT_NE(message.find("expected the radius as a number, found \"abc\""), std::string::npos) << message;

    // The failed token "abc" still counted as value 5, so the read that finds the end reports
    // value 6.
    const std::string atEnd = ErrorOf([&] { in.ReadInt("the id"); });
    EXPECT_NE(atEnd.find("ends before value 6 (particle record 1): the id (an integer) is missing"), std::string::npos)
        << atEnd;
}

TEST(InputFile, MissingFileIsAnErrorUnlessOptional) {
    TestDirectory dir;
    // The constructor throws when the file is missing, while OpenIfPresent returns a reader that
    // is not open.
    const std::string message = ErrorOf([&] { InputFile in(dir.File("none.dat"), "material file"); });
    EXPECT_NE(message.find("cannot open the material file"), std::string::npos) << message;
    EXPECT_FALSE(InputFile::OpenIfPresent(dir.File("none.dat"), "x").IsOpen());
}

TEST(InputFile, LeadingIntegerAsFormattedExtractionTakesIt) {
    TestDirectory dir;
    const struct {
        const char* text;
        bool found;
        const char* value;
    } cases[] = {{"4", true, "4"},     {"  -2 x", true, "-2"}, {"1.0", true, "1"},
                 {"8cores", true, "8"}, {"abc", false, ""},     {"", false, ""},
                 {"-", false, ""},      {"+007", true, "7"},    {"-0", true, "0"},
                 {"99999999999", true, "99999999999"},  // beyond an int, as a count above any limit
                 {"-00099999999999999999999", true, "-99999999999999999999"}};
    for (const auto& c : cases) {
        dir.Write("n.txt", c.text);
        InputFile in(dir.File("n.txt"), "thread-count file");
        std::string value = "unchanged";
        EXPECT_EQ(in.ReadLeadingInteger(value), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// The reader takes the file in 1 MiB pieces and scans tokens in place: a token
// across the end of a piece is still read whole, and on its own line.
struct BoundaryCase {
    const char* token;
    double value;
    const char* error;  // "" when accepted
};

TEST(InputFile, TokensAcrossTheBufferEndAreWhole) {
    // The reader's piece size is 1 MiB.
    constexpr std::size_t kPiece = 1 << 20;
    const BoundaryCase cases[] = {
        {"-1.25e+02", -125.0, ""},
        {"0.0024142135623730953", 0.0024142135623730953, ""},
        {"1.5.2", 0, "expected x as a number, found \"1.5.2\""},
        {"1e999", 0, "x \"1e999\" is outside the range of a double"},
    };
    TestDirectory dir;
    for (const BoundaryCase& c : cases) {
        const std::size_t length = std::string(c.token).size();
        // `before` bytes of the token lie in the first piece: from none to all.
        for (std::size_t before = 0; before <= length; ++before) {
            // "7" fills byte 0 and line - 1 line ends follow, so the token starts at byte kPiece -
            // before on line `line`. For example, before = 0 puts the token at byte 1048576, the
            // first byte of the second piece.
            const std::size_t line = kPiece - before;  // "7", then one line end per byte up to the token
            dir.Write("f.txt", "7" + std::string(line - 1, '\n') + c.token + " 8");
            InputFile in(dir.File("f.txt"), "test file");
            const std::string where = std::string(c.token) + ", " + std::to_string(before) + " bytes before";
            // The leading 7 is read first, so the token under test is value 2.
            EXPECT_EQ(in.ReadInt("count"), 7) << where;
            if (*c.error == '\0') {
                EXPECT_EQ(in.ReadDouble("x"), c.value) << where;
                EXPECT_EQ(in.ReadInt("count"), 8) << where;
                // After the trailing 8, nothing is left to read.
                EXPECT_TRUE(in.AtEnd()) << where;
            } else {
                const std::string message = ErrorOf([&] { in.ReadDouble("x"); });
                // The message places the token at its own line and as value 2, wherever the piece
                // boundary falls.
                EXPECT_NE(message.find("line " + std::to_string(line) + ", value 2: " + c.error), std::string::npos)
                    << where << ": " << message;
            }
        }
    }
}

TEST(InputFile, WordsLongerThanTheBufferAreWhole) {
    // 5 << 19 is 2621440 bytes, which is 2.5 pieces.
    const std::string word(5 << 19, 'w');  // two and a half pieces of 1 MiB
    TestDirectory dir;
    dir.Write("f.txt", "\n" + word + "\n9");
    InputFile in(dir.File("f.txt"), "test file");
    EXPECT_EQ(in.ReadWord("a word"), word);
    EXPECT_EQ(in.ReadInt("count"), 9);
    EXPECT_TRUE(in.AtEnd());
    // The word is value 1 and 9 is value 2, so the first missing value is 3.
    EXPECT_NE(ErrorOf([&] { in.ReadInt("the id"); }).find("ends before value 3: the id (an integer) is missing"),
              std::string::npos);
}

TEST(InputFile, CountsLargerThanTheFileFailBeforeAnythingIsSized) {
    TestDirectory dir;
    dir.Write("f.txt", "1000000000 1 2 3");
    InputFile in(dir.File("f.txt"), "particle file");
    in.ReadInt("count");
    // A count of 1000000000 records of 27 values cannot fit in the three values that remain, so
    // RequireRoomFor fails before any array is sized for it.
    EXPECT_NE(ErrorOf([&] { in.RequireRoomFor(1000000000, 27, "particle records"); }).find("too short for the 1000000000 particle records of 27 values"),
              std::string::npos);
    // One record of three values fits exactly into the remaining "1 2 3", so this call does not
    // throw.
    in.RequireRoomFor(1, 3, "records");  // "1 2 3" fits
}

}  // namespace
