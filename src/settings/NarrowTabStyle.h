#pragma once

#include <QProxyStyle>

// Tabs with the narrow space beside their captions of the Windows tab controls the settings
// window's layout is drawn for: with the style's own wider space its seven tabs would not fit
// the window's width and the bar would hide some behind scroll arrows.
class NarrowTabStyle : public QProxyStyle {
public:
    /// The space beside a tab's caption, in pixels.
    static constexpr int TabSpace = 12;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
