#include "updates/OKCancelControl.h"

#include <QPushButton>
#include <QShortcut>

OKCancelControl::OKCancelControl(QWidget* parent) : QWidget(parent)
{
    resize(kWidth, kHeight);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);

    // Made in tab order: the cancel button comes before the action button.
    RightButton = addButton(QStringLiteral("&Cancel"), {112, 14, 80, 20});
    LeftButton = addButton(QStringLiteral("&OK"), {20, 14, 80, 20});
    LeftButton->setDefault(true);
    // Enter is the action button's wherever the focus is, also on the cancel button.
    RightButton->setAutoDefault(false);

    addKey(QKeySequence(Qt::Key_Return), LeftButton);
    addKey(QKeySequence(Qt::Key_Enter), LeftButton);
    addKey(QKeySequence(Qt::Key_Escape), RightButton);

    connect(LeftButton, &QPushButton::clicked, this, [this] { emit OKAction(this); });
    connect(RightButton, &QPushButton::clicked, this, [this] { emit CancelAction(this); });
}

QPushButton* OKCancelControl::addButton(const QString& caption, QRect geometry)
{
    auto* button = new QPushButton(caption, this);
    button->setGeometry(geometry);
    return button;
}

// The keys act for the whole window the panel sits in, as its default and cancel buttons do;
// a disabled button's key does nothing.
void OKCancelControl::addKey(const QKeySequence& key, QPushButton* button)
{
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled() && button->isVisible())
            button->click();
    });
}

void OKCancelControl::Open()
{
    if (mOpen)
        return;
    mOpen = true;
    emit Opening(this);
    RightButton->setText(CancelButtonText);
    LeftButton->setText(ActionButtonText);
}

bool OKCancelControl::ActionButtonEnabled() const
{
    return LeftButton->isEnabled();
}

void OKCancelControl::setActionButtonEnabled(bool enabled)
{
    LeftButton->setEnabled(enabled);
}

void OKCancelControl::showEvent(QShowEvent* event)
{
    Open();
    QWidget::showEvent(event);
}
