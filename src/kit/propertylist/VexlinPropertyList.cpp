// The property list as a control: its opening and closing, and the list box's events it takes.
#include "kit/propertylist/VexlinPropertyList.h"

#include "kit/colorpicker/VexlinColorPicker.h"
#include "kit/colorpicker/VexlinColorPickerWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>

VexlinPropertyList::VexlinPropertyList(QWidget* parent) : VexlinListbox(parent)
{
}

VexlinPropertyList::~VexlinPropertyList()
{
    if (mWatchedWindow)
        mWatchedWindow->removeEventFilter(this);
}

void VexlinPropertyList::Event_Opening()
{
    setColumnsResizable(mResizeColumns);
    Init_Buttons();
    myColorPicker = new VexlinColorPicker(this);
    myColorPicker->resize(10, 10);
    myColorPicker->setVisible(false);
    connect(myColorPicker, &VexlinColorPicker::ColorChange, this, [this] { onColorChange(myColorPicker); });
    // The list closes with the window that holds it.
    mWatchedWindow = window();
    mWatchedWindow->installEventFilter(this);
    if (events.Open)
        events.Open();
}

bool VexlinPropertyList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != mWatchedWindow || event->type() != QEvent::Close || mClosed || mPassingClose)
        return VexlinListbox::eventFilter(watched, event);
    // Let the window decide first: the list closes only when the window does.
    mPassingClose = true;
    QCoreApplication::sendEvent(mWatchedWindow, event);
    mPassingClose = false;
    if (event->isAccepted())
        Event_Closing();
    return true;
}

void VexlinPropertyList::Event_Closing()
{
    if (mClosed)
        return;
    mClosed = true;
    forgetColorEdit();
    // The shared selector closes when it serves the list's own swatch, and only then: it may
    // be serving another window's.
    VexlinColorPickerWindow* selector = VexlinColorPickerWindow::existing();
    if (selector && myColorPicker && selector->MyCaller() == myColorPicker.data())
        selector->close();
    if (events.Closing)
        events.Closing();
}
