/*
 * Turns an error into labelled lines of text, without a message line when the message is empty.
 */
#include "core/app/ErrorReport.h"

#include "core/app/RuntimeException.h"

#include <QStringList>

namespace core::app {

namespace ErrorReport {

QString Text(const RuntimeException& error)
{
    QStringList lines{QStringLiteral("An error occured."), QStringLiteral("Type: ") + error.typeName(),
                      QStringLiteral("Number: ") + QString::number(error.errorNumber())};
    if (!error.message().isEmpty())
        lines << QStringLiteral("Message: ") + error.message();
    // mid takes what there is when the stack is shorter: three calls give three lines.
    lines << QStringLiteral("Stack: ") + error.stack().mid(0, StackEntries).join(QLatin1Char('\n'));
    return lines.join(QLatin1Char('\n'));
}

} // namespace ErrorReport

} // namespace core::app
