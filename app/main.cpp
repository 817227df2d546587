#include "engine/core/Log.h"

int main() {
  engine::Log::info("Wildshift");
  return 0;
}
