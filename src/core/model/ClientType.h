#pragma once

#include <QtGlobal>

namespace core::model {

/// The kind of a game-client window.
namespace ClientType {
constexpr qint64 Classic = 0;  // window class "Ultima Online"
constexpr qint64 Enhanced = 1; // window class "UOWIN"
} // namespace ClientType

} // namespace core::model
