/*
 * Converts text between host-order UTF-16, UTF-8 and code page 932, and turns path text into
 * file-system paths and back. UTF-8 is coded by hand, while code page 932 goes through iconv
 * descriptors kept per thread. The code page functions rest on Converter::Run stopping at the
 * first bad input and leaving the caller's pointer there, so that a caller can report the position
 * or substitute and resume. Path text may carry raw bytes as lone surrogates, so it must go back
 * through ToFsPath; Utf16ToUtf8 would replace them.
 */
#include "document/TextConversion.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <stdexcept>

namespace torva {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// The byte order is named outright because plain "UTF-16" may make iconv write or expect a
// byte-order mark.
constexpr const char* kUtf16Host = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One converter per thread and direction, opened on first use and reset before every use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        // iconv_open reports failure as -1, not null. Throwing here means the destructor never
        // runs on the bad descriptor.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    // A copy would close the same descriptor twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much of [in, in + inLeft) as it can, appending to out.
    // Returns 0 when everything was converted, else the errno of the stop (EILSEQ or EINVAL);
    // in and inLeft then point at the offending input.
    int Run(const char*& in, std::size_t& inLeft, std::string& out)
    {
        // An earlier run may have stopped in mid-text, so the descriptor returns to its initial
        // state first.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[512];
        while (inLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            char* src = const_cast<char*>(in);
            const std::size_t rc = iconv(cd_, &src, &inLeft, &dst, &dstLeft);
            // errno means something only when iconv returned -1, and it is saved before the append
            // below can change it.
            const int err = rc == static_cast<std::size_t>(-1) ? errno : 0;
            in = src;
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            // A full buffer is no failure: its content is already in out and in has advanced, so
            // the next turn goes on from there.
            if (err == E2BIG)
                continue;
            if (err != 0)
                return err;
        }
        // Flush any shift state (none for these encodings, but harmless).
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        return 0;
    }

private:
    iconv_t cd_;
};

Converter& ToCp932()
{
    // An iconv descriptor must not be used by two threads at once, hence one per thread.
    thread_local Converter converter("CP932", kUtf16Host);
    return converter;
}

Converter& FromCp932()
{
    thread_local Converter converter(kUtf16Host, "CP932");
    return converter;
}

// Splits a code point above U+FFFF into a surrogate pair: U+1F600 leaves 0xF600, giving D83D and
// DE00. Smaller values pass unchanged, lone surrogates included, which DecodeUtf8 needs for its
// escapes.
void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

// The bytes of UTF-16 text in host order, for the converter.
const char* AsBytes(std::u16string_view text) { return reinterpret_cast<const char*>(text.data()); }

std::u16string FromHostUtf16Bytes(const std::string& bytes)
{
    // The bytes are copied rather than reinterpreted, since a string's buffer is not an array of
    // char16_t.
    std::u16string out(bytes.size() / 2, u'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // UTF-8 has no form for surrogates, so an unpaired one is replaced before the length
            // is chosen below.
            c = kReplacement;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+3042 becomes E3 81 82.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

// UTF-8 to UTF-16; a byte that does not begin a valid sequence becomes U+FFFD, or with
// escapeInvalid the lone surrogate U+DC00 + byte, which keeps the byte.
std::u16string DecodeUtf8(std::string_view bytes, bool escapeInvalid)
{
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    // False past the end as well, so a sequence cut off by the end of the text is malformed and
    // nothing beyond it is read.
    auto cont = [&](std::size_t k) {
        return k < n && (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80;
    };
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        char32_t c = kReplacement;
        std::size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else if (b >= 0xC2 && b <= 0xDF && cont(i + 1)) {
            c = ((b & 0x1Fu) << 6) | (bytes[i + 1] & 0x3F);
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF && cont(i + 1) && cont(i + 2)) {
            const char32_t v = ((b & 0x0Fu) << 12) | ((bytes[i + 1] & 0x3Fu) << 6) | (bytes[i + 2] & 0x3F);
            // Refuses overlong forms (E0 80 80 gives 0) and encoded surrogates (ED A0 80 gives
            // D800). len then stays 1, so only the lead byte is consumed and decoding resumes at
            // the next one.
            if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) {
                c = v;
                len = 3;
            }
        } else if (b >= 0xF0 && b <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            const char32_t v = ((b & 0x07u) << 18) | ((bytes[i + 1] & 0x3Fu) << 12) |
                               ((bytes[i + 2] & 0x3Fu) << 6) | (bytes[i + 3] & 0x3F);
            // The lead byte alone does not bound the value: F4 90 80 80 would give 0x110000,
            // beyond the last code point.
            if (v >= 0x10000 && v <= 0x10FFFF) {
                c = v;
                len = 4;
            }
        }
        // Every accepted multi-byte sequence has set len to 2 or more, so length 1 with a high
        // byte means failure. Byte E9 becomes U+DCE9.
        if (len == 1 && b >= 0x80 && escapeInvalid) c = 0xDC00 + b;
        AppendUtf16(out, c);
        i += len;
    }
    return out;
}

// A lone surrogate U+DC80 .. U+DCFF: a file-name byte that is not UTF-8 (see FromFsPath).
bool IsEscapedByte(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

bool IsValidUtf8(std::string_view bytes)
{
    for (char16_t c : DecodeUtf8(bytes, true))
        if (IsEscapedByte(c)) return false;
    return true;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view bytes) { return DecodeUtf8(bytes, false); }

Cp932Result Utf16ToCp932Checked(std::u16string_view text)
{
    Cp932Result result;
    result.bytes.reserve(text.size() * 2);
    const char* in = AsBytes(text);
    std::size_t left = text.size() * 2;
    // Run has moved in to the offending character; halving the byte offset gives its UTF-16 index,
    // so offset 6 is index 3.
    if (ToCp932().Run(in, left, result.bytes) != 0)
        result.failedAt = static_cast<std::size_t>(in - AsBytes(text)) / 2;
    return result;
}

std::optional<std::string> Utf16ToCp932(std::u16string_view text)
{
    Cp932Result result = Utf16ToCp932Checked(text);
    if (!result.ok())
        return std::nullopt;
    return std::move(result.bytes);
}

std::u16string Cp932ToUtf16(std::string_view bytes, bool* hadInvalid)
{
    if (hadInvalid)
        *hadInvalid = false;
    std::string utf16;
    utf16.reserve(bytes.size() * 2);
    const char* in = bytes.data();
    std::size_t left = bytes.size();
    // Each turn converts up to the next bad byte, replaces that byte and resumes after it. The
    // bytes 41 82 give "A", then U+FFFD for the lead byte that lacks its second half.
    while (left > 0) {
        if (FromCp932().Run(in, left, utf16) == 0)
            break;
        // An invalid or cut-off sequence: one replacement character for its first byte.
        const char16_t replacement = static_cast<char16_t>(kReplacement);
        utf16.append(reinterpret_cast<const char*>(&replacement), 2);
        ++in;
        --left;
        if (hadInvalid)
            *hadInvalid = true;
    }
    return FromHostUtf16Bytes(utf16);
}

std::size_t Cp932ByteCount(std::u16string_view text)
{
    std::size_t count = 0;
    std::string scratch;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // ASCII and half-width katakana take one byte, so they are counted without calling the
        // converter.
        if (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) {
            ++count;
            continue;
        }
        std::size_t units = 1;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            units = 2;
        scratch.clear();
        const char* in = AsBytes(text.substr(i, units));
        std::size_t left = units * 2;
        // Failure counts 1 for the whole character, even a surrogate pair: "A", U+3042 and U+1F600
        // give 1 + 2 + 1 = 4.
        count += ToCp932().Run(in, left, scratch) == 0 ? scratch.size() : 1;
        i += units - 1;
    }
    return count;
}

std::string Utf16ToCp932OrQuestionMark(std::u16string_view text)
{
    std::string out;
    while (!text.empty()) {
        Cp932Result part = Utf16ToCp932Checked(text);
        out += part.bytes;
        if (part.ok()) break;
        out += '?';
        // failedAt is relative to the shortened text, not to the original. For "A", U+1F600, "B"
        // it is 1, skip grows from 2 to 3 for the pair, and "B" is converted next.
        std::size_t skip = part.failedAt + 1;
        if (skip < text.size() && text[skip - 1] >= 0xD800 && text[skip - 1] <= 0xDBFF && text[skip] >= 0xDC00 &&
            text[skip] <= 0xDFFF)
            ++skip;  // one "?" for the whole surrogate pair
        text.remove_prefix(skip);
    }
    return out;
}

std::filesystem::path ToFsPath(std::u16string_view path)
{
    std::string bytes;
    bytes.reserve(path.size());
    std::size_t start = 0;
    // Runs up to and including path.size(), so that the text after the last escaped byte is also
    // flushed.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        // The second half of a real pair can fall in the escape range: U+1F480 is D83D DC80. After
        // a high surrogate the unit therefore stays in the text run.
        const bool pairHalf = i > 0 && path[i - 1] >= 0xD800 && path[i - 1] <= 0xDBFF;
        if (i < path.size() && (!IsEscapedByte(path[i]) || pairHalf)) continue;
        bytes += Utf16ToUtf8(path.substr(start, i - start));
        if (i < path.size()) bytes += static_cast<char>(path[i] - 0xDC00);
        start = i + 1;
    }
    return std::filesystem::path(std::move(bytes));
}

std::u16string FromFsPath(const std::filesystem::path& path) { return DecodeUtf8(path.native(), true); }

std::u16string PathForDisplay(std::u16string_view path)
{
    if (std::none_of(path.begin(), path.end(), IsEscapedByte)) return std::u16string(path);
    // The original bytes are needed because a code page 932 character can be half escaped: 83 5C
    // arrives as U+DC83 and a plain backslash.
    const std::string bytes = ToFsPath(path).native();
    std::u16string out;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        // Splitting at the slash cuts no character, as 2F is never a second byte in code page 932
        // nor part of a longer UTF-8 sequence.
        std::size_t end = bytes.find('/', start);
        if (end == std::string::npos) end = bytes.size();
        const std::string_view part = std::string_view(bytes).substr(start, end - start);
        out += IsValidUtf8(part) ? Utf8ToUtf16(part) : Cp932ToUtf16(part);
        if (end < bytes.size()) out += u'/';
        start = end + 1;
    }
    return out;
}

}  // namespace torva

int WideToMultiByte(const std::u16string& text, std::string& out)
{
    const std::u16string_view view(text.c_str());  // up to the first U+0000
    torva::Cp932Result result = torva::Utf16ToCp932Checked(view);
    out = std::move(result.bytes);
    // Run may also stop with EINVAL, as for a high surrogate at the end of the text; callers see
    // EILSEQ for either.
    return result.ok() ? 0 : EILSEQ;
}

int CStringToStdString(const std::u16string& text, std::string& out) { return WideToMultiByte(text, out); }
