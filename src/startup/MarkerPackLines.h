#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QXmlStreamAttributes>

#include <utility>
#include <vector>

// A marker pack in the very form the program writes it: the XML declaration, the root element
// on a line of its own, one empty element per line indented by two blanks, the attributes in
// their fixed order (MarkerPackRewrite::AttributeOrder), their texts escaped as the XML writer
// escapes them, and nothing else. Every file in this form is a well-formed XML document that
// the program, rewriting it, would write again byte for byte; so such a file can be read, and
// changed by whole lines, without an XML reader: a pack of 100,000 markers in milliseconds.
// A file in any other form (one written by hand, holding texts or comments) is not taken in:
// it is read and rewritten as XML (MarkerPackStream, MarkerPackRewrite), which gives it this
// form.
class MarkerPackLines {
public:
    /// A name and its value as the file holds it, escaped.
    using RawAttribute = std::pair<QByteArrayView, QByteArrayView>;

    /// Takes `bytes`, the whole file; true when they are in the form. The bytes are kept.
    bool Parse(const QByteArray& bytes);

    /// The root's child elements.
    qsizetype Count() const { return qsizetype(mLines.size()); }
    QXmlStreamAttributes RootAttributes() const;
    /// The attributes of child element `index` (0 first), their values unescaped.
    QXmlStreamAttributes Attributes(qsizetype index) const;
    /// The name of child element `index`.
    QByteArrayView ChildName(qsizetype index) const;
    /// The attributes of child element `index` as the file holds them.
    std::vector<RawAttribute> RawAttributes(qsizetype index) const;

    /// The file's beginning up to the first child's line: the declaration and the root's start
    /// tag; when children are `left`, as the form has them (with an open root), otherwise the
    /// root as an empty element, which ends the file.
    QByteArray Head(bool childrenLeft) const;
    /// The lines of the children from `first` up to (not including) `last`.
    QByteArrayView Lines(qsizetype first, qsizetype last) const;
    /// The end of a file whose root holds children.
    QByteArray Tail() const;

    /// The line of an element `name` with `attributes` (in this order, texts unescaped), ready
    /// to follow the others.
    static QByteArray Line(QByteArrayView name, const QList<std::pair<QByteArrayView, QString>>& attributes);
    /// The start of a file of a new pack whose root is `name` with `attributes`.
    static QByteArray NewHead(QByteArrayView name, const QList<std::pair<QByteArrayView, QString>>& attributes,
                              bool childrenFollow);
    /// The end of a new pack's file whose root `name` holds children.
    static QByteArray NewTail(QByteArrayView name);

private:
    struct Span {
        qsizetype begin = 0;
        qsizetype end = 0;
    };

    QByteArray mBytes;
    Span mRootTag;           // "<Pack …>" or "<Pack …/>"
    QByteArrayView mRootName;
    std::vector<Span> mLines; // each child's line, its indentation and line end included
};
