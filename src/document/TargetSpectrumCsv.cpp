/*
 * Reads a target spectrum from CSV text and prepares a copy of it for drawing.
 * ReadTargetSpectrumCsvFile loads the bytes, has ParseTargetSpectrumCsvBytes check them and turns
 * a refusal into a message for the user. The first line gives the name and each later line one
 * period and value; a single bad line refuses the whole text. TargetCopies is a separate step that
 * fills blanks and puts the points in descending order of period.
 */
#include "document/TargetSpectrumCsv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "document/BlankSamples.h"
#include "document/MessageHooks.h"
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
    // std::from_chars accepts no leading plus sign, so one is removed here; a second one is
    // refused below.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    if (field.empty() || field.front() == '+') return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::general);
    // The end check refuses leftovers as in "1.5x". The finite check is needed because from_chars
    // also reads "inf" and "nan".
    if (ec != std::errc() || end != field.data() + field.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Splits a line at its commas.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    // Yields one field more than there are commas, so an empty line gives one empty field and
    // "1,2," gives three.
    for (std::size_t start = 0;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

// Extra fields are accepted only when blank: "0.1,25,," passes and "0.1,25,x" does not. The
// outputs are written only on success.
bool ParsePoint(std::string_view line, double& period, double& value)
{
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() < 2) return false;
    for (std::size_t i = 2; i < fields.size(); ++i)
        if (!Trim(fields[i]).empty()) return false;
    const std::optional<double> p = FiniteNumber(fields[0]);
    const std::optional<double> v = FiniteNumber(fields[1]);
    if (!p || !v) return false;
    period = *p;
    value = *v;
    return true;
}

bool ParseName(std::string_view line, std::u16string& name)
{
    // Without a comma, find gives npos and substr takes the whole line.
    const std::string_view field = line.substr(0, line.find(','));
    bool invalid = false;
    std::u16string wide = Cp932ToUtf16(field, &invalid);
    // The length is counted in UTF-16 units after conversion, not in bytes of the file.
    if (invalid || wide.empty() || wide.size() > kMaxNameLength) return false;
    name = std::move(wide);
    return true;
}

std::u16string LineNumber(int line)
{
    const std::string digits = std::to_string(line);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

TargetCsvParse ParseTargetSpectrumCsvBytes(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        // When the last line has no line feed, find gives npos and min turns that into the end of
        // the text; start then passes the size and the loop ends.
        std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();

    TargetCsvParse result;
    // Builds a fresh result, so points read before the bad line are not handed out.
    const auto refuse = [](TargetCsvError error, int line) {
        TargetCsvParse bad;
        bad.error = error;
        bad.line = line;
        return bad;
    };
    if (lines.empty() || !ParseName(lines[0], result.name)) return refuse(TargetCsvError::BadLine, 1);
    if (lines.size() < 2) return refuse(TargetCsvError::NoData, 0);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        double period = 0.0, value = 0.0;
        if (!ParsePoint(lines[i], period, value)) return refuse(TargetCsvError::BadLine, static_cast<int>(i + 1));
        result.periods.push_back(period);
        result.values.push_back(value);
    }
    return result;
}

bool ReadTargetSpectrumCsvFile(const std::u16string& path, std::u16string& name, std::vector<double>& periods,
                               std::vector<double>& values)
{
    std::ifstream in(ToFsPath(path), std::ios::binary);
    std::string bytes;
    bool readable = static_cast<bool>(in);
    if (readable) {
        // The iterators read the stream buffer directly, so a read error can arrive as an
        // exception even though the stream was not set to throw.
        try {
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } catch (const std::ios_base::failure&) {
            readable = false;
        }
        readable = readable && !in.bad();
    }
    if (!readable) {
        ShowMessage(path + u"を開けません。（読み取りオープン）");
        return false;
    }
    TargetCsvParse parsed = ParseTargetSpectrumCsvBytes(bytes);
    if (parsed.error == TargetCsvError::BadLine) {
        ShowMessage(path + u"を読み込めません。（" + LineNumber(parsed.line) + u"行目の形式が正しくありません）");
        return false;
    }
    if (parsed.error == TargetCsvError::NoData) {
        ShowMessage(path + u"を読み込めません。（スペクトルデータがありません）");
        return false;
    }
    // Reached only after a full parse, so on failure the caller's name and columns stay as they
    // were.
    name = std::move(parsed.name);
    periods = std::move(parsed.periods);
    values = std::move(parsed.values);
    return true;
}

void TargetCopies(const std::vector<double>& periods, const std::vector<double>& values,
                  std::vector<double>& drawnPeriods, std::vector<double>& drawnValues)
{
    // Columns of different length are cut to the shorter one, so each period keeps its value.
    const std::size_t n = std::min(periods.size(), values.size());
    drawnPeriods.assign(periods.begin(), periods.begin() + static_cast<std::ptrdiff_t>(n));
    drawnValues.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        if (IsBlankSample(drawnPeriods[i])) {
            // The comparison takes the periods as they stand now: a blank last one still counts as +infinity.
            const bool ascending = drawnPeriods[n - 1] > drawnPeriods[0];
            // The step follows the direction of the list and starts from the previous period,
            // itself already filled. Periods 0.1, blank, blank, 0.3 become 0.1, 0.1000001,
            // 0.1000002, 0.3. A blank first period becomes 0.
            drawnPeriods[i] = i == 0 ? 0.0 : drawnPeriods[i - 1] + (ascending ? kBlankPeriodStep : -kBlankPeriodStep);
        }
        if (IsBlankSample(drawnValues[i])) drawnValues[i] = 0.0;
    }
    // Checked after the blanks are filled, and by the first and last period alone: this turns the
    // list round but does not sort it. Both columns are reversed together to keep the pairs
    // intact.
    if (n > 0 && drawnPeriods[n - 1] > drawnPeriods[0]) {
        std::reverse(drawnPeriods.begin(), drawnPeriods.end());
        std::reverse(drawnValues.begin(), drawnValues.end());
    }
}

}  // namespace torva
