// 16-bit signed arithmetic with overflow checks.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace tormela {

// A run-time error that stops the running command; the caller reports it in its own words.
class RunTimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A product that does not fit in 16 bits; it carries the operands, not a sentence.
class OverflowError : public RunTimeError {
public:
    OverflowError(std::int16_t first, std::int16_t second)
        : RunTimeError("16-bit overflow"), First(first), Second(second) {}

    std::int16_t First;
    std::int16_t Second;
};

inline std::int16_t CheckedMultiply16(std::int16_t a, std::int16_t b) {
    const std::int32_t product = std::int32_t{a} * std::int32_t{b};
    if (product < INT16_MIN || product > INT16_MAX)
        throw OverflowError(a, b);
    return static_cast<std::int16_t>(product);
}

} // namespace tormela
