#pragma once

#include <functional>

class ServerInfo;

namespace core::links {

class MarkerLink;

// The start's link: read from the command line into App (LinkText, OpenProtocol), a server
// link's network offered to the user, and a marker link handed to whoever places markers.
namespace StartupLinks {

/// Start-up step: takes the link text from the command line into App::LinkText and logs it
/// (without a password); a marker link's parameters go into App::OpenProtocol. A server
/// link's network is offered later, by AddServerLink, once this start is known to go on.
void ReadCommandLine();

/// True when App::LinkText holds a marker link or a server link: a second start then hands
/// it to the running instance (HandOverFile::Write) instead of acting on it.
bool CarriesLink();

/// Offers the network of this start's server link, if any, for the network list file, making
/// the resource folder first. A list that cannot be read or written is said so; the network
/// is then not added.
void AddServerLink();

/// Places the marker of App::OpenProtocol through `place`, if there is one. A marker link
/// that lacks a name, facet, x or y is logged and ignored.
void PlaceMarker(const std::function<void(const MarkerLink&)>& place);

/// Asks the user whether to add `network` to App::Networks and, on Yes, appends it, saves
/// the network list and says so. A network already listed alike is not added again; one the
/// file cannot take is said so and taken out of App::Networks again.
void OfferNetwork(const ServerInfo& network);

} // namespace StartupLinks

} // namespace core::links
