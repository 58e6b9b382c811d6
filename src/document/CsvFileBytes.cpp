#include "document/CsvFileBytes.h"

#include "document/MessageHooks.h"
#include "document/ProjectFile.h"
#include "document/TextConversion.h"

namespace torva {

void ShowCsvUnreadable(const std::u16string& path, const std::u16string& reason)
{
    ShowMessage(path + u"を読み込めません。（" + reason + u"）");
}

namespace {

std::u16string Digits(std::size_t n)
{
    // Decimal digits are ASCII, so widening char by char gives valid UTF-16.
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

// A negative line would wrap to a huge number in the cast.
std::u16string CsvLineText(int line) { return Digits(static_cast<std::size_t>(line)) + u"行目"; }

std::u16string CsvBadLineReason(int line) { return CsvLineText(line) + u"の形式が正しくありません"; }

std::u16string CsvCountLimitReason(std::size_t limit) { return u"データ数が上限の" + Digits(limit) + u"個を超えています"; }

std::u16string CsvOutOfMemoryReason() { return u"メモリが不足しています"; }

bool ReadCsvFileBytes(const std::u16string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes)
{
    const ProjectFileResult r = ReadWholeFile(ToFsPath(path), bytes, maxBytes);
    if (r) return true;
    if (r.status == ProjectFileStatus::Damaged)
        ShowCsvUnreadable(path, u"ファイルが大きすぎます");
    else if (r.status == ProjectFileStatus::Failed)
        ShowCsvUnreadable(path, CsvOutOfMemoryReason());
    else
        ShowMessage(path + u"を開けません。（読み取りオープン）");
    return false;
}

bool TakeUtf8Mark(std::string_view& bytes)
{
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (!bytes.starts_with(kUtf8Mark)) return false;
    bytes.remove_prefix(kUtf8Mark.size());
    return true;
}

bool IsBlankCsvLine(std::string_view line)
{
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\v' && c != '\f') return false;
    return true;
}

bool CsvLineReader::Next(std::string_view& line)
{
    if (m_rest.empty()) return false;
    std::size_t end = m_rest.find('\n');
    if (end == std::string_view::npos) end = m_rest.size();
    line = m_rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The line feed is skipped only if one was found, so "a\n" gives one line and no empty second
    // one.
    m_rest.remove_prefix(end < m_rest.size() ? end + 1 : end);
    ++m_number;
    return true;
}

CsvLineReader::Step CsvLineReader::NextData(std::string_view& line)
{
    int firstBlank = 0;
    while (Next(line)) {
        if (!IsBlankCsvLine(line)) {
            if (firstBlank == 0) return Step::Line;
            m_number = firstBlank;
            return Step::BlankInside;
        }
        if (firstBlank == 0) firstBlank = m_number;
    }
    return Step::End;
}

}  // namespace torva
