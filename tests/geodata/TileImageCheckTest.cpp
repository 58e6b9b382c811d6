// The check of a tile file before decoding: only a PNG of one tile whose image data unpacks to
// exactly its rows passes, and it passes without the chunks its picture does not need.
#include <gtest/gtest.h>

#include <string>

#include "geodata/TileImageCheck.h"
#include "support/HostilePng.h"

using namespace torva;
using namespace torva::test;

namespace {

// The product is 196864, the exact size to which the image data of an 8-bit RGB tile must unpack;
// two cases below miss it by one byte, one on either side.
const std::size_t kRgbTileRows = 256 * (1 + 256 * 3);  // filter byte and three bytes a pixel, per row

// The count is of bytes before packing, so a caller sets the unpacked size exactly. Zeros make
// valid rows, because a filter byte of 0 means that the row is not filtered.
std::string IdatOf(std::size_t rawBytes) { return PngChunk("IDAT", Deflated(std::string(rawBytes, '\0'))); }

// Depth and colour type come from the helper's defaults, which must stay 8-bit RGB, or
// kRgbTileRows no longer fits this header.
std::string Header() { return PngHeaderChunk(256, 256); }

// A plain tile with one of its bytes changed.
std::string WithByte(std::string png, std::size_t at, char value)
{
    // The string was taken by value, so the caller's plain tile stays whole for the next case.
    png[at] = value;
    return png;
}

// This is a byte search and not a walk over the chunks, so the same four letters inside packed
// data would count as a hit too.
bool HasChunk(const std::string& png, std::string_view type) { return png.find(type) != std::string::npos; }

}  // namespace

TEST(TileImageCheck, RefusesWhatIsNoWholeTile)
{
    const std::string plain = PlainTilePng();
    const std::string idat = IdatOf(kRgbTileRows);
    // The 12 bytes are four whole entries of three, so the cases that refuse this palette do so
    // for its place and not for its content.
    const std::string palette = PngChunk("PLTE", std::string(3 * 4, '\x40'));
    // The offsets follow from the PNG layout: 8 signature bytes, then a header chunk of 25 (length
    // 4, type 4, data 13, CRC 4). Byte 29 is thus the first of the header's CRC, and byte 8 + 25 +
    // 1 the second of the next chunk's length, where 0x7F claims more than 8 million bytes. IEND
    // takes the last 12 bytes, so cutting 40 also removes 28 bytes of the chunk before it.
    const struct {
        const char* what;
        std::string bytes;
        // Data that unpacks to more than the rows has a fault of its own, while data that ends
        // early, or cannot be unpacked, counts as broken.
        TileImageFault fault;
    } cases[] = {
        {"nothing", "", TileImageFault::NotPng},
        {"an error page", "<html>404 Not Found</html>", TileImageFault::NotPng},
        {"a JPEG", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11), TileImageFault::NotPng},
        {"the signature alone", PngSignature(), TileImageFault::BrokenChunk},
        {"a bad header CRC", WithByte(plain, 29, '\x7F'), TileImageFault::BrokenChunk},
        {"a chunk longer than the file", WithByte(plain, 8 + 25 + 1, '\x7F'), TileImageFault::BrokenChunk},
        {"cut off before IEND", plain.substr(0, plain.size() - 12), TileImageFault::BrokenChunk},
        {"cut off in the image data", plain.substr(0, plain.size() - 40), TileImageFault::BrokenChunk},
        {"a chunk type that is no letters", PngOf(Header(), {PngChunk("a1b2", "x"), idat}), TileImageFault::BrokenChunk},
        {"a header that is not first", PngSignature() + PngChunk("tEXt", std::string("a\0b", 3)) + Header(),
         TileImageFault::BadHeader},
        {"a second header", PngOf(Header(), {Header(), idat}), TileImageFault::MisplacedChunk},
        {"RGB of 4 bits", PngOf(PngHeaderChunk(256, 256, 4, 2), {idat}), TileImageFault::BadHeader},
        {"colour type 5", PngOf(PngHeaderChunk(256, 256, 8, 5), {idat}), TileImageFault::BadHeader},
        {"interlace method 2", PngOf(PngHeaderChunk(256, 256, 8, 2, 2), {idat}), TileImageFault::BadHeader},
        {"257 x 256", PngOf(PngHeaderChunk(257, 256), {idat}), TileImageFault::WrongSize},
        {"5500 x 5500", PngOf(PngHeaderChunk(5500, 5500), {idat}), TileImageFault::WrongSize},
        {"an unknown critical chunk", PngOf(Header(), {PngChunk("CrIT", "x"), idat}), TileImageFault::UnknownCritical},
        {"a palette picture without palette", PngOf(PngHeaderChunk(256, 256, 8, 3), {IdatOf(256 * 257)}),
         TileImageFault::MissingPalette},
        {"a palette in a grey picture", PngOf(PngHeaderChunk(256, 256, 8, 0), {palette, IdatOf(256 * 257)}),
         TileImageFault::MisplacedChunk},
        {"a palette after the image data", PngOf(Header(), {idat, palette}), TileImageFault::MisplacedChunk},
        {"image data in two pieces apart",
         PngOf(Header(), {PngChunk("IDAT", Deflated(std::string(kRgbTileRows, '\0')).substr(0, 100)),
                          PngChunk("tIME", std::string(7, '\1')),
                          PngChunk("IDAT", Deflated(std::string(kRgbTileRows, '\0')).substr(100))}),
         TileImageFault::MisplacedChunk},
        {"no image data", PngOf(Header(), {}), TileImageFault::NoImageData},
        {"image data one byte too long", PngOf(Header(), {IdatOf(kRgbTileRows + 1)}), TileImageFault::TooMuchImageData},
        {"image data of 2 GiB", PngOf(Header(), {PngChunk("IDAT", DeflatedZeros(2048))}), TileImageFault::TooMuchImageData},
        {"image data one byte short", PngOf(Header(), {IdatOf(kRgbTileRows - 1)}), TileImageFault::BrokenImageData},
        {"image data that is no zlib stream", PngOf(Header(), {PngChunk("IDAT", std::string(5000, 'x'))}),
         TileImageFault::BrokenImageData},
        {"a zlib stream cut short",
         PngOf(Header(), {PngChunk("IDAT", Deflated(std::string(kRgbTileRows, '\0')).substr(0, 60))}),
         TileImageFault::BrokenImageData},
        {"too many chunks", [] {
             // The file is joined by hand from a valid header, image data and end chunk, so that
             // the number of chunks is what gets it refused. The tIME chunks are ancillary and
             // still count towards the limit, since the other three would not reach it.
             std::string png = PngSignature() + Header();
             const std::string small = PngChunk("tIME", std::string(7, '\1'));
             for (std::size_t i = 0; i < kMaxTileChunks; ++i)
                 png += small;
             return png + IdatOf(kRgbTileRows) + PngChunk("IEND", "");
         }(), TileImageFault::TooManyChunks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TileImageCheck checked = CheckTileImage(c.bytes);
        EXPECT_EQ(checked.fault, c.fault);
        // A refused file must give back no bytes, so that a caller who goes on to decode the
        // result has nothing to decode.
        EXPECT_TRUE(checked.png.empty());
    }
}

TEST(TileImageCheck, KeepsOnlyTheChunksOfThePicture)
{
    const std::string idat = IdatOf(kRgbTileRows);
    const std::string plain = PngOf(Header(), {idat});
    // Byte equality shows that kept chunks are copied as they stand, without packing the image
    // data again.
    EXPECT_EQ(CheckTileImage(plain).png, plain);
    // Text, profiles and chunks nobody knows are dropped unread, wherever they stand.
    const std::string noisy =
        PngOf(Header(), {PngChunk("tEXt", std::string("Software\0x", 10)), PngChunk("iCCP", std::string("p\0\0xx", 5)),
                         PngChunk("gAMA", BigEndian32(45455)), PngChunk("prVt", "private"), idat,
                         PngChunk("zTXt", std::string("c\0\0", 3) + Deflated("text"))});
    // The iCCP data is no zlib stream and still does no harm. The small first letter of prVt marks
    // it as ancillary, so it is dropped, whereas the unknown CrIT above is critical and gets the
    // file refused.
    const TileImageCheck checked = CheckTileImage(noisy);
    ASSERT_TRUE(checked.ok());
    EXPECT_EQ(checked.png, plain);

    // A palette picture keeps its palette and its transparency; an RGB picture drops its suggested
    // palette but keeps a transparent colour.
    const std::string palette = PngChunk("PLTE", std::string(3 * 2, '\x40'));
    // One transparency byte for each of the two palette entries.
    const std::string alpha = PngChunk("tRNS", std::string(2, '\0'));
    // At one bit a pixel a row is 256 / 8 = 32 bytes and its filter byte.
    const std::string indexed = PngOf(PngHeaderChunk(256, 256, 1, 3), {palette, alpha, IdatOf(256 * (1 + 32))});
    EXPECT_EQ(CheckTileImage(indexed).png, indexed);
    // For RGB the transparent colour is three 16-bit samples, hence 6 bytes.
    const std::string key = PngChunk("tRNS", std::string(6, '\0'));
    EXPECT_EQ(CheckTileImage(PngOf(Header(), {palette, key, idat})).png, PngOf(Header(), {key, idat}));
}

TEST(TileImageCheck, SplitImageDataAndInterlacedTilesPass)
{
    const std::string stream = Deflated(std::string(kRgbTileRows, '\0'));
    // The cuts at 7 and 107 fall inside the zlib stream, and an empty chunk stands between two
    // pieces. Unpacking must carry its state from chunk to chunk and must not take an empty one
    // for the end.
    const std::string split = PngOf(Header(), {PngChunk("IDAT", stream.substr(0, 7)), PngChunk("IDAT", ""),
                                               PngChunk("IDAT", stream.substr(7, 100)), PngChunk("IDAT", stream.substr(107))});
    EXPECT_TRUE(CheckTileImage(split).ok());
    // Adam7 rows of 256 x 256 RGB: 197088 bytes against 196864 without interlacing.
    EXPECT_TRUE(CheckTileImage(PngOf(PngHeaderChunk(256, 256, 8, 2, 1), {IdatOf(197088)})).ok());
    // The seven passes have 480 rows with a filter byte each, against 256 rows without
    // interlacing, so the plain size is 224 bytes short here.
    EXPECT_EQ(CheckTileImage(PngOf(PngHeaderChunk(256, 256, 8, 2, 1), {IdatOf(kRgbTileRows)})).fault,
              TileImageFault::BrokenImageData);
}

TEST(TileImageCheck, TheRepeatedZeroStreamIsWholeZlib)
{
    // This checks the test helper itself: the 2 GiB case above proves its point only if the stream
    // is valid. The argument counts MiB.
    const std::string stream = DeflatedZeros(8);
    // Filled with 'x', so that zeros found afterwards must have come from the stream.
    std::string out(8u << 20, 'x');
    // On entry this is the room in the buffer, on return the number of bytes written.
    uLongf size = static_cast<uLongf>(out.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(stream.data()),
                         static_cast<uLong>(stream.size())),
              Z_OK);
    EXPECT_EQ(size, out.size());
    EXPECT_EQ(out.find_first_not_of('\0'), std::string::npos);
    EXPECT_LT(DeflatedZeros(2048).size(), 2.5 * 1024 * 1024);
}

TEST(TileImageCheck, TextChunksOfGigabytesCostNothing)
{
    // 246 compressed text chunks of 7.9 MB each (1.9 GB of text in a file of 2 MB), zTXt and iTXt.
    for (const char* type : {"zTXt", "iTXt"}) {
        SCOPED_TRACE(type);
        const std::string png = TilePngWithTextChunks(type, 246, 7'900'000);
        // The small size is a condition of the test: the weight must lie in what the text would
        // unpack to, not in the file.
        ASSERT_LT(png.size(), 2u * 1024 * 1024);
        const TileImageCheck checked = CheckTileImage(png);
        ASSERT_TRUE(checked.ok());
        EXPECT_FALSE(HasChunk(checked.png, type));
        EXPECT_EQ(checked.png, PlainTilePng());
    }
}

TEST(TileImageCheck, ImageDataBytesOfEachColourType)
{
    const struct {
        int colourType, bitDepth;
        // A row is one filter byte and the pixel bits rounded up to bytes: type 4 at 8 bits has
        // two samples a pixel, so 1 + 512 = 513. Zero stands for a pair of type and depth that PNG
        // does not allow.
        std::size_t bytes;
    } cases[] = {
        {0, 1, 256 * 33},   {0, 16, 256 * 513}, {2, 8, 256 * 769},  {2, 16, 256 * 1537}, {3, 4, 256 * 129},
        {4, 8, 256 * 513},  {6, 8, 256 * 1025}, {6, 16, 256 * 2049}, {2, 4, 0},          {3, 16, 0},
        {1, 8, 0},          {6, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PngImageDataBytes(256, 256, c.colourType, c.bitDepth, false), c.bytes)
            << c.colourType << "/" << c.bitDepth;
    // Adam7 on a picture smaller than its first pass: empty passes have no filter bytes.
    EXPECT_EQ(PngImageDataBytes(1, 1, 2, 8, true), 4u);
    // Pass 1 takes the pixel at x = 0, pass 4 the one at x = 2 and pass 6 the one at x = 1, each
    // as a row of one filter byte and one grey byte.
    EXPECT_EQ(PngImageDataBytes(3, 1, 0, 8, true), 3u * 2u);  // passes 1, 4 and 6 hold a pixel each
}
