/*
 * Refuses overlong waveforms: the text takes its number from kMaxWaveSamples, and the exception is
 * also a CArchiveException with the cause badIndex.
 */
#include "document/WaveSampleLimit.h"

namespace torva {

std::u16string WaveSampleLimitReason()
{
    const std::string digits = std::to_string(kMaxWaveSamples);
    return u"データ数が上限の" + std::u16string(digits.begin(), digits.end()) + u"個を超えています";
}

WaveTooLongException::WaveTooLongException() : CArchiveException(CArchiveException::badIndex) {}

void RequireWaveSampleCount(std::size_t count)
{
    if (!IsWaveSampleCountAllowed(count)) throw WaveTooLongException();
}

}  // namespace torva
