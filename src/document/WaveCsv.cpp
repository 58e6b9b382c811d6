#include "document/WaveCsv.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <system_error>

#include "document/CsvFileBytes.h"
#include "document/NumberText.h"
#include "document/ProjectFile.h"
#include "document/TextConversion.h"
#include "document/WaveSampleLimit.h"

namespace torva {

namespace {

// The line feed is left out because it separates lines; the carriage return is in, so one left at
// the end of a line passes as trailing white space.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view SkipBlanks(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    return s.substr(i);
}

// Reads a decimal number after optional white space and sign as the C library reads it (a value
// too small for a double becomes the nearest one, 0), or "inf" / "nan". A value too large for a
// double is refused: the file cannot carry it. Gives false when there is none; `rest` is the text
// after it.
bool TakeNumber(std::string_view s, double& value, std::string_view& rest)
{
    std::size_t pos = 0;
    double v = 0.0;
    if (!ScanDouble(s, pos, v)) return false;
    // Infinity comes either from the word "inf" or from digits too large for a double. The first
    // character after blanks and sign tells them apart: "-1e999" shows a digit at index 1 and is
    // refused, "inf" shows a letter and is kept.
    if (std::isinf(v)) {
        const std::string_view digits = SkipBlanks(s);
        const std::size_t first = !digits.empty() && (digits[0] == '+' || digits[0] == '-') ? 1 : 0;
        // The cast keeps isdigit defined where char is signed, since bytes of 0x80 and above would
        // otherwise be negative.
        if (first < digits.size() && (std::isdigit(static_cast<unsigned char>(digits[first])) || digits[first] == '.'))
            return false;
    }
    value = v;
    rest = s.substr(pos);
    return true;
}

// The name is everything before the first comma, with blanks and quotes kept as they stand. "ABC,
// 0.01, 1" gives "ABC" and 0.01 and leaves ", 1". The outputs are set only once the whole line has
// passed.
bool ParseHeader(std::string_view line, bool utf8, std::u16string& name, double& timeStep)
{
    const std::size_t comma = line.find(',');
    if (comma == 0 || comma == std::string_view::npos) return false;
    bool invalid = false;
    // Only the code page 932 branch can set `invalid`; malformed UTF-8 arrives as U+FFFD and
    // counts as part of the name.
    std::u16string wide = utf8 ? Utf8ToUtf16(line.substr(0, comma)) : Cp932ToUtf16(line.substr(0, comma), &invalid);
    if (invalid) return false;
    // The length is measured after decoding, in UTF-16 units, so a two-byte code page 932
    // character counts as one.
    if (wide.empty() || wide.size() > kMaxWaveCsvNameLength) return false;

    double step = 0.0;
    std::string_view rest;
    if (!TakeNumber(line.substr(comma + 1), step, rest)) return false;
    // A step such as 1e-400 has been read as 0 by now and is refused here.
    if (!std::isfinite(step) || !(step > 0.0)) return false;
    rest = SkipBlanks(rest);
    // Anything after a further comma is the unused third field.
    if (!rest.empty() && rest.front() != ',') return false;

    name = std::move(wide);
    timeStep = step;
    return true;
}

bool ParseSample(std::string_view line, double& sample)
{
    double time = 0.0;
    std::string_view rest;
    if (!TakeNumber(line, time, rest) || !std::isfinite(time)) return false;
    rest = SkipBlanks(rest);
    if (rest.empty() || rest.front() != ',') return false;
    double value = 0.0;
    // `rest` is source and output at once; this works because TakeNumber holds its own view of the
    // text and sets `rest` last.
    if (!TakeNumber(rest.substr(1), value, rest)) return false;
    // +infinity is a blank sample; other values that are no number are refused.
    if (std::isnan(value) || value == -std::numeric_limits<double>::infinity()) return false;
    for (char c : rest) {
        if (c != ',' && !IsBlank(c)) return false;
    }
    sample = value;
    return true;
}

}  // namespace

// to_chars ignores the locale, so the decimal separator is always a point. Infinity becomes "inf",
// which the reader takes back as a blank sample.
std::string FormatCsvNumber(double value)
{
    char buf[64];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    if (ec != std::errc()) return {};
    std::string text(buf, ptr);
    const std::size_t e = text.find('e');
    if (e == std::string::npos) return text;
    // to_chars writes e-07; widen the exponent to at least three digits.
    const std::size_t digits = text.size() - (e + 2);
    // For "1.5e-07" the e is at index 3, so two digits follow index 5 and one zero goes in there:
    // "1.5e-007".
    if (digits < 3) text.insert(e + 2, 3 - digits, '0');
    return text;
}

std::string BuildWaveCsvBytes(std::string_view titleCp932, double timeStep,
                              const std::vector<double>& xs, const std::vector<double>& ys)
{
    std::string out;
    // An estimate to save reallocations, not a limit; longer rows still fit.
    out.reserve(32 + xs.size() * 24);
    out.append(titleCp932);
    out += ", ";
    out += FormatCsvNumber(timeStep);
    out += ", 1\r\n";
    const std::size_t n = std::min(xs.size(), ys.size());
    for (std::size_t i = 0; i < n; ++i) {
        out += FormatCsvNumber(xs[i]);
        out += ", ";
        out += FormatCsvNumber(ys[i]);
        out += "\r\n";
    }
    return out;
}

WaveCsvParse ParseWaveCsvBytes(std::string_view bytes)
{
    // Each refusal returns a fresh result, so samples read before the bad line never reach the
    // caller.
    auto fail = [](WaveCsvError error, int line) {
        WaveCsvParse bad;
        bad.error = error;
        bad.line = line;
        return bad;
    };

    // A Ctrl-Z ends the file, as text-mode reading takes it; a byte-order mark marks UTF-8.
    bytes = bytes.substr(0, bytes.find('\x1a'));
    const bool utf8 = TakeUtf8Mark(bytes);

    WaveCsvParse result;
    CsvLineReader lines(bytes);
    std::string_view line;
    if (!lines.Next(line) || !ParseHeader(line, utf8, result.name, result.timeStep)) {
        return fail(WaveCsvError::BadLine, 1);
    }
    for (CsvLineReader::Step step; (step = lines.NextData(line)) != CsvLineReader::Step::End;) {
        if (step == CsvLineReader::Step::BlankInside) return fail(WaveCsvError::BadLine, lines.Number());
        double sample = 0.0;
        if (!ParseSample(line, sample)) return fail(WaveCsvError::BadLine, lines.Number());
        if (!IsWaveSampleCountAllowed(result.samples.size() + 1)) return fail(WaveCsvError::TooManySamples, 0);
        result.samples.push_back(sample);
    }
    if (result.samples.empty()) return fail(WaveCsvError::NoSamples, 0);
    return result;
}

}  // namespace torva

bool ReadWaveCsvFile(const std::u16string& path, std::u16string& name, double& timeStep,
                     std::vector<double>& samples)
{
    std::vector<std::uint8_t> bytes;
    if (!torva::ReadCsvFileBytes(path, torva::kMaxWaveCsvBytes, bytes)) return false;
    torva::WaveCsvParse parsed;
    try {
        parsed = torva::ParseWaveCsvBytes(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // Reserving inside the try leaves the insert at the end with nothing to allocate, so
        // running out of memory is reported before any output has changed.
        samples.reserve(samples.size() + parsed.samples.size());
    } catch (const std::bad_alloc&) {
        torva::ShowCsvUnreadable(path, torva::CsvOutOfMemoryReason());
        return false;
    }
    switch (parsed.error) {
    case torva::WaveCsvError::None:
        break;
    case torva::WaveCsvError::BadLine:
        torva::ShowCsvUnreadable(path, torva::CsvBadLineReason(parsed.line));
        return false;
    case torva::WaveCsvError::NoSamples:
        torva::ShowCsvUnreadable(path, u"波形データがありません");
        return false;
    case torva::WaveCsvError::TooManySamples:
        torva::ShowCsvUnreadable(path, torva::WaveSampleLimitReason());
        return false;
    }
    name = std::move(parsed.name);
    timeStep = parsed.timeStep;
    samples.insert(samples.end(), parsed.samples.begin(), parsed.samples.end());
    return true;
}

bool WriteWaveCsv(const std::u16string& path, const std::u16string& name, double timeStep,
                  const std::vector<double>& times, const std::vector<double>& values)
{
    return static_cast<bool>(torva::WriteWaveCsvFile(path, name, timeStep, times, values));
}

namespace torva {

namespace {

WaveCsvWriteResult WriteFailure(WaveCsvWriteError error, int systemError = 0)
{
    return WaveCsvWriteResult{error, systemError};
}

// Why the reader refuses the bytes built from these inputs.
WaveCsvWriteError RefusalOf(const WaveCsvParse& check, double timeStep)
{
    if (check.error == WaveCsvError::TooManySamples) return WaveCsvWriteError::TooManyRows;
    if (check.error == WaveCsvError::BadLine && check.line == 1)
        return std::isfinite(timeStep) && timeStep > 0.0 ? WaveCsvWriteError::BadName : WaveCsvWriteError::BadTimeStep;
    return WaveCsvWriteError::BadValues;
}

}  // namespace

WaveCsvWriteResult BuildCheckedWaveCsvBytes(const std::u16string& name, double timeStep,
                                            const std::vector<double>& times, const std::vector<double>& values,
                                            std::string& bytes)
{
    // Emptied first, so that every refusal below leaves no old content behind.
    bytes.clear();
    if (times.empty() || times.size() != values.size()) return WriteFailure(WaveCsvWriteError::NoData);
    // A comma or a line break would end the name early and still read as a valid file.
    if (name.find_first_of(u",\r\n") != std::u16string::npos) return WriteFailure(WaveCsvWriteError::BadName);
    try {
        // The replacement by "?" happens before the check, so the name is judged in the form the
        // file will carry.
        std::string built = BuildWaveCsvBytes(Utf16ToCp932OrQuestionMark(name), timeStep, times, values);
        // Nothing is written that the reader would refuse (an empty or too long name, a time step
        // that is not finite and positive, values that are no number, too many samples).
        const WaveCsvParse check = ParseWaveCsvBytes(built);
        if (check.error != WaveCsvError::None) return WriteFailure(RefusalOf(check, timeStep));
        // Also catches bytes that read without error but give back a different number of rows.
        if (check.samples.size() != values.size()) return WriteFailure(WaveCsvWriteError::BadValues);
        bytes = std::move(built);
    } catch (const std::bad_alloc&) {
        // ENOMEM lets WaveCsvWriteReason word this like a failed file operation.
        return WriteFailure(WaveCsvWriteError::CannotWrite, ENOMEM);
    }
    return {};
}

// Builds a one-row file whose step, time and value all pass, so a refusal can only come from the
// name or from lack of memory.
bool IsWaveCsvNameWritable(const std::u16string& name)
{
    std::string bytes;
    return static_cast<bool>(BuildCheckedWaveCsvBytes(name, 1.0, {0.0}, {0.0}, bytes));
}

WaveCsvWriteResult WriteWaveCsvFile(const std::u16string& path, const std::u16string& name, double timeStep,
                                    const std::vector<double>& times, const std::vector<double>& values)
{
    if (path.empty()) return WriteFailure(WaveCsvWriteError::NoData);
    std::string bytes;
    // The bytes are complete and checked before the target is touched.
    const WaveCsvWriteResult built = BuildCheckedWaveCsvBytes(name, timeStep, times, values, bytes);
    if (!built) return built;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const ProjectFileResult written = ReplaceFileContents(ToFsPath(path), {data, bytes.size()});
    if (!written) return WriteFailure(WaveCsvWriteError::CannotWrite, written.systemError);
    return {};
}

std::u16string WaveCsvWriteReason(const WaveCsvWriteResult& result)
{
    switch (result.error) {
    case WaveCsvWriteError::None:
        return {};
    case WaveCsvWriteError::NoData:
        return u"書き込むデータがありません。";
    case WaveCsvWriteError::BadName:
        return u"波形名が空か長すぎるか、カンマまたは改行を含んでいます。";
    case WaveCsvWriteError::BadTimeStep:
        return u"時間間隔が正しくありません。";
    case WaveCsvWriteError::BadValues:
        return u"数値でない値を含んでいます。";
    case WaveCsvWriteError::TooManyRows:
        // The limit text has no full stop of its own; the reader's message uses it bare.
        return WaveSampleLimitReason() + u"。";
    case WaveCsvWriteError::CannotWrite:
        break;
    }
    // Only CannotWrite gets here; an error number without wording falls back to a general
    // sentence.
    const std::u16string reason = FileWriteFailureReason(result.systemError);
    return reason.empty() ? u"ファイルを書き込めませんでした。" : reason;
}

}  // namespace torva
