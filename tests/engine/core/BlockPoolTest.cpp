#include "engine/core/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Blocks of one size, each filled to its last byte with its own pattern: overlapping blocks or a
// block smaller than asked for would spoil a neighbour's pattern.
struct Filled {
  std::size_t size;
  std::vector<void*> blocks;

  Filled(std::size_t s, int count) : size(s) {
    for (int i = 0; i < count; ++i) {
      void* block = engine::pool::allocate(size);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
      std::memset(block, Pattern(i), size);
      blocks.push_back(block);
    }
  }
  static int Pattern(size_t i) { return static_cast<int>(i * 37 + 1) & 0xff; }
  bool Intact() const {
    for (size_t i = 0; i < blocks.size(); ++i)
      for (size_t b = 0; b < size; ++b)
        if (static_cast<unsigned char*>(blocks[i])[b] != Pattern(i)) return false;
    return true;
  }
  void Free() {
    for (void* block : blocks) engine::pool::deallocate(block, size);
    blocks.clear();
  }
};

// Sizes at and around the steps of the lists, and past the largest pooled size.
TEST(BlockPoolTest, BlocksOfEverySizeAreWholeAndApartThroughFreeingAndReuse) {
  for (std::size_t size : {1, 8, 15, 16, 17, 24, 200, 1023, 1024, 1025, 4096}) {
    SCOPED_TRACE(size);
    Filled first(size, 40);
    Filled other(size == 1 ? 2 : size - 1, 40);  // the neighbouring size, live at the same time
    EXPECT_TRUE(first.Intact());
    first.Free();
    Filled bigger(size + 16, 40);  // the next size up never takes the freed, smaller blocks
    EXPECT_TRUE(bigger.Intact());
    EXPECT_TRUE(other.Intact());
    bigger.Free();
    Filled again(size, 60);  // takes the freed blocks back, and more
    EXPECT_TRUE(again.Intact());
    EXPECT_TRUE(other.Intact());
    again.Free();
    other.Free();
  }
}

// Weak references keep a life token after its object is gone, and may let go of it on any thread.
TEST(BlockPoolTest, TokensLetGoOnAnotherThreadAndThatThreadsBlocksAreGivenBackAtItsEnd) {
  std::vector<std::shared_ptr<char>> tokens;
  for (int i = 0; i < 100; ++i)
    tokens.push_back(std::allocate_shared<char>(engine::pool::Allocator<char>{}, 'a'));
  std::vector<std::weak_ptr<char>> weak(tokens.begin(), tokens.end());
  tokens.clear();
  std::thread([&weak] {
    weak.clear();
    Filled reused(24, 100);
    EXPECT_TRUE(reused.Intact());
    reused.Free();
  }).join();
  Filled here(24, 100);
  EXPECT_TRUE(here.Intact());
  here.Free();
}

}  // namespace
