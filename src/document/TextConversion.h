#pragma once
// Conversions between the UTF-16 text used inside the program and the byte encodings at its edges:
// UTF-8 (file names on disk, web answers) and code page 932 (the shipped tables and the CSV files).
// Code page 932 goes through the C library's converter "CP932"; no function here touches the
// process locale.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace torva {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view bytes);

// The outcome of a conversion to code page 932.
struct Cp932Result {
    std::string bytes;  // the converted bytes; on failure those before the first unencodable character
    std::size_t failedAt = std::u16string::npos;  // UTF-16 index of that character, npos on success
    bool ok() const { return failedAt == std::u16string::npos; }
};

// UTF-16 to code page 932. A character the code page cannot represent (also an unpaired surrogate)
// ends the conversion and is reported through failedAt; nothing is replaced silently.
Cp932Result Utf16ToCp932Checked(std::u16string_view text);
// The same, as the bytes or nothing when some character cannot be encoded.
std::optional<std::string> Utf16ToCp932(std::u16string_view text);

// Code page 932 to UTF-16. A byte sequence that is not valid code page 932 becomes U+FFFD (one per
// offending byte) and sets *hadInvalid when given.
std::u16string Cp932ToUtf16(std::string_view bytes, bool* hadInvalid = nullptr);

// The number of bytes the text takes in code page 932: one for ASCII and half-width katakana, two
// for the other characters of the code page. A character it cannot represent counts as one byte,
// the single replacement character a conversion with substitution would write.
std::size_t Cp932ByteCount(std::u16string_view text);

// UTF-16 to code page 932 with every character the code page cannot hold (a surrogate pair
// counting as one) written as "?".
std::string Utf16ToCp932OrQuestionMark(std::u16string_view text);

// A path text as the file system takes it (UTF-8 on this platform), and back. A file name need not
// be UTF-8 (an archive from another system leaves code page 932 names): FromFsPath keeps each byte
// that does not begin a valid UTF-8 sequence as the lone surrogate U+DC00 + byte, and ToFsPath
// turns such surrogates back into their bytes, so that the path text of a listed file opens it.
std::filesystem::path ToFsPath(std::u16string_view path);
std::u16string FromFsPath(const std::filesystem::path& path);
// The path text for messages: each part between slashes that holds such kept bytes is read as
// UTF-8 when it is valid UTF-8 and as code page 932 otherwise.
std::u16string PathForDisplay(std::u16string_view path);

}  // namespace torva

// Converts the text (up to its first U+0000) to code page 932 into out and returns 0, or EILSEQ
// when a character cannot be encoded; out then holds the bytes before that character.
int WideToMultiByte(const std::u16string& text, std::string& out);
// The same conversion under the name the CSV writers use.
int CStringToStdString(const std::u16string& text, std::string& out);
