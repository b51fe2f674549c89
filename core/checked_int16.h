// 16-bit signed arithmetic with overflow checks.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tormela {

// A run-time error that stops the running command; the caller reports it.
class RunTimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class OverflowError : public RunTimeError {
public:
    using RunTimeError::RunTimeError;
};

inline std::int16_t CheckedMultiply16(std::int16_t a, std::int16_t b) {
    const std::int32_t product = std::int32_t{a} * std::int32_t{b};
    if (product < INT16_MIN || product > INT16_MAX)
        throw OverflowError("Переполнение: " + std::to_string(a) + " × " + std::to_string(b) +
                            " не помещается в 16-битное целое");
    return static_cast<std::int16_t>(product);
}

} // namespace tormela
