#pragma once
// The binary archive behind the "*.torv" project file: a byte buffer written (store mode) or read
// (load mode) with the primitive encodings of the file, all numbers little-endian.
//
//   bool    1 byte, 0x01 / 0x00 (reading: any non-zero byte is true)
//   int32   4 bytes, two's complement (also colours and integer flags)
//   count   4 bytes, unsigned number of elements that follow
//   double  8 bytes, IEEE 754 binary64, bit for bit
//   string  FF FE FF, length prefix, UTF-16LE code units (see WriteString / ReadString)
//
// Every read that runs past the end of the buffer throws CArchiveException(endOfFile). Counts and
// string lengths are checked against the bytes that remain before anything is allocated.
//
// A loading archive also keeps the memory that the values read so far take (Charge): each reader
// charges what it is about to allocate, and reading fails (genericException) once the charge
// passes kLoadMemoryFactor times the bytes plus kLoadMemorySlack. Nothing this program writes
// costs more than the factor: its dearest item is the empty text, 4 bytes in the file and 32 in
// memory, then the fault record, 1.6 KB in memory for at least 228 bytes; and the faults and their
// per-segment lists, whose numbers are bounded (document/FaultLimits.h), fit in the slack
// altogether. A file of one-byte texts or other items cheap to write and costly to hold is
// refused before it has cost more than the budget.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "document/GraphSettings.h"
#include "document/Types.h"

class CArchiveException : public std::runtime_error {
public:
    // Cause codes as the archive reports them.
    enum Cause {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int cause);

    int m_cause;
};

// The memory a loading archive lets its readers take: factor x its bytes + slack.
inline constexpr std::size_t kLoadMemoryFactor = 8;
inline constexpr std::size_t kLoadMemorySlack = std::size_t{16} << 20;

// The heap memory one allocation of `bytes` takes, the allocator's header and rounding included;
// 0 for no allocation.
std::size_t AllocationCost(std::size_t bytes);
// The heap memory of an array of n elements of T.
template <class T>
std::size_t ArrayCost(std::size_t n)
{
    return AllocationCost(n * sizeof(T));
}
// The heap memory of the text of a string of n UTF-16 units (none while it fits in the string
// object itself).
std::size_t TextCost(std::size_t n);

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // A storing archive over an empty buffer of its own.
    CArchive();
    // A loading archive over bytes that the caller keeps alive while the archive is used.
    explicit CArchive(std::span<const std::uint8_t> data);

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }

    // ---- storing (a loading archive throws readOnly) ----
    void WriteBool(bool value);
    void WriteInt32(std::int32_t value);
    void WriteUInt32(std::uint32_t value);
    // A count of elements; more than 0xFFFFFFFF cannot be stored (genericException).
    void WriteCount(std::size_t count);
    void WriteDouble(double value);
    // Marked UTF-16 text: FF FE FF, then the length in code units (one byte when below 255;
    // FF and 16 bits when below 0xFFFE; FF FF FF and 32 bits when below 0xFFFFFFFF; otherwise
    // FF FF FF FF FF FF FF and 64 bits), then the units without a terminator. Unpaired
    // surrogates are written as they are.
    void WriteString(std::u16string_view text);

    // ---- loading (a storing archive throws writeOnly) ----
    bool ReadBool();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    // Reads a count and checks that count x minBytesPerElement bytes remain (endOfFile otherwise)
    // and that it is at most maxCount (badSchema otherwise).
    std::size_t ReadCount(std::size_t minBytesPerElement,
                          std::size_t maxCount = std::numeric_limits<std::size_t>::max());
    double ReadDouble();
    // Accepts marked UTF-16 text with 8-, 16-, 32- or 64-bit lengths, and unmarked single-byte
    // text (code page 932), which is converted to UTF-16.
    std::u16string ReadString();

    // Loading: adds the memory that the value about to be read takes; throws genericException,
    // before the caller allocates, once the charge passes the budget.
    void Charge(std::size_t bytes);
    std::size_t GetCharged() const { return m_charged; }
    // kLoadMemoryFactor x the bytes + kLoadMemorySlack (loading); 0 when storing.
    std::size_t GetMemoryBudget() const { return m_budget; }

    // Bytes read so far (loading) or written so far (storing).
    std::size_t GetPosition() const;
    // Bytes left to read (loading); 0 when storing.
    std::size_t GetRemaining() const;

    // The bytes written so far (storing).
    const std::vector<std::uint8_t>& GetBuffer() const { return m_out; }
    std::vector<std::uint8_t> TakeBuffer();

private:
    void RequireStoring() const;
    void RequireLoading() const;
    // Throws endOfFile when fewer than n bytes remain.
    void Need(std::size_t n) const;
    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::uint64_t ReadU64();
    void PutU8(std::uint8_t v) { m_out.push_back(v); }
    void PutU16(std::uint16_t v);
    void PutU32(std::uint32_t v);
    void PutU64(std::uint64_t v);

    Mode m_mode;
    std::vector<std::uint8_t> m_out;
    std::span<const std::uint8_t> m_in;
    std::size_t m_pos = 0;
    std::size_t m_budget = 0;
    std::size_t m_charged = 0;
};

// ---- arrays and the graph-settings block ----
// The readers charge the heap memory of what they read (CArchive::Charge); the objects that hold
// it (a vector, a string) are their caller's. A reader given maxCount refuses a longer array with
// badSchema before it reads an element.
inline constexpr std::size_t kAnyCount = std::numeric_limits<std::size_t>::max();
// array of double: count n, then n doubles
void WriteDoubleVector(CArchive& ar, const std::vector<double>& values);
void ReadDoubleVector(CArchive& ar, std::vector<double>& values, std::size_t maxCount = kAnyCount);
// array of int32: count n, then n int32 (colours are stored as their 32 bits)
void WriteIntVector(CArchive& ar, const std::vector<std::int32_t>& values);
void ReadIntVector(CArchive& ar, std::vector<std::int32_t>& values, std::size_t maxCount = kAnyCount);
void WriteIntVector(CArchive& ar, const std::vector<std::uint32_t>& values);
void ReadIntVector(CArchive& ar, std::vector<std::uint32_t>& values, std::size_t maxCount = kAnyCount);
// array of bool: count n, then one byte per flag
void WriteBoolVector(CArchive& ar, const std::vector<bool>& values);
void ReadBoolVector(CArchive& ar, std::vector<bool>& values, std::size_t maxCount = kAnyCount);
// array of string: count n, then n strings
void WriteStringVector(CArchive& ar, const std::vector<std::u16string>& values);
void ReadStringVector(CArchive& ar, std::vector<std::u16string>& values, std::size_t maxCount = kAnyCount);
// array of arrays of double: count n, then n arrays of double (maxCount bounds n, not the inner
// arrays)
void WriteDoubleVectors(CArchive& ar, const std::vector<std::vector<double>>& values);
void ReadDoubleVectors(CArchive& ar, std::vector<std::vector<double>>& values, std::size_t maxCount = kAnyCount);

// Block G: the 34 fields of GraphSettings in declaration order, always 224 bytes.
inline constexpr std::size_t kGraphSettingsBytes = 224;
void WriteGraphSettings(CArchive& ar, const GraphSettings& settings);
void ReadGraphSettings(CArchive& ar, GraphSettings& settings);

// ---- the record blocks (defined with the document's serialisation) ----
class CWaveRecord;
class CWaveList;
class CFaultRecord;

// Block W: a waveform record without its name.
void WriteWaveRecord(CArchive& ar, const CWaveRecord& record);
void ReadWaveRecord(CArchive& ar, CWaveRecord& record);
// Block L: count n, the n names in list order, then n W blocks, the i-th for the i-th record.
// Reading replaces the whole list; the i-th block goes to the i-th record, so records that
// share a name keep their own data.
void WriteWaveRecordList(CArchive& ar, const CWaveList& list);
void ReadWaveRecordList(CArchive& ar, CWaveList& list);

// Block F: one fault record, every member but the reserved flags. Reading fills a new record and
// stores it into the target only when the whole block was read. A segment count outside
// 0 .. kMaxFaultSegments, or a per-segment list longer than the count, is refused (badSchema).
void WriteFaultRecord(CArchive& ar, const CFaultRecord& fault);
void ReadFaultRecord(CArchive& ar, CFaultRecord& fault);
