/*
 * Writes a marker pack anew through mFile, with one child left out, one edited or others added
 * last, and commits only at the very end. Step drives the phases: begin chooses CopyLines and
 * AddLines for a pack that MarkerPackLines accepts or for a new one, and Copy and Add for other
 * XML; both ways end in Finish. On the XML way the writer fills mPieces, which flush hands to
 * write; the line way calls write directly. A failure anywhere goes through fail, and the loops
 * stop because mState is no longer Working.
 */
#include "startup/MarkerPackRewrite.h"

#include "core/model/MapMarker.h"
#include "core/settings/XmlText.h"
#include "startup/MarkerPackLines.h"
#include "startup/MarkerPackStream.h"

#include <QFileInfo>
#include <QIODevice>
#include <QXmlStreamWriter>

#include <algorithm>
#include <utility>

using core::model::MapMarker;

namespace {

// Handed on to the file whenever this much has gathered.
constexpr qsizetype kFlushBytes = 256 * 1024;

// The rewrites put in place in this run. A rewrite done in steps checks that none came
// between its first step and its last, which would otherwise be lost under its file.
quint64 sWritten = 0;

using AttributeTexts = QList<std::pair<QByteArrayView, QString>>;

// The attributes of a marker's element, in the order written, its texts as the pack holds them.
AttributeTexts markerAttributes(const MapMarker& marker)
{
    // Lines are written in just this order, so it has to agree with the order MarkerPackLines
    // checks; otherwise the next reading would not accept the file as lines.
    return {{"Name", MarkerPackRewrite::WrittenText(marker.Description)},
            {"X", QString::number(marker.X)},
            {"Y", QString::number(marker.Y)},
            {"Icon", MarkerPackRewrite::WrittenText(marker.strIcon())},
            {"Facet", QString::number(marker.Facet.value())},
            {"Identifier", MarkerPackRewrite::WrittenText(marker.Identifier)}};
}

// The attributes of an element that stood for a marker, given the fields of `marker` instead of
// its own and holding all its others. A number that reads as the new one keeps its own text.
QXmlStreamAttributes editedAttributes(const QXmlStreamAttributes& element, const MapMarker& marker)
{
    QXmlStreamAttributes attributes = element;
    for (const auto& [name, value] : markerAttributes(marker)) {
        const QLatin1String key(name.data(), name.size());
        const auto kept = std::find_if(attributes.begin(), attributes.end(), [&key](const QXmlStreamAttribute& a) {
            return a.qualifiedName() == key;
        });
        // Appending at the end is enough, because both ways of writing put the names through
        // AttributeOrder afterwards.
        if (kept == attributes.end()) {
            attributes.append(key, value);
            continue;
        }
        const bool number = key == QLatin1String("X") || key == QLatin1String("Y") || key == QLatin1String("Facet");
        if (number && QString::number(MarkerPackStream::NumberOf(attributes, key)) == value)
            continue;
        *kept = QXmlStreamAttribute(key, value);
    }
    return attributes;
}

QXmlStreamAttributes streamAttributes(const AttributeTexts& texts)
{
    QXmlStreamAttributes attributes;
    for (const auto& [name, value] : texts)
        attributes.append(QString::fromLatin1(name), value);
    return attributes;
}

// The root of a new user's pack.
const AttributeTexts& newPackAttributes()
{
    static const AttributeTexts attributes{{"Name", QStringLiteral("user")}, {"Revision", QStringLiteral("1.0")}};
    return attributes;
}

} // namespace

// What the XML writer writes, gathered until it is handed on to the file.
class MarkerPackRewrite::Pieces : public QIODevice {
public:
    // Opened at once, since a QIODevice that is not open refuses what the XML writer writes to it.
    Pieces() { open(QIODevice::WriteOnly); }
    qsizetype pending() const { return mBytes.size(); }
    // Leaves an empty buffer behind, so pending() counts from zero again.
    QByteArray take() { return std::exchange(mBytes, QByteArray()); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        mBytes.append(data, size);
        return size;
    }

private:
    QByteArray mBytes;
};

MarkerPackRewrite::MarkerPackRewrite(const QString& path) : mPath(path), mFile(path) {}

MarkerPackRewrite::~MarkerPackRewrite() = default;

QString MarkerPackRewrite::WrittenText(const QString& text)
{
    return core::settings::XmlText::dropForbidden(text);
}

// Zoom, Icon, Alt, Name become Name, Icon, Alt, Zoom: the known names in their order, then the
// rest sorted. The list has to match the one in MarkerPackLines.cpp, or packs written here would
// no longer be read as lines.
QStringList MarkerPackRewrite::AttributeOrder(QStringList names)
{
    static const QStringList known{QStringLiteral("Name"), QStringLiteral("Revision"), QStringLiteral("X"),
                                   QStringLiteral("Y"),    QStringLiteral("Icon"),     QStringLiteral("Facet"),
                                   QStringLiteral("Identifier")};
    QStringList ordered;
    for (const QString& name : known) {
        if (names.removeOne(name))
            ordered << name;
    }
    names.sort();
    return ordered + names;
}

MarkerPackRewrite::State MarkerPackRewrite::fail(Failure failure, const QString& why)
{
    // The reason is stored before the source is dropped, as `why` may come from it. Afterwards
    // mSource, mLines and mWriter are null, so callers must return or check mState before using
    // them.
    mState = State::Failed;
    mFailure = failure;
    mWhy = why;
    mSource.reset();
    mLines.reset();
    mWriter.reset();
    return mState; // the temporary file goes with mFile, the old file stays
}

MarkerPackRewrite::State MarkerPackRewrite::Run()
{
    while (Step(1 << 20) == State::Working) {
    }
    return mState;
}

MarkerPackRewrite::State MarkerPackRewrite::Step(qint64 pieces)
{
    // An XML token counts as one piece, while the line phases take as many lines as are left of
    // the budget. Every call of piece counts at least one, so the loop comes to its end.
    for (qint64 done = 0; done < pieces && mState == State::Working;) {
        done += piece(pieces - done);
        if (mPieces && mPieces->pending() >= kFlushBytes && !flush())
            return mState;
    }
    // Hands on what is left, so that no XML text stays gathered between steps. A failure here
    // shows in mState, which is returned.
    if (mState == State::Working)
        flush();
    return mState;
}

// One piece of the work, or as many lines as `budget` allows; how many pieces it was.
qint64 MarkerPackRewrite::piece(qint64 budget)
{
    switch (mPhase) {
    case Phase::Begin:
        begin();
        return 1;
    case Phase::Copy:
        copyToken();
        return 1;
    case Phase::Add:
        if (mNextAdded < mAdded.size()) {
            addMarker(*mAdded.at(mNextAdded++));
        } else {
            mWriter->writeEndElement(); // the root
            // Back to copying, because comments may still follow the root; the reader's End token
            // then leads to Finish.
            mPhase = Phase::Copy;
        }
        return 1;
    case Phase::CopyLines:
        return copyLines(budget);
    case Phase::AddLines:
        return addLines(budget);
    case Phase::Finish:
        finish();
        return 1;
    }
    return 1;
}

bool MarkerPackRewrite::begin()
{
    // Taken before the file is read, so that any rewrite committed from here on is noticed in
    // finish.
    mGeneration = sWritten;
    QByteArray bytes;
    const bool exists = QFileInfo::exists(mPath);
    QString why;
    // A missing file is no error and leads to a new pack; one that exists but cannot be read ends
    // the rewrite before mFile is opened.
    if (exists && !MarkerPackStream::ReadFile(mPath, bytes, &why)) {
        fail(Failure::Reading, why);
        return false;
    }
    if (!mFile.open(&why)) {
        fail(Failure::Writing, why);
        return false;
    }
    if (exists) {
        auto lines = std::make_unique<MarkerPackLines>();
        // A refusal only means another form, not a failure: mLines stays null and the same bytes
        // are read as XML.
        if (!lines->Parse(bytes)) {
            beginDocument(bytes);
            return true;
        }
        mLines = std::move(lines);
    }
    beginLines();
    return true;
}

// A file in the program's own form, or none yet: its head now, then its lines as they are.
void MarkerPackRewrite::beginLines()
{
    const qsizetype count = mLines ? mLines->Count() : 0;
    // An index outside the children leaves nothing out: of 5 children, 4 are kept for mSkip 4, but
    // all 5 for -1 or 5. If none are kept or added, the head closes the root itself and addLines
    // writes no end tag.
    const qsizetype kept = count - (mSkip >= 0 && mSkip < count ? 1 : 0);
    mChildrenLeft = kept + mAdded.size() > 0;
    write(mLines ? mLines->Head(mChildrenLeft) : MarkerPackLines::NewHead("Pack", newPackAttributes(), mChildrenLeft));
    mPhase = Phase::CopyLines;
}

// Any other file: read and written again as XML.
void MarkerPackRewrite::beginDocument(const QByteArray& bytes)
{
    mSource = std::make_unique<MarkerPackStream>(bytes);
    mPieces = std::make_unique<Pieces>();
    mWriter = std::make_unique<QXmlStreamWriter>(mPieces.get());
    // Line breaks and an indentation of two blanks are what MarkerPackLines expects, so a pack
    // without texts or comments can be handled by lines the next time.
    mWriter->setAutoFormatting(true);
    mWriter->setAutoFormattingIndent(2);
    mWriter->writeStartDocument(QStringLiteral("1.0"));
    mPhase = Phase::Copy;
}

qint64 MarkerPackRewrite::copyLines(qint64 budget)
{
    const qsizetype count = mLines ? mLines->Count() : 0;
    const qsizetype end = std::min<qsizetype>(count, mNextLine + budget);
    // At least one, so that a pack without lines still uses up a piece.
    const qint64 done = std::max<qint64>(1, end - mNextLine);
    while (mNextLine < end && mState == State::Working) {
        // The lines up to the next one that is not copied as it stands: one left out or edited.
        qsizetype next = end;
        for (const qint64 index : {mSkip, mReplace}) {
            if (index >= mNextLine && index < next)
                next = qsizetype(index);
        }
        if (!write(mLines->Lines(mNextLine, next)))
            break;
        if (next < end && next == mReplace)
            writeLine(next);
        mNextLine = next < end ? next + 1 : end;
    }
    if (mNextLine >= count)
        mPhase = Phase::AddLines;
    return done;
}

// The line of the child at `index`, edited.
void MarkerPackRewrite::writeLine(qsizetype index)
{
    const QXmlStreamAttributes attributes = editedAttributes(mLines->Attributes(index), *mReplacement);
    QStringList names;
    for (const QXmlStreamAttribute& attribute : attributes)
        names << attribute.qualifiedName().toString();
    names = AttributeOrder(names);
    // The pairs in `texts` only view the names, so `keys` has to hold their bytes until Line has
    // built the text.
    QList<QByteArray> keys;
    keys.reserve(names.size());
    QList<std::pair<QByteArrayView, QString>> texts;
    for (const QString& name : std::as_const(names)) {
        keys << name.toLatin1(); // the form's names are ASCII
        texts.append({keys.last(), attributes.value(name).toString()});
    }
    if (write(MarkerPackLines::Line(mLines->ChildName(index), texts)))
        mReplaced = true;
}

qint64 MarkerPackRewrite::addLines(qint64 budget)
{
    const qsizetype end = std::min<qsizetype>(mAdded.size(), mNextAdded + budget);
    const qint64 done = std::max<qint64>(1, end - mNextAdded);
    // Gathers the lines of this piece for a single write. With nothing to add it stays empty,
    // write accepts that, and the end of the root still follows below.
    QByteArray lines;
    for (; mNextAdded < end; ++mNextAdded)
        lines += MarkerPackLines::Line("Marker", markerAttributes(*mAdded.at(mNextAdded)));
    if (!write(lines))
        return done;
    if (mNextAdded >= mAdded.size()) {
        if (mChildrenLeft && !write(mLines ? mLines->Tail() : MarkerPackLines::NewTail("Pack")))
            return done;
        mPhase = Phase::Finish;
    }
    return done;
}

bool MarkerPackRewrite::write(QByteArrayView bytes)
{
    // Writing nothing succeeds while the work goes on. After a failure every write is refused
    // here, so the first reason is not replaced by a later one.
    if (bytes.isEmpty() || mState != State::Working)
        return mState == State::Working;
    QString why;
    if (!mFile.write(bytes, &why)) {
        fail(Failure::Writing, why);
        return false;
    }
    return true;
}

bool MarkerPackRewrite::copyToken()
{
    const MarkerPackStream::Token token = mSource->Next();
    if (token == MarkerPackStream::Token::Failed) {
        fail(Failure::Reading, mSource->Problem());
        return false;
    }
    // Inside the child left out, everything is dropped up to its own end tag. An element nested in
    // it ends at depth 3 and changes nothing; the end at depth 2 stops the skipping and is itself
    // not written.
    if (mSkippedDepth > 0) {
        if (token == MarkerPackStream::Token::EndElement && mSource->Depth() == mSkippedDepth)
            mSkippedDepth = 0;
        return true;
    }
    switch (token) {
    case MarkerPackStream::Token::StartElement:
        if (mSource->Depth() == 2) {
            // Counts every child element of the root whatever its name, as MarkerPackLines does,
            // so an index means the same child on both ways.
            const qint64 child = mChildren++;
            if (child == mSkip) {
                mSkippedDepth = 2;
                break;
            }
            if (child == mReplace) {
                // Only the start tag changes; whatever the element contains is copied by the
                // tokens that follow.
                writeStartElement(mSource->Name(), editedAttributes(mSource->Attributes(), *mReplacement));
                mReplaced = true;
                break;
            }
        }
        writeStartElement(mSource->Name(), mSource->Attributes());
        break;
    case MarkerPackStream::Token::EndElement:
        if (mSource->Depth() == 1)
            mPhase = Phase::Add; // the added markers go last in the root, then its end
        else
            mWriter->writeEndElement();
        break;
    case MarkerPackStream::Token::Text:
        mWriter->writeCharacters(mSource->Text());
        break;
    case MarkerPackStream::Token::CData:
        mWriter->writeCDATA(mSource->Text());
        break;
    case MarkerPackStream::Token::Comment:
        mWriter->writeComment(mSource->Text());
        break;
    case MarkerPackStream::Token::End:
        mPhase = Phase::Finish;
        break;
    case MarkerPackStream::Token::Failed:
        break;
    }
    return true;
}

void MarkerPackRewrite::writeStartElement(const QString& name, const QXmlStreamAttributes& attributes)
{
    static const QString reservedPrefix = QStringLiteral("xmlns:xml");
    static const QString reservedNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");
    mWriter->writeStartElement(name);
    QStringList names;
    names.reserve(attributes.size());
    for (const QXmlStreamAttribute& attribute : attributes)
        names << attribute.qualifiedName().toString();
    for (const QString& attribute : AttributeOrder(names)) {
        const QStringView value = attributes.value(attribute);
        if (attribute == reservedPrefix && value == reservedNamespace)
            continue; // the reserved prefix is never declared in a pack
        mWriter->writeAttribute(attribute, value.toString());
    }
}

void MarkerPackRewrite::addMarker(const MapMarker& marker)
{
    // Ended with nothing in between, the element is written as "<Marker .../>", the empty form
    // that MarkerPackLines asks of a child.
    writeStartElement(QStringLiteral("Marker"), streamAttributes(markerAttributes(marker)));
    mWriter->writeEndElement();
}

bool MarkerPackRewrite::flush()
{
    if (!mPieces || mPieces->pending() == 0)
        return true;
    return write(mPieces->take());
}

bool MarkerPackRewrite::finish()
{
    // Has to come before the flush, since it may still write to mPieces.
    if (mWriter)
        mWriter->writeEndDocument();
    if (!flush())
        return false;
    // Reached when mReplace lies past the last child, such as 7 in a pack of 5. Failing before the
    // commit leaves the old file as it was.
    if (mReplace >= 0 && !mReplaced) {
        fail(Failure::Reading, QStringLiteral("the element to change is no longer in the file"));
        return false;
    }
    // The count is kept for all packs together, so a rewrite of another pack in between ends this
    // one too.
    if (sWritten != mGeneration) {
        fail(Failure::Writing, QStringLiteral("the file was changed by another write meanwhile"));
        return false;
    }
    QString why;
    if (!mFile.commit(&why)) {
        fail(Failure::Writing, why);
        return false;
    }
    // Raised only after a successful commit, so a failed rewrite does not disturb others under
    // way.
    ++sWritten;
    mSource.reset();
    mLines.reset();
    mState = State::Written;
    return true;
}
