/*
 * Builds the interface font and installs it application-wide, logging when another face is used.
 */
#include "core/ui/InterfaceFont.h"

#include "core/log/DebugLog.h"

#include <QApplication>
#include <QFontInfo>

namespace core::ui::InterfaceFont {

QFont Make()
{
    QFont font(QString::fromLatin1(Family));
    font.setPointSize(PointSize);
    return font;
}

void Use()
{
    const QFont font = Make();
    // QFont keeps the family that was asked for; QFontInfo tells which one was matched.
    const QString shown = QFontInfo(font).family();
    if (shown.compare(QLatin1String(Family), Qt::CaseInsensitive) != 0)
        core::log::LogMessage(QStringLiteral("Interface font %1 is missing; %2 stands in").arg(QLatin1String(Family), shown));
    QApplication::setFont(font);
}

} // namespace core::ui::InterfaceFont
