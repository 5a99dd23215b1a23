/*
 * Gives the pure virtual destructor the body that derived destructors call.
 */
#include "core/model/OverlayPart.h"

namespace core::model {

OverlayPart::~OverlayPart() = default;

} // namespace core::model
