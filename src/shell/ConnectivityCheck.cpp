/*
 * Tests two servers one after the other with a small download each and warns about each one that
 * gives no answer. ConnectivityTargetsFromSettings gathers the addresses, scratch path and pause,
 * and CheckOnline passes them to DownloadToTempFile twice. Both transfers use the same scratch
 * file, so they must not overlap.
 */
#include "shell/ConnectivityCheck.h"

#include <QApplication>
#include <QCursor>
#include <QThread>

#include "document/TextConversion.h"
#include "shell/AppSettings.h"
#include "shell/UiServices.h"

namespace torva {
namespace {

// The wait cursor while transfers run; taken away while a warning is shown.
class WaitCursor {
public:
    WaitCursor() { Set(); }
    ~WaitCursor() { Restore(); }
    // Qt stacks override cursors, so m_set lets this object push at most one and pop only its own.
    // Repeated Set or Restore calls, and the destructor after a Restore, then do nothing. Without
    // a QApplication there is no cursor to change.
    void Set()
    {
        if (!m_set && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_set = true;
        }
    }
    void Restore()
    {
        if (m_set) {
            QApplication::restoreOverrideCursor();
            m_set = false;
        }
    }

private:
    bool m_set = false;
};

std::string WithoutTrailingSlash(std::string url)
{
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

}  // namespace

JshisTransferLimits ConnectivityTargets::DefaultConnectivityLimits()
{
    JshisTransferLimits limits;
    limits.connectTimeoutMs = 3000;
    limits.connectRetries = 3;
    limits.connectBackoffMs = 1000;
    limits.stallTimeoutMs = 5000;
    // Four attempts of 3 s and three pauses of 1 s also add up to 15 s.
    limits.totalTimeoutMs = 15000;
    limits.maxAnswerBytes = 4u * 1024u * 1024u;
    limits.overCap = OverCap::KeepPart;
    limits.maxRedirects = 5;
    return limits;
}

ConnectivityTargets ConnectivityTargetsFromSettings(const std::u16string& writableFolder)
{
    ConnectivityTargets targets;
    targets.tileServer = SettingTileServer().toStdString();
    targets.jshisServer = SettingJshisServer().toStdString();
    targets.scratchFile = ToFsPath(writableFolder + u"RecvTemp");
    targets.pauseMs = SettingOnlinePauseMs();
    return targets;
}

bool DownloadToTempFile(const std::string& url, const ConnectivityTargets& targets)
{
    // An answer over the size limit is cut off there; the server answered all the same.
    HttpTransferLimits limits = targets.limits;
    limits.overCap = OverCap::KeepPart;
    return DownloadToFile(url, targets.scratchFile, limits).ok();
}

bool CheckOnline(const ConnectivityTargets& targets)
{
    WaitCursor cursor;
    const bool tile = DownloadToTempFile(WithoutTrailingSlash(targets.tileServer) + kTestTilePath, targets);
    if (!tile) {
        cursor.Restore();
        MessageBox(QStringLiteral("国土地理院 OffLine"), MessageIcon::Warning);
        cursor.Set();
    }
    // The test also keeps a negative pause from turning into a huge unsigned sleep.
    if (targets.pauseMs > 0)
        QThread::msleep(static_cast<unsigned long>(targets.pauseMs));
    const bool jshis = DownloadToTempFile(WithoutTrailingSlash(targets.jshisServer) + kTestFaultSearchPath, targets);
    if (!jshis) {
        cursor.Restore();
        MessageBox(QStringLiteral("J-SHIS OffLine"), MessageIcon::Warning);
    }
    // Both results are computed beforehand, so a failed tile does not skip the J-SHIS test or its
    // warning.
    return tile && jshis;
}

}  // namespace torva
