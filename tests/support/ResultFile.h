// Reads a binary result file: the particle count and its float columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ResultFile {
    std::int32_t count = 0;
    std::size_t bytes = 0;
    std::vector<std::vector<float>> columns;  // each of `count` values
};

// Throws std::runtime_error when the file is missing or its size is not
// 4 + 4 * count * (a whole number of columns).
ResultFile ReadResultFile(const std::string& path);
