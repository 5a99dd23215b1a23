#pragma once

#include "core/model/MarkerFacet.h"
#include "core/settings/Colour.h"
#include "groupserver/MemberList.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <memory>

class QPainter;
struct MapDisplayOptions;
struct MapFrame;
struct MapScene;
namespace core::model {
class MapMembers;
}

// The pictures the map draws for members: a position ring with a dot, the member's name with
// a drop shadow and, when shown, a health bar, all in the colour of the member's state (dead,
// in battle, idle, on another facet). Each look is built once and kept under a key that holds
// every input of the picture; the other members' layer and the own character's share one
// cache, which holds a full group's pictures from one paint to the next: a member who only
// moves keeps the picture it has. UI thread only.
class MemberPictures {
public:
    /// Room for every member a group may have and 501 looks more: a full cache first lets go
    /// of the pictures the last two paints did not use (then of those the present paint did
    /// not use, then of all) before the next picture is kept.
    static constexpr int CacheLimit = int(MemberList::MostMembers) + 501;
    /// The member colour that the state colours treat as no colour chosen.
    static constexpr core::settings::Colour DefaultMemberColor{0, 255, 0, 0};

    /// What a member's picture depends on besides the member record.
    struct Look {
        const MapScene& Scene;
        const MapDisplayOptions& Options;
        core::model::FacetID Facet; // the facet shown
        qint64 Now;                 // ticks of 1/60 s
        QString PlayerFontName;     // the own member's label font
        qint64 PlayerFontSize;

        /// The look of the pictures of `frame`, at the clock's time, with the label font of
        /// the settings.
        static Look Of(const MapFrame& frame);
    };

    /// The member's picture, from the cache or newly built and kept; null when none can be
    /// made (it is tried again next time).
    QImage DrawUser(const std::shared_ptr<core::model::MapMembers>& member, const Look& look);
    /// The member's picture when the cache holds it; null otherwise (nothing is built).
    QImage Cached(const std::shared_ptr<core::model::MapMembers>& member, const Look& look);
    /// A newly built picture of the member; null when its size comes out below one pixel. A
    /// negative health is stored back into the member as 0.
    static QImage DrawUserUncached(core::model::MapMembers& member, const Look& look);

    /// The key of the member's look.
    static QString MemberPictureKey(const core::model::MapMembers& member, const Look& look);
    /// True when another member has not been heard of for IdleTime minutes while idle
    /// colouring is on; the own member, and a member never heard of (LastUpdate 0: the user's
    /// local characters), never are.
    static bool IsIdle(const core::model::MapMembers& member, const Look& look);
    /// The colour of the member's ring, label and bar.
    static core::settings::Colour StateColour(const core::model::MapMembers& member, const Look& look);

    /// A paint of the map begins: the pictures it uses count as in use.
    void BeginPaint() { ++mPaint; }
    void clear() { mCache.clear(); }
    int size() const { return int(mCache.size()); }

private:
    struct Kept {
        QImage picture;
        quint64 lastPaint; // the paint that last used it
    };
    static bool isOwn(const core::model::MapMembers& member, const Look& look);
    static QImage healthBar(int width, int height, qint64 health, core::settings::Colour state);
    /// Makes room in a full cache, letting go of the pictures least lately used.
    void makeRoom();
    /// Lets go of the pictures no paint since `paint` used.
    void dropUnusedSince(quint64 paint);

    QHash<QString, Kept> mCache;
    quint64 mPaint = 0;
};
