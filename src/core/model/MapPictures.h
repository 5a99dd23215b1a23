#pragma once

#include <QImage>
#include <QString>

namespace core::model {

// Opening a facet's map image from the resource folder. Pictures are QImage so that loader
// threads may read them.

/// Reads a ".png" or ".jpg" image, chosen by the path's last three characters; a null image for
/// an empty path, any other ending, or a file that cannot be read.
QImage OpenMap(const QString& path);

/// Reads a PNG image; a null image for an empty path or a file that cannot be read.
QImage OpenPNG(const QString& path);

} // namespace core::model
