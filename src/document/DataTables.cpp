/*
 * Finds the shipped CSV tables in their folders, checks that the required ones are present and
 * parses them into coefficient sets, fault rows and spectra. The Check functions list a folder
 * through ListFolderFiles and yield the paths that the loader methods then take. Each reader
 * splits its file with ReadLines and scans line by line with a shared position that moves forward
 * as items are recognised. A failing reader shows its own message and returns false, and the
 * loader stops at that file.
 */
#include "document/DataTables.h"

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "document/DamCoefficientSet.h"
#include "document/FaultTableRow.h"
#include "document/KestruneDoc.h"
#include "document/MessageHooks.h"
#include "document/NumberText.h"
#include "document/ProgramInfo.h"
#include "document/TextConversion.h"
#include "document/WaveList.h"

namespace {

constexpr char16_t kHorizontalEquation[] = u"(水平)H20ダム距離減衰";
constexpr char16_t kVerticalEquation[] = u"(鉛直)H20ダム距離減衰";
constexpr char16_t kCannotOpen[] = u"を開けません。（読み取りオープン）";
constexpr char16_t kBadLine1[] = u"の1行目が正しい文字列ではありません。";
constexpr char16_t kBadLine2[] = u"の2行目に正しい数値与えられていません。";
// "<path>の<n>行目のデータが不足しています。"
constexpr char16_t kShortLineMiddle[] = u"の";
constexpr char16_t kShortLineEnd[] = u"行目のデータが不足しています。";
constexpr char16_t kNoDataLines[] = u"にデータ行がありません。";

// The longest text a fault-table name field may hold.
constexpr std::size_t kMaxFieldLength = 259;

void ShowTableMessage(const std::u16string& text)
{
    torva::ShowMessage(text, torva::MessageIcon::None, torva::MessageButtons::Ok);
}

// lineNumber counts from 1 as in an editor, so callers with a 0-based index pass i + 1.
void ShowShortLine(const std::u16string& path, std::size_t lineNumber)
{
    const std::string digits = std::to_string(lineNumber);
    ShowTableMessage(torva::PathForDisplay(path) + kShortLineMiddle + std::u16string(digits.begin(), digits.end()) + kShortLineEnd);
}

// The lines of a table file as bytes. False when the file cannot be opened or read.
bool ReadLines(const std::u16string& path, std::vector<std::string>& lines)
{
    lines.clear();
    std::error_code ec;
    const std::filesystem::path fsPath = torva::ToFsPath(path);
    // On some platforms a stream opens a folder without an error, and it would then pass for an
    // empty file.
    if (std::filesystem::is_directory(fsPath, ec)) {
        return false;
    }
    std::ifstream in(fsPath, std::ios::binary);
    if (!in) {
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return false;
    }
    // Text-mode reading stops at a Ctrl-Z.
    const std::size_t eof = bytes.find('\x1A');
    if (eof != std::string::npos) {
        bytes.resize(eof);
    }
    std::size_t start = 0;
    // Empty lines are kept so that an index plus 1 is the line number in the file: "a\n\nb" gives
    // three lines. A line end at the very end of the file adds no further line.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) {
            end = bytes.size();
        }
        std::string line = bytes.substr(start, end - start);
        // The file is read as binary, so the carriage return of a Windows line end is still there
        // and would otherwise end up in names and titles.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        // After a last line without a line end this is one past the size, which ends the loop.
        start = end + 1;
    }
    return true;
}

template <class Ch>
bool IsBlank(std::basic_string_view<Ch> line)
{
    // An empty line is blank too, since all_of holds for an empty range.
    return std::all_of(line.begin(), line.end(), [](Ch c) { return c == ' ' || c == '\t'; });
}

template <class Ch>
bool IsSpace(Ch c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <class Ch>
void SkipSpaces(std::basic_string_view<Ch> text, std::size_t& pos)
{
    while (pos < text.size() && IsSpace(text[pos])) {
        ++pos;
    }
}

// Moves the position only on a match, so a failed test leaves it at the offending character.
template <class Ch>
bool Expect(std::basic_string_view<Ch> text, std::size_t& pos, char c)
{
    if (pos < text.size() && text[pos] == static_cast<Ch>(c)) {
        ++pos;
        return true;
    }
    return false;
}

// "%d" / "%ld" into a 32-bit integer: white space, an optional sign, at least one digit.
template <class Ch>
bool ScanInt(std::basic_string_view<Ch> text, std::size_t& pos, std::int32_t& value)
{
    // Works on a copy of the position; on failure neither `pos` nor `value` has changed.
    std::size_t i = pos;
    SkipSpaces(text, i);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digitsStart = i;
    long long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + (text[i] - '0');
        // Tested after every digit, so that a long run of digits cannot overflow `v`. One more
        // than INT32_MAX is let through because -2147483648 needs it; without the minus sign the
        // range check further down rejects it.
        if (v > static_cast<long long>(INT32_MAX) + 1) {
            return false;
        }
        ++i;
    }
    if (i == digitsStart) {
        return false;
    }
    if (negative) {
        v = -v;
    }
    if (v > INT32_MAX || v < INT32_MIN) {
        return false;
    }
    value = static_cast<std::int32_t>(v);
    pos = i;
    return true;
}

// n numbers separated by commas ("%lf,%lf,..."), each comma right after its number.
template <class Ch>
bool ScanDoubles(std::basic_string_view<Ch> text, std::size_t& pos, double* out, std::size_t n)
{
    // Stops right after the n-th number and does not look at what follows, so extra columns on a
    // line are accepted. On failure the leading elements of `out` may already be overwritten.
    for (std::size_t k = 0; k < n; ++k) {
        if (k > 0 && !Expect(text, pos, ',')) {
            return false;
        }
        if (!torva::ScanDouble(text, pos, out[k])) {
            return false;
        }
    }
    return true;
}

// "%[^,]": at least one character up to the next comma.
bool ScanField(std::u16string_view text, std::size_t& pos, std::u16string& field)
{
    // Without a comma the search gives npos, the largest value, and the minimum turns it into the
    // end of the text. An empty field fails, as does one that is too long.
    const std::size_t end = std::min(text.find(u',', pos), text.size());
    if (end == pos || end - pos > kMaxFieldLength) {
        return false;
    }
    field.assign(text.substr(pos, end - pos));
    pos = end;
    return true;
}

// One fault-table line, "%[^,], %[^,], %ld,%lf,...,%lf" with fifteen point values and the reference
// longitude and latitude.
bool ScanFaultLine(std::u16string_view line, CFaultTableRow& row)
{
    // Everything is scanned into locals first, so a faulty line leaves `row` as it was.
    std::size_t pos = 0;
    std::u16string code;
    std::u16string name;
    std::int32_t index = 0;
    std::array<double, 14> numbers{};
    if (!ScanField(line, pos, code) || !Expect(line, pos, ',')) {
        return false;
    }
    // Blanks after the comma do not belong to the name, while blanks before the next comma do. The
    // code field is taken without this step and keeps its leading blanks.
    SkipSpaces(line, pos);
    if (!ScanField(line, pos, name) || !Expect(line, pos, ',')) {
        return false;
    }
    SkipSpaces(line, pos);
    if (!ScanInt(line, pos, index) || !Expect(line, pos, ',')) {
        return false;
    }
    if (!ScanDoubles(line, pos, numbers.data(), numbers.size())) {
        return false;
    }
    row.m_strCode = std::move(code);
    row.m_strName = std::move(name);
    row.m_nSegmentIndex = index;
    // The first twelve numbers are four points of three values: p = 2 takes numbers 6, 7 and 8.
    // The two left over, 12 and 13, are the reference position.
    for (std::size_t p = 0; p < 4; ++p) {
        row.AddPoint(numbers[3 * p], numbers[3 * p + 1], numbers[3 * p + 2]);
    }
    row.m_dRefLongitude = numbers[12];
    row.m_dRefLatitude = numbers[13];
    return true;
}

// Wild-card match of "*" and "?", ASCII letters compared without case.
bool MatchesPattern(std::u16string_view name, std::u16string_view pattern)
{
    auto fold = [](char16_t c) -> char16_t { return (c >= u'A' && c <= u'Z') ? c - u'A' + u'a' : c; };
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starP = std::u16string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || fold(pattern[p]) == fold(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            // Remembers the star and where its match began, letting it match nothing at first. A
            // later mismatch comes back here and lets the star take one character more. With
            // "*.csv" and "h17.csv" the star grows over "h17" until the dots meet.
            starP = p++;
            starN = n;
        } else if (starP != std::u16string_view::npos) {
            // Only the latest star is retried; an earlier one need not grow, because the latest
            // can absorb the same characters.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the pattern match the empty rest of the name.
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

struct RequiredFile {
    const char16_t* name;      // compared with the listed names
    const char16_t* reported;  // shown before "がありません。"
};

// programFolder must end with a separator, since the folder name is appended to it directly. Only
// the first missing file is reported, and `paths` is filled even when the result is false.
bool CheckFolder(const std::u16string& programFolder, const char16_t* folder, const RequiredFile* required,
                 std::size_t count, std::vector<std::u16string>& paths)
{
    std::vector<std::u16string> names;
    // The result is not needed: a folder that cannot be opened leaves `names` empty, and the first
    // required file is then reported as missing.
    ListFolderFiles(programFolder + folder + u"/*.csv", paths, names);
    for (std::size_t i = 0; i < count; ++i) {
        if (std::find(names.begin(), names.end(), required[i].name) == names.end()) {
            ShowMissingFileAndExit(required[i].reported);
            return false;
        }
    }
    return true;
}

}  // namespace

// Appends to both lists, which stay parallel: names[i] belongs to paths[i] if they were equally
// long before. A folder without a match is a success; one that cannot be opened returns false and
// leaves the lists unchanged.
bool ListFolderFiles(const std::u16string& pattern, std::vector<std::u16string>& paths,
                     std::vector<std::u16string>& names)
{
    const std::size_t slash = pattern.find_last_of(u"/\\");
    const std::u16string folder = slash == std::u16string::npos ? std::u16string() : pattern.substr(0, slash + 1);
    const std::u16string wildcard = slash == std::u16string::npos ? pattern : pattern.substr(slash + 1);

    std::error_code ec;
    // A pattern without a folder searches the current directory, and the paths given back are then
    // bare names.
    const std::filesystem::path fsFolder = folder.empty() ? std::filesystem::path(".") : torva::ToFsPath(folder);
    std::filesystem::directory_iterator it(fsFolder, ec);
    if (ec) {
        return false;
    }
    std::vector<std::u16string> found;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            break;
        }
        // A separate error code, so that an entry whose type cannot be read is skipped without
        // ending the walk or upsetting the final result.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) {
            continue;
        }
        std::u16string name = torva::FromFsPath(it->path().filename());
        if (MatchesPattern(name, wildcard)) {
            found.push_back(std::move(name));
        }
    }
    // The order of a directory walk is unspecified. Sorting by code units makes the load order,
    // and with it which of several matching sets wins, the same on every run.
    std::sort(found.begin(), found.end());
    for (auto& name : found) {
        // The path has to be built before the name is moved away in the next step.
        paths.push_back(folder + name);
        names.push_back(std::move(name));
    }
    return !ec;
}

void ShowMissingFileAndExit(const std::u16string& relativePath)
{
    ShowTableMessage(relativePath + torva::kMissingFileSuffix);
    torva::RequestProgramExit(0);
}

bool CheckLowSpecFiles(std::vector<std::u16string>& paths)
{
    return torva::CheckLowSpecFiles(GetExeDirectoryLong(), paths);
}

bool CheckDamCoefFiles(std::vector<std::u16string>& paths)
{
    return torva::CheckDamCoefFiles(GetExeDirectoryLong(), paths);
}

bool CheckSystemDataFiles(std::vector<std::u16string>& paths)
{
    return torva::CheckSystemDataFiles(GetExeDirectoryLong(), paths);
}

// The lines hold, in order, the equation name, the distance type, the table name, one line that is
// not read, and then the data. On failure `set` may already hold the equation, type and name, so
// the caller must not use it.
bool LoadDamCoefficientCsv(const std::u16string& path, CDamCoefficientSet& set)
{
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) {
        ShowTableMessage(torva::PathForDisplay(path) + kCannotOpen);
        return false;
    }
    // A line past the end reads as empty, so a file that is too short fails the ordinary checks on
    // its first two lines, and a missing third line gives an empty table name.
    auto line = [&lines](std::size_t i) -> std::string_view {
        return i < lines.size() ? std::string_view(lines[i]) : std::string_view();
    };

    const std::u16string equation = torva::Cp932ToUtf16(line(0));
    if (equation != kHorizontalEquation && equation != kVerticalEquation) {
        ShowTableMessage(torva::PathForDisplay(path) + kBadLine1);
        return false;
    }
    set.m_strEquation = equation;

    std::size_t pos = 0;
    std::int32_t distanceType = 0;
    // Restricting the type to 0 and 1 here means that sets read from files do not reach the error
    // branch of GetDamCoefficients.
    if (!ScanInt(line(1), pos, distanceType) || (distanceType != 0 && distanceType != 1)) {
        ShowTableMessage(torva::PathForDisplay(path) + kBadLine2);
        return false;
    }
    set.m_nDistanceType = distanceType;
    set.m_strName = torva::Cp932ToUtf16(line(2));

    // Collected apart and moved in at the end, so the columns of `set` are replaced as a whole. A
    // row is added only after all its numbers were read, which keeps the twelve columns equally
    // long.
    std::array<std::vector<double>, CDamCoefficientSet::kColumnCount> columns;
    for (std::size_t i = 4; i < lines.size(); ++i) {
        const std::string_view text = lines[i];
        if (IsBlank(text)) {
            continue;
        }
        std::array<double, CDamCoefficientSet::kColumnCount> row{};
        std::size_t at = 0;
        if (!ScanDoubles(text, at, row.data(), row.size())) {
            ShowShortLine(path, i + 1);
            return false;
        }
        for (std::size_t k = 0; k < row.size(); ++k) {
            columns[k].push_back(row[k]);
        }
    }
    set.m_vecColumns = std::move(columns);
    return true;
}

bool ReadSpectrumCsv(const std::u16string& path, std::u16string& name, std::vector<double>& periods,
                     std::vector<double>& values)
{
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) {
        ShowTableMessage(torva::PathForDisplay(path) + kCannotOpen);
        return false;
    }
    name = lines.empty() ? std::u16string() : torva::Cp932ToUtf16(lines[0]);
    periods.clear();
    values.clear();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view text = lines[i];
        if (IsBlank(text)) {
            continue;
        }
        double pair[2] = {0.0, 0.0};
        std::size_t at = 0;
        if (!ScanDoubles(text, at, pair, 2)) {
            ShowShortLine(path, i + 1);
            return false;
        }
        periods.push_back(pair[0]);
        values.push_back(pair[1]);
    }
    // A spectrum needs at least one point. An empty file and one with nothing but a name both end
    // here.
    if (periods.empty()) {
        ShowTableMessage(torva::PathForDisplay(path) + kNoDataLines);
        return false;
    }
    return true;
}

void ReverseIfAscending(std::vector<double>& periods, std::vector<double>& values)
{
    // Only the two ends are compared, so the periods are taken to run in one direction. Periods
    // 0.1, 1, 10 become 10, 1, 0.1, and the values are turned with them so that the pairs stay
    // together. A single point is left alone.
    if (!periods.empty() && periods.back() > periods.front()) {
        std::reverse(periods.begin(), periods.end());
        std::reverse(values.begin(), values.end());
    }
}

namespace torva {

bool CheckLowSpecFiles(const std::u16string& programFolder, std::vector<std::u16string>& paths)
{
    static constexpr RequiredFile kRequired[] = {
        {u"h17.csv", u"LowSpec\\h17.csv"},
        {u"h20_v.csv", u"LowSpec\\h20_v.csv"},
        {u"h20_h.csv", u"LowSpec\\h20_h.csv"},
    };
    return CheckFolder(programFolder, u"LowSpec", kRequired, std::size(kRequired), paths);
}

bool CheckDamCoefFiles(const std::u16string& programFolder, std::vector<std::u16string>& paths)
{
    static constexpr RequiredFile kRequired[] = {
        {u"H20_Ehd_H.csv", u"DamCoef\\H20_Ehd_H.csv"},
        {u"H20_Ehd_V.csv", u"DamCoef\\H20_Ehd_V.csv"},
        {u"H20_MinDis_H.csv", u"DamCoef\\H20_MinDis_H.csv"},
        {u"H20_MinDis_V.csv", u"DamCoef\\H20_MinDis_V.csv"},
    };
    return CheckFolder(programFolder, u"DamCoef", kRequired, std::size(kRequired), paths);
}

bool CheckSystemDataFiles(const std::u16string& programFolder, std::vector<std::u16string>& paths)
{
    static constexpr RequiredFile kRequired[] = {
        {u"keiarea.csv", u"SystemData\\keiarea.csv"},
        {u"FaultData.csv", u"FaultData.csv"},
    };
    return CheckFolder(programFolder, u"SystemData", kRequired, std::size(kRequired), paths);
}

// Appends to `rows`. Rows before a faulty line have been added by the time false is returned.
bool ReadFaultDataCsv(const std::u16string& path, std::vector<CFaultTableRow>& rows)
{
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) {
        ShowTableMessage(torva::PathForDisplay(path) + kCannotOpen);
        return false;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Decoded before the scan, so the limit on a name field counts UTF-16 units and not the
        // bytes of the file.
        const std::u16string text = Cp932ToUtf16(lines[i]);
        if (IsBlank(std::u16string_view(text))) {
            continue;
        }
        CFaultTableRow row;
        if (!ScanFaultLine(text, row)) {
            ShowShortLine(path, i + 1);
            return false;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

// Paths ending in h17.csv, h20_h.csv, h20_v.csv and x.csv come out as h20_h, h20_v, h17, x. A key
// without a file is passed over.
std::vector<std::u16string> OrderLowerSpectrumPaths(const std::vector<std::u16string>& paths)
{
    std::vector<std::u16string> ordered;
    std::vector<bool> taken(paths.size(), false);
    for (const char16_t* key : {u"h20_h.csv", u"h20_v.csv", u"h17.csv"}) {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (!taken[i] && GetFileNameFromPath(paths[i]) == key) {
                ordered.push_back(paths[i]);
                taken[i] = true;
                // One path per key; a second file of the same name in another folder stays untaken
                // and follows with the rest in its given order.
                break;
            }
        }
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!taken[i]) {
            ordered.push_back(paths[i]);
        }
    }
    return ordered;
}

bool IsFaultTableFile(const std::u16string& path)
{
    // Looks at the file name alone, so a folder of that name does not count, but a longer file
    // name containing the text does.
    return GetFileNameFromPath(path).find(u"FaultData.csv") != std::u16string::npos;
}

bool ShippedTableLoader::LoadCoefficientSets(const std::vector<std::u16string>& paths,
                                             std::vector<CDamCoefficientSet>& sets)
{
    for (const auto& path : paths) {
        // The set is appended first and filled in place, so after a failure the last element is an
        // incomplete one.
        sets.emplace_back();
        if (!LoadDamCoefficientCsv(path, sets.back())) {
            return false;
        }
    }
    return true;
}

bool ShippedTableLoader::LoadFaultTable(const std::vector<std::u16string>& paths, std::vector<CFaultTableRow>& rows)
{
    for (const auto& path : paths) {
        // Other files are passed over without being opened, and a folder listing with no fault
        // table at all still returns true.
        if (IsFaultTableFile(path) && !ReadFaultDataCsv(path, rows)) {
            return false;
        }
    }
    return true;
}

bool ShippedTableLoader::LoadLowerSpectra(const std::vector<std::u16string>& paths, CWaveList& list)
{
    for (const auto& path : OrderLowerSpectrumPaths(paths)) {
        std::u16string name;
        std::vector<double> periods;
        std::vector<double> values;
        if (!ReadSpectrumCsv(path, name, periods, values)) {
            return false;
        }
        // Has to happen before the lists are moved into the record.
        ReverseIfAscending(periods, values);
        list.AddSpectrum(name, std::move(periods), std::move(values));
    }
    return true;
}

}  // namespace torva

// Adds to the rows already in m_vecFaultTable; loading the same file twice without emptying the
// table doubles them.
bool CKestruneDoc::LoadFaultDataCsv(const std::u16string& path) { return torva::ReadFaultDataCsv(path, m_vecFaultTable); }
