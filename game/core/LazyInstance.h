// The lazy scene lookup behind the static Instance of stand-alone components: when the cached
// instance is absent, search the loaded scene for the first active component of the type. It
// never creates one; a search that finds nothing is repeated on the next call.
#pragma once

#include "engine/core/Engine.h"

// The instance as a plain pointer, nullptr when there is none: for callers that look at it on the
// spot and keep nothing, without copying a reference each time (per-frame checks of a flag).
template <class T>
T* LazyInstancePointer(engine::Ref<T>& cache) {
  if (!cache)
    if (engine::Engine* e = engine::Engine::currentOrNull()) cache = e->findObjectOfType<T>();
  return cache.get();
}

template <class T>
engine::Ref<T> LazyInstance(engine::Ref<T>& cache) {
  LazyInstancePointer(cache);
  return cache;
}
