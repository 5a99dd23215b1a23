#pragma once

#include <QString>

/// The menus' page of the kit gallery: the menu bar strip at rest, with an item under the
/// pointer, with an item pressed, and with items behind its chevron whose pop-up is open; the
/// small map button normal, under the pointer, pressed and disabled. With `shot`, the screen is
/// written to that file once the pop-up is open, and the gallery quits.
int showMenusGallery(const QString& shot);
