#include "engine/core/BlockPool.h"

#include <algorithm>
#include <array>

namespace engine::pool {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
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

Lists::~Lists() {
  for (FreeBlock*& head : heads)
    while (head) {
      FreeBlock* next = head->next;
      ::operator delete(head);
      head = next;
    }
  t_listsGone = true;
}

std::size_t ClassOf(std::size_t size) {
  return std::max<std::size_t>(1, (size + kStep - 1) / kStep);
}

}  // namespace

void* allocate(std::size_t size) {
  if (!kPooled || size > kLargest) return ::operator new(size);
  const std::size_t sizeClass = ClassOf(size);
  if (!t_listsGone)
    if (FreeBlock*& head = t_lists.heads[sizeClass]) {
      FreeBlock* block = head;
      head = block->next;
      return block;
    }
  return ::operator new(sizeClass* kStep);
}

void deallocate(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kPooled || size > kLargest || t_listsGone) {
    ::operator delete(block);
    return;
  }
  FreeBlock*& head = t_lists.heads[ClassOf(size)];
  head = new (block) FreeBlock{head};
}

}  // namespace engine::pool
