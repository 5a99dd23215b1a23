/*
 * Draws a button for a numbered command and, when the mouse is released, types that command's
 * words into the chosen game window. One table, indexed by the type, supplies both words and
 * pictures. Mouse events only change the pressed and hover flags and ask for repaints; painting
 * reads those flags, composes the button in a back buffer and copies it to the widget. Clicks from
 * the mouse and direct calls to Button_Click share the same time limit.
 */
#include "travel/BoatButton.h"

#include "core/log/DebugLog.h"
#include "core/model/ClientType.h"
#include "core/ui/GameClientWindows.h"
#include "core/ui/NamedPictures.h"
#include "core/ui/Prompts.h"
#include "menus/controls/MiniMapButton.h"
#include "platform/Clock.h"
#include "platform/Services.h"
#include "travel/modGlobal.h"

#include <QPainter>

#include <exception>
#include <iterator>

namespace Pictures = core::ui::NamedPictures;

namespace {

constexpr qint64 OneSecond = 1000000; // microseconds
constexpr int IconMargin = 2;

// The pictures are held as functions, so building the table loads none of them; each is fetched
// when a button asks for it.
struct BoatCommand {
    const char* phrase;
    QImage (*picture)();
    QImage (*hover)();
};

// By type: the command's words and its two pictures. Type 13 types Enter alone.
const BoatCommand Commands[] = {
    {"Drop Anchor", Pictures::boat_anchor_down, Pictures::boat_anchor_down_over},
    {"Hoist Anchor", Pictures::boat_anchor_up, Pictures::boat_anchor_up_over},
    {"Unfurl Sail", Pictures::boat_forward_fast, Pictures::boat_forward_fast_over},
    {"Forward One", Pictures::boat_forward_one, Pictures::boat_forward_one_over},
    {"Forward Slow", Pictures::boat_forwardslow, Pictures::boat_forwardslow_over},
    {"Left", Pictures::boat_left, Pictures::boat_left_over},
    {"Back Slow", Pictures::boat_reverse_slow, Pictures::boat_reverse_slow_over},
    {"Back", Pictures::boat_reverse_fast, Pictures::boat_reverse_fast_over},
    {"Back One", Pictures::boat_reverse_one, Pictures::boat_reverse_one_over},
    {"Right", Pictures::boat_right, Pictures::boat_right_over},
    {"Stop", Pictures::boat_stop, Pictures::boat_stop_over},
    {"Port", Pictures::boat_turn_left, Pictures::boat_turn_left_over},
    {"Starboard", Pictures::boat_turn_right, Pictures::boat_turn_right_over},
    {"", Pictures::boat_start, Pictures::boat_start_over},
    {"Backward Left", Pictures::boat_backward_left, Pictures::boat_backward_left_over},
    {"Backward Right", Pictures::boat_backward_right, Pictures::boat_backward_right_over},
    {"Forward Left", Pictures::boat_forward_left, Pictures::boat_forward_left_over},
    {"Forward Right", Pictures::boat_forward_right, Pictures::boat_forward_right_over},
    {"Come About", Pictures::boat_come_about, Pictures::boat_come_about_over},
    {"Single 1", Pictures::map_1, Pictures::map_1_over},
    {"Single 2", Pictures::map_2, Pictures::map_2_over},
    {"Single 3", Pictures::map_3, Pictures::map_3_over},
    {"Single 4", Pictures::map_4, Pictures::map_4_over},
    {"Single 5", Pictures::map_5, Pictures::map_5_over},
    {"Single 6", Pictures::map_6, Pictures::map_6_over},
    {"Single 7", Pictures::map_7, Pictures::map_7_over},
    {"Single 8", Pictures::map_8, Pictures::map_8_over},
    {"Single 9", Pictures::map_9, Pictures::map_9_over},
    {"Start", Pictures::map_start, Pictures::map_start_over},
    {"Nav", Pictures::map_nav, Pictures::map_nav_over},
    {"Continue", Pictures::map_continue, Pictures::map_continue_over},
    {"Doracron or Sueacron", Pictures::SerpentPillar, Pictures::SerpentPillar},
};

const BoatCommand* commandOf(qint64 type)
{
    // The row's position is its type, so a row inserted in the middle would renumber those after
    // it. The 32 rows give types 0 to 31; "Single 1" to "Single 9" are 19 to 27.
    if (type < 0 || type >= qint64(std::size(Commands)))
        return nullptr;
    return &Commands[type];
}

} // namespace

BoatButton::BoatButton(QWidget* parent) : BaseCanvas(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void BoatButton::setType(qint64 type)
{
    mType = type;
    update();
}

QString BoatButton::Phrase(qint64 type)
{
    const BoatCommand* command = commandOf(type);
    // An unknown type gives a null string and type 13 an empty one; isEmpty() is true for both.
    return command ? QString::fromLatin1(command->phrase) : QString();
}

QImage BoatButton::Picture(qint64 type, bool over)
{
    const BoatCommand* command = commandOf(type);
    if (!command)
        return QImage();
    return over ? command->hover() : command->picture();
}

void BoatButton::Button_Click()
{
    const platform::Clock& clock = platform::service<platform::Clock>();
    // With LastSend at 5000000, a click at 5999999 is dropped and one at 6000000 goes through. A
    // dropped click leaves LastSend alone, so repeated clicking does not prolong the wait.
    if (clock.microseconds() - LastSend < OneSecond)
        return;
    // Exceptions are caught inside, so the time below is recorded even when typing fails.
    typeCommand();
    // The second starts when the typing ends, whether anything was typed or not.
    LastSend = clock.microseconds();
}

void BoatButton::typeCommand() const
{
    const QString who = QStringLiteral("BoatButton");
    try {
        if (!modGlobal::Current_Char) {
            core::log::LogMessage(QStringLiteral("%1: no game window to type \"%2\" in").arg(who, Phrase(mType)));
            return;
        }
        // A copy, so the kind and handle used below belong to the same window even if the user's
        // choice changes during the typing.
        const WindowInstance target = *modGlobal::Current_Char;
        QString keys = Phrase(mType);
        // "Stop" goes to an Enhanced Client as "/s Stop" and to a classic one as "Stop".
        if (target.Type == core::model::ClientType::Enhanced)
            keys.prepend(QStringLiteral("/s "));
        // The notice's parent window is looked up only if there is something to show.
        modGlobal::TypeIntoGameWindow(target.hWnd, keys, who,
                                      [this](const QString& text) { core::ui::ShowMessage(text, noticeWindow()); });
    } catch (const std::exception& error) {
        core::log::LogMessage(QStringLiteral("%1: typing \"%2\" failed: %3")
                                  .arg(who, Phrase(mType), QString::fromLocal8Bit(error.what())));
    } catch (...) {
        core::log::LogMessage(QStringLiteral("%1: typing \"%2\" failed").arg(who, Phrase(mType)));
    }
}

QWidget* BoatButton::noticeWindow() const
{
    QWidget* own = window();
    // A parent widget may itself sit inside a window, hence the second window() call to reach the
    // top-level one.
    return own->parentWidget() ? own->parentWidget()->window() : own;
}

bool BoatButton::Event_MouseDown(int, int)
{
    // The pressed face shows at the next repaint, such as the one entering or leaving asks.
    IsMouseDown = true;
    return true;
}

void BoatButton::Event_MouseEnter()
{
    IsMouseOver = true;
    update();
}

void BoatButton::Event_MouseExit()
{
    IsMouseOver = false;
    update();
}

void BoatButton::Event_MouseUp(int, int)
{
    // A press let go anywhere is a click: the pointer may have left the button meanwhile.
    Button_Click();
    // Cleared after the click, so a repaint during the typing still shows the pressed face. It is
    // cleared for a click dropped by the time limit too.
    IsMouseDown = false;
    update();
}

void BoatButton::Event_Paint(QPainter& g)
{
    // The buffer is reused between paints and replaced only when the widget's size has changed.
    if (mPicBuffer.isNull() || mPicBuffer.size() != size())
        mPicBuffer = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    // An empty widget size yields a null image, which cannot be painted on.
    if (mPicBuffer.isNull())
        return;
    Repaint_();
    g.drawImage(QPoint(0, 0), mPicBuffer);
}

void BoatButton::Repaint_()
{
    // Repaint_ is public and may be called before the first paint has made a buffer.
    if (mPicBuffer.isNull())
        return;
    const QSize size = mPicBuffer.size();
    QPainter g(&mPicBuffer);
    MiniMapButton::DrawGround(g, size, MiniMapButton::FaceColour(IsMouseDown, IsMouseOver));

    // The margin is taken off both sides: a 40 by 30 button gets a 36 by 26 icon, drawn at 2, 2. A
    // button of 4 pixels or less in either direction gets no icon, only ground and outline.
    const QSize iconSize(size.width() - 2 * IconMargin, size.height() - 2 * IconMargin);
    if (iconSize.width() > 0 && iconSize.height() > 0) {
        QImage icon(iconSize, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels; without the fill, they would show around and through
        // the picture.
        icon.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the icon is drawn into the buffer.
            QPainter iconGraphics(&icon);
            DrawBoatIcon(iconGraphics, iconSize);
        }
        g.drawImage(size.width() / 2 - iconSize.width() / 2, size.height() / 2 - iconSize.height() / 2, icon);
    }

    // Drawn last, so that neither ground nor icon covers it.
    MiniMapButton::DrawOutline(g, size);
}

void BoatButton::DrawBoatIcon(QPainter& g, QSize size) const
{
    // Only hovering swaps the picture; pressing shows in the face colour alone.
    const QImage picture = Picture(mType, IsMouseOver);
    if (picture.isNull())
        return;
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched to fill the icon area, without keeping its proportions.
    g.drawImage(QRect(QPoint(0, 0), size), picture);
}
