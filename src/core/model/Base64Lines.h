#pragma once

#include <QByteArray>

namespace core::model {

// Base64 text broken into lines of 76 characters with CR LF between them, the form the
// network list file and invite links carry passwords in.
namespace Base64Lines {

QByteArray encode(const QByteArray& data);

} // namespace Base64Lines

} // namespace core::model
