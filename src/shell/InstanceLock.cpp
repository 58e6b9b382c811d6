/*
 * Holds the program's single-instance lock as a QLockFile whose path is fixed at construction,
 * while TryLock and Unlock take and release it.
 */
#include "shell/InstanceLock.h"

#include <QDir>
#include <QStandardPaths>

CInstanceLock::CInstanceLock(const QString& folder)
{
    const QString dir = folder.isEmpty() ? DefaultFolder() : folder;
    // QLockFile does not create missing folders, so without this the lock could not be taken.
    QDir().mkpath(dir);
    m_path = QDir(dir).filePath(QStringLiteral("Kestrune.exe.lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0);  // only a dead owner makes the lock stale
}

CInstanceLock::~CInstanceLock() { Unlock(); }

QString CInstanceLock::DefaultFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/torva");
    return dir;
}

// Asking isLocked first lets a repeated call succeed; tryLock(0) does not wait for another holder.
bool CInstanceLock::TryLock() { return m_lock->isLocked() || m_lock->tryLock(0); }

void CInstanceLock::Unlock()
{
    if (m_lock && m_lock->isLocked())
        m_lock->unlock();
}

bool CInstanceLock::IsLocked() const { return m_lock && m_lock->isLocked(); }
