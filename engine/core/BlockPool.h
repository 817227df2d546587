// Memory for the small engine objects that come and go by the thousand: scene objects, components
// and the life tokens behind weak references. A scene load frees the old scene's and makes the new
// one's in one burst, more blocks of one size than the system allocator keeps at hand, so most of
// them took its slow path; here freed blocks wait on a list per size and are handed out again.
//   void* p = pool::allocate(sizeof(T));  ...  pool::deallocate(p, sizeof(T));
//   std::allocate_shared<char>(pool::Allocator<char>{}, 0);
// Traps: deallocate must get the size allocate got (a class's sized operator delete does, through
// a virtual destructor too). The lists belong to the thread that frees: a block freed on another
// thread waits there, and every list is given back when its thread ends. The lists never shrink
// before that: each size on each thread holds at most as many blocks as were out at once. Under
// AddressSanitizer a block waiting on a list is poisoned, so a use after free is still caught.
#pragma once

#include <cstddef>
#include <new>

namespace engine::pool {

void* allocate(std::size_t size);
void deallocate(void* block, std::size_t size) noexcept;

// For std::allocate_shared: the control block and the object in one pooled block.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(pool::allocate(n * sizeof(T))); }
  void deallocate(T* block, std::size_t n) noexcept { pool::deallocate(block, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const {
    return true;
  }
};

}  // namespace engine::pool
