#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace core::model {

// The text of a marker file as others write it: UTF-8 (a byte-order mark skipped) or, when the
// bytes are not valid UTF-8, Windows-1252, the older editors' encoding; lines end with CR LF,
// CR or LF alike.
namespace MarkerText {

struct Decoded {
    QString Text;
    bool Windows1252 = false; // the bytes were not UTF-8
};

/// `bytes` as text.
Decoded Decode(const QByteArray& bytes);
/// `text` cut at every line end; the line ends are not kept and a last line end gives no
/// empty line after it.
QStringList Lines(const QString& text);
/// Hands each line of `text`, as Lines cuts it, to `each` in order, without making a list of
/// them, until `each` answers false.
void ForEachLine(const QString& text, const std::function<bool(QStringView)>& each);

} // namespace MarkerText

} // namespace core::model
