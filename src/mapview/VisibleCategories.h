#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The marker categories a picture shows: the ones the user chose and the program's own
// (InternalCategory), names compared without regard to letter case. Made once per paint or
// hit test, so that the test per marker is one lookup.
class VisibleCategories {
public:
    explicit VisibleCategories(const QStringList& chosen);

    /// True when markers of `category` are shown.
    bool contains(const QString& category) const;

private:
    QSet<QString> mFolded;
    // Markers of one category usually follow each other: the last answer is kept.
    mutable bool mHasLast = false;
    mutable QString mLastCategory;
    mutable bool mLastAnswer = false;
};
