#include "document/WaveCsv.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "document/MessageHooks.h"
#include "document/TextConversion.h"

namespace torva {

namespace {

constexpr std::size_t kMaxNameLength = 259;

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

bool OnlyBlanks(std::string_view s)
{
    return SkipBlanks(s).empty();
}

// Reads a decimal number after optional white space and sign, as %lf does (no hexadecimal form).
// Gives false when there is none; `rest` is the text after it.
bool TakeNumber(std::string_view s, double& value, std::string_view& rest)
{
    s = SkipBlanks(s);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return false;
    }
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec == std::errc::invalid_argument) return false;
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: not a value this file can carry.
        return false;
    }
    value = v;
    rest = s.substr(static_cast<std::size_t>(ptr - s.data()));
    return true;
}

// Splits the bytes into lines; a carriage return before a line feed is dropped.
std::vector<std::string_view> SplitLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool ParseHeader(std::string_view line, std::u16string& name, double& timeStep)
{
    const std::size_t comma = line.find(',');
    if (comma == 0 || comma == std::string_view::npos) return false;
    bool invalid = false;
    std::u16string wide = Cp932ToUtf16(line.substr(0, comma), &invalid);
    if (invalid) return false;
    if (wide.empty() || wide.size() > kMaxNameLength) return false;

    double step = 0.0;
    std::string_view rest;
    if (!TakeNumber(line.substr(comma + 1), step, rest)) return false;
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
    if (digits < 3) text.insert(e + 2, 3 - digits, '0');
    return text;
}

std::string BuildWaveCsvBytes(std::string_view titleCp932, double timeStep,
                              const std::vector<double>& xs, const std::vector<double>& ys)
{
    std::string out;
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
    WaveCsvParse result;
    std::vector<std::string_view> lines = SplitLines(bytes);
    while (!lines.empty() && OnlyBlanks(lines.back())) lines.pop_back();

    auto fail = [](WaveCsvError error, int line) {
        WaveCsvParse bad;
        bad.error = error;
        bad.line = line;
        return bad;
    };

    if (lines.empty() || !ParseHeader(lines[0], result.name, result.timeStep)) {
        return fail(WaveCsvError::BadLine, 1);
    }
    if (lines.size() < 2) return fail(WaveCsvError::NoSamples, 0);
    result.samples.reserve(lines.size() - 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        double sample = 0.0;
        if (!ParseSample(lines[i], sample)) return fail(WaveCsvError::BadLine, static_cast<int>(i + 1));
        result.samples.push_back(sample);
    }
    return result;
}

}  // namespace torva

bool ReadWaveCsvFile(const std::u16string& path, std::u16string& name, double& timeStep,
                     std::vector<double>& samples)
{
    std::ifstream in(torva::ToFsPath(path), std::ios::binary);
    if (!in) {
        torva::ShowMessage(path + u"を開けません。（読み取りオープン）");
        return false;
    }
    std::string bytes;
    bool readFailed = false;
    try {
        // A read error (a folder, a failing device) throws from the stream buffer.
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        readFailed = true;
    }
    if (readFailed || in.bad()) {
        torva::ShowMessage(path + u"を開けません。（読み取りオープン）");
        return false;
    }
    torva::WaveCsvParse parsed = torva::ParseWaveCsvBytes(bytes);
    switch (parsed.error) {
    case torva::WaveCsvError::None:
        break;
    case torva::WaveCsvError::BadLine: {
        const std::string number = std::to_string(parsed.line);
        torva::ShowMessage(path + u"を読み込めません。（" + std::u16string(number.begin(), number.end()) +
                           u"行目の形式が正しくありません）");
        return false;
    }
    case torva::WaveCsvError::NoSamples:
        torva::ShowMessage(path + u"を読み込めません。（波形データがありません）");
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
    if (path.empty() || name.empty() || timeStep == 0.0 || times.empty() || values.empty()) return false;
    if (times.size() != values.size()) return false;
    std::string title;
    CStringToStdString(name, title);
    const std::string bytes = torva::BuildWaveCsvBytes(title, timeStep, times, values);
    std::ofstream out(torva::ToFsPath(path), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}
