#pragma once
// The tiles of a map view: a bounded memory cache of decoded pictures (the least recently used
// leaves first) in front of the disk cache and the tile server (CTileFetcher). Finding a tile never
// waits; a tile asked for arrives later through tileArrived on the user-interface thread.
#include <QImage>
#include <QObject>
#include <QTimer>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "geodata/TileFetcher.h"
#include "geodata/TileImageCheck.h"

class CTileStore : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t kDefaultCapacity = 256;  // tiles (256 KB each)
    static constexpr int kTileSize = static_cast<int>(torva::kTileSide);  // pixels across and down

    // The cache folder of the program and the tile server of the settings.
    explicit CTileStore(QObject* parent = nullptr);
    CTileStore(const std::u16string& cacheFolder, const std::string& server, const torva::TileFetchLimits& limits,
               std::size_t capacity = kDefaultCapacity, QObject* parent = nullptr);
    ~CTileStore() override;

    // The picture of the tile when it is in memory (the tile becomes the most recently used).
    const QImage* Find(const torva::TileId& tile);
    // Asks for the tiles not in memory, most wanted first (replaces the earlier wish list).
    void Request(const std::vector<torva::TileId>& tiles);
    // Offline nothing is fetched; going online again lets failed tiles be asked for at once.
    void SetOnline(bool online);
    bool IsOnline() const { return m_online; }

    // Puts a picture into memory (the arrival of a fetched tile).
    void Insert(const torva::TileId& tile, const QImage& image);
    std::size_t Size() const { return m_lru.size(); }
    std::size_t Capacity() const { return m_capacity; }
    torva::CTileFetcher& Fetcher() { return *m_fetcher; }

    // The picture of a tile file: a PNG of kTileSize x kTileSize pixels, or a null image for
    // anything else. The file is checked first (torva::CheckTileImage): another size, image data
    // that unpacks to more than a tile's pixels, broken chunks are refused before any decoding, and
    // text and other chunks the picture does not need never reach the decoder. Safe on any thread.
    static QImage DecodeTile(const std::string& bytes);

signals:
    // A tile arrived, or tiles that failed may be asked for again: the owner repaints.
    void tileArrived();

private:
    // Hands a tile's picture over to the user-interface thread; false when the bytes are no tile
    // (the fetcher then neither keeps nor caches them, and drops such a file from the disk cache).
    bool Accept(const torva::TileId& tile, const std::string& bytes);

    using Entry = std::pair<torva::TileId, QImage>;
    std::list<Entry> m_lru;  // most recently used first
    std::map<torva::TileId, std::list<Entry>::iterator> m_index;
    std::size_t m_capacity;
    bool m_online = true;
    QTimer m_retry;  // runs from a failure until the failed tiles may be asked for again
    std::unique_ptr<torva::CTileFetcher> m_fetcher;  // last: its workers end before the cache goes
};
