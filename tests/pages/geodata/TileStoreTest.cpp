// The tile store takes only pictures of one tile's size, from the server and from the disk cache.
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/HostilePng.h"
#include "support/TestTiles.h"
#include "document/TextConversion.h"
#include "pages/geodata/TileStore.h"

namespace fs = std::filesystem;
using torva::test::LocalHttpServer;

namespace {

// A plain picture of the size in the format ("PNG", "JPEG").
std::string ImageOfSize(int width, int height, const char* format = "PNG")
{
    QImage image(width, height, QImage::Format_RGB32);
    // The decoding test compares a pixel with this colour, so the two must change together.
    image.fill(QColor(200, 225, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

std::string PngOfSize(int width, int height) { return ImageOfSize(width, height); }

// The signature and header of a PNG of the given size, and nothing of its pixels.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    std::string png = PngOfSize(1, 1);
    // Width and height stand at bytes 16 and 20, after the signature (8), the chunk length (4) and
    // the chunk type (4), highest byte first: 5500 becomes 00 00 15 7C.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    // 33 bytes are the signature (8) and the whole header chunk: length 4, type 4, data 13,
    // checksum 4.
    return png.substr(0, 33);
}

// The size is right and the format wrong, so a refusal can only come from the format.
std::string JpegOfTileSize() { return ImageOfSize(256, 256, "JPEG"); }

// A tile in Adam7 order: the seven passes of 256 x 256 pixels, each in rows of its own width.
std::string InterlacedTilePng()
{
    // Width and height of each pass. The first takes every eighth pixel both ways, 256 / 8 = 32;
    // the last takes full rows, every second one, hence 256 x 128.
    const std::uint32_t passes[7][2] = {{32, 32}, {32, 32}, {64, 32}, {64, 64}, {128, 64}, {128, 128}, {256, 128}};
    std::string rows;
    for (const auto& p : passes)
        rows += torva::test::RgbRows(p[0], p[1], 200, 225, 200);
    using namespace torva::test;
    // 8 bits per channel, colour type 2 (RGB), interlace method 1 (Adam7).
    return PngOf(PngHeaderChunk(256, 256, 8, 2, 1), {PngChunk("IDAT", Deflated(rows))});
}

// A tile whose image data unpacks to 1.9 GiB of zero bytes: under 2 MB in the file, so within the
// size cap of a transfer and of a cached file.
std::string TilePngOfGigabytes()
{
    using namespace torva::test;
    // The header describes an ordinary tile, so the size it states gives no ground for refusal;
    // the amount of image data must.
    return PngOf(PngHeaderChunk(256, 256), {PngChunk("IDAT", DeflatedZeros(1900))});
}

// Puts a CTileStore between a local server and a disk folder emptied for each test. Serve sets
// what the server answers, CacheFile names the place of a tile on disk, and Fetch takes one tile
// through the store. A test that wants a cached file must write it before it calls Fetch.
class TileStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(TORVA_BINARY_DIR) / "test_tile_store" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
    }
    std::unique_ptr<CTileStore> MakeStore()
    {
        torva::TileFetchLimits limits;
        limits.connectTimeoutMs = 2000;
        limits.stallTimeoutMs = 2000;
        limits.totalTimeoutMs = 5000;
        limits.useEnvironmentProxy = false;
        return std::make_unique<CTileStore>(torva::Utf8ToUtf16(folder.string()),
                                            "http://127.0.0.1:" + std::to_string(server.Port()), limits);
    }
    // Asks for the tile and lets whatever arrives in.
    const QImage* Fetch(CTileStore& store, const torva::TileId& tile)
    {
        // The order matters: the transfer has to end, then the event loop hands the result to the
        // store, and only then can Find see it. The pointer returned is the store's own image, or
        // null when the tile was refused.
        store.Request({tile});
        EXPECT_TRUE(store.Fetcher().WaitIdle(std::chrono::seconds(5)));
        QCoreApplication::processEvents();
        return store.Find(tile);
    }
    void Serve(const torva::TileId& t, const std::string& body)
    {
        // Must be the path the store asks for: tile {9, 450, 200} is /xyz/std/9/450/200.png.
        server.Set("/xyz/std/" + std::to_string(t.zoom) + "/" + std::to_string(t.x) + "/" + std::to_string(t.y) + ".png",
                   {200, body, "image/png"});
    }
    fs::path CacheFile(const torva::TileId& t) const
    {
        return folder / std::to_string(t.zoom) / std::to_string(t.x) / (std::to_string(t.y) + ".png");
    }
    LocalHttpServer server;
    fs::path folder;
};

}  // namespace

TEST_F(TileStoreTest, OnlyPicturesOfOneTileAreDecoded)
{
    // The tile field says whether decoding must succeed. The text chunks add up to 246 * 7.9 MB,
    // about 1.9 GB, but are no part of the pixels, so those pictures still count as tiles; the
    // same amount as image data does not.
    const struct {
        const char* what;
        std::string bytes;
        bool tile;
    } cases[] = {
        {"256 x 256", PngOfSize(256, 256), true},
        {"512 x 512", PngOfSize(512, 512), false},
        {"256 x 255", PngOfSize(256, 255), false},
        {"1 x 1", PngOfSize(1, 1), false},
        {"a header of 5500 x 5500", PngHeaderOnly(5500, 5500), false},
        {"a header of 256 x 256 without pixels", PngHeaderOnly(256, 256), false},
        {"256 x 256 with 246 zTXt chunks of 7.9 MB", torva::test::TilePngWithTextChunks("zTXt", 246, 7'900'000), true},
        {"256 x 256 with 246 iTXt chunks of 7.9 MB", torva::test::TilePngWithTextChunks("iTXt", 246, 7'900'000), true},
        {"256 x 256 interlaced", InterlacedTilePng(), true},
        {"256 x 256 whose image data unpacks to 1.9 GiB", TilePngOfGigabytes(), false},
        {"a JPEG of 256 x 256", JpegOfTileSize(), false},
        {"no picture", "<html>404</html>", false},
        {"nothing", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = CTileStore::DecodeTile(c.bytes);
        EXPECT_EQ(!image.isNull(), c.tile);
        if (c.tile) {
            EXPECT_EQ(image.size(), QSize(256, 256));
            // A right size alone could come from a blank image; the colour shows that the pixels
            // were decoded.
            EXPECT_EQ(image.pixelColor(10, 10), QColor(200, 225, 200));
        }
    }
    EXPECT_EQ(CTileStore::DecodeTile(torva::test::NoiseTilePng()).size(), QSize(256, 256));  // 16-bit RGBA, Adam7
}

TEST_F(TileStoreTest, AServedPictureOfAnotherSizeIsNeitherKeptNorCached)
{
    const torva::TileId big{9, 450, 200}, good{9, 451, 200};
    Serve(big, PngOfSize(2048, 2048));
    Serve(good, torva::test::MakeTilePng(good.zoom, good.x, good.y));
    auto store = MakeStore();
    EXPECT_EQ(Fetch(*store, big), nullptr);
    EXPECT_FALSE(fs::exists(CacheFile(big)));
    // A good tile after the refused one shows that the store goes on working.
    const QImage* tile = Fetch(*store, good);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->size(), QSize(256, 256));
    EXPECT_TRUE(fs::exists(CacheFile(good)));
    // Only the good tile is held in memory.
    EXPECT_EQ(store->Size(), 1u);
}

TEST_F(TileStoreTest, ACachedPictureOfAnotherSizeIsDroppedAndFetchedAgain)
{
    const torva::TileId t{10, 900, 400};
    // The stream below does not create folders, so the file could not be written without them.
    fs::create_directories(CacheFile(t).parent_path());
    {
        const std::string big = PngOfSize(1024, 1024);
        std::ofstream(CacheFile(t), std::ios::binary) << big;
    }
    const std::string served = torva::test::MakeTilePng(t.zoom, t.x, t.y);
    Serve(t, served);
    auto store = MakeStore();
    const QImage* tile = Fetch(*store, t);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->size(), QSize(256, 256));
    // One request: the file on disk did not satisfy the store, and the server was asked once in
    // its place.
    EXPECT_EQ(server.Targets().size(), 1u);
    std::ifstream in(CacheFile(t), std::ios::binary);
    // The refused file must have been replaced by the served bytes, exactly; the empty braces are
    // the end-of-stream iterator.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), served);
}

TEST_F(TileStoreTest, ATileOfGigabytesOfImageDataIsNeitherKeptNorCachedAndDroppedFromTheCache)
{
    const torva::TileId served{9, 452, 200}, cached{9, 453, 200};
    // If the file were over the transfer limit it would be refused for its length, and the check
    // on unpacked data would not be reached.
    ASSERT_LT(TilePngOfGigabytes().size(), torva::TileFetchLimits{}.maxBytes);
    Serve(served, TilePngOfGigabytes());
    fs::create_directories(CacheFile(cached).parent_path());
    std::ofstream(CacheFile(cached), std::ios::binary) << TilePngOfGigabytes();
    const std::string good = torva::test::MakeTilePng(cached.zoom, cached.x, cached.y);
    // The server has a good picture for the tile whose cached file is bad, so dropping that file
    // leads to a usable tile.
    Serve(cached, good);
    auto store = MakeStore();
    EXPECT_EQ(Fetch(*store, served), nullptr);
    EXPECT_FALSE(fs::exists(CacheFile(served)));
    const QImage* tile = Fetch(*store, cached);
    ASSERT_NE(tile, nullptr);
    std::ifstream in(CacheFile(cached), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), good);
    EXPECT_EQ(server.Targets().size(), 2u);  // the refused tile, and the dropped one fetched again
}
