// Reading one entry of a material's law parameter list.
#include <algorithm>
#include <cmath>

#include "pelk/KOLVPELKV0.h"

namespace KOLVPELK {

namespace {

// Capacity of a material's parameter list; a larger count never reads past it.
constexpr int kMaxParameters = 20;

}  // namespace

double KOLVPELKV0::LawParameter(const double* parameters, int count, int index, double fallback) {
    const int n = std::clamp(count, 0, kMaxParameters);
    if (parameters == nullptr || index < 0 || index >= n) return fallback;
    const double value = parameters[index];
    return std::isnan(value) ? fallback : value;
}

}  // namespace KOLVPELK
