// Strict reader of the white-space separated text input files.
// Every value is a whole token: "1.0" in an integer field or "12abc" in a
// number field is an error, never a partial read that shifts later values.
// Errors name the file, the line, the value number and what was expected.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "model/RunError.h"

// A number as the streams write it by default (six significant digits), for messages.
std::string NumberText(double value);
// A number in the fewest digits that read back as the same value, for a
// value just outside a range (1.000001 is not written as 1).
std::string ExactNumberText(double value);
// "a", "a and b", "a, b and c", for messages.
std::string JoinedList(const std::vector<std::string>& items);

class InputFile {
public:
    // Opens the file; a missing or unreadable file, or a directory, is an
    // InputError naming `role` (for example "particle file").
    InputFile(std::string path, std::string role);
    // Opens the file when it exists; IsOpen() tells whether it did. A
    // directory of that name is an InputError.
    static InputFile OpenIfPresent(std::string path, std::string role);
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    InputFile& operator=(InputFile&&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Path() const { return path_; }

    // The place named in messages, for example "particle 12"; cleared by an
    // empty string.
    void SetRecord(std::string record) { record_ = std::move(record); }

    // Each reads the next value; `what` names it in messages ("radius").
    int ReadInt(const char* what);
    double ReadDouble(const char* what);
    std::string ReadWord(const char* what);

    // Leading integer of the file as formatted extraction takes it: optional
    // sign and digits, anything after them ignored, of any length. Given as
    // its digits without leading zeros, after a '-' when it is below 0 ("7"
    // for "+007", "0" for "-0"). False when the file does not begin with an
    // integer.
    bool ReadLeadingInteger(std::string& integer);

    // True when nothing but white space is left.
    bool AtEnd();

    // Fails early when the rest of the file is too short to hold `count`
    // records of at least `valuesPerRecord` values each, before anything is
    // sized by the count.
    void RequireRoomFor(long long count, int valuesPerRecord, const char* records);

    // The current place as messages name it: the file, the line and number
    // of the last value read, and the record.
    std::string Place() const;
    // An InputError at the current place.
    [[noreturn]] void Fail(const std::string& problem) const;

private:
    InputFile(std::string path, std::string role, std::FILE* file);
    // The next token, a view into the buffer valid until the next read;
    // false at end of file.
    bool NextToken(std::string_view& token);
    // More bytes into the buffer after the unread ones, which move to its
    // front (the buffer grows when they fill it); false when none came.
    bool Fill();
    bool SkipSpace();  // counts line ends; false when the file ends first
    [[noreturn]] void FailAtEnd(const std::string& expected) const;
    // "expected `what` as `kind`, found "token"".
    [[noreturn]] void FailExpected(const char* what, const char* kind, std::string_view token) const;

    std::string path_;
    std::string role_;
    std::string record_;
    std::FILE* file_ = nullptr;
    std::string buffer_;
    std::size_t begin_ = 0;  // next unread byte of buffer_
    std::size_t end_ = 0;    // bytes valid in buffer_
    long long valueNumber_ = 0;  // 1-based number of the last token read
    long long line_ = 1;         // line of the last token read
    long long scanLine_ = 1;     // line at the scan position
    long long bytesConsumed_ = 0;
    long long fileSize_ = -1;
};
