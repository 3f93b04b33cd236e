// Strict token reader of the text input files.
#include "model/InputFile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

#include <sstream>

#include "pelk/QuotedText.h"

namespace {

// Starting size of the read buffer (1 MiB); Fill doubles it whenever one token fills it whole.
constexpr std::size_t kChunk = 1 << 20;

// ' ', or one of '\t' '\n' '\v' '\f' '\r' (9 to 13).
bool IsSpace(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [+-]digits
bool LooksLikeInteger(std::string_view t) {
    // NextToken never yields an empty token, so t[0] exists; a lone sign with no digits is
    // rejected.
    std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i == t.size()) return false;
    for (; i < t.size(); ++i)
        if (!IsDigit(t[i])) return false;
    return true;
}

// Only the characters of a plain decimal number (no hex, no inf or nan).
bool HasNumberCharacters(std::string_view t) {
    // Only the characters are checked; a misplaced sign or exponent such as "1e" is left to
    // ReadDouble's from_chars check.
    for (char c : t)
        if (!IsDigit(c) && c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E') return false;
    return true;
}

// Opens a file to read; a directory of that name, which would read as an
// empty file, is an InputError that says so.
std::FILE* OpenToRead(const std::string& path, const std::string& role) {
    struct stat info {};
    // If stat fails, fopen decides; a null result becomes an InputError in the constructor or a
    // closed InputFile from OpenIfPresent.
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        throw InputError("cannot read the " + role + " " + Quoted(path) + ": it is a directory, not a file");
    return std::fopen(path.c_str(), "rb");
}

}  // namespace

std::string NumberText(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string JoinedList(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t k = 0; k < items.size(); ++k)
        text += (k == 0 ? "" : k + 1 == items.size() ? " and " : ", ") + items[k];
    return text;
}

std::string ExactNumberText(double value) {
    char text[32];
    // to_chars without a format writes the shortest text that reads back to the same double, for
    // example "1.000001".
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

InputFile::InputFile(std::string path, std::string role, std::FILE* file)
    : path_(std::move(path)), role_(std::move(role)), file_(file) {
    // With no file the buffer stays empty and Fill returns false at once, so every read sees end
    // of file.
    if (file_ == nullptr) return;
    struct stat info {};
    // Only a regular file has a known size; for a pipe or device fileSize_ stays -1, which turns
    // RequireRoomFor off.
    if (fstat(fileno(file_), &info) == 0 && S_ISREG(info.st_mode)) fileSize_ = info.st_size;
    buffer_.resize(kChunk);
}

InputFile::InputFile(std::string path, std::string role)
    : InputFile(path, role, OpenToRead(path, role)) {
    if (file_ == nullptr) throw InputError("cannot open the " + role_ + " " + Quoted(path_));
}

InputFile InputFile::OpenIfPresent(std::string path, std::string role) {
    std::FILE* file = OpenToRead(path, role);
    return InputFile(std::move(path), std::move(role), file);
}

InputFile::InputFile(InputFile&& other) noexcept
    : path_(std::move(other.path_)),
      role_(std::move(other.role_)),
      record_(std::move(other.record_)),
      file_(other.file_),
      buffer_(std::move(other.buffer_)),
      begin_(other.begin_),
      end_(other.end_),
      valueNumber_(other.valueNumber_),
      line_(other.line_),
      scanLine_(other.scanLine_),
      bytesConsumed_(other.bytesConsumed_),
      fileSize_(other.fileSize_) {
    other.file_ = nullptr;
}

InputFile::~InputFile() {
    if (file_ != nullptr) std::fclose(file_);
}

bool InputFile::Fill() {
    if (file_ == nullptr) return false;
    const std::size_t kept = end_ - begin_;
    std::memmove(buffer_.data(), buffer_.data() + begin_, kept);
    // A buffer full of one unfinished token doubles, so a token longer than the buffer is still
    // read whole.
    if (kept == buffer_.size()) buffer_.resize(2 * buffer_.size());
    begin_ = 0;
    end_ = kept;
    const std::size_t added = std::fread(buffer_.data() + kept, 1, buffer_.size() - kept, file_);
    end_ += added;
    return added > 0;
}

bool InputFile::SkipSpace() {
    for (;;) {
        if (begin_ == end_ && !Fill()) return false;
        const char* const data = buffer_.data();
        std::size_t i = begin_;
        for (; i != end_ && IsSpace(data[i]); ++i)
            if (data[i] == '\n') ++scanLine_;
        bytesConsumed_ += static_cast<long long>(i - begin_);
        begin_ = i;
        if (begin_ != end_) return true;
    }
}

bool InputFile::NextToken(std::string_view& token) {
    if (!SkipSpace()) return false;
    // The token starts here and holds no line end, so this is its line.
    line_ = scanLine_;
    // The token is scanned in place; when it reaches the end of the buffer,
    // Fill keeps it whole at the buffer's front and reads on after it.
    std::size_t length = 0;
    for (;;) {
        const char* const data = buffer_.data() + begin_;
        const std::size_t available = end_ - begin_;
        while (length != available && !IsSpace(data[length])) ++length;
        // Fill moved the partial token to the buffer's front and reset begin_, so the loop
        // re-reads data and continues from the same length.
        if (length != available || !Fill()) break;
    }
    token = std::string_view(buffer_.data() + begin_, length);
    begin_ += length;
    bytesConsumed_ += static_cast<long long>(length);
    ++valueNumber_;
    return true;
}

std::string InputFile::Place() const {
    std::string place = role_ + " " + Quoted(path_) + ", line " + std::to_string(line_) + ", value " +
                        std::to_string(valueNumber_);
    if (!record_.empty()) place += " (" + record_ + ")";
    return place;
}

void InputFile::Fail(const std::string& problem) const { throw InputError(Place() + ": " + problem); }

void InputFile::FailAtEnd(const std::string& expected) const {
    std::string message = role_ + " " + Quoted(path_) + " ends before value " + std::to_string(valueNumber_ + 1);
    if (!record_.empty()) message += " (" + record_ + ")";
    throw InputError(message + ": " + expected + " is missing");
}

void InputFile::FailExpected(const char* what, const char* kind, std::string_view token) const {
    Fail(std::string("expected ") + what + " as " + kind + ", found " + Quoted(token));
}

int InputFile::ReadInt(const char* what) {
    std::string_view token;
    if (!NextToken(token)) FailAtEnd(std::string(what) + " (an integer)");
    if (!LooksLikeInteger(token)) FailExpected(what, "an integer", token);
    // from_chars takes a '-' but not a '+', so a leading '+' is skipped; "+" alone was already
    // rejected.
    const char* first = token.data() + (token[0] == '+' ? 1 : 0);
    const char* last = token.data() + token.size();
    int value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // A digit string too large for int, such as 99999999999, gives result_out_of_range.
    if (ec != std::errc() || ptr != last)
        Fail(std::string(what) + " " + Quoted(token) + " is outside the range of an integer");
    return value;
}

double InputFile::ReadDouble(const char* what) {
    std::string_view token;
    if (!NextToken(token)) FailAtEnd(std::string(what) + " (a number)");
    if (!HasNumberCharacters(token)) FailExpected(what, "a number", token);
    const char* first = token.data();
    const char* last = token.data() + token.size();
    // A single '+' is dropped as for integers; "+-1" keeps its '+', and from_chars then fails on
    // it, so it is reported as not a number.
    if (*first == '+' && first + 1 < last && first[1] != '+' && first[1] != '-') ++first;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // An exponent past the double range, as in "1e999", is named as a range error rather than a
    // malformed number.
    if (ec == std::errc::result_out_of_range)
        Fail(std::string(what) + " " + Quoted(token) + " is outside the range of a double");
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) FailExpected(what, "a number", token);
    return value;
}

std::string InputFile::ReadWord(const char* what) {
    std::string_view token;
    if (!NextToken(token)) FailAtEnd(what);
    return std::string(token);
}

bool InputFile::ReadLeadingInteger(std::string& integer) {
    std::string_view token;
    if (!NextToken(token)) return false;
    const bool negative = token[0] == '-';
    std::size_t i = (token[0] == '+' || negative) ? 1 : 0;
    std::size_t digitsEnd = i;
    while (digitsEnd < token.size() && IsDigit(token[digitsEnd])) ++digitsEnd;
    // No digit after the optional sign, as in "abc" or "-x": false, though the token has been
    // consumed.
    if (digitsEnd == i) return false;
    while (i + 1 < digitsEnd && token[i] == '0') ++i;
    const std::string_view digits = token.substr(i, digitsEnd - i);
    integer = (negative && digits != "0" ? "-" : "") + std::string(digits);
    return true;
}

bool InputFile::AtEnd() { return !SkipSpace(); }

void InputFile::RequireRoomFor(long long count, int valuesPerRecord, const char* records) {
    if (fileSize_ < 0 || count <= 0 || valuesPerRecord <= 0) return;
    const long long remaining = fileSize_ - bytesConsumed_;
    // Every value takes at least one character and one separator.
    const long long maxValues = (remaining + 1) / 2;
    // Dividing maxValues, not multiplying count, keeps count * valuesPerRecord from overflowing; 3
    // records of 2 values exceed 5 / 2 = 2 and fail.
    if (count > maxValues / valuesPerRecord)
        Fail("the file is too short for the " + std::to_string(count) + " " + records + " of " +
             std::to_string(valuesPerRecord) + " values each that its count announces");
}
