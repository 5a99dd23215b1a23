#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The captions a window's controls cut: the texts of its labels, buttons, check boxes, group
// boxes and tab bars measured with each control's own font against the room the control gives
// them, and every text the kit's self-drawn controls shorten with an ellipsis while the window
// is drawn. Only what shows counts: controls hidden or lying outside the window are skipped.
struct CutCaption {
    QString control; // the control's class and object name
    QString text;
    int needed = 0; // pixels the text takes
    int room = 0;   // pixels the control gives it

    QString toString() const;
};

/// The captions of `window` (drawn once, offscreen) that do not show whole.
QList<CutCaption> CutCaptions(QWidget& window);

/// The same, as one line each, for a failure message.
QStringList CutCaptionTexts(QWidget& window);
