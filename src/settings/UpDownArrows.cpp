/*
 * Builds two stacked tool buttons whose clicks are passed on as the widget's own signals, one for
 * up and one for down.
 */
#include "settings/UpDownArrows.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* arrow(QWidget* parent, Qt::ArrowType direction)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(direction);
    button->setFocusPolicy(Qt::NoFocus);
    // A held button keeps emitting clicked, so the field goes on stepping until the mouse is let
    // go.
    button->setAutoRepeat(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

} // namespace

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent), mUp(arrow(this, Qt::UpArrow)), mDown(arrow(this, Qt::DownArrow))
{
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mUp);
    layout->addWidget(mDown);
    connect(mUp, &QToolButton::clicked, this, &UpDownArrows::UpPressed);
    connect(mDown, &QToolButton::clicked, this, &UpDownArrows::DownPressed);
}
