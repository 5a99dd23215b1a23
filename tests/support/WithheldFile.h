#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A file whose content a reader gets only when the test lets it have it: the path becomes a
// named pipe, and every opening for reading waits, once it has opened, until release() gives
// it `content` (then the end of the file). So a test sees a read under way, on whichever
// thread it runs, and holds it there as long as it likes. A reader on the test's own thread
// would wait for good: `patience` releases each read on its own after a while, so that such a
// fault fails the test instead of hanging it.
class WithheldFile {
public:
    WithheldFile(const QString& path, QByteArray content, int patienceMs = 20000)
        : mPath(QFile::encodeName(path).toStdString()), mContent(std::move(content)), mPatienceMs(patienceMs)
    {
        QFile::remove(path);
        mMade = ::mkfifo(mPath.c_str(), 0600) == 0;
        if (mMade)
            mWriter = std::thread([this] { serve(); });
    }
    ~WithheldFile()
    {
        {
            std::lock_guard<std::mutex> guard(mLock);
            mStopping = true;
        }
        mChanged.notify_all();
        // A writer waiting for a reader to open is let go by an opening of our own.
        const int unblock = ::open(mPath.c_str(), O_RDONLY | O_NONBLOCK);
        if (mWriter.joinable())
            mWriter.join();
        if (unblock >= 0)
            ::close(unblock);
        ::unlink(mPath.c_str());
    }
    WithheldFile(const WithheldFile&) = delete;
    WithheldFile& operator=(const WithheldFile&) = delete;

    /// The pipe was made.
    bool made() const { return mMade; }
    /// A reader has opened the file and waits for its content.
    bool waiting() const
    {
        std::lock_guard<std::mutex> guard(mLock);
        return mWaiting;
    }
    /// Gives the waiting reader the content.
    void release()
    {
        std::lock_guard<std::mutex> guard(mLock);
        mReleases += 1;
        mChanged.notify_all();
    }
    /// How many readers had the whole content.
    int served() const
    {
        std::lock_guard<std::mutex> guard(mLock);
        return mServed;
    }

private:
    void serve()
    {
        // A reader that goes before the end makes the write fail, not the program stop.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        for (;;) {
            const int fd = ::open(mPath.c_str(), O_WRONLY); // waits for a reader
            std::unique_lock<std::mutex> guard(mLock);
            if (mStopping || fd < 0) {
                if (fd >= 0)
                    ::close(fd);
                return;
            }
            mWaiting = true;
            mChanged.wait_for(guard, std::chrono::milliseconds(mPatienceMs), [this] { return mStopping || mReleases > 0; });
            mWaiting = false;
            if (mReleases > 0)
                mReleases -= 1;
            const bool stopping = mStopping;
            guard.unlock();
            if (!stopping) {
                writeAll(fd);
                replacePipe(); // before the end of this content reaches its reader
            }
            ::close(fd);
            guard.lock();
            if (!stopping)
                mServed += 1;
            if (mStopping)
                return;
        }
    }
    // The reader being served may read on after this content: were the next opening of this
    // same pipe to come first, it would take the next content as more of its own. Waiting for
    // it to go cannot be told from outside without opening the pipe, and an opening for writing
    // lets a reader already waiting in its own opening through with nothing to read. So the
    // next reader gets a pipe of its own, put in place in one step while this reader cannot yet
    // have seen its end (the writing end is still open), so it cannot open the old one again.
    void replacePipe()
    {
        const std::string fresh = mPath + ".next";
        ::unlink(fresh.c_str());
        if (::mkfifo(fresh.c_str(), 0600) != 0 || ::rename(fresh.c_str(), mPath.c_str()) != 0)
            ::unlink(fresh.c_str());
    }
    void writeAll(int fd) const
    {
        qsizetype done = 0;
        while (done < mContent.size()) {
            const ssize_t n = ::write(fd, mContent.constData() + done, size_t(mContent.size() - done));
            if (n <= 0)
                return;
            done += n;
        }
    }

    const std::string mPath;
    const QByteArray mContent;
    const int mPatienceMs;
    bool mMade = false;
    mutable std::mutex mLock;
    std::condition_variable mChanged;
    bool mStopping = false;
    bool mWaiting = false;
    int mReleases = 0;
    int mServed = 0;
    std::thread mWriter;
};
