#include "core/model/OverlayPart.h"

OverlayPart::~OverlayPart() = default;
