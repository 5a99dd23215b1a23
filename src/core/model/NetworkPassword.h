#pragma once

#include <QString>

namespace core::model {

// The "password" attribute of networks.xml: the password protected for the current user,
// in Base64 lines of 76 characters. Only the file holds this form; in memory a password is
// plain text.
namespace NetworkPassword {

/// The attribute text for `password`: empty for an empty password. Throws IOException when the
/// password cannot be protected; it is never written in the clear.
QString encode(const QString& password);

/// The password from an attribute text. Characters outside Base64 are skipped. A block that
/// the current user can open gives its content; any other bytes (the unprotected form of older
/// lists, a block of another user) are taken as the password themselves.
QString decode(const QString& attribute);

} // namespace NetworkPassword

} // namespace core::model
