#include "kit/propertylist/PropertyListChild.h"

#include "core/settings/ValueText.h"
#include "kit/colors/VexlinColors.h"

#include <QLocale>

using namespace core::settings;

PropertyListChild::PropertyListChild(const QString& name, const QString& value, Types type, bool visible,
                                     std::vector<ListItem> listItems)
    : ListItems(std::move(listItems)), Name(name), Type(type), Value(value), Visible(visible)
{
}

bool PropertyListChild::ValueBoolean() const
{
    return Value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

void PropertyListChild::setValueBoolean(bool on)
{
    Value = on ? QStringLiteral("True") : QStringLiteral("False");
}

qint64 PropertyListChild::ValueInteger() const
{
    // A whole number is read exactly: through a double, one above 2^53 would change. Else the
    // C locale reads signs, fractions and exponents; "inf" and "nan" read but are no number
    // here, which TruncateToInteger answers with 0.
    bool exact = false;
    const qint64 integer = QLocale::c().toLongLong(Value.trimmed(), &exact);
    if (exact)
        return integer;
    bool whole = false;
    const double number = QLocale::c().toDouble(Value.trimmed(), &whole);
    return whole ? TruncateToInteger(number) : 0;
}

void PropertyListChild::setValueInteger(qint64 number)
{
    Value = QString::number(number);
}

Colour PropertyListChild::ValueColor() const
{
    return VexlinColors::FromHex(Value);
}

void PropertyListChild::setValueColor(Colour colour)
{
    Value = VexlinColors::toHex8(colour);
}
