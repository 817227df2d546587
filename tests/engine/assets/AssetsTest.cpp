#include "engine/assets/Assets.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

struct Probe : Asset {
  static constexpr const char* assetType = "Test.Probe";
  int level = 0;
};

void from_json(const nlohmann::json& j, Probe& p) {
  p.level = j.value("level", 0);
}

// An asset root of its own on disk for one test; the usual one comes back afterwards.
class AssetRootTest : public ::testing::Test {
 protected:
  void SetUp() override { Assets::setRoot(folder_.path()); }
  void TearDown() override {
    for (Probe* p : loaded_) Assets::destroy(*p);
    Assets::setRoot(previous_);
  }
  void Write(const std::string& path, const std::string& text) {
    const auto file = folder_.path() / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  std::vector<Probe*> LoadAll() { return loaded_ = Assets::loadAll<Probe>(""); }

 private:
  std::filesystem::path previous_ = Assets::root();
  TempFolder folder_;
  std::vector<Probe*> loaded_;
};

}  // namespace

// A search by type passes over files that never name it; those that do are read in full.
TEST_F(AssetRootTest, SearchByTypeReadsOnlyFilesOfThatType) {
  Write("a/Other", R"({"$type": "Test.Other", "level": 1})");
  Write("b/Layout", R"({"nodes": [1, 2, 3]})");
  Write("c/Broken", R"({"$type": "Test.Probe", "level": )");
  Write("d/Commented", "// tuning\n{\"level\": 4, \"$type\": \"Test.Probe\"}");
  Write("e/Quoted", R"({"$type": "Test.Other", "note": "Test.Probe", "level": 5})");
  LogCapture log;
  const std::vector<Probe*> found = LoadAll();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->level, 4);
  EXPECT_EQ(found[0]->assetPath(), "d/Commented");
  EXPECT_EQ(log.count(LogLevel::error, "Asset c/Broken is not valid JSON"), 1);
  EXPECT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(Assets::readJson("a/Other").value().value("level", 0), 1) << "a plain read still reads";
}
