#pragma once

#include "core/ImplicitInstance.h"

#include <QWidget>

class QLabel;

// The splash window shown while the program loads its resources.
class wndSplash : public QWidget, public ImplicitInstance<wndSplash> {
    Q_OBJECT
public:
    wndSplash();

private:
    QLabel* lblStatus = nullptr;
};
