// How messages show a word taken from a file or a command line: quoted, its
// control characters made visible, and cut to a length that keeps the line
// readable. Header only, and kept with the law library, which includes
// nothing from the rest of the tree, so that the programs and the law
// library's file reader share it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The ASCII control characters, 0 to 31 and 127. Bytes from 128 on are kept
// as they are: they form the UTF-8 letters of names.
inline bool IsControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127;
}

// The most characters a message shows of one word: as long as the longest
// output path, so that a name the programs can use is always shown whole.
inline constexpr std::size_t kLongestQuotedText = 255;

// `text` between two `quote`s, each control character written as \xHH; a
// text that would show more than kLongestQuotedText characters is cut there,
// never inside a UTF-8 letter, with a note of how much is shown.
inline std::string Quoted(std::string_view text, char quote = '"') {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::size_t shown = 0;
    for (std::size_t width = 0; shown < text.size(); ++shown) {
        width += IsControlCharacter(text[shown]) ? 4 : 1;
        if (width > kLongestQuotedText) break;
    }
    if (shown < text.size())
        while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
    std::string out(1, quote);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (IsControlCharacter(text[i])) {
            out += "\\x";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 15];
        } else {
            out += text[i];
        }
    }
    out += quote;
    if (shown < text.size())
        out += " (the first " + std::to_string(shown) + " of " + std::to_string(text.size()) + " characters)";
    return out;
}
