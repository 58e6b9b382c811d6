/*
 * Walks a PNG file chunk by chunk with one advancing offset and builds a reduced copy on the way.
 * CheckTileImage reads the header first, because Take needs the colour type to judge the later
 * chunks; Walk carries that header, the order flags and the image data pieces from chunk to chunk.
 * Inflating waits until IEND has been reached and the list of pieces is complete. The first fault
 * ends the check and returns no PNG. Chunks and pieces are views into the caller's bytes, which
 * must stay alive and unchanged during the call.
 */
#include "geodata/TileImageCheck.h"

#include <zlib.h>

#include <array>
#include <vector>

namespace torva {

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
// The largest chunk length PNG allows, 2^31 - 1. It also keeps the type and data of one chunk
// within the uInt size that crc32 takes.
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;

struct Chunk {
    std::string_view type;
    std::string_view data;
    std::string_view whole;  // length, type, data and CRC
};

// Reads four bytes, most significant first. The caller makes sure that at + 3 is inside the view,
// since operator[] does not check.
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at)
{
    // The step through unsigned char matters where char is signed: 0x89 would otherwise widen to
    // 0xFFFFFF89 and spoil the OR below.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// PNG marks a critical chunk by an upper-case first letter. ReadChunk has already made sure that
// the type has four letters.
bool IsCritical(std::string_view type) { return type[0] >= 'A' && type[0] <= 'Z'; }

// Reads the chunk at `at`; false when it runs past the end or its type or CRC is broken.
bool ReadChunk(std::string_view bytes, std::size_t& at, Chunk& chunk)
{
    // A chunk takes at least 12 bytes: length, type and CRC of 4 each. The subtraction cannot wrap
    // because `at` never passes the end: it starts behind a matched signature and grows only by
    // chunks that fitted.
    if (bytes.size() - at < 12)
        return false;
    // The length comes from the file, so it is compared with what is left instead of being added
    // to `at`. With 20 bytes left, a length of 8 fits and 9 is refused.
    const std::uint32_t length = BigEndian32(bytes, at);
    if (length > kMaxChunkLength || length > bytes.size() - at - 12)
        return false;
    chunk.type = bytes.substr(at + 4, 4);
    chunk.data = bytes.substr(at + 8, length);
    chunk.whole = bytes.substr(at, std::size_t{length} + 12);
    for (char c : chunk.type)
        if (!IsLetter(c))
            return false;
    // The CRC covers type and data but not the length field, hence the start at + 4 and the 4
    // extra bytes.
    const std::string_view covered = bytes.substr(at + 4, std::size_t{length} + 4);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(covered.data()), static_cast<uInt>(covered.size()));
    if (crc != BigEndian32(bytes, at + 8 + length))
        return false;
    // The offset moves only on success, so after a failure it still points at the refused chunk.
    at += chunk.whole.size();
    return true;
}

struct Header {
    std::uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    bool interlaced = false;
};

TileImageFault ReadHeader(const Chunk& chunk, Header& header)
{
    if (chunk.type != "IHDR" || chunk.data.size() != 13)
        return TileImageFault::BadHeader;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(chunk.data[i]); };
    header.width = BigEndian32(chunk.data, 0);
    header.height = BigEndian32(chunk.data, 4);
    header.bitDepth = byte(8);
    header.colourType = byte(9);
    if (byte(10) != 0 || byte(11) != 0 || byte(12) > 1)  // deflate, adaptive filtering, none or Adam7
        return TileImageFault::BadHeader;
    header.interlaced = byte(12) == 1;
    // A one-pixel picture serves as the test of colour type and depth: an allowed pair gives at
    // least 2 bytes (filter byte and one data byte), a forbidden pair gives 0.
    if (PngImageDataBytes(1, 1, header.colourType, header.bitDepth, false) == 0)
        return TileImageFault::BadHeader;
    if (header.width != kTileSide || header.height != kTileSide)
        return TileImageFault::WrongSize;
    return TileImageFault::None;
}

// Samples per pixel, or 0 when PNG does not allow the depth for the colour type. A palette pixel
// counts as one sample, its index.
int Channels(int colourType, int bitDepth)
{
    const auto depthIn = [bitDepth](std::initializer_list<int> depths) {
        for (int d : depths)
            if (d == bitDepth)
                return true;
        return false;
    };
    switch (colourType) {
    case 0: return depthIn({1, 2, 4, 8, 16}) ? 1 : 0;  // grey
    case 2: return depthIn({8, 16}) ? 3 : 0;           // RGB
    case 3: return depthIn({1, 2, 4, 8}) ? 1 : 0;      // palette
    case 4: return depthIn({8, 16}) ? 2 : 0;           // grey and alpha
    case 6: return depthIn({8, 16}) ? 4 : 0;           // RGBA
    default: return 0;
    }
}

// The image data inflated with its output counted and thrown away: stops as soon as it exceeds
// `expected` bytes, so a stream that would unpack to gigabytes costs no more than a tile.
TileImageFault InflateCounted(const std::vector<std::string_view>& pieces, std::size_t expected)
{
    // Zeroing also sets avail_out to 0, so the inner loop is entered for the first piece even if
    // that piece is empty.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return TileImageFault::BrokenImageData;
    std::array<Bytef, 16384> sink;
    std::size_t produced = 0;
    int status = Z_OK;
    for (std::size_t i = 0; i < pieces.size() && status == Z_OK; ++i) {
        // zlib declares next_in without const by default but does not write to the input, so the
        // cast leaves the caller's bytes unchanged.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pieces[i].data()));
        stream.avail_in = static_cast<uInt>(pieces[i].size());
        // Input may be used up while zlib still holds output, so a full sink asks for another
        // round. The sink is overwritten each time; at most its 16384 bytes are produced beyond
        // `expected` before the refusal.
        while (status == Z_OK && (stream.avail_in > 0 || stream.avail_out == 0)) {
            stream.next_out = sink.data();
            stream.avail_out = static_cast<uInt>(sink.size());
            status = inflate(&stream, Z_NO_FLUSH);
            produced += sink.size() - stream.avail_out;
            if (produced > expected) {
                inflateEnd(&stream);
                return TileImageFault::TooMuchImageData;
            }
            if (status == Z_BUF_ERROR && stream.avail_in == 0)
                status = Z_OK;  // this piece is used up: on to the next
        }
    }
    inflateEnd(&stream);
    // Both conditions are needed: a stream cut short never reaches Z_STREAM_END, and a complete
    // one may still hold too few bytes for the rows.
    return status == Z_STREAM_END && produced == expected ? TileImageFault::None : TileImageFault::BrokenImageData;
}

// State of the walk. imageData holds views in file order, while png is an own copy that grows by
// the kept chunks.
struct Walk {
    Header header;
    bool palette = false, transparency = false;
    bool inImageData = false, afterImageData = false;
    std::vector<std::string_view> imageData;
    std::string png;
};

// Checks where a chunk stands and sets `keep` when the decoder needs it.
TileImageFault Take(Walk& walk, const Chunk& chunk, bool& keep)
{
    keep = false;
    const std::string_view type = chunk.type;
    const bool idat = type == "IDAT";
    // The first other chunk after an IDAT closes the image data for good. IDAT, tEXt, IDAT is
    // therefore refused at the second IDAT, although the tEXt itself would merely be dropped.
    if (walk.inImageData && !idat)
        walk.afterImageData = true;
    walk.inImageData = idat;
    if (idat) {
        if (walk.afterImageData)
            return TileImageFault::MisplacedChunk;
        if (walk.header.colourType == 3 && !walk.palette)
            return TileImageFault::MissingPalette;
        walk.imageData.push_back(chunk.data);
        keep = true;
        return TileImageFault::None;
    }
    if (type == "PLTE") {
        // A palette must come once, before tRNS and image data, with 1 to 256 entries of 3 bytes
        // (3 to 768 bytes), and not in a grey picture.
        if (walk.palette || walk.transparency || !walk.imageData.empty() || chunk.data.size() % 3 != 0 ||
            chunk.data.empty() || chunk.data.size() > 3 * 256 || walk.header.colourType == 0 ||
            walk.header.colourType == 4)
            return TileImageFault::MisplacedChunk;
        walk.palette = true;
        keep = walk.header.colourType == 3;  // for RGB pictures a mere suggestion
        return TileImageFault::None;
    }
    if (type == "IHDR")
        return TileImageFault::MisplacedChunk;
    if (IsCritical(type))
        return TileImageFault::UnknownCritical;
    // Unlike PLTE, a tRNS chunk that comes late, repeats or does not fit the colour type is left
    // out without a fault. The first one sets the flag even when it does not fit, so a PLTE after
    // it is refused.
    if (type == "tRNS" && walk.imageData.empty() && !walk.transparency) {
        const int ct = walk.header.colourType;
        walk.transparency = true;
        const bool fits = (ct == 0 && chunk.data.size() == 2) || (ct == 2 && chunk.data.size() == 6) ||
                          (ct == 3 && walk.palette && !chunk.data.empty() && chunk.data.size() <= 256);
        keep = fits;
    }
    return TileImageFault::None;  // every other ancillary chunk is dropped unread
}

TileImageCheck Refused(TileImageFault fault) { return {fault, {}}; }

}  // namespace

std::size_t PngImageDataBytes(std::uint32_t width, std::uint32_t height, int colourType, int bitDepth,
                              bool interlaced)
{
    const int channels = Channels(colourType, bitDepth);
    if (channels == 0)
        return 0;
    const std::uint64_t bitsPerPixel = static_cast<std::uint64_t>(channels) * static_cast<std::uint64_t>(bitDepth);
    // Each row has one filter byte and its pixels rounded up to whole bytes: 256 columns of 1 bit
    // give 1 + 32 = 33 bytes. An empty pass has no rows at all, so it adds no filter bytes.
    const auto rowsOf = [bitsPerPixel](std::uint64_t columns, std::uint64_t rows) -> std::uint64_t {
        return columns == 0 || rows == 0 ? 0 : rows * (1 + (columns * bitsPerPixel + 7) / 8);
    };
    if (!interlaced)
        return static_cast<std::size_t>(rowsOf(width, height));
    // Adam7: the passes' first column, first row and steps.
    static constexpr int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const auto& p : kPass) {
        // Rounds up the number of columns the pass reaches; the comparison before it keeps the
        // unsigned subtraction from wrapping. For 256 x 256 RGBA of 8 bits the seven passes have
        // 480 rows and need 262624 bytes, against 262400 without interlace.
        const std::uint64_t columns = width > static_cast<std::uint32_t>(p[0]) ? (width - p[0] + p[2] - 1) / p[2] : 0;
        const std::uint64_t rows = height > static_cast<std::uint32_t>(p[1]) ? (height - p[1] + p[3] - 1) / p[3] : 0;
        total += rowsOf(columns, rows);
    }
    return static_cast<std::size_t>(total);
}

TileImageCheck CheckTileImage(std::string_view bytes)
{
    // A file shorter than 8 bytes yields a shorter view and fails here too, so the offset below is
    // within the bytes.
    if (bytes.substr(0, kSignature.size()) != kSignature)
        return Refused(TileImageFault::NotPng);
    std::size_t at = kSignature.size();
    Chunk chunk;
    if (!ReadChunk(bytes, at, chunk))
        return Refused(TileImageFault::BrokenChunk);
    Walk walk;
    if (const TileImageFault fault = ReadHeader(chunk, walk.header); fault != TileImageFault::None)
        return Refused(fault);
    // The copy holds only parts of the input, each at most once, so this capacity suffices.
    walk.png.reserve(bytes.size());
    walk.png.append(kSignature).append(chunk.whole);
    // The count starts at 2 because the header was the first chunk. IEND counts as well: a file of
    // 4096 chunks passes, the 4097th is not read.
    for (std::size_t count = 2;; ++count) {
        if (count > kMaxTileChunks)
            return Refused(TileImageFault::TooManyChunks);
        if (!ReadChunk(bytes, at, chunk))
            return Refused(TileImageFault::BrokenChunk);
        // Only IEND ends the loop without a fault; a file that stops earlier fails in ReadChunk.
        // Bytes after IEND are neither read nor copied.
        if (chunk.type == "IEND")
            break;
        bool keep = false;
        if (const TileImageFault fault = Take(walk, chunk, keep); fault != TileImageFault::None)
            return Refused(fault);
        if (keep)
            walk.png.append(chunk.whole);
    }
    if (walk.imageData.empty())
        return Refused(TileImageFault::NoImageData);
    const Header& h = walk.header;
    const std::size_t expected = PngImageDataBytes(h.width, h.height, h.colourType, h.bitDepth, h.interlaced);
    if (const TileImageFault fault = InflateCounted(walk.imageData, expected); fault != TileImageFault::None)
        return Refused(fault);
    // `chunk` still holds IEND from the read that ended the loop.
    walk.png.append(chunk.whole);  // IEND
    return {TileImageFault::None, std::move(walk.png)};
}

}  // namespace torva
