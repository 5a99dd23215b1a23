/*
 * Collects the captions that do not fit their controls, from two sources. Kit controls report
 * their own shortened texts through an observer while the window is drawn once; standard Qt
 * controls are then visited one by one and measured, text width against the room left inside the
 * control. Both add to the same list, which CutCaptionTexts turns into lines for a failure
 * message.
 */
#include "CaptionFit.h"

#include "kit/listbox/KitGraphics.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

QString nameOf(const QWidget& control)
{
    const QString name = control.objectName();
    return QString::fromLatin1(control.metaObject()->className()) + (name.isEmpty() ? QString() : " " + name);
}

// Shown in the window as it stands: not hidden, and at least partly inside the window.
bool shows(const QWidget& window, const QWidget& control)
{
    if (!control.isVisibleTo(&window))
        return false;
    const QRect inWindow(control.mapTo(&window, QPoint(0, 0)), control.size());
    return inWindow.intersects(window.rect());
}

// The widest line of `text` in `font`, without the mnemonic marks of a button's caption.
int widthOf(const QString& text, const QFont& font)
{
    // Each line is measured by itself and the widest counts, so "ab\nabcd" is as wide as "abcd".
    // Mnemonic marks are measured like other characters here; checkButton removes them before it
    // calls.
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

void addIfCut(QList<CutCaption>& cut, const QWidget& control, const QString& text, int needed, int room)
{
    // A text exactly as wide as its room still fits.
    if (needed > room)
        cut << CutCaption{nameOf(control), text, needed, room};
}

void checkLabel(QList<CutCaption>& cut, const QLabel& label)
{
    const QString text = label.text();
    // A wrapping label breaks its lines to suit its width, and rich text would be measured with
    // its tags, so neither can be judged by a plain line width.
    if (text.trimmed().isEmpty() || label.wordWrap() || label.textFormat() == Qt::RichText
        || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return;
    // The margin counts on both sides. QLabel's default indent is negative, and max() keeps it
    // from adding room: 100 px of contents with margin 2 and indent -1 leave 96.
    const int room = label.contentsRect().width() - 2 * label.margin() - std::max(0, label.indent());
    addIfCut(cut, label, text, widthOf(text, label.font()), room);
}

// A button's text and icon take what the style gives its contents: the same sum the style
// makes for the button's size, without its smallest width.
void checkButton(QList<CutCaption>& cut, const QAbstractButton& button)
{
    const QString text = button.text();
    if (text.trimmed().isEmpty())
        return;
    QStyle* style = button.style();
    int needed = widthOf(QString(text).remove(QLatin1Char('&')), button.font());
    // An icon 16 px wide adds 20 to the needed width.
    if (!button.icon().isNull())
        needed += button.iconSize().width() + 4;
    int room = button.width();
    if (qobject_cast<const QPushButton*>(&button)) {
        // The frame counts twice, once for each side: with a margin of 6 and a frame of 2, a
        // button 80 px wide leaves 70.
        room -= style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button)
                + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    } else if (qobject_cast<const QCheckBox*>(&button)) {
        // The indicator and the gap beside it come off the width, as they do for radio buttons
        // below with metrics of their own.
        room -= style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &button)
                + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &button);
    } else if (qobject_cast<const QRadioButton*>(&button)) {
        room -= style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &button)
                + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &button);
    } else {
        return; // tool buttons and the like draw no caption of their own here
    }
    addIfCut(cut, button, text, needed, room);
}

// Every tab whole, none behind the bar's scroll arrows.
void checkTabBar(QList<CutCaption>& cut, const QTabBar& bar)
{
    // QTabBar shows these child buttons when its tabs do not all fit. The widths 1 and 0 are no
    // measurements, they only mark the entry as cut; each visible arrow adds one.
    for (const QToolButton* arrow : bar.findChildren<QToolButton*>())
        if (arrow->isVisibleTo(&bar))
            cut << CutCaption{nameOf(bar), QStringLiteral("(scroll arrows)"), 1, 0};
    for (int i = 0; i < bar.count(); ++i) {
        const QRect tab = bar.tabRect(i);
        const int needed = widthOf(bar.tabText(i), bar.font());
        // Only the part of the tab inside the bar counts. QRect's right() is the last pixel
        // within, hence the + 1: a tab from -10 to 49 in a bar 200 px wide has 50 px, before half
        // the style's tab spacing is taken off.
        const int room = std::min(tab.right() + 1, bar.width()) - std::max(tab.left(), 0)
                         - bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar) / 2;
        addIfCut(cut, bar, bar.tabText(i), needed, room);
    }
}

void checkGroupBox(QList<CutCaption>& cut, const QGroupBox& box)
{
    if (box.title().isEmpty())
        return;
    // A box 100 px wide leaves 84 for its title.
    addIfCut(cut, box, box.title(), widthOf(box.title(), box.font()), box.width() - 16);
}

} // namespace

QString CutCaption::toString() const
{
    // Reads like: QLabel lblStatus: "Loading" needs 60 px, has 50.
    return QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(control, text).arg(needed).arg(room);
}

QList<CutCaption> CutCaptions(QWidget& window)
{
    QList<CutCaption> cut;
    // The kit draws its texts itself and shortens those that do not fit: drawn once, the window
    // names them.
    KitGraphics::SetShortenedTextObserver([&cut](const QString& text, double needed, double room) {
        // Rounds the need up and the room down, so an overflow of a fraction still shows in whole
        // pixels: 50.6 in 50.2 becomes 51 in 50.
        cut << CutCaption{QStringLiteral("kit control"), text, int(std::ceil(needed)), int(room)};
    });
    window.grab();
    // The observer holds a reference to the local list, so it must be taken off before this
    // function returns.
    KitGraphics::SetShortenedTextObserver({});

    // findChildren goes through all levels, so controls nested in panels are measured too. A tab
    // bar's arrow buttons also turn up here, and checkButton passes over them.
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!shows(window, *control))
            continue;
        if (const auto* label = qobject_cast<QLabel*>(control))
            checkLabel(cut, *label);
        else if (const auto* button = qobject_cast<QAbstractButton*>(control))
            checkButton(cut, *button);
        else if (const auto* bar = qobject_cast<QTabBar*>(control))
            checkTabBar(cut, *bar);
        else if (const auto* box = qobject_cast<QGroupBox*>(control))
            checkGroupBox(cut, *box);
    }
    return cut;
}

QStringList CutCaptionTexts(QWidget& window)
{
    QStringList lines;
    for (const CutCaption& caption : CutCaptions(window))
        lines << caption.toString();
    return lines;
}
