// The framework's app-tracking authorization request. The game runs where there is no such
// request to make, so it does nothing; ATTCheck leaves the note in the log.
#pragma once

#include "engine/core/Component.h"

namespace KALDOR {

class AppTrackingTransparency : public engine::Component {};

}  // namespace KALDOR
