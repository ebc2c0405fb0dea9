#pragma once

#include <cstdint>

namespace Platform {

// a * b / c in 64 bits, rounded to the nearest integer with halves away from zero:
// the rounding that the original colour ramps and font sizes were computed with.
// A zero divisor gives -1, as the desktop's own MulDiv does.
constexpr std::int32_t mulDiv(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = std::int64_t(a) * b;
    const std::int64_t divisor = c;
    const bool negative = (product < 0) != (divisor < 0);
    const std::uint64_t num = product < 0 ? std::uint64_t(-product) : std::uint64_t(product);
    const std::uint64_t den = divisor < 0 ? std::uint64_t(-divisor) : std::uint64_t(divisor);
    const std::uint64_t q = (num + den / 2) / den;
    return negative ? -std::int32_t(q) : std::int32_t(q);
}

} // namespace Platform
