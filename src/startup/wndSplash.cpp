#include "startup/wndSplash.h"

#include <QLabel>
#include <QVBoxLayout>

wndSplash::wndSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Corvandel"));
    auto* layout = new QVBoxLayout(this);
    lblStatus = new QLabel(QStringLiteral("Loading...."), this);
    layout->addWidget(lblStatus);
    resize(400, 120);
}
