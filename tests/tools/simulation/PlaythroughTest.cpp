// The store a playthrough starts from: each folder gets its own sequence, whichever sequence's
// store was made first, and what one playthrough stores reaches no other.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/PrefsStore.h"
#include "game/core/StoredKeys.h"
#include "tests/support/TempFolder.h"
#include "tools/simulation/Playthrough.h"

namespace {

TEST(PlaythroughTest, EachFolderStartsWithTheStoreOfItsSequenceAlone) {
  TempFolder folders;
  SeedStores stores;
  auto copy = [&](int sequence, const std::string& name) {
    const std::filesystem::path folder = folders.path() / name;
    std::filesystem::create_directories(folder);
    std::string error;
    EXPECT_TRUE(stores.CopyInto({sequence, "perfect", 1}, folder, error)) << error;
    return folder;
  };
  const int sequences[] = {3, 1, 3, 2};
  for (size_t i = 0; i < std::size(sequences); ++i) copy(sequences[i], std::to_string(i));
  for (size_t i = 0; i < std::size(sequences); ++i) {
    engine::PrefsStore store;
    ASSERT_TRUE(store.open(folders.path() / std::to_string(i)));
    EXPECT_EQ(store.getString(StoredKeys::SequenceNumber), std::to_string(sequences[i])) << i;
    store.setString(StoredKeys::SequenceNumber, "played " + std::to_string(i));
  }

  engine::PrefsStore later;
  ASSERT_TRUE(later.open(copy(3, "later")));
  EXPECT_EQ(later.getString(StoredKeys::SequenceNumber), "3");
}

}  // namespace
