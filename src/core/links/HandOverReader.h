#pragma once

#include "core/links/HandOverFile.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace core::links {

class MarkerLink;

// The running instance's side of the hand-over file: the main window's tmrLink calls Read
// every 5 seconds. A marker link is placed through the function the window gives; a server
// link's network is offered for App's Networks.
class HandOverReader {
public:
    explicit HandOverReader(std::function<void(const MarkerLink&)> placeMarker);

    /// One look at the hand-over file: reads it, deletes it and acts on its link. A file that
    /// cannot be deleted is acted on once, until a new one replaces it. Throws IOException
    /// when the file exists but cannot be read (it stays for the next look).
    void Read();
    /// Acts on what one look at the file found.
    void Handle(const HandOverFile::Contents& contents);

private:
    std::function<void(const MarkerLink&)> mPlaceMarker;
    // The file last read that could not be deleted: its text and when it was written.
    std::optional<std::pair<QString, QDateTime>> mUndeletable;
};

} // namespace core::links
