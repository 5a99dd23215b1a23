/*
 * Shows the HTML anchor of the marker under the pointer in a read-only text box and copies it to
 * the clipboard. ShowFor raises a window that is already open, its text unchanged; otherwise it
 * makes one, has Event_Opening fill it and shows it. The anchor is built once, at opening, so the
 * text doesn't follow later changes to the marker.
 */
#include "markers/wndToHTML.h"

#include "core/model/MapMarker.h"
#include "mapview/MapCanvas.h"
#include "markers/MarkerAnchor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

wndToHTML::wndToHTML() : txtHTML(new QPlainTextEdit(this)), PushButton1(new QPushButton(QStringLiteral("Copy"), this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Marker to HTML"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    resize(412, 260);
    txtHTML->setReadOnly(true);
    txtHTML->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    PushButton1->setDefault(true);
    PushButton1->setAutoDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, &wndToHTML::PushButton1_Pressed);
}

void wndToHTML::resizeEvent(QResizeEvent*)
{
    // The text area grows with the window; the button keeps to the left and the bottom.
    txtHTML->setGeometry(20, 14, width() - 40, height() - 71);
    // Only the top edge follows the window. At the first size, 412 by 260, the button starts at
    // 220, below the text area's end at 14 + 189 = 203.
    PushButton1->setGeometry(166, height() - 40, 80, 20);
}

void wndToHTML::ShowFor(MapCanvas& map)
{
    if (wndToHTML* open = existing()) {
        open->raise();
        open->activateWindow();
        return;
    }
    if (!map.Interaction().MarkerOver)
        return; // the window would close at once
    wndToHTML* window = instance();
    window->Event_Opening(map);
    window->show();
}

void wndToHTML::Event_Opening(MapCanvas& map)
{
    const auto marker = map.Interaction().MarkerOver;
    if (!marker) {
        // Never shown, so closing alone would leave it behind.
        close();
        deleteLater();
        return;
    }
    txtHTML->setPlainText(MarkerAnchor::Html(*marker));
}

void wndToHTML::PushButton1_Pressed()
{
    QGuiApplication::clipboard()->setText(txtHTML->toPlainText());
    close();
}
