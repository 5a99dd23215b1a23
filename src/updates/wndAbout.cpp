/*
 * Builds the about window from controls at fixed positions and paints everything behind them. The
 * constructor creates the labels, the link and the close button and then has the version filled
 * in; ShowModal runs the window until it closes. Painting lays down the backdrop, the dark panel
 * and the logo, in that order, and the child controls appear on top. The logo's place and the link
 * label have no click signal of their own, so their mouse events come through the window's event
 * filter, which opens the pages.
 */
#include "updates/wndAbout.h"

#include "core/app/Version.h"
#include "core/log/DebugLog.h"
#include "core/settings/Colour.h"
#include "core/ui/NamedPictures.h"
#include "menus/controls/MiniMapButton.h"
#include "platform/DesktopServices.h"
#include "platform/Services.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace Version = core::app::Version;

namespace {

const QString kFontFace = QStringLiteral("System");
// The labels' text: nearly black (blue 1), as the window was designed.
const QColor kTextColour(0, 0, 1);
const QColor kLinkColour(0, 26, 255);

const QString kDisclaimer = QStringLiteral(
    "     The names and marks of the game and of its world belong to their owners; this "
    "program is made by its players and is not connected with them.\r\n"
    "     Corvandel is copyright its authors, who offer it as it is, without warranty.");
const QString kThanks = QStringLiteral(
    "Everyone who tested the early builds, the map makers, the translators, the group server's "
    "hosts, and every player who sent a marker, a route or a report");

/// Black at `transparency` (0 opaque, 255 clear); beyond 255 stays clear.
QColor black(int transparency)
{
    // The clamp lets callers step past the end: 280, as PanelPicture's last outline asks, becomes
    // 255.
    return core::settings::Colour(0, 0, 0, std::clamp(transparency, 0, 255)).toQColor();
}

void addSeparator(QWidget* parent, QRect geometry)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(geometry);
}

} // namespace

wndAbout::wndAbout(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Corvandel"));
    // Naming the flags replaces the dialog's default set: a minimise button but no maximise
    // button, in keeping with the fixed size.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    setFixedSize(kWidth, kHeight);

    // An empty widget that paints nothing: paintEvent draws the logo at its geometry, and the
    // widget is there to receive the presses.
    cnvIcon = new QWidget(this);
    cnvIcon->setGeometry(34, 24, 64, 64);
    cnvIcon->setFocusPolicy(Qt::NoFocus);
    cnvIcon->installEventFilter(this);

    addLabel(QStringLiteral("Corvandel of Exceptional Quality [blessed]"), {110, 14, 391, 20}, true, Qt::AlignCenter);
    addLabel(QStringLiteral("Crafted by"), {255, 46, 100, 20}, true, Qt::AlignCenter);
    addLabel(QStringLiteral("The Crew"), {367, 46, 80, 20}, false, Qt::AlignCenter);
    Label4 = addLabel(QStringLiteral("[CVD]"), {454, 46, 47, 20}, false, Qt::AlignLeft | Qt::AlignVCenter);
    // addLabel has already given the common font and text colour, so the underline and link colour
    // must follow it; changing copies of the label's own font and palette keeps the face.
    QFont linkFont = Label4->font();
    linkFont.setUnderline(true);
    Label4->setFont(linkFont);
    QPalette linkPalette = Label4->palette();
    linkPalette.setColor(QPalette::WindowText, kLinkColour);
    Label4->setPalette(linkPalette);
    Label4->installEventFilter(this);
    addLabel(QStringLiteral("Version"), {255, 78, 100, 20}, true, Qt::AlignCenter);
    // The text is a placeholder that Event_Opening replaces before the window is shown.
    lblVersion = addLabel(QStringLiteral("1.0.0.0"), {381, 78, 120, 20}, false, Qt::AlignCenter);
    addLabel(QStringLiteral("DISCLAIMER"), {20, 126, 481, 20}, true, Qt::AlignLeft | Qt::AlignVCenter);
    addSeparator(this, {20, 110, 481, 3});
    QLabel* disclaimer = addLabel(kDisclaimer, {20, 149, 481, 84}, false, Qt::AlignLeft | Qt::AlignTop);
    disclaimer->setWordWrap(true);
    QLabel* thanks = addLabel(kThanks, {20, 268, 481, 71}, false, Qt::AlignLeft | Qt::AlignTop);
    thanks->setWordWrap(true);
    QFont thanksFont = thanks->font();
    thanksFont.setPointSize(12);
    thanks->setFont(thanksFont);
    addLabel(QStringLiteral("SPECIAL THANKS"), {20, 245, 481, 20}, true, Qt::AlignLeft | Qt::AlignVCenter);

    MiniMapButton1 = new MiniMapButton(this);
    MiniMapButton1->setGeometry(210, 351, 100, 25);
    MiniMapButton1->setText(QStringLiteral("Close"));
    MiniMapButton1->setFontFace(kFontFace);
    MiniMapButton1->setFocusPolicy(Qt::NoFocus);
    connect(MiniMapButton1, &MiniMapButton::Action, this, &QWidget::close);
    addSeparator(this, {20, 239, 481, 3});

    // Must follow the creation of lblVersion, which it writes to without a null check.
    Event_Opening();
}

// The label is a child of the window, which deletes it; callers may drop the returned pointer or
// use it to change the common look.
QLabel* wndAbout::addLabel(const QString& text, QRect geometry, bool bold, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, this);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    QFont font(kFontFace);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kTextColour);
    label->setPalette(palette);
    // Lets the painted panel show through behind the text.
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

void wndAbout::ShowModal(QWidget* parent)
{
    wndAbout* window = instance(parent);
    // The dialog has WA_DeleteOnClose, so exec() deletes it before returning; `window` must not be
    // used after this line.
    window->exec();
}

QString wndAbout::VersionText(int major, int minor, int bug, int build)
{
    // Each arg() fills the lowest marker left, so the order of the calls is the order of the
    // numbers.
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(bug).arg(build) + QStringLiteral(" [64-bit]");
}

QImage wndAbout::PanelPicture(int width)
{
    QImage picture(width, kPanelHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill the margin around the panel would show
    // garbage.
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    g.setPen(Qt::NoPen);
    g.setBrush(black(200));
    g.drawRoundedRect(QRect(5, 5, width - 10, kPanelHeight - 10), 2.5, 2.5);
    g.setBrush(Qt::NoBrush);
    // Five outlines from dark to clear, moving in by a pixel at the left and top each step;
    // the sixth asks for a transparency beyond clear and so does not show.
    for (int i = 5, transparency = 155; i <= 10; ++i, transparency += 25) {
        g.setPen(QPen(black(transparency), 1));
        // The width shrinks as the left edge moves, so the right edge stays put: at width 521, i =
        // 5 gives 5 + 511 and i = 10 gives 10 + 506, both 516. The bottom edge stays at 340 in the
        // same way.
        g.drawRoundedRect(QRect(i, i, width - 5 - i, kPanelHeight - 5 - i), 2.5, 2.5);
    }
    return picture;
}

void wndAbout::Event_Opening()
{
    lblVersion->setText(VersionText(Version::MajorVersion, Version::MinorVersion, Version::BugVersion,
                                    Version::NonReleaseVersion));
}

void wndAbout::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    // A missing backdrop falls back to plain white, so the window's whole area is covered either
    // way; a missing logo is just left out.
    const QImage backdrop = core::ui::NamedPictures::windowbg();
    if (!backdrop.isNull())
        g.drawTiledPixmap(rect(), QPixmap::fromImage(backdrop));
    else
        g.fillRect(rect(), Qt::white);
    g.drawImage(0, 0, PanelPicture(width()));
    const QImage logo = core::ui::NamedPictures::logo_64x64();
    if (!logo.isNull())
        g.drawImage(cnvIcon->geometry(), logo);
}

bool wndAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Only the event type is tested, so any mouse button opens the page.
    if (watched == cnvIcon && event->type() == QEvent::MouseButtonPress) {
        // The home page opens at the press itself.
        openPage(Version::WebSiteAddress());
        return true;
    }
    if (watched == Label4) {
        switch (event->type()) {
        case QEvent::Enter:
            // The cursor is set on the window, and the label shows it because it has none of its
            // own; Leave must therefore put the arrow back for the whole window.
            setCursor(Qt::PointingHandCursor);
            break;
        case QEvent::Leave:
            setCursor(Qt::ArrowCursor);
            break;
        case QEvent::MouseButtonPress:
            // Taken, so that the label receives the release of this press.
            return true;
        case QEvent::MouseButtonRelease:
            openPage(Version::DiscordAddress());
            return true;
        default:
            break;
        }
    }
    // Enter and Leave get here too: they change the cursor but are not consumed, so the label
    // still receives them.
    return QDialog::eventFilter(watched, event);
}

void wndAbout::openPage(const QString& address)
{
    // A failure goes only to the log; the window stays open and shows nothing of it.
    if (!platform::service<platform::DesktopServices>().openUrl(address.toStdString()))
        core::log::LogMessage(QStringLiteral("No browser opened ") + address);
}
