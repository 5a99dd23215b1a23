/*
 * Answers from a set of case-folded names, with a one-entry memory in front that saves the folding
 * while the same spelling is asked again.
 */
#include "mapview/VisibleCategories.h"

#include "core/model/MapMarker.h"

VisibleCategories::VisibleCategories(const QStringList& chosen)
{
    mFolded.reserve(chosen.size() + 1);
    for (const QString& category : chosen)
        mFolded.insert(category.toCaseFolded());
    mFolded.insert(QString(core::model::InternalCategory).toCaseFolded());
}

bool VisibleCategories::contains(const QString& category) const
{
    // mHasLast keeps a first question about an empty name from matching the still empty
    // mLastCategory.
    if (mHasLast && category == mLastCategory)
        return mLastAnswer;
    mHasLast = true;
    mLastCategory = category;
    mLastAnswer = mFolded.contains(category.toCaseFolded());
    return mLastAnswer;
}
