#pragma once

#include <QStringList>

class QWidget;

// The captions of a window that cannot be read once their control is disabled: each label,
// check box, radio button, push button and group box that shows is disabled in turn and its
// part of the window drawn (offscreen); the colour its disabled caption takes from its palette
// is held against the ground drawn behind it, the colour that most of its pixels show. One
// line for each caption whose contrast ratio falls under `least`. A caption whose colour is
// its own in every state (the same when disabled) is not greyed and is not counted.
QStringList UnreadableDisabledCaptions(QWidget& window, double least);
