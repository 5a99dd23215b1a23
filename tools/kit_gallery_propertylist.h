#pragma once

#include <QString>

/// The property list's page of the kit gallery: one list in the built-in look with a row of
/// every property type (one row selected), and one in a custom style. With `shot`, the screen
/// is written to that file once both are shown, and the gallery quits. `edit` opens an editor
/// first: "inplace" (both lists' in-place editors), "string", "list", "date" or "time".
int showPropertyListGallery(const QString& shot, const QString& edit = {});
