// The message of the InputError or OutputError that a call raises, or "".
#pragma once

#include <functional>
#include <string>

#include "model/RunError.h"

inline std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const RunError& e) {
        return e.what();
    }
    return "";
}
