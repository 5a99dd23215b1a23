#pragma once

#include "core/settings/Colour.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace core::model {

class OverlayPart;

// One overlay file's shapes and the options the settings give it. The file is read once and
// never written.
class Overlay {
public:
    /// Reads the overlay file at `path` (a native path). A missing file, one whose name does not
    /// end in "xml", or one that is no XML document yields an overlay without name or parts.
    explicit Overlay(const QString& path);

    bool Enabled = false;
    QString Name;   // the root's attribute "Name"
    qint64 Order = 0; // enabled overlays are drawn in ascending order
    bool OverrideColor = false;
    core::settings::Colour OverrideColorValue; // used for every part while OverrideColor is on
    QList<std::shared_ptr<OverlayPart>> Parts; // in document order
    QString Path;   // its file name keys the overlay's settings
};

} // namespace core::model
