/*
 * Keeps decoded map tiles in a list ordered by last use, with an index from tile to list node, and
 * hands requests for tiles that are not held to the fetcher. Fetched bytes come back through
 * Accept, which decodes them on the calling thread and queues the insertion to the store's own
 * thread, so the list and the index need no lock. A failure restarts a single-shot timer, whose
 * end emits the same signal as an arrival.
 */
#include "pages/geodata/TileStore.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QMetaObject>

#include "document/ProgramInfo.h"
#include "shell/AppSettings.h"

CTileStore::CTileStore(QObject* parent)
    : CTileStore(GetMapCacheFolder(), torva::SettingTileServer().toStdString(), torva::TileFetchLimits{},
                 kDefaultCapacity, parent)
{
}

CTileStore::CTileStore(const std::u16string& cacheFolder, const std::string& server,
                       const torva::TileFetchLimits& limits, std::size_t capacity, QObject* parent)
    : QObject(parent), m_capacity(capacity > 0 ? capacity : 1)
{
    m_retry.setSingleShot(true);
    // The extra 50 ms put the signal after the end of the fetcher's retry wait instead of just
    // before it.
    m_retry.setInterval(static_cast<int>(limits.retryAfter.count()) + 50);
    connect(&m_retry, &QTimer::timeout, this, &CTileStore::tileArrived);
    m_fetcher = std::make_unique<torva::CTileFetcher>(
        cacheFolder, server, limits,
        [this](const torva::TileId& tile, const std::string& bytes) { return Accept(tile, bytes); },
        [this](const torva::TileId&) {
            // Restarted by every failure: when it runs out, every failed tile may be asked for again.
            QMetaObject::invokeMethod(this, [this] { m_retry.start(); }, Qt::QueuedConnection);
        });
}

CTileStore::~CTileStore() { m_fetcher.reset(); }

QImage CTileStore::DecodeTile(const std::string& bytes)
{
    // Only a checked PNG of one tile reaches the decoder, stripped of every chunk its picture does
    // not need: its decoding costs no more than a tile whatever the file holds.
    const torva::TileImageCheck checked = torva::CheckTileImage(bytes);
    if (!checked.ok())
        return {};
    // fromRawData does not copy, so `checked` must outlive the buffer and the reader.
    QByteArray data = QByteArray::fromRawData(checked.png.data(), static_cast<qsizetype>(checked.png.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull() || image.size() != QSize(kTileSize, kTileSize))
        return {};
    // QPainter draws this format fastest, so the conversion is paid once here and not at each
    // paint.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool CTileStore::Accept(const torva::TileId& tile, const std::string& bytes)
{
    const QImage image = DecodeTile(bytes);
    if (image.isNull())
        return false;
    // Runs on a worker: the picture is handed over to the user-interface thread.
    QMetaObject::invokeMethod(
        this, [this, tile, image] {
            Insert(tile, image);
            emit tileArrived();
        },
        Qt::QueuedConnection);
    return true;
}

const QImage* CTileStore::Find(const torva::TileId& tile)
{
    const auto it = m_index.find(tile);
    if (it == m_index.end())
        return nullptr;
    // splice relinks the node, so the iterators in m_index stay valid.
    m_lru.splice(m_lru.begin(), m_lru, it->second);
    // Points into the list: a later Insert can evict the tile, so the pointer must not be kept.
    return &it->second->second;
}

void CTileStore::Insert(const torva::TileId& tile, const QImage& image)
{
    if (const auto it = m_index.find(tile); it != m_index.end()) {
        it->second->second = image;
        m_lru.splice(m_lru.begin(), m_lru, it->second);
        return;
    }
    m_lru.emplace_front(tile, image);
    m_index[tile] = m_lru.begin();
    // The new tile is at the front and the capacity is at least 1, so it is not the one dropped.
    while (m_lru.size() > m_capacity) {
        // The key is read from the node, so the index entry goes first.
        m_index.erase(m_lru.back().first);
        m_lru.pop_back();
    }
}

void CTileStore::Request(const std::vector<torva::TileId>& tiles)
{
    std::vector<torva::TileId> missing;
    missing.reserve(tiles.size());
    // Looks in the index directly, because Find would change the order of use.
    for (const torva::TileId& t : tiles)
        if (!m_index.count(t))
            missing.push_back(t);
    m_fetcher->Request(missing);
}

void CTileStore::SetOnline(bool online)
{
    // Applies to the change from offline to online; a repeated SetOnline(true) leaves the failures
    // remembered.
    if (online && !m_online)
        m_fetcher->ForgetFailures();
    m_online = online;
    m_fetcher->SetOnline(online);
}
