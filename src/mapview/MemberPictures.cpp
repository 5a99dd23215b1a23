#include "mapview/MemberPictures.h"

#include "core/app/App.h"
#include "core/model/MapMembers.h"
#include "kit/listbox/KitGraphics.h"
#include "mapview/ColorKey.h"
#include "mapview/MapDisplayOptions.h"
#include "mapview/MapGradients.h"
#include "mapview/MapLayer.h"
#include "mapview/MapScene.h"
#include "platform/Clock.h"
#include "platform/Services.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <iterator>

using core::model::MapMembers;
using core::settings::Colour;

namespace {

// Pictures larger than this on a side are no member picture; a style that asks for one
// (a huge font or bar) leaves the member undrawn.
constexpr double kLargestSide = 4096;

// Transparency of a member drawn over a facet it is not on, and of the bar's frame.
constexpr int kOtherFacetAlpha = 150;
constexpr int kBarFrameAlpha = 150;

// A `width`-pixel outline of `rect`, inside it.
QRegion frameOf(const QRect& rect, int width)
{
    return QRegion(rect).subtracted(QRegion(rect.adjusted(width, width, -width, -width)));
}

} // namespace

MemberPictures::Look MemberPictures::Look::Of(const MapFrame& frame)
{
    auto& store = *core::app::App::instance()->mySettings;
    return Look{frame.Scene,
                frame.Options,
                frame.Facet,
                platform::service<platform::Clock>().ticks(),
                MapOptions::PlayerFontName.text(store),
                MapOptions::PlayerFontSize.integer(store)};
}

bool MemberPictures::isOwn(const MapMembers& member, const Look& look)
{
    return &member == look.Scene.UserMember.get();
}

bool MemberPictures::IsIdle(const MapMembers& member, const Look& look)
{
    if (isOwn(member, look) || !look.Options.IdleEnabled)
        return false;
    // The group socket stamps every member it hears of; a record never stamped (one of the
    // user's own local characters) has no age to be idle by.
    if (member.LastUpdate == 0)
        return false;
    const double minutes = double(look.Now - member.LastUpdate) / 60 / 60;
    return minutes >= double(look.Options.IdleTime);
}

Colour MemberPictures::StateColour(const MapMembers& member, const Look& look)
{
    const Colour chosen = member.MemberColor();
    const bool onShownFacet = member.Facet == look.Facet;
    const bool plain = chosen == DefaultMemberColor;
    const int r = chosen.red();
    const int g = chosen.green();
    const int b = chosen.blue();
    const int elsewhere = onShownFacet ? 0 : kOtherFacetAlpha;
    // Lightened and darkened channels are held to the range rather than wrapping.
    if (member.IsDead) {
        if (plain)
            return Colour(150, 150, 150, elsewhere);
        return onShownFacet ? Colour::Clamped(r - 100, g - 100, b - 100) : Colour(r, g, b, kOtherFacetAlpha);
    }
    if (member.InBattle)
        return plain ? Colour(255, 0, 0, elsewhere) : Colour::Clamped(r + 100, g, b, elsewhere);
    if (IsIdle(member, look)) {
        const Colour idle = look.Options.IdleColor;
        return onShownFacet ? idle : Colour(idle.red(), idle.green(), idle.blue(), kOtherFacetAlpha);
    }
    return onShownFacet ? chosen : Colour(r, g, b, kOtherFacetAlpha);
}

QString MemberPictures::MemberPictureKey(const MapMembers& member, const Look& look)
{
    // Built by appending in place: every member's key is made at every paint.
    const bool own = isOwn(member, look);
    QString key = look.Scene.MemberLabel(&member);
    key.reserve(key.size() + 64);
    key += QChar(0);
    key += own ? look.PlayerFontName : member.MemberFont();
    key += QString::number(own ? look.PlayerFontSize : member.MemberFontSize());
    key += QLatin1Char('|');
    key += QString::number(member.HealthbarSize);
    key += QLatin1Char('|');
    key += QString::number(member.HP);
    key += QLatin1Char('|');
    if (member.IsDead)
        key += QLatin1Char('d');
    if (member.InBattle)
        key += QLatin1Char('b');
    if (member.Facet != look.Facet)
        key += QLatin1Char('f');
    if (IsIdle(member, look))
        key += QLatin1Char('i');
    if (own)
        key += QLatin1Char('u');
    if (look.Options.ShowPlayerHealth)
        key += QLatin1Char('h');
    if (look.Options.ShowOthersHealth)
        key += QLatin1Char('o');
    key += QLatin1Char('|');
    AppendColorKey(key, member.MemberColor());
    return key;
}

QImage MemberPictures::Cached(const std::shared_ptr<MapMembers>& member, const Look& look)
{
    if (!member)
        return {};
    const auto kept = mCache.find(MemberPictureKey(*member, look));
    if (kept == mCache.end())
        return {};
    kept->lastPaint = mPaint;
    return kept->picture;
}

QImage MemberPictures::DrawUser(const std::shared_ptr<MapMembers>& member, const Look& look)
{
    if (!member)
        return {};
    const QString key = MemberPictureKey(*member, look);
    if (const auto kept = mCache.find(key); kept != mCache.end()) {
        kept->lastPaint = mPaint;
        return kept->picture;
    }
    if (mCache.size() >= CacheLimit)
        makeRoom();
    QImage picture = DrawUserUncached(*member, look);
    if (!picture.isNull())
        mCache.insert(key, Kept{picture, mPaint});
    return picture;
}

void MemberPictures::makeRoom()
{
    // The pictures of the last paint and of this one are the members on show; the others
    // are earlier looks (an earlier health, name or state) or members gone. Only when every
    // kept look is in use (more looks changing between two paints than the cache has room
    // for) do the last paint's go, and the whole cache only when this paint alone fills it.
    dropUnusedSince(mPaint == 0 ? 0 : mPaint - 1);
    if (mCache.size() >= CacheLimit)
        dropUnusedSince(mPaint);
    if (mCache.size() >= CacheLimit)
        mCache.clear();
}

void MemberPictures::dropUnusedSince(quint64 paint)
{
    for (auto kept = mCache.begin(); kept != mCache.end();)
        kept = kept->lastPaint < paint ? mCache.erase(kept) : std::next(kept);
}

QImage MemberPictures::DrawUserUncached(MapMembers& member, const Look& look)
{
    const bool own = isOwn(member, look);
    const QFont font = own ? KitFont::make(look.PlayerFontName, double(look.PlayerFontSize), 0, false, false, false)
                           : KitFont::make(member.MemberFont(), double(member.MemberFontSize()), 0, false, false, false);
    const QFontMetricsF metrics(font);
    const QString label = look.Scene.MemberLabel(&member);
    const double ascent = metrics.ascent();
    const double width = std::trunc(metrics.horizontalAdvance(label) + 1);
    const double height = std::trunc(ascent + 8 + double(member.HealthbarSize));
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide)
        return {};
    const int W = int(width);
    const int H = int(height);
    QImage picture(W, H, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    picture.fill(Qt::transparent);

    const Colour state = StateColour(member, look);
    {
        QPainter g(&picture);
        g.setRenderHint(QPainter::Antialiasing, true);
        g.setFont(font);
        g.setPen(Qt::black);
        g.drawText(QPointF(1, ascent + 7), label); // the shadow
        const QColor stateColour = state.toQColor();
        g.setPen(QPen(stateColour, 1));
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QRectF(W / 2.0 - 4 + 0.5, 0.5, 7, 7));
        g.setPen(Qt::NoPen);
        g.setBrush(stateColour);
        g.drawEllipse(QRectF(W / 2.0 - 2, 2, 4, 4));
        g.setPen(stateColour);
        g.drawText(QPointF(0, ascent + 6), label);
    }

    if (member.HP < 0)
        member.HP = 0;
    const bool withBar = own ? look.Options.ShowPlayerHealth : look.Options.ShowOthersHealth;
    if (!withBar)
        return picture;
    const int barHeight = int(height - (ascent + 8));
    if (W < 1 || barHeight < 1)
        return picture;
    QPainter g(&picture);
    const QPointF barTop(0, ascent + 8);
    g.drawImage(barTop, healthBar(W, barHeight, member.HP, state));
    if (member.HealthbarSize >= 4) {
        const QRect bar(0, int(std::lround(barTop.y())), W, H - int(std::lround(barTop.y())));
        g.setClipRegion(frameOf(bar, 2));
        g.fillRect(bar, Colour(0, 0, 0, kBarFrameAlpha).toQColor());
    }
    return picture;
}

QImage MemberPictures::healthBar(int width, int height, qint64 health, Colour state)
{
    QImage gradient(width, height, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter g(&gradient);
        const Colour darker = Colour::Clamped(state.red() - 100, state.green() - 100, state.blue() - 100, state.alpha());
        MapGradients::DrawGradient(g, width, height, darker, state, true);
    }
    // The bar shows its gradient over the health's share of its width and along its outline.
    const double share = std::clamp(double(width) / 100 * double(health), 0.0, double(width));
    const QRect whole(0, 0, width, height);
    const QRegion shown = QRegion(0, 0, int(share), height).united(frameOf(whole, 1));
    QImage bar(width, height, QImage::Format_ARGB32_Premultiplied);
    bar.fill(Qt::transparent);
    QPainter g(&bar);
    g.setClipRegion(shown);
    g.drawImage(0, 0, gradient);
    return bar;
}
