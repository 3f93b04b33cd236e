/*
 * Parses a result file as a 4-byte particle count followed by columns of count floats each, copied
 * byte for byte in the machine's own order.
 */
#include "support/ResultFile.h"

#include <cstring>
#include <stdexcept>

#include "support/TestDirectory.h"

ResultFile ReadResultFile(const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    ResultFile file;
    file.bytes = bytes.size();
    if (bytes.size() < 4) throw std::runtime_error(path + " is shorter than its particle count");
    std::memcpy(&file.count, bytes.data(), 4);
    const std::size_t rest = bytes.size() - 4;
    const std::size_t column = 4 * static_cast<std::size_t>(file.count);
    // A count of zero accepts only a file of exactly four bytes.
    if (column == 0) {
        if (rest != 0) throw std::runtime_error(path + " holds values for no particle");
        return file;
    }
    // With count 3 each column is 12 bytes: 24 trailing bytes give two columns, 20 are rejected.
    if (rest % column != 0) throw std::runtime_error(path + " does not hold whole columns");
    for (std::size_t offset = 4; offset < bytes.size(); offset += column) {
        std::vector<float> values(static_cast<std::size_t>(file.count));
        std::memcpy(values.data(), bytes.data() + offset, column);
        file.columns.push_back(std::move(values));
    }
    return file;
}
