/*
 * Turns the bytes of a target spectrum file into a name and two parallel columns, and prepares the
 * descending copies without blanks that are drawn and fitted. Parsing stops at the first refusal
 * and returns an error code with a line number, which the file reader turns into a message; the
 * caller's outputs are assigned only after the whole file was accepted. The order check and the
 * copies place blank periods with the same function, so both work on the same numbers.
 */
#include "document/TargetSpectrumCsv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>

#include "document/BlankSamples.h"
#include "document/CsvFileBytes.h"
#include "document/TextConversion.h"

namespace torva {

namespace {

constexpr std::size_t kMaxNameLength = 259;
constexpr double kBlankPeriodStep = 1e-7;

std::string_view Trim(std::string_view field)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!field.empty() && blank(field.front())) field.remove_prefix(1);
    while (!field.empty() && blank(field.back())) field.remove_suffix(1);
    return field;
}

// The field as one finite decimal number and nothing else.
std::optional<double> FiniteNumber(std::string_view field)
{
    field = Trim(field);
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are removed first; a
    // second plus is refused.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    if (field.empty() || field.front() == '+') return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::general);
    // The end check refuses "1.5abc", of which from_chars would read 1.5; the finite check refuses
    // "inf" and "nan", which it also reads as numbers.
    if (ec != std::errc() || end != field.data() + field.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The period and the value at the start of a data line; fields after them are not used.
bool ParsePoint(std::string_view line, double& period, double& value)
{
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) return false;
    const std::string_view rest = line.substr(comma + 1);
    const std::optional<double> p = FiniteNumber(line.substr(0, comma));
    // Without a second comma find gives npos and substr keeps the whole rest; "0.1,25,note" gives
    // 0.1 and 25.
    const std::optional<double> v = FiniteNumber(rest.substr(0, rest.find(',')));
    if (!p || !v) return false;
    period = *p;
    value = *v;
    return true;
}

bool ParseName(std::string_view line, bool utf8, std::u16string& name)
{
    const std::string_view field = line.substr(0, line.find(','));
    bool invalid = false;
    std::u16string wide = utf8 ? Utf8ToUtf16(field) : Cp932ToUtf16(field, &invalid);
    // The length counts UTF-16 units, so a character stored as a surrogate pair counts as two. An
    // empty field, as in a line that starts with a comma, is refused.
    if (invalid || wide.empty() || wide.size() > kMaxNameLength) return false;
    name = std::move(wide);
    return true;
}

TargetCsvParse Refusal(TargetCsvError error, int line)
{
    TargetCsvParse bad;
    bad.error = error;
    bad.line = line;
    return bad;
}

// A blank period (+infinity) lies 1e-7 s beyond its predecessor in the direction of the list, a
// blank first period at 0.0.
void PlaceBlankPeriods(std::vector<double>& periods)
{
    const std::size_t n = periods.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!IsBlankSample(periods[i])) continue;
        // The comparison takes the periods as they stand now: a blank last one still counts as +infinity.
        const bool ascending = periods[n - 1] > periods[0];
        // {0.1, blank, 0.3} becomes {0.1, 0.1000001, 0.3}. The loop runs forward, so the
        // predecessor is already placed and a run of blanks moves on by 1e-7 s each.
        periods[i] = i == 0 ? 0.0 : periods[i - 1] + (ascending ? kBlankPeriodStep : -kBlankPeriodStep);
    }
}

// The reason shown for a refused file.
std::u16string RefusalReason(const TargetCsvParse& parsed)
{
    switch (parsed.error) {
    case TargetCsvError::BadLine: return CsvBadLineReason(parsed.line);
    case TargetCsvError::NoData: return u"スペクトルデータがありません";
    case TargetCsvError::PeriodNotPositive: return CsvLineText(parsed.line) + u"の周期が0以下です";
    case TargetCsvError::NegativeValue: return CsvLineText(parsed.line) + u"の加速度応答が負の値です";
    case TargetCsvError::TooManyPoints: return CsvCountLimitReason(kMaxTargetPoints);
    case TargetCsvError::NoNameLine:
        return u"1行目にスペクトル名がありません。1行目にはスペクトル名を、2行目からは周期,加速度応答を書いて下さい";
    case TargetCsvError::PeriodOutOfOrder: return CsvLineText(parsed.line) + u"の周期が昇順・降順のどちらにも並んでいません";
    case TargetCsvError::None: break;
    }
    return {};
}

}  // namespace

TargetCsvParse ParseTargetSpectrumCsvBytes(std::string_view bytes)
{
    const bool utf8 = TakeUtf8Mark(bytes);
    CsvLineReader lines(bytes);
    std::string_view line;
    TargetCsvParse result;
    if (!lines.Next(line)) return Refusal(TargetCsvError::BadLine, 1);
    double period = 0.0, value = 0.0;
    // Tested before the name, since "0.1,25" would also pass as the name "0.1" and the first point
    // would be lost.
    if (ParsePoint(line, period, value)) return Refusal(TargetCsvError::NoNameLine, 1);
    if (!ParseName(line, utf8, result.name)) return Refusal(TargetCsvError::BadLine, 1);
    for (CsvLineReader::Step step; (step = lines.NextData(line)) != CsvLineReader::Step::End;) {
        const int lineNumber = lines.Number();
        if (step == CsvLineReader::Step::BlankInside) return Refusal(TargetCsvError::BadLine, lineNumber);
        if (!ParsePoint(line, period, value)) return Refusal(TargetCsvError::BadLine, lineNumber);
        if (!(period > 0.0)) return Refusal(TargetCsvError::PeriodNotPositive, lineNumber);
        if (value < 0.0) return Refusal(TargetCsvError::NegativeValue, lineNumber);
        // Checked before adding, so exactly kMaxTargetPoints points pass and the next valid one is
        // refused.
        if (result.periods.size() >= kMaxTargetPoints) return Refusal(TargetCsvError::TooManyPoints, 0);
        result.periods.push_back(period);
        result.values.push_back(value);
    }
    if (result.periods.empty()) return Refusal(TargetCsvError::NoData, 0);
    if (const std::optional<std::size_t> bad = FirstTargetPeriodOutOfOrder(result.periods))
        return Refusal(TargetCsvError::PeriodOutOfOrder, static_cast<int>(*bad) + 2);  // after the name line
    return result;
}

bool ReadTargetSpectrumCsvFile(const std::u16string& path, std::u16string& name, std::vector<double>& periods,
                               std::vector<double>& values)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadCsvFileBytes(path, kMaxTargetCsvBytes, bytes)) return false;
    TargetCsvParse parsed;
    try {
        parsed = ParseTargetSpectrumCsvBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::bad_alloc&) {
        ShowCsvUnreadable(path, CsvOutOfMemoryReason());
        return false;
    }
    if (parsed.error != TargetCsvError::None) {
        ShowCsvUnreadable(path, RefusalReason(parsed));
        return false;
    }
    // Reached only after a complete, accepted parse; every earlier return leaves the outputs as
    // they were.
    name = std::move(parsed.name);
    periods = std::move(parsed.periods);
    values = std::move(parsed.values);
    return true;
}

std::optional<std::size_t> FirstTargetPeriodOutOfOrder(const std::vector<double>& periods)
{
    std::vector<double> placed = periods;
    PlaceBlankPeriods(placed);
    if (placed.size() < 2) return std::nullopt;
    // The first two placed periods set the direction. Equal ones count as descending and then fail
    // the strict comparison at index 1; a NaN fails either comparison as well. {0.1, 0.2, 0.15}
    // gives 2.
    const bool ascending = placed[1] > placed[0];
    for (std::size_t i = 1; i < placed.size(); ++i) {
        const bool inOrder = ascending ? placed[i] > placed[i - 1] : placed[i] < placed[i - 1];
        if (!inOrder) return i;
    }
    return std::nullopt;
}

void TargetCopies(const std::vector<double>& periods, const std::vector<double>& values,
                  std::vector<double>& drawnPeriods, std::vector<double>& drawnValues)
{
    // Unequal columns are cut to the shorter length. The outputs must be other vectors than the
    // inputs, since assign may not take iterators into its own vector.
    const std::size_t n = std::min(periods.size(), values.size());
    drawnPeriods.assign(periods.begin(), periods.begin() + static_cast<std::ptrdiff_t>(n));
    drawnValues.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
    PlaceBlankPeriods(drawnPeriods);
    for (double& v : drawnValues)
        if (IsBlankSample(v)) v = 0.0;
    // Runs after the blanks are placed: {blank, 0.1} has become {0.0, 0.1} and turns into {0.1,
    // 0.0}. Both columns are reversed together so that each value stays with its period.
    if (n > 0 && drawnPeriods[n - 1] > drawnPeriods[0]) {
        std::reverse(drawnPeriods.begin(), drawnPeriods.end());
        std::reverse(drawnValues.begin(), drawnValues.end());
    }
}

}  // namespace torva
