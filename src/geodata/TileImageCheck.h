#pragma once
// The check of a map tile's file before any picture decoder sees it. A tile is a PNG of one tile's
// size; its chunk list is walked here (length, type and CRC of every chunk), only the chunks its
// picture needs are kept (header, palette, transparency, image data, end), and its image data is
// inflated once with the output counted: data that unpacks to more (or less) than the rows of the
// tile's pixels need is refused. Text chunks, colour profiles and every other ancillary chunk are
// dropped unread, so the decoder's work is bounded by the tile's size whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace torva {

enum class TileImageFault {
    None,
    NotPng,             // no PNG signature (JPEG, HTML, ...)
    BrokenChunk,        // a chunk runs past the end, has a bad type or CRC, or the file ends before IEND
    TooManyChunks,      // more than kMaxTileChunks chunks
    BadHeader,          // IHDR missing, not first, or with values no decoder accepts
    WrongSize,          // not kTileSide x kTileSide pixels
    MisplacedChunk,     // a palette or transparency after the image data, image data in pieces apart, ...
    UnknownCritical,    // a critical chunk that no PNG decoder knows
    MissingPalette,     // a palette picture without its palette
    NoImageData,        // no IDAT chunk
    TooMuchImageData,   // the image data unpacks to more than the tile's rows need
    BrokenImageData,    // the image data is no whole zlib stream, or unpacks to less than the rows need
};

inline constexpr std::uint32_t kTileSide = 256;       // pixels across and down
inline constexpr std::size_t kMaxTileChunks = 4096;   // chunks walked in one file

struct TileImageCheck {
    TileImageFault fault = TileImageFault::None;
    std::string png;  // the file with only the chunks its picture needs (empty on a fault)
    bool ok() const { return fault == TileImageFault::None; }
};

// Checks the bytes of a tile file; on success returns the PNG to hand to the decoder.
TileImageCheck CheckTileImage(std::string_view bytes);

// The bytes of unpacked image data (filter bytes included) of a PNG of the size, colour type, bit
// depth and interlace method; 0 for a combination that PNG does not allow.
std::size_t PngImageDataBytes(std::uint32_t width, std::uint32_t height, int colourType, int bitDepth,
                              bool interlaced);

}  // namespace torva
