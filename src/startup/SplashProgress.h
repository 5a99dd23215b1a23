#pragma once

#include <QMutex>
#include <QString>
#include <QtGlobal>

#include <atomic>

// What the loader thread tells the splash window: the status text, the progress, the ready
// flag and the error. The loader writes, the splash's status timer reads, from two threads:
// numbers and flags are atomics, texts pass whole under a lock, and the ready flag and the
// error are published after everything they stand for (release on the writer's side,
// acquire on the reader's).
class SplashProgress {
public:
    QString strStatus() const;
    void setStatus(const QString& text);

    qint64 intProgress() const { return mProgress.load(std::memory_order_relaxed); }
    void setProgress(qint64 value) { mProgress.store(value, std::memory_order_relaxed); }
    qint64 intProgressMax() const { return mProgressMax.load(std::memory_order_relaxed); }
    void setProgressMax(qint64 value) { mProgressMax.store(value, std::memory_order_relaxed); }

    /// True once every list is loaded; whoever sees it also sees the lists.
    bool isReady() const { return mReady.load(std::memory_order_acquire); }
    void setReady() { mReady.store(true, std::memory_order_release); }

    /// The error text; empty while there is none.
    QString errorMessage() const;
    /// Whether the error concerns a resource folder the user chose; read after errorMessage.
    bool errorResource() const { return mErrorResource.load(std::memory_order_acquire); }
    /// Publishes an error: the flag first, then the text.
    void setError(bool errorResource, const QString& message);

private:
    mutable QMutex mTextLock;
    QString mStatus = QStringLiteral("Loading...");
    QString mError;
    std::atomic<qint64> mProgress{0};
    std::atomic<qint64> mProgressMax{0};
    std::atomic<bool> mReady{false};
    std::atomic<bool> mErrorResource{false};
};
