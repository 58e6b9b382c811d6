// The map view painting into an image, with tiles from a tile server of our own on 127.0.0.1.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "support/TestTiles.h"
#include "document/TextConversion.h"
#include "pages/geodata/MapTileView.h"
#include "pages/geodata/TileStore.h"

namespace fs = std::filesystem;
using torva::test::LocalHttpServer;
using torva::test::Reply;

namespace {

// Paints CMapTileView into images and checks single pixels, with tiles travelling from a local
// server through the store's fetcher into a disk folder and into memory. Draw asks for missing
// tiles and returns without waiting, so a tile shows in a later paint, once its transfer has ended
// and the event loop has run. The fixture empties a folder named after the running test, so no
// tile of an earlier run can stand in for a transfer. Two tests use a CTileStore without a view,
// for the retry delay and for the memory limit.
class MapTileViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(TORVA_BINARY_DIR) / "test_map_tiles" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
    }
    std::unique_ptr<CMapTileView> MakeView(long stallMs = 700)
    {
        torva::TileFetchLimits limits;
        limits.connectTimeoutMs = 2000;
        limits.stallTimeoutMs = stallMs;
        limits.totalTimeoutMs = 5000;
        // Keeps a proxy set in the environment from coming between the store and the server on
        // this machine.
        limits.useEnvironmentProxy = false;
        auto store = std::make_unique<CTileStore>(torva::Utf8ToUtf16(folder.string()),
                                                  "http://127.0.0.1:" + std::to_string(server.Port()), limits);
        auto view = std::make_unique<CMapTileView>(std::move(store));
        view->m_strFolder = QStringLiteral(TORVA_SHIPPED_TABLES_DIR "/");
        return view;
    }
    // Paints, then lets the arrived tiles in until nothing is pending, and paints again.
    QImage PaintSettled(CMapTileView& view, const QSize& size, bool overlays = false)
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // The first paint asks for the tiles and the second draws what arrived. The image returned
        // is that of the third, so anything the second still asked for is in it too.
        for (int round = 0; round < 3; ++round) {
            // Each round starts from white, so nothing painted in an earlier round shows through.
            image.fill(Qt::white);
            QPainter p(&image);
            view.Draw(p, image.rect(), overlays);
            p.end();
            view.Store().Fetcher().WaitIdle(std::chrono::seconds(5));
            // Finished transfers reach the store through the event loop; without this call the
            // next paint would not find them.
            QCoreApplication::processEvents();
        }
        return image;
    }
    // Outlives the views, which are locals of the test bodies and so are destroyed before the
    // fixture's members.
    LocalHttpServer server;
    fs::path folder;
};

}  // namespace

TEST_F(MapTileViewTest, TilesOverlaysCrossHairAndScaleBar)
{
    auto view = MakeView();
    view->m_nZoom = 8;
    view->m_dLon = 138.5;
    view->m_dLat = 36.2;
    view->m_dScale = 1.2;
    // Must follow the four settings above, because the tiles to serve are worked out from the
    // viewport; the area must match the size painted below.
    torva::test::ServeTiles(server, view->Viewport(), {0, 0, 600, 400});
    // Four corners, with the first repeated at the end to close the ring.
    const torva::LonLat outline[5] = {{138.2, 36.0}, {138.7, 36.1}, {138.8, 36.4}, {138.3, 36.35}, {138.2, 36.0}};
    view->AddOverlayPolygon(outline);
    const QImage image = PaintSettled(*view, {600, 400}, true);
    image.save(QString::fromStdString((fs::path(TORVA_BINARY_DIR) / "map_tile_view.png").string()));

    // Tiles were drawn (not the background), the cross-hair is black, the polygon tints red.
    EXPECT_NE(image.pixelColor(5, 5), QColor(232, 232, 232));
    // The cross-hair runs through the middle of 600 x 400, so column 300 and row 200 are black;
    // both samples keep away from the crossing.
    EXPECT_EQ(image.pixelColor(300, 50), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(50, 200), QColor(Qt::black));
    const torva::PixelPoint inside = torva::PositionToPixel(view->Viewport(), {0, 0, 600, 400}, 138.5, 36.2);
    // The position is the view's centre, pixel (300, 200), where the cross-hair would hide the
    // tint; 8 pixels aside the polygon's colour is visible.
    const QColor tinted = image.pixelColor(inside.x + 8, inside.y + 8);
    EXPECT_GT(tinted.red(), tinted.green() + 40);
    // The scale bar's three lines at the bottom left.
    for (int y : {390, 389, 388})
        EXPECT_EQ(image.pixelColor(12, y), QColor(Qt::black)) << y;
    // It ends, with its end tick, exactly at the end column the bar's length gives.
    const torva::ScaleBar bar = torva::ComputeScaleBar(view->Viewport(), {0, 0, 600, 400});
    ASSERT_TRUE(bar.valid);
    // endPixel does not include the 10 pixels left of the bar: a value of 100 would mean column
    // 110.
    const int end = bar.endPixel + 10;
    EXPECT_EQ(image.pixelColor(end, 390), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(end, 386), QColor(Qt::black));  // the tick
    // Two columns further on, both rows must be free again, so a bar drawn too long fails here.
    EXPECT_NE(image.pixelColor(end + 2, 390), QColor(Qt::black));
    EXPECT_NE(image.pixelColor(end + 2, 386), QColor(Qt::black));
    EXPECT_GT(view->Store().Size(), 4u);
}

TEST_F(MapTileViewTest, CachedTileIsNotFetchedAgain)
{
    // Has to equal the position a new view starts with, since neither view below is moved.
    const torva::MapViewport vp{6, 137.0, 36.0, 1.0};
    torva::test::ServeTiles(server, vp, {0, 0, 300, 200});
    {
        // The first view goes out of scope with its memory cache, so the second can get the tiles
        // without a request from the disk alone.
        auto view = MakeView();
        PaintSettled(*view, {300, 200});
    }
    const std::size_t fetched = server.Targets().size();
    EXPECT_GT(fetched, 0u);
    // The path is zoom, x, y. At zoom 6 the world is 64 tiles wide, so longitude 137 gives (137 +
    // 180) / 360 * 64 = 56.4, tile 56; latitude 36 gives 25.1 in the Mercator projection, tile 25.
    EXPECT_TRUE(fs::exists(folder / "6" / "56" / "25.png"));
    auto again = MakeView();
    PaintSettled(*again, {300, 200});
    EXPECT_EQ(server.Targets().size(), fetched);
    EXPECT_GT(again->Store().Size(), 0u);
}

TEST_F(MapTileViewTest, StallingServerDoesNotBlockPainting)
{
    Reply stall{200, "", "image/png"};
    stall.stallAfterPart = true;
    // A longer stall limit than the default 700 ms leaves the transfers open while both paints
    // run.
    auto view = MakeView(1500);
    for (const torva::TileSquare& s : torva::LayoutTiles(view->Viewport(), {0, 0, 300, 200}))
        server.Set("/xyz/std/" + std::to_string(s.zoom) + "/" + std::to_string(s.x) + "/" + std::to_string(s.y) + ".png",
                   stall);
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    view->Draw(p, image.rect(), false);
    view->Draw(p, image.rect(), false);
    p.end();
    // Both paints returned while every transfer still waits for its server.
    EXPECT_GT(view->Store().Fetcher().Pending(), 0u);
    // Grey 232 is the background where a tile has not arrived.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(232, 232, 232));
    // Six seconds outlast the stall limit of 1.5 s and the total limit of 5 s, after which the
    // transfers must have given up.
    EXPECT_TRUE(view->Store().Fetcher().WaitIdle(std::chrono::seconds(6)));
}

TEST_F(MapTileViewTest, OfflineShowsThePictureAndRequestsNothing)
{
    auto view = MakeView();
    view->m_bOnline = false;
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    view->Draw(p, image.rect(), true);
    p.end();
    view->Store().Fetcher().WaitIdle(std::chrono::seconds(2));
    EXPECT_TRUE(server.Targets().empty());
    EXPECT_EQ(view->Store().Fetcher().TransfersStarted(), 0u);
    // The offline picture covers the area; no cross-hair and no scale bar are drawn.
    EXPECT_NE(image.pixelColor(150, 5), QColor(Qt::white));
    // With overlays requested, these two points would be black online: the centre of 300 x 200,
    // and the scale bar's row 10 pixels above the bottom.
    EXPECT_NE(image.pixelColor(150, 100), QColor(Qt::black));
    EXPECT_NE(image.pixelColor(12, 190), QColor(Qt::black));
}

TEST_F(MapTileViewTest, ClampingTablePaintsWithoutCrashing)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // Zooms outside 0 to 18, scales that are zero, negative, not finite or extreme, and positions
    // at or beyond the edge of the map.
    const struct {
        int zoom;
        double lon, lat, scale;
    } cases[] = {{-4, 137, 36, 1}, {40, 137, 36, 1}, {6, 137, 36, 0}, {6, 137, 36, -1}, {6, 137, 36, nan},
                 {6, 137, 36, inf}, {6, 137, 90, 1}, {6, 137, -90, 1}, {6, 900, 36, 1}, {6, nan, nan, 1},
                 {18, 179.99, 85, 1e-12}, {0, -180, 0, 1e9}};
    auto view = MakeView();
    view->m_bOnline = false;  // the arithmetic only; no transfers
    for (const auto& c : cases) {
        view->m_nZoom = c.zoom;
        view->m_dLon = c.lon;
        view->m_dLat = c.lat;
        view->m_dScale = c.scale;
        MapOverlayPolygon poly;
        poly.m_vecPoint = {{137, 36}, {nan, 36}, {138, inf}, {137.5, 36.5}};
        view->m_vecOverlays = {poly, MapOverlayPolygon{}};
        // Online makes Draw take the tile path instead of the offline picture, while the store
        // itself is set offline.
        view->m_bOnline = true;
        view->Store().SetOnline(false);
        for (const QSize size : {QSize(300, 200), QSize(1, 1), QSize(0, 0)}) {
            // A painter cannot work on an image without pixels, so the empty size gets a 1 x 1
            // image and only the rectangle given to Draw is empty.
            QImage image(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_ARGB32_Premultiplied);
            QPainter p(&image);
            view->Draw(p, QRect(QPoint(0, 0), size), true);
            view->OnMouseWheel(120, 10, 10);
            view->BeginDrag(5, 5);
            view->Drag(50, 40);
            view->EndDrag(60, 60);
        }
        // The fields may hold impossible values; what Viewport returns must be usable all the
        // same.
        const torva::MapViewport v = view->Viewport();
        EXPECT_GE(v.zoom, 0);
        EXPECT_LE(v.zoom, 18);
        EXPECT_TRUE(std::isfinite(v.lon) && std::isfinite(v.lat) && std::isfinite(v.scale) && v.scale > 0);
    }
}

TEST_F(MapTileViewTest, FailedTileBringsARepaintOnceItMayBeAskedForAgain)
{
    torva::TileFetchLimits limits;
    limits.retryAfter = std::chrono::milliseconds(200);
    limits.useEnvironmentProxy = false;
    CTileStore store(torva::Utf8ToUtf16(folder.string()), "http://127.0.0.1:" + std::to_string(server.Port()), limits);
    int repaints = 0;
    QObject::connect(&store, &CTileStore::tileArrived, [&] { ++repaints; });
    store.Request({{9, 1, 1}, {9, 1, 2}});  // the server has neither
    ASSERT_TRUE(store.Fetcher().WaitIdle(std::chrono::seconds(5)));
    QCoreApplication::processEvents();
    // A failure is not signalled at once. The signal comes when the 200 ms of retryAfter have
    // passed, so that a repaint can ask again.
    EXPECT_EQ(repaints, 0);
    QElapsedTimer clock;
    clock.start();
    while (repaints == 0 && clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(repaints, 1);  // one repaint for both failures
    store.Request({{9, 1, 1}});
    ASSERT_TRUE(store.Fetcher().WaitIdle(std::chrono::seconds(5)));
    // Two failed requests and the repeated one: the third shows that the wait had really ended.
    EXPECT_EQ(server.Targets().size(), 3u);
}

TEST_F(MapTileViewTest, MemoryCacheKeepsTheMostRecentlyUsed)
{
    // The last argument limits the memory cache to three tiles.
    CTileStore store(torva::Utf8ToUtf16(folder.string()), "", torva::TileFetchLimits{}, 3);
    QImage tile(4, 4, QImage::Format_RGB32);
    for (int x = 0; x < 3; ++x)
        store.Insert({5, x, 0}, tile);
    // Find counts as a use. Without it tile 0 would be the oldest and would leave in place of tile
    // 1.
    ASSERT_NE(store.Find({5, 0, 0}), nullptr);  // 0 becomes the most recently used
    store.Insert({5, 3, 0}, tile);               // 1 leaves
    EXPECT_EQ(store.Size(), 3u);
    EXPECT_NE(store.Find({5, 0, 0}), nullptr);
    EXPECT_EQ(store.Find({5, 1, 0}), nullptr);
    EXPECT_NE(store.Find({5, 3, 0}), nullptr);
}

TEST_F(MapTileViewTest, WheelAndDragThroughTheView)
{
    auto view = MakeView();
    view->m_bOnline = false;
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // Painted once first, as the wheel and drag calls below pass a cursor position but no area
    // size.
    view->Draw(p, image.rect(), false);
    p.end();
    for (int i = 0; i < 5; ++i)
        view->OnMouseWheel(120, 300, 200);
    EXPECT_EQ(view->m_nZoom, 7);
    // Each notch multiplies the scale by 1.1 and a zoom level is worth a factor of 2: 1.1 to the
    // fifth is 1.61051, and halved for the step from 6 to 7 it is 0.805255.
    EXPECT_NEAR(view->m_dScale, 0.805255, 1e-9);
    EXPECT_NEAR(view->m_dLon, 137.0, 1e-9);
    view->BeginDrag(300, 200);
    EXPECT_TRUE(view->m_bDragging);
    const torva::LonLat c = view->Drag(400, 200);
    // Pulling the map 100 pixels to the right brings land further west to the centre.
    EXPECT_LT(c.lon, 137.0);
    view->EndDrag(400, 200);
    EXPECT_FALSE(view->m_bDragging);
    // Ending at the point of the last Drag must keep exactly the centre that Drag returned.
    EXPECT_NEAR(view->m_dLon, c.lon, 1e-12);
    const double lon = view->m_dLon;
    view->Drag(0, 0);  // not dragging: nothing moves
    EXPECT_EQ(view->m_dLon, lon);
}
