// The coin balance: one owner that stores "Gold", refuses a spend it cannot cover, and keeps the
// HUD's coin label in step with every change.
#include "game/core/Wallet.h"

#include <climits>

#include "engine/core/Log.h"
#include "tests/game/flow/FlowScene.h"

namespace {

class WalletTest : public FlowScene {
 protected:
  std::string Label() { return Hud().goldText->text(); }
};

TEST_F(WalletTest, TheBalanceOutlivesASceneLoadAndARestartOnlyOnceSaved) {
  Store(StoredKeys::Gold, 300);
  Load();
  EXPECT_EQ(Coins().Balance(), 300);
  Coins().Add(50);
  Load();
  EXPECT_EQ(Coins().Balance(), 300) << "coins not yet banked are gone with the scene";

  Coins().Add(50);
  Coins().Save();
  Load();
  EXPECT_EQ(Coins().Balance(), 350);

  // Closing the store and reading the same folder through a second one stands in for a restart of
  // the game.
  store.close();
  engine::PrefsStore reopened;
  ASSERT_TRUE(reopened.open(folder.path()));
  engine::Prefs::use(&reopened);
  Load();
  EXPECT_EQ(Coins().Balance(), 350);
  EXPECT_EQ(Label(), "350");
  // reopened ends with this test body, so Prefs has to point back at the fixture's store before
  // then.
  engine::Prefs::use(&store);
}

TEST_F(WalletTest, ASpendItCannotCoverChangesNothing) {
  Store(StoredKeys::Gold, 100);
  Load();
  // 101 is one coin too many, and -5 would raise the balance if it were simply subtracted. After
  // each refusal the balance, the stored value and the label are all still 100.
  for (int refused : {101, -5, INT_MAX}) {
    EXPECT_FALSE(Coins().Spend(refused)) << refused;
    EXPECT_EQ(Coins().Balance(), 100);
    EXPECT_EQ(Stored(StoredKeys::Gold), 100);
    EXPECT_EQ(Label(), "100");
  }
  EXPECT_TRUE(Coins().Spend(100));
  EXPECT_EQ(Coins().Balance(), 0);
  EXPECT_EQ(Stored(StoredKeys::Gold), 0) << "a spend is stored at once";
}

TEST_F(WalletTest, TheLabelFollowsEveryChange) {
  Load();
  EXPECT_EQ(Label(), "0");
  Coins().Add(25);
  EXPECT_EQ(Label(), "25");
  Coins().Spend(5);
  EXPECT_EQ(Label(), "20");
  // The bonus adds 3000 to the 20 left after the spend.
  Game().BonusClaimReward();
  EXPECT_EQ(Label(), "3020");
}

TEST_F(WalletTest, AStoredBalanceOutOfRangeStartsAtZeroAndAdditionsStopAtTheTop) {
  engine::LogCapture log;
  Store(StoredKeys::Gold, -40);
  Load();
  EXPECT_EQ(Coins().Balance(), 0);
  EXPECT_TRUE(log.contains("Stored \"Gold\" is -40, below 0: the balance starts at 0"));

  // Adding 3000 to a balance 10 below INT_MAX would overflow an int; the wallet stops at INT_MAX
  // instead.
  Store(StoredKeys::Gold, INT_MAX - 10);
  Load();
  Coins().Add(3000);
  EXPECT_EQ(Coins().Balance(), INT_MAX);
  Coins().Add(-7);
  EXPECT_EQ(Coins().Balance(), INT_MAX) << "a negative payment is refused";
}

}  // namespace
