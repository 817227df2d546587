#include "engine/core/BlockPool.h"

#include <algorithm>
#include <array>

#if defined(__SANITIZE_ADDRESS__)
#define WILDSHIFT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WILDSHIFT_ASAN 1
#endif
#endif

#ifdef WILDSHIFT_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine::pool {
namespace {

#ifdef WILDSHIFT_ASAN
// A block on a free list may not be touched until it is handed out again.
void Poison(void* block, std::size_t size) {
  ASAN_POISON_MEMORY_REGION(block, size);
}
void Unpoison(void* block, std::size_t size) {
  ASAN_UNPOISON_MEMORY_REGION(block, size);
}
#else
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
#endif

// Sizes go up in steps of 16 (the system allocator's alignment) to 1 KiB; larger blocks are rare
// (a few managers a scene) and go to the system allocator.
constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Lists {
  std::array<FreeBlock*, kLargest / kStep + 1> heads{};
  ~Lists();
};

thread_local Lists t_lists;
// Set once the thread's lists are gone: what is freed later (the main thread's statics at exit)
// goes straight back to the system allocator.
thread_local bool t_listsGone = false;

std::size_t ClassOf(std::size_t size) {
  return std::max<std::size_t>(1, (size + kStep - 1) / kStep);
}

Lists::~Lists() {
  for (std::size_t sizeClass = 0; sizeClass < heads.size(); ++sizeClass)
    while (FreeBlock* block = heads[sizeClass]) {
      Unpoison(block, sizeClass * kStep);
      heads[sizeClass] = block->next;
      ::operator delete(block);
    }
  t_listsGone = true;
}

}  // namespace

void* allocate(std::size_t size) {
  if (size > kLargest) return ::operator new(size);
  const std::size_t sizeClass = ClassOf(size);
  if (!t_listsGone)
    if (FreeBlock*& head = t_lists.heads[sizeClass]) {
      FreeBlock* block = head;
      Unpoison(block, sizeClass * kStep);
      head = block->next;
      return block;
    }
  return ::operator new(sizeClass* kStep);
}

void deallocate(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > kLargest || t_listsGone) {
    ::operator delete(block);
    return;
  }
  const std::size_t sizeClass = ClassOf(size);
  FreeBlock*& head = t_lists.heads[sizeClass];
  head = new (block) FreeBlock{head};
  Poison(block, sizeClass * kStep);
}

}  // namespace engine::pool
