#pragma once

#include "groupserver/records/ServerInfo.h"

#include <QString>

namespace core::links {

// A "zvserver://" link: a group-server network to add, its password in Base64.
namespace InviteLink {

/// The network that the server link in `linkText` describes; a missing parameter leaves its
/// field empty (port 0), the alias is always empty.
ServerInfo Read(const QString& linkText);

/// The link for a network: n, a, p and w in that order; the name URL-encoded, the address as
/// it is, the password as Base64 in lines of 76 characters, URL-encoded.
QString Write(const ServerInfo& network);

} // namespace InviteLink

} // namespace core::links
