#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace finder {

// The dark panel that the find and go-to windows paint behind their controls: black at
// transparency 200 inset 5 pixels with small rounded corners, rimmed by one-pixel outlines
// that grow fainter inwards. The rule would give a sixth outline a transparency of 280, past
// invisible; it is not drawn.
QImage DarkPanel(QSize size);

/// The colour the panel's inside shows over a window of colour `window`: the ground of the
/// captions that stand on it.
QColor DarkPanelGround(const QColor& window);

} // namespace finder
