// The map view: painting a 1200 x 800 view whose tiles are all in the memory cache (at the tiles'
// own size and stretched by the display scale, with and without an overlay), and the tile arithmetic
// of one such view (layout, overlay points, scale bar, a wheel step); the check and decoding of one
// tile file, ordinary and hostile.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>

#include "geodata/MapTileMath.h"
#include "geodata/TileImageCheck.h"
#include "pages/geodata/MapTileView.h"
#include "pages/geodata/TileStore.h"
#include "support/HostilePng.h"
#include "support/TestTiles.h"

namespace {

const QSize kViewSize(1200, 800);
const torva::PixelRect kArea{0, 0, 1200, 800};

std::unique_ptr<CMapTileView> ViewWithCachedTiles(double scale)
{
    auto store = std::make_unique<CTileStore>(u"", "", torva::TileFetchLimits{});
    auto view = std::make_unique<CMapTileView>(std::move(store));
    view->m_nZoom = 10;
    view->m_dLon = 139.7;
    view->m_dLat = 35.7;
    view->m_dScale = scale;
    QImage tile(256, 256, QImage::Format_ARGB32_Premultiplied);
    for (const torva::TileSquare& s : torva::LayoutTiles(view->Viewport(), kArea)) {
        tile.fill(QColor::fromHsv((s.x * 37 + s.y * 11) % 360, 60, 230));
        view->Store().Insert({s.zoom, s.x, s.y}, tile);
    }
    return view;
}

void BM_PaintFromMemory(benchmark::State& state)
{
    const double scale = state.range(0) / 100.0;
    const bool overlays = state.range(1) != 0;
    auto view = ViewWithCachedTiles(scale);
    const torva::LonLat outline[5] = {{139.5, 35.6}, {139.9, 35.65}, {139.95, 35.85}, {139.55, 35.8}, {139.5, 35.6}};
    if (overlays)
        view->AddOverlayPolygon(outline);
    QImage target(kViewSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&target);
        view->Draw(p, target.rect(), overlays);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["tiles"] = static_cast<double>(torva::LayoutTiles(view->Viewport(), kArea).size());
}
BENCHMARK(BM_PaintFromMemory)->Args({100, 0})->Args({130, 0})->Args({130, 1})->Unit(benchmark::kMillisecond);

// The first paint after a wheel step: every tile is scaled to the new side once.
void BM_PaintAfterWheelStep(benchmark::State& state)
{
    auto view = ViewWithCachedTiles(1.3);
    QImage target(kViewSize, QImage::Format_ARGB32_Premultiplied);
    bool flip = false;
    for (auto _ : state) {
        view->m_dScale = flip ? 1.3 : 1.31;  // a new tile side at every paint
        flip = !flip;
        QPainter p(&target);
        view->Draw(p, target.rect(), false);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintAfterWheelStep)->Unit(benchmark::kMillisecond);

void BM_TileMathForAView(benchmark::State& state)
{
    const torva::MapViewport view{10, 139.7, 35.7, 1.3};
    const torva::LonLat outline[5] = {{139.5, 35.6}, {139.9, 35.65}, {139.95, 35.85}, {139.55, 35.8}, {139.5, 35.6}};
    for (auto _ : state) {
        const torva::MapViewport v = torva::ClampViewport(view);
        auto squares = torva::LayoutTiles(v, kArea);
        benchmark::DoNotOptimize(squares.data());
        for (const torva::LonLat& p : outline)
            benchmark::DoNotOptimize(torva::PositionToPixel(v, kArea, p.lon, p.lat));
        benchmark::DoNotOptimize(torva::ComputeScaleBar(v, kArea));
        benchmark::DoNotOptimize(torva::ApplyWheel(v, kArea, 120, 700, 300));
        for (const torva::TileSquare& s : squares)
            benchmark::DoNotOptimize(torva::MakeTileUrl("http://127.0.0.1:1", s.zoom, s.x, s.y));
    }
}
BENCHMARK(BM_TileMathForAView)->Unit(benchmark::kMicrosecond);

// The check and the decoding of one tile file, as a fetch worker runs them for every tile: a map
// tile, the dearest tile a decoder can be handed, and two hostile files (246 text chunks of 7.9 MB;
// image data that unpacks to 1.9 GiB).
std::string TileFileOfKind(int kind)
{
    switch (kind) {
    case 0: return torva::test::MakeTilePng(10, 909, 403);
    case 1: return torva::test::NoiseTilePng();
    case 2: return torva::test::TilePngWithTextChunks("zTXt", 246, 7'900'000);
    default:
        return torva::test::PngOf(torva::test::PngHeaderChunk(256, 256),
                                  {torva::test::PngChunk("IDAT", torva::test::DeflatedZeros(1900))});
    }
}

void BM_CheckTileImage(benchmark::State& state)
{
    const std::string bytes = TileFileOfKind(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(torva::CheckTileImage(bytes));
    state.counters["file_kB"] = static_cast<double>(bytes.size()) / 1000.0;
}
BENCHMARK(BM_CheckTileImage)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_DecodeTile(benchmark::State& state)
{
    const std::string bytes = TileFileOfKind(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CTileStore::DecodeTile(bytes));
}
BENCHMARK(BM_DecodeTile)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
