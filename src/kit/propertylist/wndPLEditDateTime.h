#pragma once

#include "kit/propertylist/PropertyListChild.h"
#include "kit/propertylist/PropertyListPopupEditor.h"

class VexlinDateTimePicker;

// "Edit Value" for a date, a time or both, without a frame: one picker in single selection.
// Enter or Return write the first selected date into the child's ValueDateTime and close (with
// no date selected they do nothing); Escape and losing the focus close without writing. The
// caller places it and chooses the picker's page.
class wndPLEditDateTime : public PropertyListPopupEditor {
    Q_OBJECT
public:
    wndPLEditDateTime(const PropertyListChildPtr& child, QWidget* parent);

    VexlinDateTimePicker* dtpValue() const { return mPicker; }
    bool Event_KeyDown(const QString& key) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PropertyListChildPtr myNode;
    VexlinDateTimePicker* mPicker = nullptr;
};
