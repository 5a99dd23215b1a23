/*
 * Edits a child's date or time in a popup filled by a single picker. The constructor sets the
 * picker up and selects the child's ValueDateTime, if it has one. Enter (3) or Return (13) copies
 * the picker's first value back into the child and accepts the dialog; other keys go on to the
 * base class.
 */
#include "kit/propertylist/wndPLEditDateTime.h"

#include "kit/datetimepicker/VexlinDateTimePicker.h"

wndPLEditDateTime::wndPLEditDateTime(const PropertyListChildPtr& child, QWidget* parent)
    : PropertyListPopupEditor(parent), myNode(child)
{
    mPicker = new VexlinDateTimePicker(this);
    mPicker->setGeometry(0, 0, 227, 226);
    mPicker->setSelectionType(0);
    mPicker->setViewType(VexlinDateTimePicker::Days);
    mPicker->setFirstDayOfWeek(0);
    mPicker->setTime24Hour(true);
    mPicker->setTimeHeader(QStringLiteral("Time"));
    mPicker->setTimeTextSize(24);
    mPicker->setLocale_Days(QStringLiteral("Su;Mo;Tu;We;Th;Fr;Sa"));
    mPicker->setLocale_Months(QStringLiteral("Jan;Feb;Mar;Apr;May;Jun;Jul;Aug;Sep;Oct;Nov;Dec"));
    mPicker->setShowNavigation(true);
    mPicker->setShowViewButton(true);
    mPicker->setLockView(false);
    mPicker->setUseCustomColors(false);
    mPicker->setWeekdayBold(true);
    mPicker->setDaysBold(false);
    mPicker->setDaysFontName(QStringLiteral("System"));
    mPicker->setDaysFontSize(0);
    mPicker->setHeaderFontName(QString());
    mPicker->setHeaderFontSize(12);
    mPicker->setHeaderBold(false);
    mPicker->setHeaderCornerRadius(5);
    mPicker->setBorderSize(5);
    // The picker never takes the keys: they all reach the window.
    mPicker->setFocusPolicy(Qt::NoFocus);
    if (child && child->ValueDateTime) {
        mPicker->SelectValue(child->ValueDateTime);
        mPicker->setViewDate(child->ValueDateTime);
    }
}

bool wndPLEditDateTime::Event_KeyDown(const QString& key)
{
    if (key == QChar(3) || key == QChar(13)) {
        const QList<QDateTime> values = mPicker->Values();
        // Without a valid date the key still counts as consumed: the child keeps its value and the
        // window stays open.
        if (values.isEmpty() || !values.first().isValid())
            return true;
        // The write comes before accept, so whoever waits for the dialog's end already finds the
        // new value in the child.
        if (myNode)
            myNode->ValueDateTime = values.first();
        accept();
        return true;
    }
    return PropertyListPopupEditor::Event_KeyDown(key);
}

void wndPLEditDateTime::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // No layout manages the picker, so it has to follow the window's size here.
    mPicker->resize(size());
}
