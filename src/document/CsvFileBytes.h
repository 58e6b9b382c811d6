#pragma once
// Reading a CSV file that the engineer chose (waveform and target spectrum files). A wrong choice
// can neither freeze the window nor exhaust memory: only a regular file is read, opened without
// blocking (a named pipe or a device is a file that cannot be opened), and a file over the
// reader's size cap is refused before a byte of it is read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torva {

// Shows "<path>を読み込めません。（<reason>）".
void ShowCsvUnreadable(const std::u16string& path, const std::u16string& reason);

// "<line>行目", the start of a reason that names a line.
std::u16string CsvLineText(int line);
// The reason for a malformed line: "<line>行目の形式が正しくありません".
std::u16string CsvBadLineReason(int line);
// The reason for too many data lines: "データ数が上限の<limit>個を超えています".
std::u16string CsvCountLimitReason(std::size_t limit);

// "メモリが不足しています".
std::u16string CsvOutOfMemoryReason();

// The whole file into bytes. Otherwise shows "<path>を開けません。（読み取りオープン）" (missing, not
// readable, not a regular file), "...（ファイルが大きすぎます）" (over maxBytes) or
// "...（メモリが不足しています）" and gives false; bytes are then unchanged.
bool ReadCsvFileBytes(const std::u16string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

// Takes a UTF-8 byte-order mark off the front of the bytes; true when there was one (the text
// is then UTF-8 instead of code page 932).
bool TakeUtf8Mark(std::string_view& bytes);

// The lines of a CSV file one after another, numbered from 1, without their line feed (a carriage
// return before it is dropped). Blank lines (nothing but blanks) are allowed only at the end of
// the file: NextData skips them there and reports the first of a run that data follows.
class CsvLineReader {
public:
    enum class Step { Line, End, BlankInside };

    explicit CsvLineReader(std::string_view bytes) : m_rest(bytes) {}
    // The next line, blank or not; false at the end.
    bool Next(std::string_view& line);
    // The next line that is not blank (Line), the end of the file (End) or, when a blank line came
    // before that line, BlankInside with `number` the blank line's.
    Step NextData(std::string_view& line);
    // The number of the line last given (for BlankInside: of the first blank line of the run).
    int Number() const { return m_number; }

private:
    std::string_view m_rest;
    int m_number = 0;
};

// A line of nothing but blanks (space, tab, carriage return, vertical tab, form feed).
bool IsBlankCsvLine(std::string_view line);

}  // namespace torva
