// Constants of the fast power primitives, written by tools/gen_power_tables.py.
// Each entry is the nearest integer to its value times a power of two; the
// script states the scale of each table and checks the reduction bounds.
#pragma once

#include <cstdint>

namespace prismola::power_tables {

// A 128-bit integer as two halves, two's complement for the signed tables.
struct Parts128 {
    std::uint64_t hi, lo;
};

// log2 y = e + log2 m, m in [0.75, 1.5). First step: i = round(m * 2^7),
// r1 = nearest 1/m on a 2^-16 grid; |m r1 - 1| < 2^-7.58.
inline constexpr int logFirstLow = 96;  // round(0.75 * 2^7) ... round(1.5 * 2^7)
inline constexpr int logFirstCount = 97;
struct LogFirst {
    std::uint32_t r1;    // r1 * 2^16
    Parts128 minusLog2;  // -log2 r1 * 2^127, signed
};
extern const LogFirst logFirst[logFirstCount];

// Second step on t1 = m r1 - 1: j = round(t1 * 2^14), r2 = nearest
// 1 / (1 + j 2^-14) on a 2^-32 grid; |(1 + t1) r2 - 1| < 2^-14.99.
inline constexpr int logSecondReach = 85;  // |j| <= 85
inline constexpr int logSecondCount = 2 * logSecondReach + 1;
struct LogSecond {
    std::uint64_t r2;    // r2 * 2^32, up to 33 bits
    Parts128 minusLog2;  // -log2 r2 * 2^127, signed
};
extern const LogSecond logSecond[logSecondCount];

// (-1)^(n+1) / (n ln 2) * 2^125 for n = 1 ... 8, signed.
inline constexpr int logTerms = 8;
extern const Parts128 logSeries[logTerms];
// The same for n = 3 ... 6 at 2^62: terms of small weight in 64 bits.
inline constexpr int logShortTerms = 4;
extern const std::int64_t logSeriesShort[logShortTerms];

// 2^f = 2^(j1/64) 2^(j2/4096) 2^g: (2^(j1/64) - 1) * 2^128 for j1 = 0 ... 32
// and (2^(j2/4096) - 1) * 2^128 for j2 = 0 ... 63.
inline constexpr int expFirstCount = 33;
inline constexpr int expSecondCount = 64;
extern const Parts128 expFirst[expFirstCount];
extern const Parts128 expSecond[expSecondCount];

// ln2^n / n! * 2^128 for n = 1 ... 8.
inline constexpr int expTerms = 8;
extern const Parts128 expSeries[expTerms];
// The same for n = 3 ... 7 at 2^68: terms of small weight in 64 bits.
inline constexpr int expShortTerms = 5;
extern const std::uint64_t expSeriesShort[expShortTerms];

}  // namespace prismola::power_tables
