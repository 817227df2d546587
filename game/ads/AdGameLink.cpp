/*
 * Holds the one link object, created empty on first use.
 */
#include "game/ads/AdGameLink.h"

AdGameLink& AdGameLink::Get() {
  static AdGameLink link;
  return link;
}
