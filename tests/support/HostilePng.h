#pragma once
// PNG files put together chunk by chunk for the tile checks: ordinary tiles and hostile ones (text
// chunks that unpack to many megabytes, image data that unpacks to gigabytes), small in memory and
// quick to build. No picture library: zlib only.
#include <zlib.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace torva::test {

inline std::string BigEndian32(std::uint32_t v)
{
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// One chunk: length, type, data and CRC.
inline std::string PngChunk(std::string_view type, std::string_view data)
{
    std::string covered = std::string(type) + std::string(data);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(covered.data()), static_cast<uInt>(covered.size()));
    return BigEndian32(static_cast<std::uint32_t>(data.size())) + covered + BigEndian32(static_cast<std::uint32_t>(crc));
}

inline std::string PngHeaderChunk(std::uint32_t width, std::uint32_t height, int bitDepth = 8, int colourType = 2,
                                  int interlace = 0)
{
    return PngChunk("IHDR", BigEndian32(width) + BigEndian32(height) +
                                std::string{static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0,
                                            static_cast<char>(interlace)});
}

inline std::string Deflated(std::string_view raw)
{
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

// A whole zlib stream of `megabytes` MiB of zero bytes, built from one compressed MiB repeated
// (each MiB ends in a full flush, so the pieces are alike) and the right Adler-32 at its end.
inline std::string DeflatedZeros(std::uint32_t megabytes)
{
    constexpr uInt kMiB = 1u << 20;
    const std::string zeros(kMiB, '\0');
    z_stream s{};
    deflateInit(&s, 9);
    std::string piece[2];
    for (std::string& out : piece) {
        out.resize(deflateBound(&s, kMiB) + 64);
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        s.avail_in = kMiB;
        s.next_out = reinterpret_cast<Bytef*>(out.data());
        s.avail_out = static_cast<uInt>(out.size());
        deflate(&s, Z_FULL_FLUSH);
        out.resize(out.size() - s.avail_out);
    }
    deflateEnd(&s);
    std::string stream = piece[0];  // the zlib header and the first MiB
    uLong adler = adler32(adler32(0L, nullptr, 0), reinterpret_cast<const Bytef*>(zeros.data()), kMiB);
    const uLong adlerOfMiB = adler;
    for (std::uint32_t i = 1; i < megabytes; ++i) {
        stream += piece[1];
        adler = adler32_combine(adler, adlerOfMiB, kMiB);
    }
    stream += std::string("\x03\x00", 2);  // an empty last block
    return stream + BigEndian32(static_cast<std::uint32_t>(adler));
}

// The unpacked image data of an RGB picture of 8 bits: every row filter 0, one colour throughout.
inline std::string RgbRows(std::uint32_t width, std::uint32_t height, unsigned char r, unsigned char g, unsigned char b)
{
    std::string row(1 + 3 * std::size_t{width}, '\0');
    for (std::uint32_t x = 0; x < width; ++x) {
        row[1 + 3 * x] = static_cast<char>(r);
        row[2 + 3 * x] = static_cast<char>(g);
        row[3 + 3 * x] = static_cast<char>(b);
    }
    std::string rows;
    for (std::uint32_t y = 0; y < height; ++y)
        rows += row;
    return rows;
}

inline std::string PngSignature() { return std::string("\x89PNG\r\n\x1a\n", 8); }

// signature + header + the chunks + IEND.
inline std::string PngOf(std::string_view header, std::initializer_list<std::string> chunks)
{
    std::string png = PngSignature() + std::string(header);
    for (const std::string& c : chunks)
        png += c;
    return png + PngChunk("IEND", "");
}

// A tile of 256 x 256 RGB pixels of one colour.
inline std::string PlainTilePng(unsigned char r = 200, unsigned char g = 225, unsigned char b = 200)
{
    return PngOf(PngHeaderChunk(256, 256), {PngChunk("IDAT", Deflated(RgbRows(256, 256, r, g, b)))});
}

// A compressed text chunk (zTXt or iTXt) with the keyword "Comment" and the deflated text.
inline std::string CompressedTextChunk(std::string_view type, const std::string& deflatedText)
{
    if (type == "zTXt")
        return PngChunk(type, std::string("Comment\0\0", 9) + deflatedText);
    return PngChunk(type, std::string("Comment\0\1\0\0\0", 12) + deflatedText);  // iTXt: compressed, no language
}

// A tile whose picture is plain but which carries `count` compressed text chunks of the type,
// each unpacking to `unpackedBytes` bytes.
inline std::string TilePngWithTextChunks(std::string_view type, int count, std::size_t unpackedBytes)
{
    const std::string chunk = CompressedTextChunk(type, Deflated(std::string(unpackedBytes, 'a')));
    std::string png = PngSignature() + PngHeaderChunk(256, 256);
    for (int i = 0; i < count; ++i)
        png += chunk;
    return png + PngChunk("IDAT", Deflated(RgbRows(256, 256, 200, 225, 200))) + PngChunk("IEND", "");
}

// The dearest tile a decoder can be handed: 256 x 256 RGBA of 16 bits in Adam7 order, every row
// Paeth-filtered noise that does not compress (about 525 KB of image data).
inline std::string NoiseTilePng(std::uint32_t seed = 1)
{
    const std::uint32_t passes[7][2] = {{32, 32}, {32, 32}, {64, 32}, {64, 64}, {128, 64}, {128, 128}, {256, 128}};
    std::string rows;
    for (const auto& p : passes)
        for (std::uint32_t y = 0; y < p[1]; ++y) {
            rows += '\x04';
            for (std::uint32_t i = 0; i < 8 * p[0]; ++i) {
                seed = seed * 1664525u + 1013904223u;
                rows += static_cast<char>(seed >> 24);
            }
        }
    return PngOf(PngHeaderChunk(256, 256, 16, 6, 1), {PngChunk("IDAT", Deflated(rows))});
}

}  // namespace torva::test
