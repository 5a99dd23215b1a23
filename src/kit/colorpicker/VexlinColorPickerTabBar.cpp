/*
 * Draws a strip of tinted icons into an image buffer and turns a mouse release into a tab change.
 * Painting goes through renderAt, which rebuilds the icons when needed, sizes the buffer and calls
 * Repaint_; that lays the tabs out from left to right and records their rectangles. Hit testing
 * reads those rectangles, so it finds no tab before the first drawing. The scale factor is shared
 * state: it picks the icon set, sets the padding and converts mouse positions to buffer pixels.
 */
#include "kit/colorpicker/VexlinColorPickerTabBar.h"

#include "kit/KitPictures.h"
#include "kit/colors/VexlinColorsImmersive.h"
#include "kit/colors/VexlinColorsSystemAware.h"
#include "kit/colors/VexlinColorsWindows.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

using namespace core::settings;

namespace {

// Glyphs of shape only (their darkness is where the tint goes): a clock, a list of swatches,
// a screen, a wheel and a fading bar, at 12 pixels and at 24 (the wheel 25).
const char* const kSmallIcons[] = {
        "iVBORw0KGgoAAAANSUhEUgAAAAwAAAAMCAYAAABWdVznAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAw0lEQVQokXXSsU0DQRAF0Oc7"
        "ojMiIqUHQ4JwBU4dU4TdixNEEwi6QLIEObGvgpNFAiLwX3Ssji99rebvn9HM7M78RYc1rhO/4QlHE1jiAwc8h4doyynzgA0arMI2"
        "2jBO6lJlMyrwEBZs4+ma9NxhN9VnsMMc67MMuMf3yHCF87T0Fe6xaP6p+IqbnLf15b3TNtpKv8QjPnGBPt7JoceYGw1dxLLWrdNa"
        "C9poA+7qSuXheryEfbRf86xKKl9jkfhd9TV+APsMK4Ngj575AAAAAElFTkSuQmCC",
        "iVBORw0KGgoAAAANSUhEUgAAAAwAAAAMCAYAAABWdVznAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAb0lEQVQokWNgIBEwQun/UHom"
        "AwNDBgMDgzEO9WdZcEhswiEuDdMwE0ofhkkQchLMCa8ZGBge4VKMrAHdD2k41M/C5QcfXBpgNqRC6RsMCH9gBTAbGPEpQga4/DAT"
        "u3KGdFx+eEbIBiMo/YaBQLACAHVfEyzz+NnhAAAAAElFTkSuQmCC",
        "iVBORw0KGgoAAAANSUhEUgAAAAwAAAAMCAYAAABWdVznAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAmElEQVQokbXRPQrCYBCE4Sf+"
        "NAopBMFGsMhlvIylh0hp60E8TCwCNkIghaApNGiRLxAIGCwcWBZeZlh2N9JojKXvKlBDgjPeA5UhiZBig93AhAPyCWKUuA4ESsSj"
        "AVNP/w9McNMsverwaejPDlsgpzlr5oez0n9cGvq+wwrUUQfMccIM68AueGCLe7tDqwrHEGz5Kxir1vQBh0IqE6btUlEAAAAASUVO"
        "RK5CYII=",
        "iVBORw0KGgoAAAANSUhEUgAAAAwAAAAMCAYAAABWdVznAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAA/ElEQVQokW3RSyvEARQF8N/8"
        "ZyTKlCKvpjwmYeVRdqOUWFn6KJY2ykdhNXulKWU7CUljYWHlGZO8Hw0Ld+qv3O0595x7zs34O0tYwTgaqKGMnSYhkyJvoIhr3KCO"
        "PgzgLHDZFHkS+7jCFx5wiwPMYgp7WSxiGVW04BkJXmMJTjGDtyzWkMNHnJHHEx7xHgIvIVJKImA91AtoDfA+HD7D5RwTuQA7Q00s"
        "tmEO0xhKFVNLorp8KN2hHyPoCbdKKstJNm4s4Ru9uMQwunEcDdVxgfXE71OqGI1miqkTCkHuwjZ2m3+oYBBjATbQjo4IX8aqf2YB"
        "mzjEEbYwnyb8AAe6P0C1SCQgAAAAAElFTkSuQmCC",
        "iVBORw0KGgoAAAANSUhEUgAAAAwAAAAMCAYAAABWdVznAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAYUlEQVQokd3RMQqEUAyE4e/J"
        "W8XGzovoDbb17B7ERittbCxcYVELX2vgJxASyMyQWAEN2of7fcCAHPMfy6kfdBHrj/HEdDP7Zqka3nAQ8bHbCgUq1K6WziiDPbTH"
        "waV+ZAMJTBvzGHclewAAAABJRU5ErkJggg=="
};

// The order must match the small set, because an icon's position becomes its tab number. Both
// arrays also need the same length, or the conditional in BuildIcons would no longer give an array
// that its loop can walk.
const char* const kLargeIcons[] = {
        "iVBORw0KGgoAAAANSUhEUgAAABgAAAAYCAYAAADgdz34AAAACXBIWXMAAA7EAAAOxAGVKw4bAAABvklEQVRIiaXWPW4TQRQH8F8s"
        "uQC7o4idUKQgtYukoOUCBMIVSDgHB0ia5ALkBAkSHQIuQEtDpBQ4oXNlS0iR4hT7Fu9udrxr+EujnZ33uW/ex65pjz42Y3+N6Qqy"
        "SYxwjCvMK+sqaKN/UTzEWY3S1DoLmQdYqznbxQU24n2Mc3zDTcGBF3iFp3F2jT18X+b5Dmbh1QQH6Bbo67FydINnEjKz0FGLYXgx"
        "x09sV+jrsoudVowI3suQHUuEK4/5pEY5WejymO/W0LcLX/KhShwVhA/qrLcwAIdBv1PJruMg/FKO+aoGuqFjjiPoBOF1PM9xmxBu"
        "g1tZBsJ+bqCPrTj8+h/Kc+Q6ttDrWJQ//F4i+KSwf4fHCb6bwn6zk2BqEnyLH7LCqivWEvoWl/emgfc5Piu3iU94VuDZL9B6+WHe"
        "zE6avAmPXyo3wCkGQT+1aIZ/0SZNq3iE9/hjUd0P0jRHm0JLYVDwPlloNLeKJixtFWQNahwMlysaqTa7QYqx2q4PLb+TbvAk23Vd"
        "Du/go/LAucAXi0LckA2cPSsOnBxDWRzbjMu74E2GZRlGsnRLDf0jDUO/scwL6Cn/tszaCN0DWxSZtsQrm6YAAAAASUVORK5CYII=",
        "iVBORw0KGgoAAAANSUhEUgAAABgAAAAYCAYAAADgdz34AAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAo0lEQVRIid2UMQ6AIAxFP8bJ"
        "42i8jbOH0jt4Et2dnZ1dcXEg2NB8MBj9CQmh0EdJP8CfZIVRpyYtib09mXvwF7QKpHhoAOAqmJnrxwDaVEAjxNeYpFllnLnUJROA"
        "/SnY6z5gusjiagoGIDVBCAAWwDr5BpCe4HDmYwzg+3J9ID1Rh0Q3a19FpcRDWnyAJvY3NQBQkIdoMRUYfUsYIBlpi0maVSfejiwE"
        "wvRxJgAAAABJRU5ErkJggg==",
        "iVBORw0KGgoAAAANSUhEUgAAABgAAAAYCAYAAADgdz34AAAACXBIWXMAAA7EAAAOxAGVKw4bAAAA1ElEQVRIie2VMQ6CQBBF3xo8"
        "AEZPoInY03MTz2Bh4x0sPIOFp6Chtzck6gVM9AAWWjDguAEFASteQnZ2Mvs/O8UstIyx9mPAral5A052cgiEwKOhLxTNjCbFtQmG"
        "pC1HMVoC0U+NeREAa4knDu89j4B9TQON22tQLJfOoDPoDMAhmX4pwZf6gazXDzVaI9NubdiltDauqzw4M2Ar8Rw4FNTlPjhl8NUf"
        "+mUPOQV5AyyAqcqNVLwCLmofAxsxL4VH9b57VW5wBnbWDQD6st6tfCxn/s8TaWF3vWhFl2EAAAAASUVORK5CYII=",
        "iVBORw0KGgoAAAANSUhEUgAAABkAAAAZCAYAAADE6YVjAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAC00lEQVRIiY3Wz29UVRQH8M+8"
        "GQJtobYxYKJogoOCCwwadYHuTVi60Y3sTfQv0GhCAmv+BxeERFxCWIhECS5cqInGhBRMDMSEX21RSktnOi7OefbN7UzHbzKZ9+49"
        "53vO/d5zz30tkzGP4ziG/diLu7iFa7iAxf/BMxIHcQ7rGORvPQnLsXNpPxKtEWMVPsenOf8LfsUCHuFe2uzBYbyOt9DHaZzExnZB"
        "pvEl3sN1nMVyYXN/hN8sPsSbOI8TWKkn28UKzmaAb3ERjzPDJh4XQQb4C9+n7Qe5wq9ybijIF/goA1zNsR14WNiVQR7WZPhNSPV+"
        "vl/RMD6I33FTbGITPSw1AjXl6mWQJlr4DEfxCm5UOXFKyHUJa4VTx3iUAYhqO5NJnZbE82IfFvL9GVv34mk8KchWi/eNDPoP/sTl"
        "5J2rxEHr4I80rvCcKNEVoXcLUwXpo/wfpN1yJlbvz9XkPV6Jkwy3C5Jd4oS3k2TWppR/Z+A1sV+lxPBT/h+rkqgvJBqFubTpYbeQ"
        "pc58ZYwP0Rl62N8Rvah22g47RUk/i1fzeRJWsbcjmt00DkxwuCf2qY2u0P7tCT4D3K1EN22LPRiFpczo5bTbgQfiDPwgztc4tHCr"
        "Eu0a9hUGq0LXA0KiOziUc4eT/JCQ+xuhyChcq8R90BNlSxTBHXE2ujZP957C+YkoggqvZVKXDZ+nPi5Ume3XeCEH25npzobx7VxN"
        "E8/jx8b7jGgl18X1MBAdeansXQ9s1neNtSSoV3ITb+TzspBrd+Ez00j2v961IPrXPrxYONy3VaoaT+HnYmxKqHAKNxhu4d/hCN7J"
        "pS5mpl2he41Fw9LNiwqczQBTQqaPk2fIeUPcbufxktjM6SKRUehkkJlGgBMaV3BJsC5uNHhXlOiUqLBeOtYraSfxvM2PiJP4xNaO"
        "PRZdW79W+qIF9RtjvbTrjiMa9bVSYs7k766l7Qj+BU3gw45GTiP0AAAAAElFTkSuQmCC",
        "iVBORw0KGgoAAAANSUhEUgAAABgAAAAYCAYAAADgdz34AAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAaklEQVRIie3VvQ2DUAxF4e8R"
        "JmAJBmCTjMMA7JCdyCq0NPw10JAiRXhShHyk27i4R3JhE3wh4Yk2U3+X0KPBhOWU9YdZjXe5m2YMGC/MC4prN/JJCEIQghD8g+C4"
        "pg9UMpzr7A8nU++d2ABe/0FVaWR1oAAAAABJRU5ErkJggg=="
};

// 72 dots per inch.
constexpr int kDotsPerMeter = 2835;

} // namespace

VexlinColorPickerTabBar::VexlinColorPickerTabBar(QWidget* parent) : Vexlinor::BaseCanvas(parent)
{
}

// The decoded icon serves only as a mask over a picture filled with the tint, so its own colours
// never reach the result. Data that is not a readable PNG gives a null image.
QImage VexlinColorPickerTabBar::Icon_Draw(const QByteArray& base64Png, Colour tint)
{
    QImage icon = QImage::fromData(QByteArray::fromBase64(base64Png), "PNG");
    if (icon.isNull())
        return QImage();
    icon.setDotsPerMeterX(kDotsPerMeter);
    icon.setDotsPerMeterY(kDotsPerMeter);
    QImage mask = KitPictures::gsNewPicture(icon.width(), icon.height());
    {
        // The inner block ends this painter before ApplyMask reads the mask.
        QPainter g(&mask);
        g.drawImage(0, 0, icon);
    }
    QImage result = KitPictures::gsNewPicture(icon.width(), icon.height());
    result.fill(tint.toQColor());
    KitPictures::ApplyMask(result, mask);
    return result;
}

void VexlinColorPickerTabBar::BuildIcons()
{
    // Emptied first so that a rebuild replaces the icons instead of adding a second set behind
    // them.
    Items.clear();
    namespace Im = VexlinColors::Windows::Immersive;
    Colour tint;
    if (Im::Supported())
        tint = VexlinColors::SystemAware::IsDarkMode(false) ? Im::ControlDarkButtonTextRest()
                                                           : Im::ControlLightButtonTextRest();
    else
        tint = VexlinColors::Windows::TextControl();
    // The icons are drawn unscaled, so the set decides their size: a factor of 1.5 still takes the
    // 12 pixel icons, a factor of 2 the 24 pixel ones.
    const auto& set = mScale <= 1.5 ? kSmallIcons : kLargeIcons;
    for (const char* icon : set)
        Items.append(Icon_Draw(QByteArray(icon), tint));
}

// Each tab includes its left edge and excludes its right one, so neighbours do not both claim a
// border. At scale 1 a 12 pixel icon makes a tab of 2 * 8 + 12 = 28 pixels: x = 27 is tab 0, x =
// 28 is tab 1, and from 140 on the answer is -1.
int VexlinColorPickerTabBar::getItemFromX(double x) const
{
    for (int i = 0; i < Bounds.size(); ++i) {
        if (Bounds[i].left() <= x && x < Bounds[i].left() + Bounds[i].width())
            return i;
    }
    return -1;
}

const QImage& VexlinColorPickerTabBar::renderAt(double s)
{
    // An empty list also forces a rebuild; changeEvent relies on this to get new tints at an
    // unchanged scale.
    if (s != mScale || Items.isEmpty()) {
        mScale = s;
        BuildIcons();
    }
    const QSize size = BufferSize(s);
    // The buffer is kept while its size stays the same, since Repaint_ fills it completely each
    // time.
    if (picBuffer.size() != size)
        picBuffer = QImage(size, QImage::Format_ARGB32_Premultiplied);
    Repaint_();
    return picBuffer;
}

void VexlinColorPickerTabBar::Repaint_()
{
    // A control without an area gives a null image, on which no painter can open; the recorded
    // bounds then stay as they were.
    if (picBuffer.isNull())
        return;
    // The loop below appends one rectangle per icon, so the old ones must go first or hits would
    // be tested against stale places.
    Bounds.clear();
    picBuffer.fill(Qt::transparent);
    picBuffer.fill(VexlinColors::Windows::BackgroundMenu().toQColor());
    const double W = picBuffer.width(), H = picBuffer.height();
    // The padding on each side of an icon: 8 pixels at scale 1, 16 at scale 2.
    const double u = 8 * mScale;
    QPainter g(&picBuffer);
    g.setRenderHint(QPainter::Antialiasing, true);
    int x = 0;
    for (int i = 0; i < Items.size(); ++i) {
        const QImage& icon = Items[i];
        const double tw = 2 * u + icon.width();
        // The rectangle reaches u below the buffer so that its lower rounded corners are cut off
        // and the selected tab looks open towards the page. With a height of 33 at scale 1 it ends
        // at 41, and corners of radius 4 start at 37, outside the picture.
        const QRectF tab(x, 0, tw, H + u);
        if (i == mSelectedIndex) {
            g.setPen(Qt::NoPen);
            g.setBrush(VexlinColors::SystemAware::BackgroundControl().toQColor());
            g.drawRoundedRect(tab, u / 2, u / 2);
        }
        g.drawImage(QPointF(x + u, H / 2 - icon.height() / 2.0), icon);
        Bounds.append(tab);
        // The next tab starts on a whole pixel. At scale 1.3 a small tab is 32.8 wide and the next
        // starts at 32; getItemFromX gives the overlap to the earlier tab.
        x = int(x + tw);
    }
    g.setRenderHint(QPainter::Antialiasing, false);
    // Drawn after the tabs so that the line also crosses the selected one.
    g.fillRect(QRectF(0, H - 1, W, 1), VexlinColors::SystemAware::BevelDark().toQColor());
}

bool VexlinColorPickerTabBar::Event_MouseDown(int, int)
{
    return true;
}

// The release decides, wherever the press was.
void VexlinColorPickerTabBar::Event_MouseUp(int x, int)
{
    // Mouse positions are in the control's own pixels and the bounds in buffer pixels: at scale 2
    // a release at 20 is looked up at 40.
    const int i = getItemFromX(int(mScale * x));
    if (i < 0 || i == mSelectedIndex)
        return;
    // Stored before the signal goes out, so a receiver that reads selectedIndex gets the new tab.
    mSelectedIndex = i;
    Invalidate();
    emit Changed(i);
}

void VexlinColorPickerTabBar::Event_Opening()
{
    mScale = ScaleFactor();
    BuildIcons();
}

void VexlinColorPickerTabBar::Event_Paint(QPainter& g)
{
    DrawBuffer(g, renderAt(ScaleFactor()));
}

void VexlinColorPickerTabBar::Event_ScaleFactorChanged()
{
    mScale = ScaleFactor();
    // The icons must be rebuilt here because mScale already holds the new factor: renderAt would
    // see no difference and keep the old set.
    BuildIcons();
    Refresh();
}

// The icons' tint follows the theme as the rest of the bar does.
void VexlinColorPickerTabBar::changeEvent(QEvent* event)
{
    // Clearing is enough, as the next paint finds no icons and builds them in the current tint.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        Items.clear();
    Vexlinor::BaseCanvas::changeEvent(event);
}
