// The lazy scene lookup behind the static Instance of stand-alone components: when the cached
// instance is absent, search the loaded scene for the first active component of the type. It
// never creates one; a search that finds nothing is repeated on the next call.
#pragma once

#include "engine/core/Engine.h"

template <class T>
engine::Ref<T> LazyInstance(engine::Ref<T>& cache) {
  if (!cache)
    if (engine::Engine* e = engine::Engine::currentOrNull()) cache = e->findObjectOfType<T>();
  return cache;
}
