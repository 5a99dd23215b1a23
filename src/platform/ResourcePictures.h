#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace platform {

/// The program's own pictures, which ship as PNG files beside the program.
class ResourcePictures {
public:
    virtual ~ResourcePictures() = default;
    /// The picture of that file name; a null image when it cannot be read.
    virtual QImage read(const QString& fileName) = 0;
    /// One picture made from several files of one picture at different sizes; the largest
    /// readable one. A null image when none can be read.
    virtual QImage readList(const QStringList& fileNames) = 0;
};

} // namespace platform
