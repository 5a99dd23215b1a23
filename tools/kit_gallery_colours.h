#pragma once

#include <QString>

/// The colour selector's page of the kit gallery: a window of swatches (one of them
/// half-transparent) and the selector opened for it on page `page` (0 to 4). With `shot`, the
/// screen is written to that file once both are shown, and the gallery quits.
int showColourGallery(int page, const QString& shot);
