// Four UTF-16 units read as one 64-bit word, a 16-bit lane each, to test and convert them at
// once where a text is long.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace tormela {

// The first unit lands in the lowest lane only where the machine stores words that way
// (std::endian::little); elsewhere every unit goes the common way, one at a time.
constexpr bool FourUnitsAtOnce = std::endian::native == std::endian::little;

// The value in each of the four lanes.
constexpr std::uint64_t Lanes(std::uint64_t value) {
    return value * 0x0001000100010001u;
}

inline std::uint64_t LoadFour(const char16_t* units) {
    std::uint64_t four;
    std::memcpy(&four, units, sizeof four);
    return four;
}

// The top bit of each lane whose unit is at least bound; every unit must be below
// 0x8000 + bound, so that no lane carries into the next.
constexpr std::uint64_t AtLeast(std::uint64_t four, std::uint16_t bound) {
    return (four + Lanes(0x8000u - bound)) & Lanes(0x8000);
}

} // namespace tormela
