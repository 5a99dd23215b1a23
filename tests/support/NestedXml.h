#pragma once

#include <QByteArray>

// `levels` elements, each holding the next: a document, or a record's content, that nests as
// deep as a test needs.
inline QByteArray nestedElements(int levels)
{
    return QByteArray("<d>").repeated(levels) + QByteArray("</d>").repeated(levels);
}
