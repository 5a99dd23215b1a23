/*
 * Keeps ownerless threads until their finished signal or the closing wait deletes them, through
 * guarded pointers that turn null when a thread goes.
 */
#include "core/app/BackgroundThreads.h"

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>

namespace core::app {

namespace BackgroundThreads {
namespace {

QList<QPointer<QThread>>& kept()
{
    static QList<QPointer<QThread>> threads;
    return threads;
}

} // namespace

void Keep(QThread* thread)
{
    if (!thread)
        return;
    // The finished signal has already passed here, so connecting to it would never delete the
    // thread.
    if (thread->isFinished()) {
        delete thread;
        return;
    }
    kept().append(thread);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
}

bool WaitForAll(int milliseconds)
{
    // One deadline covers the whole list: of 5000 ms, a first wait of 3000 leaves 2000 for the
    // rest.
    const QDeadlineTimer deadline(milliseconds);
    bool allDone = true;
    for (const QPointer<QThread>& thread : kept()) {
        if (!thread)
            continue;
        if (thread->wait(deadline))
            delete thread.data();
        else
            allDone = false;
    }
    kept().removeAll(QPointer<QThread>());
    return allDone;
}

} // namespace BackgroundThreads

} // namespace core::app
