// How messages show a word: quoted, control characters as \xHH, and cut
// after 255 shown characters with a note of the whole length.
#include <gtest/gtest.h>

#include <string>

#include "pelk/QuotedText.h"

namespace {

using namespace std::string_literals;

std::string Repeated(const std::string& piece, int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += piece;
    return text;
}

TEST(QuotedText, ShowsControlCharactersAndCutsLongWords) {
    const std::string x255(255, 'x');
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"abc", "\"abc\""},
        {"a\0b"s, "\"a\\x00b\""},
        {"\x1f\x7f", "\"\\x1f\\x7f\""},
        {" \t", "\" \\x09\""},
        {"\xc3\xa9t\xc3\xa9", "\"\xc3\xa9t\xc3\xa9\""},  // UTF-8 letters are kept
        {x255, "\"" + x255 + "\""},
        {x255 + "y", "\"" + x255 + "\" (the first 255 of 256 characters)"},
        // A two-byte letter across the cut is left out whole.
        {std::string(254, 'x') + "\xc3\xa9", "\"" + std::string(254, 'x') + "\" (the first 254 of 256 characters)"},
        // Each control character shows as four.
        {std::string(64, '\x01'), "\"" + Repeated("\\x01", 63) + "\" (the first 63 of 64 characters)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Quoted(c.text), c.shown) << c.text.substr(0, 20);
    EXPECT_EQ(Quoted("95", '\''), "'95'");
}

}  // namespace
