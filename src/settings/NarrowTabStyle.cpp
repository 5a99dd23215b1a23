/*
 * Changes one style metric and leaves the rest to the base proxy style.
 */
#include "settings/NarrowTabStyle.h"

int NarrowTabStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_TabBarTabHSpace)
        return TabSpace;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
