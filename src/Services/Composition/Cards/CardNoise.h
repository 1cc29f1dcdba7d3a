#pragma once

#include <cstdint>

// The cards' repeatable pseudo-random sequence (a 64-bit linear congruential step), so a
// background frame drawn twice comes out the same. Its upper bits are the well-mixed ones.
class CardNoise {
public:
    explicit CardNoise(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return state_;
    }

    // Advances once; 0…1 from 24 of the upper bits.
    double unit()
    {
        return double((next() >> 33) & 0xFFFFFF) / 16777215.0;
    }

    // Advances once; 0…255 from 8 of the upper bits.
    int byte()
    {
        return int((next() >> 33) & 0xFF);
    }

private:
    std::uint64_t state_;
};
