// Strict token reader of the text input files.
#include "model/InputFile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <sys/stat.h>

#include <sstream>

namespace {

constexpr std::size_t kChunk = 1 << 20;

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [+-]digits
bool LooksLikeInteger(const std::string& t) {
    std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i == t.size()) return false;
    for (; i < t.size(); ++i)
        if (!IsDigit(t[i])) return false;
    return true;
}

// Only the characters of a plain decimal number (no hex, no inf or nan).
bool HasNumberCharacters(const std::string& t) {
    for (char c : t)
        if (!IsDigit(c) && c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E') return false;
    return true;
}

}  // namespace

std::string NumberText(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

InputFile::InputFile(std::string path, std::string role, std::FILE* file)
    : path_(std::move(path)), role_(std::move(role)), file_(file) {
    if (file_ == nullptr) return;
    struct stat info {};
    if (fstat(fileno(file_), &info) == 0 && S_ISREG(info.st_mode)) fileSize_ = info.st_size;
    buffer_.resize(kChunk);
}

InputFile::InputFile(std::string path, std::string role)
    : InputFile(path, role, std::fopen(path.c_str(), "rb")) {
    if (file_ == nullptr)
        throw InputError("cannot open the " + role_ + " \"" + path_ + "\"");
}

InputFile InputFile::OpenIfPresent(std::string path, std::string role) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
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
      token_(std::move(other.token_)),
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
    begin_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    return end_ > 0;
}

bool InputFile::NextToken() {
    token_.clear();
    // Skip white space, counting line ends.
    for (;;) {
        if (begin_ == end_ && !Fill()) return false;
        char c = buffer_[begin_];
        if (!IsSpace(c)) break;
        if (c == '\n') ++scanLine_;
        ++begin_;
        ++bytesConsumed_;
    }
    line_ = scanLine_;
    for (;;) {
        if (begin_ == end_ && !Fill()) break;
        char c = buffer_[begin_];
        if (IsSpace(c)) break;
        token_.push_back(c);
        ++begin_;
        ++bytesConsumed_;
    }
    ++valueNumber_;
    return true;
}

void InputFile::Fail(const std::string& problem) const {
    std::string message = role_ + " \"" + path_ + "\", line " + std::to_string(line_) + ", value " +
                          std::to_string(valueNumber_);
    if (!record_.empty()) message += " (" + record_ + ")";
    throw InputError(message + ": " + problem);
}

void InputFile::FailAtEnd(const std::string& expected) const {
    std::string message = role_ + " \"" + path_ + "\" ends before value " + std::to_string(valueNumber_ + 1);
    if (!record_.empty()) message += " (" + record_ + ")";
    throw InputError(message + ": " + expected + " is missing");
}

int InputFile::ReadInt(const char* what) {
    if (!NextToken()) FailAtEnd(std::string(what) + " (an integer)");
    if (!LooksLikeInteger(token_))
        Fail(std::string("expected ") + what + " as an integer, found \"" + token_ + "\"");
    const char* first = token_.data() + (token_[0] == '+' ? 1 : 0);
    int value = 0;
    auto [ptr, ec] = std::from_chars(first, token_.data() + token_.size(), value);
    if (ec != std::errc() || ptr != token_.data() + token_.size())
        Fail(std::string(what) + " \"" + token_ + "\" is outside the range of an integer");
    return value;
}

double InputFile::ReadDouble(const char* what) {
    if (!NextToken()) FailAtEnd(std::string(what) + " (a number)");
    const std::string expected = std::string("expected ") + what + " as a number, found \"" + token_ + "\"";
    if (!HasNumberCharacters(token_)) Fail(expected);
    const char* first = token_.data();
    const char* last = token_.data() + token_.size();
    if (*first == '+' && first + 1 < last && first[1] != '+' && first[1] != '-') ++first;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range)
        Fail(std::string(what) + " \"" + token_ + "\" is outside the range of a double");
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) Fail(expected);
    return value;
}

std::string InputFile::ReadWord(const char* what) {
    if (!NextToken()) FailAtEnd(what);
    return token_;
}

bool InputFile::ReadLeadingInt(int& value) {
    if (!NextToken()) return false;
    std::size_t i = (token_[0] == '+' || token_[0] == '-') ? 1 : 0;
    std::size_t digitsEnd = i;
    while (digitsEnd < token_.size() && IsDigit(token_[digitsEnd])) ++digitsEnd;
    if (digitsEnd == i) return false;
    const char* first = token_.data() + (token_[0] == '+' ? 1 : 0);
    auto [ptr, ec] = std::from_chars(first, token_.data() + digitsEnd, value);
    return ec == std::errc() && ptr == token_.data() + digitsEnd;
}

bool InputFile::AtEnd() {
    for (;;) {
        if (begin_ == end_ && !Fill()) return true;
        char c = buffer_[begin_];
        if (!IsSpace(c)) return false;
        if (c == '\n') ++scanLine_;
        ++begin_;
        ++bytesConsumed_;
    }
}

void InputFile::RequireRoomFor(long long count, int valuesPerRecord, const char* records) {
    if (fileSize_ < 0 || count <= 0 || valuesPerRecord <= 0) return;
    const long long remaining = fileSize_ - bytesConsumed_;
    // Every value takes at least one character and one separator.
    const long long maxValues = (remaining + 1) / 2;
    if (count > maxValues / valuesPerRecord)
        Fail("the file is too short for the " + std::to_string(count) + " " + records + " of " +
             std::to_string(valuesPerRecord) + " values each that its count announces");
}
