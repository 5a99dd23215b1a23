#pragma once

#include <QByteArray>
#include <QString>

class QDomDocument;

namespace core::settings {

// The shape every XML document the program reads keeps, checked before it is parsed. None of
// the program's formats nests more than a few levels or declares a document type, while a
// parser's time grows with the nesting and a document type's entities can make a small text
// expand into a huge one. The check reads no further than the first element past the bound or
// the declaration, and expands no entity, so its time stays linear in the document's size.
namespace XmlBounds {

/// The deepest nesting of elements that is read; the document element stands at depth 1.
inline constexpr int MaxDepth = 64;

/// Why `document` is refused before it is parsed: an element nested deeper than MaxDepth, or a
/// document type declaration. Empty when neither is met; text that is not well-formed passes,
/// for its reader to refuse. `line` (when given) gets the line where the refusal was met.
QString Refusal(const QByteArray& document, qint64* line = nullptr);
QString Refusal(const QString& document, qint64* line = nullptr);

/// Parses `text` into `document` as QDomDocument::setContent does (without namespaces), but
/// refuses first what Refusal refuses; `message` and `line` (when given) say why the text was
/// not read.
bool SetContent(QDomDocument& document, const QByteArray& text, QString* message = nullptr, int* line = nullptr);

} // namespace XmlBounds

} // namespace core::settings
