/*
 * Copies the status and error texts in and out under one mutex shared by both threads.
 */
#include "startup/SplashProgress.h"

QString SplashProgress::strStatus() const
{
    QMutexLocker locker(&mTextLock);
    return mStatus;
}

void SplashProgress::setStatus(const QString& text)
{
    QMutexLocker locker(&mTextLock);
    mStatus = text;
}

QString SplashProgress::errorMessage() const
{
    QMutexLocker locker(&mTextLock);
    return mError;
}

void SplashProgress::setError(bool errorResource, const QString& message)
{
    // A reader that finds the error text non-empty must already see the flag belonging to it.
    mErrorResource.store(errorResource, std::memory_order_release);
    QMutexLocker locker(&mTextLock);
    mError = message;
}
