#pragma once
// The largest waveform the program takes in. The response spectrum costs about N x N / 2
// oscillator steps, so a record far beyond any real one (a few tens of thousands of samples) would
// keep every processor busy for minutes: every way a waveform comes in (a CSV file, a paste into
// the grid, a project file) refuses more samples than this.
#include <cstddef>
#include <string>

#include "document/Archive.h"

namespace torva {

inline constexpr std::size_t kMaxWaveSamples = std::size_t{1} << 20;  // 1,048,576

// True when a waveform of n samples may be taken in.
constexpr bool IsWaveSampleCountAllowed(std::size_t n) { return n <= kMaxWaveSamples; }

// "データ数が上限の1048576個を超えています": the reason shown when a waveform is refused for its length.
std::u16string WaveSampleLimitReason();

// Thrown while a project file is read when a waveform holds more samples than kMaxWaveSamples.
class WaveTooLongException : public CArchiveException {
public:
    WaveTooLongException();
};
// Throws WaveTooLongException when count samples are more than a waveform may hold.
void RequireWaveSampleCount(std::size_t count);

}  // namespace torva
