#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
