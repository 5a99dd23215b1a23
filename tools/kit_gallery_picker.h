#pragma once

#include <QString>

/// The date and time picker's page of the kit gallery: the days of a month with a range
/// selected and a day under the pointer, the months of a year, a decade, both time pages and the
/// days in the picker's own colours. With `shot`, the screen is written to that file once all are
/// shown, and the gallery quits.
int showPickerGallery(const QString& shot);
