/*
 * Encodes and decodes values over a byte buffer and builds the array and graph-settings blocks
 * from them. A storing archive appends to its own m_out, while a loading one moves m_pos through
 * bytes that belong to the caller. Public primitives check the mode first, and reads then check
 * the remaining bytes before they touch the data. The array readers share one order: read the
 * count, charge its memory, allocate, read the elements, and only then replace the caller's value.
 * Numbers and blocks carry no tags, so each writer and its reader must keep the same order and
 * widths.
 */
#include "document/Archive.h"

#include <bit>
#include <limits>
#include <string>

#include "document/TextConversion.h"

namespace {

// Codes outside the enum, and none itself, get the default text; m_cause still keeps the number as
// it was passed.
const char* CauseText(int cause)
{
    switch (cause) {
    case CArchiveException::genericException: return "archive error";
    case CArchiveException::readOnly: return "archive is loading: cannot write";
    case CArchiveException::endOfFile: return "unexpected end of archive";
    case CArchiveException::writeOnly: return "archive is storing: cannot read";
    case CArchiveException::badIndex: return "bad index in archive";
    case CArchiveException::badClass: return "bad class in archive";
    case CArchiveException::badSchema: return "bad schema in archive";
    default: return "no archive error";
    }
}

// As the first length byte this is no length but says that a wider form follows, so one-byte
// lengths end at 254.
constexpr std::uint8_t kByteMark = 0xFF;
// PutU16 sends the low byte first, so this goes out as FE FF and, after kByteMark, makes the mark
// FF FE FF.
constexpr std::uint16_t kUnicodeMark = 0xFFFE;

// The allocator puts a header of one word before each block and hands out multiples of 16 bytes,
// at least 32.
constexpr std::size_t kAllocationHeader = sizeof(void*);
// With 8-byte pointers, 40 bytes cost (40 + 8 + 15) / 16 * 16 = 48, and 41 bytes cost 64.
constexpr std::size_t kAllocationGranule = 16;
constexpr std::size_t kSmallestAllocation = 32;

// A 1000-byte file may take 8 * 1000 + 16777216 = 16785216 bytes.
std::size_t LoadBudget(std::size_t bytes)
{
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    // The overflow test is rearranged into a division, so that it cannot overflow itself; a budget
    // too large to express becomes the largest size_t.
    if (bytes > (most - kLoadMemorySlack) / kLoadMemoryFactor) return most;
    return bytes * kLoadMemoryFactor + kLoadMemorySlack;
}

}  // namespace

CArchiveException::CArchiveException(int cause) : std::runtime_error(CauseText(cause)), m_cause(cause) {}

std::size_t AllocationCost(std::size_t bytes)
{
    if (bytes == 0) return 0;
    // Sizes this large are answered with the maximum, because adding the header and the rounding
    // could wrap to a small cost. Charge then refuses them unless the budget is that large too.
    if (bytes > std::numeric_limits<std::size_t>::max() / 2) return std::numeric_limits<std::size_t>::max();
    const std::size_t block = (bytes + kAllocationHeader + kAllocationGranule - 1) / kAllocationGranule * kAllocationGranule;
    // A single byte rounds to 16 and is raised to 32 here.
    return block < kSmallestAllocation ? kSmallestAllocation : block;
}

std::size_t TextCost(std::size_t n)
{
    // The capacity of an empty string is what fits without the heap. It depends on the standard
    // library, so it is asked for once instead of being written down as a number.
    static const std::size_t inPlace = std::u16string().capacity();
    if (n <= inPlace) return 0;
    if (n > std::numeric_limits<std::size_t>::max() / 4) return std::numeric_limits<std::size_t>::max();
    // Where 7 units fit in place, 8 units need 2 * 9 = 18 bytes and cost 32.
    return AllocationCost(2 * (n + 1));  // with the terminator
}

CArchive::CArchive() : m_mode(store) {}

// The budget is fixed here from the full size and does not shrink as bytes are read.
CArchive::CArchive(std::span<const std::uint8_t> data) : m_mode(load), m_in(data), m_budget(LoadBudget(data.size())) {}

void CArchive::Charge(std::size_t bytes)
{
    RequireLoading();
    // m_charged never exceeds m_budget, so the subtraction cannot wrap, whereas m_charged + bytes
    // could. A charge that exactly uses up the budget passes, and a refused one leaves m_charged
    // as it was. Charges are not given back, even when the value read is dropped later.
    if (bytes > m_budget - m_charged) throw CArchiveException(CArchiveException::genericException);
    m_charged += bytes;
}

void CArchive::RequireStoring() const
{
    // The cause names the state of the archive and not the attempted call: readOnly means that it
    // is loading.
    if (m_mode != store) throw CArchiveException(CArchiveException::readOnly);
}

void CArchive::RequireLoading() const
{
    if (m_mode != load) throw CArchiveException(CArchiveException::writeOnly);
}

std::size_t CArchive::GetPosition() const
{
    return m_mode == load ? m_pos : m_out.size();
}

std::size_t CArchive::GetRemaining() const
{
    return m_mode == load ? m_in.size() - m_pos : 0;
}

// The swap leaves m_out empty, so the archive can go on storing from position 0. A loading archive
// returns an empty vector.
std::vector<std::uint8_t> CArchive::TakeBuffer()
{
    std::vector<std::uint8_t> out;
    out.swap(m_out);
    return out;
}

// ---- storing ----

void CArchive::PutU16(std::uint16_t v)
{
    m_out.push_back(static_cast<std::uint8_t>(v));
    m_out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void CArchive::PutU32(std::uint32_t v)
{
    // Shifting fixes the byte order whatever the host uses: 0x12345678 goes out as 78 56 34 12.
    for (int i = 0; i < 4; ++i) m_out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void CArchive::PutU64(std::uint64_t v)
{
    for (int i = 0; i < 8; ++i) m_out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void CArchive::WriteBool(bool value)
{
    RequireStoring();
    PutU8(value ? 1 : 0);
}

void CArchive::WriteInt32(std::int32_t value)
{
    RequireStoring();
    // The cast keeps the bit pattern, so -1 is stored as FF FF FF FF.
    PutU32(static_cast<std::uint32_t>(value));
}

void CArchive::WriteUInt32(std::uint32_t value)
{
    RequireStoring();
    PutU32(value);
}

void CArchive::WriteCount(std::size_t count)
{
    RequireStoring();
    // Without this test the cast would drop the high bits, and a count of 0x100000000 would be
    // stored as 0. Nothing has been written when it throws.
    if (count > std::numeric_limits<std::uint32_t>::max())
        throw CArchiveException(CArchiveException::genericException);
    PutU32(static_cast<std::uint32_t>(count));
}

void CArchive::WriteDouble(double value)
{
    RequireStoring();
    // Copying the bits keeps negative zero, infinities and NaNs, which a conversion through text
    // or integers could change.
    PutU64(std::bit_cast<std::uint64_t>(value));
}

void CArchive::WriteString(std::u16string_view text)
{
    RequireStoring();
    // The mark is written for every text, even an empty one, which becomes FF FE FF 00. The text
    // "AB" becomes FF FE FF 02 41 00 42 00.
    PutU8(kByteMark);
    PutU16(kUnicodeMark);
    const std::uint64_t length = text.size();
    if (length < 0xFF) {
        PutU8(static_cast<std::uint8_t>(length));
    } else if (length < 0xFFFE) {
        // A length of 300 is written as FF 2C 01. The form stops below 0xFFFE because ReadString
        // takes that value, in the first 16-bit word, for the Unicode mark.
        PutU8(kByteMark);
        PutU16(static_cast<std::uint16_t>(length));
    } else {
        PutU8(kByteMark);
        // 0xFFFF is the escape from 16 to 32 bits, just as 0xFFFFFFFF below is the escape from 32
        // to 64 bits. A length of 0xFFFE is therefore written as FF FF FF FE FF 00 00.
        PutU16(0xFFFF);
        if (length < 0xFFFFFFFFu) {
            PutU32(static_cast<std::uint32_t>(length));
        } else {
            PutU32(0xFFFFFFFFu);
            PutU64(length);
        }
    }
    m_out.reserve(m_out.size() + 2 * text.size());
    for (char16_t unit : text) PutU16(static_cast<std::uint16_t>(unit));
}

// ---- loading ----

void CArchive::Need(std::size_t n) const
{
    // m_pos moves only after a check, so it never passes the end and the subtraction cannot wrap.
    if (m_in.size() - m_pos < n) throw CArchiveException(CArchiveException::endOfFile);
}

std::uint8_t CArchive::ReadU8()
{
    Need(1);
    return m_in[m_pos++];
}

std::uint16_t CArchive::ReadU16()
{
    Need(2);
    // Both bytes are promoted to int before the shift, so no bit is lost: 2C 01 gives 0x012C,
    // which is 300.
    const auto v = static_cast<std::uint16_t>(m_in[m_pos] | (m_in[m_pos + 1] << 8));
    m_pos += 2;
    return v;
}

std::uint32_t CArchive::ReadUInt32()
{
    // ReadInt32 and ReadCount have no mode check of their own and rely on this one.
    RequireLoading();
    Need(4);
    std::uint32_t v = 0;
    // The cast must come before the shift: a byte promoted to int would reach the sign bit when
    // shifted by 24.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(m_in[m_pos + i]) << (8 * i);
    m_pos += 4;
    return v;
}

std::uint64_t CArchive::ReadU64()
{
    Need(8);
    std::uint64_t v = 0;
    // The bytes are widened to 64 bits first, since shifts of 32 and more are undefined on a
    // 32-bit value.
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(m_in[m_pos + i]) << (8 * i);
    m_pos += 8;
    return v;
}

bool CArchive::ReadBool()
{
    RequireLoading();
    return ReadU8() != 0;
}

std::int32_t CArchive::ReadInt32()
{
    return static_cast<std::int32_t>(ReadUInt32());
}

std::size_t CArchive::ReadCount(std::size_t minBytesPerElement, std::size_t maxCount)
{
    const std::size_t count = ReadUInt32();
    // Dividing the remaining bytes avoids a product that could overflow. With 79 bytes left and 8
    // per element, 79 / 8 = 9, so a count of 10 is refused. A minimum of 0 switches the test off.
    // When a count breaks both limits, endOfFile is the cause reported.
    if (minBytesPerElement != 0 && count > GetRemaining() / minBytesPerElement)
        throw CArchiveException(CArchiveException::endOfFile);
    if (count > maxCount) throw CArchiveException(CArchiveException::badSchema);
    return count;
}

double CArchive::ReadDouble()
{
    RequireLoading();
    return std::bit_cast<double>(ReadU64());
}

std::u16string CArchive::ReadString()
{
    RequireLoading();
    bool unicode = false;
    std::uint64_t length = 0;
    // The first byte decides the form. Below 0xFF it is the length of a single-byte text; 0xFF
    // leads to a 16-bit word that is either the Unicode mark or a wider single-byte length.
    const std::uint8_t b = ReadU8();
    if (b < 0xFF) {
        length = b;
    } else {
        const std::uint16_t w = ReadU16();
        if (w == kUnicodeMark) {
            unicode = true;
            const std::uint8_t b2 = ReadU8();
            if (b2 < 0xFF) {
                length = b2;
            } else {
                const std::uint16_t w2 = ReadU16();
                // After the mark, 0xFFFE is an ordinary length again and is accepted here,
                // although WriteString uses the 32-bit form for it.
                if (w2 < 0xFFFF) {
                    length = w2;
                } else {
                    const std::uint32_t d = ReadUInt32();
                    length = d < 0xFFFFFFFFu ? d : ReadU64();
                }
            }
        } else if (w < 0xFFFF) {
            // The mark was ruled out above, so a single-byte text of 0xFFFE bytes can only come in
            // the 32-bit form or wider.
            length = w;
        } else {
            const std::uint32_t d = ReadUInt32();
            length = d < 0xFFFFFFFFu ? d : ReadU64();
        }
    }

    // The whole text must lie inside the buffer before anything is allocated.
    const std::size_t unitBytes = unicode ? 2 : 1;
    // The comparison is made in 64 bits. Passing it proves that the length fits size_t, so the
    // cast below cannot cut it.
    if (length > GetRemaining() / unitBytes) throw CArchiveException(CArchiveException::endOfFile);
    const auto n = static_cast<std::size_t>(length);
    Charge(TextCost(n));  // single-byte text becomes at most n units
    if (unicode) {
        std::u16string text(n, u'\0');
        for (std::size_t i = 0; i < n; ++i)
            text[i] = static_cast<char16_t>(m_in[m_pos + 2 * i] | (m_in[m_pos + 2 * i + 1] << 8));
        m_pos += 2 * n;
        return text;
    }
    // The bytes are gathered first because code page 932 has two-byte characters, which cannot be
    // converted one byte at a time.
    const std::string bytes(reinterpret_cast<const char*>(m_in.data() + m_pos), n);
    m_pos += n;
    return torva::Cp932ToUtf16(bytes);
}

// ---- arrays ----

void WriteDoubleVector(CArchive& ar, const std::vector<double>& values)
{
    ar.WriteCount(values.size());
    for (double v : values) ar.WriteDouble(v);
}

void ReadDoubleVector(CArchive& ar, std::vector<double>& values, std::size_t maxCount)
{
    const std::size_t n = ar.ReadCount(8, maxCount);
    ar.Charge(ArrayCost<double>(n));
    // Reading into a local array leaves the caller's values untouched when a read throws halfway.
    // The other array readers do the same.
    std::vector<double> out(n);
    for (auto& v : out) v = ar.ReadDouble();
    values = std::move(out);
}

void WriteIntVector(CArchive& ar, const std::vector<std::int32_t>& values)
{
    ar.WriteCount(values.size());
    for (std::int32_t v : values) ar.WriteInt32(v);
}

void ReadIntVector(CArchive& ar, std::vector<std::int32_t>& values, std::size_t maxCount)
{
    const std::size_t n = ar.ReadCount(4, maxCount);
    ar.Charge(ArrayCost<std::int32_t>(n));
    std::vector<std::int32_t> out(n);
    for (auto& v : out) v = ar.ReadInt32();
    values = std::move(out);
}

// This overload differs only in the element type; the bytes match those of the signed one for
// equal bit patterns.
void WriteIntVector(CArchive& ar, const std::vector<std::uint32_t>& values)
{
    ar.WriteCount(values.size());
    for (std::uint32_t v : values) ar.WriteUInt32(v);
}

void ReadIntVector(CArchive& ar, std::vector<std::uint32_t>& values, std::size_t maxCount)
{
    const std::size_t n = ar.ReadCount(4, maxCount);
    ar.Charge(ArrayCost<std::uint32_t>(n));
    std::vector<std::uint32_t> out(n);
    for (auto& v : out) v = ar.ReadUInt32();
    values = std::move(out);
}

void WriteBoolVector(CArchive& ar, const std::vector<bool>& values)
{
    ar.WriteCount(values.size());
    for (bool v : values) ar.WriteBool(v);
}

void ReadBoolVector(CArchive& ar, std::vector<bool>& values, std::size_t maxCount)
{
    const std::size_t n = ar.ReadCount(1, maxCount);
    // For example, 65 flags need (65 + 63) / 64 = 2 words.
    ar.Charge(ArrayCost<std::uint64_t>((n + 63) / 64));  // one bit per flag, in words
    std::vector<bool> out(n);
    // The elements of vector<bool> are proxies and not bool objects, so they are set by index.
    for (std::size_t i = 0; i < n; ++i) out[i] = ar.ReadBool();
    values = std::move(out);
}

void WriteStringVector(CArchive& ar, const std::vector<std::u16string>& values)
{
    ar.WriteCount(values.size());
    for (const auto& v : values) ar.WriteString(v);
}

void ReadStringVector(CArchive& ar, std::vector<std::u16string>& values, std::size_t maxCount)
{
    const std::size_t n = ar.ReadCount(1, maxCount);  // the shortest string is one length byte
    // This covers the string objects alone; ReadString charges each text that does not fit inside
    // its object.
    ar.Charge(ArrayCost<std::u16string>(n));
    std::vector<std::u16string> out(n);
    for (auto& v : out) v = ar.ReadString();
    values = std::move(out);
}

void WriteDoubleVectors(CArchive& ar, const std::vector<std::vector<double>>& values)
{
    ar.WriteCount(values.size());
    for (const auto& v : values) WriteDoubleVector(ar, v);
}

void ReadDoubleVectors(CArchive& ar, std::vector<std::vector<double>>& values, std::size_t maxCount)
{
    const std::size_t n = ar.ReadCount(4, maxCount);  // each inner array has its own count
    // Only the inner vector objects are charged here. ReadDoubleVector charges the elements of
    // each as it reads them.
    ar.Charge(ArrayCost<std::vector<double>>(n));
    std::vector<std::vector<double>> out(n);
    for (auto& v : out) ReadDoubleVector(ar, v);
    values = std::move(out);
}

// ---- block G ----

void WriteGraphSettings(CArchive& ar, const GraphSettings& s)
{
    // The field order below is the file format and must match ReadGraphSettings line by line.
    // Three flags (12 bytes), 22 doubles (176) and three named colours (12) leave 24 of the 224
    // bytes for m_clrExtra, which is six colours.
    ar.WriteInt32(s.m_bAutoScale);
    ar.WriteDouble(s.m_dTimeMin);
    ar.WriteDouble(s.m_dTimeMax);
    ar.WriteDouble(s.m_dTimePitch);
    ar.WriteDouble(s.m_dAccMin);
    ar.WriteDouble(s.m_dAccMax);
    ar.WriteDouble(s.m_dAccPitch);
    ar.WriteInt32(s.m_bSpecLogAxis);
    ar.WriteDouble(s.m_dSpecPeriodMin);
    ar.WriteDouble(s.m_dSpecPeriodMax);
    ar.WriteDouble(s.m_dSpecPeriodPitch);
    ar.WriteDouble(s.m_dSpecPeriodLogMin);
    ar.WriteDouble(s.m_dSpecPeriodLogMax);
    ar.WriteDouble(s.m_dSpecAccMin);
    ar.WriteDouble(s.m_dSpecAccMax);
    ar.WriteDouble(s.m_dSpecAccPitch);
    ar.WriteInt32(s.m_bFourierLogAxis);
    ar.WriteDouble(s.m_dFourierPeriodMin);
    ar.WriteDouble(s.m_dFourierPeriodMax);
    ar.WriteDouble(s.m_dFourierPeriodPitch);
    ar.WriteDouble(s.m_dFourierPeriodLogMin);
    ar.WriteDouble(s.m_dFourierPeriodLogMax);
    ar.WriteDouble(s.m_dFourierAmpMin);
    ar.WriteDouble(s.m_dFourierAmpMax);
    ar.WriteDouble(s.m_dFourierAmpPitch);
    ar.WriteUInt32(s.m_clrTimeCurve);
    ar.WriteUInt32(s.m_clrSpecCurve);
    ar.WriteUInt32(s.m_clrFourierCurve);
    for (COLORREF c : s.m_clrExtra) ar.WriteUInt32(c);
}

void ReadGraphSettings(CArchive& ar, GraphSettings& out)
{
    // One test for the whole block means that no read below can run out of bytes. A storing
    // archive has 0 bytes remaining and so fails here with endOfFile, before any mode check.
    if (ar.GetRemaining() < kGraphSettingsBytes) throw CArchiveException(CArchiveException::endOfFile);
    GraphSettings s;
    s.m_bAutoScale = ar.ReadInt32();
    s.m_dTimeMin = ar.ReadDouble();
    s.m_dTimeMax = ar.ReadDouble();
    s.m_dTimePitch = ar.ReadDouble();
    s.m_dAccMin = ar.ReadDouble();
    s.m_dAccMax = ar.ReadDouble();
    s.m_dAccPitch = ar.ReadDouble();
    s.m_bSpecLogAxis = ar.ReadInt32();
    s.m_dSpecPeriodMin = ar.ReadDouble();
    s.m_dSpecPeriodMax = ar.ReadDouble();
    s.m_dSpecPeriodPitch = ar.ReadDouble();
    s.m_dSpecPeriodLogMin = ar.ReadDouble();
    s.m_dSpecPeriodLogMax = ar.ReadDouble();
    s.m_dSpecAccMin = ar.ReadDouble();
    s.m_dSpecAccMax = ar.ReadDouble();
    s.m_dSpecAccPitch = ar.ReadDouble();
    s.m_bFourierLogAxis = ar.ReadInt32();
    s.m_dFourierPeriodMin = ar.ReadDouble();
    s.m_dFourierPeriodMax = ar.ReadDouble();
    s.m_dFourierPeriodPitch = ar.ReadDouble();
    s.m_dFourierPeriodLogMin = ar.ReadDouble();
    s.m_dFourierPeriodLogMax = ar.ReadDouble();
    s.m_dFourierAmpMin = ar.ReadDouble();
    s.m_dFourierAmpMax = ar.ReadDouble();
    s.m_dFourierAmpPitch = ar.ReadDouble();
    s.m_clrTimeCurve = ar.ReadUInt32();
    s.m_clrSpecCurve = ar.ReadUInt32();
    s.m_clrFourierCurve = ar.ReadUInt32();
    for (COLORREF& c : s.m_clrExtra) c = ar.ReadUInt32();
    // The target is assigned in one step, so it never holds a half-read block.
    out = s;
}
