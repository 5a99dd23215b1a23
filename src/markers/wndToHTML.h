#pragma once

#include "core/ui/ImplicitInstance.h"

#include <QWidget>

class MapCanvas;
class QPlainTextEdit;
class QPushButton;

// "Marker to HTML": the HTML anchor of the marker under the map's pointer, to paste into a web
// page, and a button that copies it. One at a time; opening it again only brings it forward,
// with the anchor of the marker it was opened for.
class wndToHTML : public QWidget, public core::ui::ImplicitInstance<wndToHTML> {
    Q_OBJECT
public:
    wndToHTML();

    /// Opens the window for `map`'s MarkerOver without waiting, or brings the open one forward.
    /// With no marker under the pointer nothing is shown.
    static void ShowFor(MapCanvas& map);

    QPlainTextEdit* const txtHTML;
    QPushButton* const PushButton1;

    /// Fills the anchor from `map`'s MarkerOver; closes the window when there is none.
    void Event_Opening(MapCanvas& map);

public slots:
    /// Copies the whole anchor and closes the window.
    void PushButton1_Pressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
