/*
 * Acts on a link handed over by another start: Read takes the file, Handle drops repeats, then
 * places a marker or offers a network by the link's kind.
 */
#include "core/links/HandOverReader.h"

#include "core/app/App.h"
#include "core/links/InviteLink.h"
#include "core/links/LinkText.h"
#include "core/links/MarkerLink.h"
#include "core/links/StartupLinks.h"
#include "core/log/DebugLog.h"

using namespace core::app;

namespace core::links {

HandOverReader::HandOverReader(std::function<void(const MarkerLink&)> placeMarker)
    : mPlaceMarker(std::move(placeMarker))
{
}

void HandOverReader::Read()
{
    const std::optional<HandOverFile::Contents> contents = HandOverFile::Take();
    if (!contents) {
        // With the file gone, the same link written again counts as new.
        mUndeletable.reset();
        return;
    }
    Handle(*contents);
}

void HandOverReader::Handle(const HandOverFile::Contents& contents)
{
    if (contents.deleted) {
        mUndeletable.reset();
    } else {
        const std::pair<QString, QDateTime> seen{contents.text, contents.written};
        // A file that stays on disk comes back at the next look; the same text with the same time
        // has been handled already.
        if (mUndeletable == seen)
            return;
        // Stored before acting, so that an error further down does not make the next look repeat
        // the link.
        mUndeletable = seen;
    }

    const QString link = LinkText::FromCommandLine(contents.text);
    if (link.isEmpty())
        return;
    core::log::LogMessage(QStringLiteral("Found Command-Line Parameter: ") + LinkText::ForLog(link));
    switch (LinkText::KindOf(link)) {
    case LinkText::LinkKind::Marker:
        // PlaceMarker is given only the callback, so the parameters go into App first.
        App::instance()->OpenProtocol = MarkerLink::Parameters(link);
        StartupLinks::PlaceMarker(mPlaceMarker);
        break;
    case LinkText::LinkKind::Server:
        StartupLinks::OfferNetwork(InviteLink::Read(link));
        break;
    case LinkText::LinkKind::None:
        break;
    }
}

} // namespace core::links
