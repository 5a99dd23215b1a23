/*
 * Steps the number written in a field's text by one and returns the new text.
 */
#include "settings/NumberSteps.h"

#include "core/settings/ValueText.h"

namespace NumberSteps {

namespace {

QString shortestText(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

QString Up(const QString& text)
{
    return QString::number(core::settings::ValInteger(text) + 1);
}

QString Down(const QString& text, int lowest, bool keepFraction)
{
    const QString stepped = keepFraction ? shortestText(core::settings::Val(text) - 1.0)
                                         : QString::number(core::settings::ValInteger(text) - 1);
    // With lowest 1, "1" steps to 0 and comes back as "1"; with lowest 0, "0.5" steps to "0".
    if (core::settings::Val(stepped) <= 0)
        return QString::number(lowest);
    return stepped;
}

} // namespace NumberSteps
