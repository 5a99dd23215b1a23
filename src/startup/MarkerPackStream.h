#pragma once

#include "core/settings/XmlBounds.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <functional>

// Reads a marker pack token by token, without building its document, so that a pack of a few
// hundred thousand markers costs little more memory than its file. It gives the tokens that a
// document of the pack keeps: elements, texts, CDATA sections and comments. Text that is only
// white space (the indentation between elements) is passed over, as are the declaration and
// processing instructions. As every document the program reads (core::settings::XmlBounds), one
// nested deeper than kMaxDepth elements or declaring a document type is refused.
class MarkerPackStream {
public:
    /// The deepest nesting of elements read; the root is at depth 1.
    static constexpr int kMaxDepth = core::settings::XmlBounds::MaxDepth;

    enum class Token { StartElement, EndElement, Text, CData, Comment, End, Failed };

    /// Reads the pack whose file holds `bytes`.
    explicit MarkerPackStream(const QByteArray& bytes);
    MarkerPackStream(const MarkerPackStream&) = delete;
    MarkerPackStream& operator=(const MarkerPackStream&) = delete;

    /// The whole content of the file at `path`; false, with `problem`, when it cannot be read.
    static bool ReadFile(const QString& path, QByteArray& bytes, QString* problem);

    /// The next token. End once the document is read whole; Failed, for good, when it is no
    /// well-formed document or nests too deep (Problem says where and why).
    Token Next();

    /// The depth of the element a StartElement or EndElement token opened or closed (the root
    /// is 1); for a text or comment, the depth of the element holding it.
    int Depth() const { return mTokenDepth; }
    /// The name of the element of a StartElement or EndElement token, as written in the file.
    QString Name() const { return mReader.qualifiedName().toString(); }
    /// The attributes of a StartElement token.
    QXmlStreamAttributes Attributes() const { return mReader.attributes(); }
    /// The content of a Text, CData or Comment token.
    QString Text() const { return mReader.text().toString(); }
    /// Why the pack could not be read.
    QString Problem() const { return mProblem; }

    /// Reads the pack at `path` whole: `root` gets the attributes of the root element, then
    /// `child` those of each element directly under the root, in file order, with its text
    /// content (every text and CDATA section inside it, nested ones too, joined). A file in the
    /// program's own form (MarkerPackLines) is read without an XML reader. False, with
    /// `problem`, when the file cannot be read or is no well-formed document: the callbacks
    /// may have seen its first part, which the caller then drops.
    static bool ReadElements(const QString& path, const std::function<void(const QXmlStreamAttributes&)>& root,
                             const std::function<void(const QXmlStreamAttributes&, const QString&)>& child,
                             QString* problem);
    /// As ReadElements of a file, for a pack whose file holds `bytes`.
    static bool ReadElements(const QByteArray& bytes, const std::function<void(const QXmlStreamAttributes&)>& root,
                             const std::function<void(const QXmlStreamAttributes&, const QString&)>& child,
                             QString* problem);

    /// The number attribute `name` of a marker element as the loader reads it, leniently: the
    /// number its text begins with, truncated to a whole one; 0 for none. The writers compare
    /// numbers read so, so that every marker read from a pack is found in it again.
    static qint64 NumberOf(const QXmlStreamAttributes& element, QLatin1String name);
    /// What the writers say of a pack at `path` that cannot be read, and why.
    static QString LoadFailure(const QString& path, const QString& reason);
    /// The category of a marker element, as the loader gives it: in the user's pack its
    /// Identifier when that is not empty; otherwise, and in every other pack, the pack's name.
    static QString CategoryOf(const QXmlStreamAttributes& element, const QString& packName, bool userPack);

private:
    Token fail(const QString& why);

    QXmlStreamReader mReader;
    int mDepth = 0;
    int mTokenDepth = 0;
    bool mFailed = false;
    QString mProblem;
};
