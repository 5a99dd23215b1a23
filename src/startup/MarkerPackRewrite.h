#pragma once

#include "core/settings/SafeFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamAttributes>

#include <memory>

namespace core::model {
class MapMarker;
}
class MarkerPackLines;
class MarkerPackStream;
class QXmlStreamWriter;

// Writes a marker pack file anew from the one it replaces, piece by piece, so that a pack of
// any size costs little more memory than its file and the work can be done in steps between a
// window's events. Everything the old file holds (elements, texts, comments) is kept, in the
// form the program always writes a pack: an XML declaration, one element per line indented by
// two blanks, the attributes in the order Name, Revision, X, Y, Icon, Facet, Identifier and any
// others after them by name. A file already in that form (MarkerPackLines) is copied line by
// line; any other is read and written as XML. One child of the root may be left out, one may
// be given a marker's fields in its place, and markers may be added at the end of the root. A file that does not exist yet is begun as a
// new user's pack. The new file replaces the old one only when all of it was read and written:
// a pack that cannot be read, or that another rewrite replaced meanwhile, is left as it was.
// UI thread only.
class MarkerPackRewrite {
public:
    enum class State { Working, Written, Failed };
    enum class Failure { None, Reading, Writing };

    explicit MarkerPackRewrite(const QString& path);
    ~MarkerPackRewrite();
    MarkerPackRewrite(const MarkerPackRewrite&) = delete;
    MarkerPackRewrite& operator=(const MarkerPackRewrite&) = delete;

    /// Leaves out the root's child element at `index` (0 for the first element), with all it
    /// holds; before the first step.
    void SkipChild(qint64 index) { mSkip = index; }
    /// Writes the root's child element at `index` with the fields of `marker` (its name, place,
    /// icon, facet and category) and keeps all else it holds: other attributes, children, texts
    /// and its place; before the first step.
    void ReplaceChild(qint64 index, const std::shared_ptr<core::model::MapMarker>& marker)
    {
        mReplace = index;
        mReplacement = marker;
    }
    /// Adds an element per marker at the end of the root, in list order; before the first step.
    void AddMarkers(const QList<std::shared_ptr<core::model::MapMarker>>& markers) { mAdded = markers; }

    /// Does the next part of the work: about `pieces` elements, texts or lines copied, or markers
    /// added. Written
    /// once the new file is in place; Failed, for good, when it cannot be (Why says why).
    State Step(qint64 pieces);
    /// Does all that is left.
    State Run();

    State state() const { return mState; }
    Failure failure() const { return mFailure; }
    /// Why the rewrite failed.
    QString Why() const { return mWhy; }

    /// The marker pack text as the rewrite writes it: without the characters XML cannot hold.
    static QString WrittenText(const QString& text);
    /// The pack's attributes in the order the program writes them: Name, Revision, X, Y, Icon,
    /// Facet, Identifier, then any others by name.
    static QStringList AttributeOrder(QStringList names);

private:
    enum class Phase { Begin, Copy, Add, CopyLines, AddLines, Finish };
    class Pieces;

    State fail(Failure failure, const QString& why);
    qint64 piece(qint64 budget);
    bool begin();
    void beginLines();
    void beginDocument(const QByteArray& bytes);
    bool copyToken();
    void addMarker(const core::model::MapMarker& marker);
    void writeStartElement(const QString& name, const QXmlStreamAttributes& attributes);
    void writeLine(qsizetype index);
    qint64 copyLines(qint64 budget);
    qint64 addLines(qint64 budget);
    bool write(QByteArrayView bytes);
    bool flush();
    bool finish();

    QString mPath;
    qint64 mSkip = -1;
    qint64 mReplace = -1;
    std::shared_ptr<core::model::MapMarker> mReplacement;
    bool mReplaced = false; // the edited child was written
    QList<std::shared_ptr<core::model::MapMarker>> mAdded;

    State mState = State::Working;
    Failure mFailure = Failure::None;
    QString mWhy;
    Phase mPhase = Phase::Begin;
    std::unique_ptr<MarkerPackLines> mLines;   // a file in the program's own form
    std::unique_ptr<MarkerPackStream> mSource; // a file in any other form
    std::unique_ptr<Pieces> mPieces;           // what the XML writer wrote since the last flush
    std::unique_ptr<QXmlStreamWriter> mWriter;
    bool mChildrenLeft = false; // the new file's root holds children
    qsizetype mNextLine = 0;
    core::settings::SafeFile::Writer mFile;
    qint64 mChildren = 0;   // the root's child elements seen
    int mSkippedDepth = 0;  // while leaving a child out: its depth
    qsizetype mNextAdded = 0;
    quint64 mGeneration = 0; // the rewrites put in place when this one began
};
