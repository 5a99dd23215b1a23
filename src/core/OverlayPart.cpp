/*
 * Defines the destructor of OverlayPart out of line, with default behaviour.
 */
#include "core/OverlayPart.h"

OverlayPart::~OverlayPart() = default;
