/*
 * Moves disabled text colours that stand too close to their ground toward the enabled colour until
 * the contrast suffices. ReadableOn makes the search, measuring with Contrast and blending with
 * mixed; holdRole applies it to one palette role and replaces only the Disabled entry. Use treats
 * the application's palette this way, HoldDisabledTextOn a single window's.
 */
#include "core/ui/InterfacePalette.h"

#include <QApplication>
#include <QWidget>

#include <cmath>

namespace core::ui::InterfacePalette {
namespace {

// The relative luminance of sRGB colours (the W3C's definition of contrast).
double luminance(const QColor& c)
{
    // Undoes the sRGB curve, since the weighted sum below holds only for linear light.
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor mixed(const QColor& from, const QColor& to, double share)
{
    const auto step = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
    return QColor(step(from.red(), to.red()), step(from.green(), to.green()), step(from.blue(), to.blue()));
}

void holdRole(QPalette& palette, QPalette::ColorRole text, const QColor& ground)
{
    const QColor readable = ReadableOn(palette.color(QPalette::Disabled, text),
                                       palette.color(QPalette::Active, text), ground);
    palette.setColor(QPalette::Disabled, text, readable);
}

} // namespace

double Contrast(const QColor& a, const QColor& b)
{
    // The 0.05 keeps the divisor above zero and sets the top of the scale: white on black gives
    // 1.05 / 0.05 = 21.
    const double first = luminance(a) + 0.05;
    const double second = luminance(b) + 0.05;
    return first > second ? first / second : second / first;
}

QColor ReadableOn(const QColor& disabled, const QColor& text, const QColor& ground, double least)
{
    if (Contrast(disabled, ground) >= least)
        return disabled;
    // The search below needs an upper end that passes, so it cannot start when even the full text
    // colour fails.
    if (Contrast(text, ground) < least)
        return text;
    // The contrast grows along the way to the text colour: the least share of it that holds.
    double low = 0.0;
    // The share high passes throughout and low fails, so high is the one returned. Sixteen
    // halvings narrow the gap to 1/65536, finer than one step of an 8-bit channel.
    double high = 1.0;
    for (int step = 0; step < 16; ++step) {
        const double middle = (low + high) / 2;
        (Contrast(mixed(disabled, text, middle), ground) >= least ? high : low) = middle;
    }
    return mixed(disabled, text, high);
}

QPalette Readable(QPalette palette)
{
    holdRole(palette, QPalette::WindowText, palette.color(QPalette::Disabled, QPalette::Window));
    holdRole(palette, QPalette::Text, palette.color(QPalette::Disabled, QPalette::Base));
    holdRole(palette, QPalette::ButtonText, palette.color(QPalette::Disabled, QPalette::Button));
    return palette;
}

void Use()
{
    QApplication::setPalette(Readable(QApplication::palette()));
}

void HoldDisabledTextOn(QWidget& window, const QColor& ground)
{
    QPalette palette = window.palette();
    holdRole(palette, QPalette::WindowText, ground);
    window.setPalette(palette);
}

} // namespace core::ui::InterfacePalette
