#pragma once
// One running program per user: a lock file in the user's runtime folder (the user's cache folder
// when there is none). A lock left by a program that died is taken over.
#include <QLockFile>
#include <QString>

#include <memory>

class CInstanceLock {
public:
    // `folder` empty: the user's runtime folder, else the cache folder.
    explicit CInstanceLock(const QString& folder = {});
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // True when this process holds the lock now (also when it held it already).
    bool TryLock();
    void Unlock();
    bool IsLocked() const;
    QString FilePath() const { return m_path; }

    static QString DefaultFolder();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
