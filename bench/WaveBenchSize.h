#ifndef KAVREL_BENCH_WAVEBENCHSIZE_H
#define KAVREL_BENCH_WAVEBENCHSIZE_H

#include <algorithm>
#include <cstdlib>

namespace WaveBench
{

/// The bytes of Wave data a benchmark moves: 1 GiB, or the environment
/// variable KAVREL_BENCH_WAVE_BYTES, at most what a 32-bit data length holds.
inline unsigned long long dataSize()
{
    static unsigned long long const size = [] {
        char const* text = std::getenv("KAVREL_BENCH_WAVE_BYTES");
        unsigned long long const asked = text != nullptr ? std::strtoull(text, nullptr, 10) : 0;
        return asked == 0 ? 1ULL << 30 : std::min(asked, 0xFFFFFF00ULL);
    }();
    return size;
}

} // namespace WaveBench

#endif
