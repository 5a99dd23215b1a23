#pragma once

#include <QImage>
#include <QString>

namespace core::model {

// One marker icon picture; markers name it in strIcon. Made once at start-up, never changed.
class MarkerIcon {
public:
    MarkerIcon(const QString& name, const QString& display, const QImage& image)
        : Display(display), Image(image), Name(name)
    {
    }

    QString Display; // shown to the user
    QImage Image;
    QString Name;    // what markers refer to
};

} // namespace core::model
