// Turning fuzzer bytes into the program's texts: UTF-16 code units, little-endian, with
// U+FFFF separating the texts of one input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tormela::fuzz {

inline std::vector<std::u16string> Texts(const std::uint8_t* data, std::size_t size,
                                         std::size_t count) {
    std::vector<std::u16string> texts(1);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = char16_t(data[i] | (data[i + 1] << 8));
        if (unit == u'\xFFFF' && texts.size() < count)
            texts.emplace_back();
        else
            texts.back() += unit;
    }
    texts.resize(count);
    return texts;
}

// Stops the run with a report when an invariant does not hold.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            __builtin_printf("invariant failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);    \
            __builtin_trap();                                                                      \
        }                                                                                          \
    } while (false)

} // namespace tormela::fuzz
