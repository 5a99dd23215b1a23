/*
 * Finds captions that fade into their background when their control is disabled. Each visible
 * control of a known kind is disabled, its part of the window is drawn into an image, and its
 * former state is put back. The text colour comes from the palette and the ground colour from the
 * image, and the contrast between the two decides whether the caption is reported.
 */
#include "CaptionContrast.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

struct Caption {
    QString text;
    QPalette::ColorRole role = QPalette::NoRole; // the palette role its style draws the text in
};

// The caption of a control the toolkit draws itself; none for other controls.
Caption captionOf(const QWidget& control)
{
    // The order of the casts does not matter, as none of these classes derives from another.
    // Testing the concrete button classes leaves tool buttons without a caption.
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return {label->text(), QPalette::WindowText};
    if (qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control))
        return {static_cast<const QAbstractButton&>(control).text(), QPalette::WindowText};
    if (const auto* button = qobject_cast<const QPushButton*>(&control))
        return {button->text(), QPalette::ButtonText};
    if (const auto* box = qobject_cast<const QGroupBox*>(&control))
        return {box->title(), QPalette::WindowText};
    // The default role, NoRole, tells the caller to skip the control.
    return {};
}

bool shows(const QWidget& window, const QWidget& control)
{
    // isVisibleTo asks whether the control would show if the window did, so it also works for a
    // window that was never opened.
    if (!control.isVisibleTo(&window))
        return false;
    return QRect(control.mapTo(&window, QPoint(0, 0)), control.size()).intersects(window.rect());
}

// The W3C's contrast ratio of two sRGB colours, from 1 to 21.
double contrastOf(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    // The added 0.05 keeps the divisor above zero for black. White on black gives 1.05 / 0.05 =
    // 21, and two equal colours give 1.
    const double first = luminance(a) + 0.05;
    const double second = luminance(b) + 0.05;
    return std::max(first, second) / std::min(first, second);
}

// The colour most pixels of `picture` show.
QColor mostCommon(const QImage& picture)
{
    // Counts and compares in one pass; on a tie the colour that reached the count first stays. An
    // empty picture gives black.
    QHash<QRgb, int> counts;
    QRgb common = 0;
    int most = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int count = ++counts[picture.pixel(x, y)];
            if (count > most) {
                most = count;
                common = picture.pixel(x, y);
            }
        }
    return QColor::fromRgb(common);
}

// A group box's caption stands in its title strip, above its frame and contents.
QRect groundOf(const QWidget& control)
{
    // Only a strip one text line high is taken, since the contents of a large box could otherwise
    // outvote the ground behind its title.
    if (const auto* box = qobject_cast<const QGroupBox*>(&control))
        return QRect(0, 0, box->width(), box->fontMetrics().height());
    return control.rect();
}

} // namespace

QStringList UnreadableDisabledCaptions(QWidget& window, double least)
{
    QStringList unreadable;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const Caption caption = captionOf(*control);
        if (caption.role == QPalette::NoRole || caption.text.trimmed().isEmpty() || !shows(window, *control))
            continue;
        const bool wasEnabled = control->isEnabled();
        // Must come before the grab, so that the image shows the ground as drawn in the disabled
        // state.
        control->setEnabled(false);
        // grab() expects the window's coordinates, while groundOf answers in the control's own.
        const QRect area = groundOf(*control).translated(control->mapTo(&window, QPoint(0, 0)));
        const QImage drawn = window.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        // Read from the palette because smoothed glyph edges mix text and ground, so the image has
        // no single text colour to pick.
        const QColor text = control->palette().color(QPalette::Disabled, caption.role);
        const QColor ground = mostCommon(drawn);
        control->setEnabled(wasEnabled);
        // A caption with a colour of its own keeps it in every state: it is not greyed.
        if (text == control->palette().color(QPalette::Active, caption.role))
            continue;
        const double contrast = contrastOf(text, ground);
        // A ratio exactly equal to `least` passes.
        if (contrast < least)
            unreadable << QStringLiteral("%1 \"%2\": %3 on %4, %5:1")
                              .arg(QString::fromLatin1(control->metaObject()->className()), caption.text,
                                   text.name(), ground.name())
                              .arg(contrast, 0, 'f', 2);
    }
    return unreadable;
}
