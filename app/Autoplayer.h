// Plays the game headless through the controls a person uses: it taps what the screen shows (tap
// to play, the animal buttons, the result and game-over controls, the offers it declines) by
// sending pointer presses at the controls' screen positions. To decide it looks only at what a
// person sees: the screens, the level's segments and where the racer is.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/AutoplayPolicy.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/race/Animals.h"

#include "engine/ui/Button.h"

namespace engine {
class Collider;
}
class Player;

class Autoplayer {
 public:
  Autoplayer(engine::Engine& engine, AutoplayPolicy policy, uint64_t seed);

  // Looks at the screen before a frame and queues the taps a person would make in it.
  void BeforeFrame();
  // Accept every rewarded-video offer through its control (revive, more coins, claims, bonus
  // play and bonus reward) instead of declining it.
  void AcceptVideos(bool accept) { acceptVideos_ = accept; }
  // On each start page, buy the first upgrade offer the balance covers (--spend).
  void Spend(bool spend) { spend_ = spend; }
  // On each start page, open the feeding screen, buy the first food the balance covers for the
  // first hungry animal and close it again (--feed).
  void Feed(bool feed) { feed_ = feed; }

 private:
  struct Segment {
    float startZ = 0;  // where the segment's surface (or bridge) begins in the player's lane
    // Where the racer's back leaves the segment's entry volume, which puts it on the surface.
    float landZ = 0;
    bool water = false;
    Animals animal = Animals::Leopard;
  };

  // A tap on the creature for a segment, due at a game time.
  struct Pick {
    Animals animal;
    double due;
  };

  void NewScene();
  bool AnswerScreens();
  // Presses the first upgrade button whose coin price the balance covers; false when none.
  bool BuyUpgrade();
  // Works the feeding screen: answers its tutorial (as every policy does) and, with --feed, feeds
  // one animal. True while it is busy there.
  bool Feeding();
  // The first animal of the screen that bought food can still feed, if any.
  static std::optional<Animals> HungryAnimal();
  // Taps a video offer on screen that has not been taken since it appeared.
  bool AcceptVideoOffer();
  void Race();
  void ReadSegments();
  static Segment Entry(const engine::GameObject& segment, float lane);
  static bool Swims(Animals animal);
  Animals Choose(Animals built);
  // The creature to tap when the racer is stuck in front of it.
  Animals Rescue(float front) const;
  // The racer's collider, looked up again only when the hierarchy changes (new components move its
  // version) or the one found goes.
  const engine::Collider* Body(const Player& player);

  using Controls = std::vector<engine::Ref<engine::ui::Button>>;
  // The race screen's controls called name, nullptr when it has none.
  const Controls* Find(std::string_view name) const;
  // The first of the controls (or the control called name) a tap at its centre would reach, or
  // nullptr.
  engine::ui::Button* Shown(const Controls* controls) const;
  engine::ui::Button* Shown(std::string_view name) const { return Shown(Find(name)); }
  engine::ui::Button* Shown(engine::ui::Button* button) const;
  void Tap(engine::ui::Button& button);

  engine::Engine& engine_;
  AutoplayPolicy policy_;
  engine::Random random_;
  int sceneLoads_ = -1;
  long sceneFrame_ = 0;
  long continueSeenAt_ = -1;  // the scene frame the result screen's continue control came up
  std::vector<Segment> segments_;
  size_t next_ = 0;  // the next segment to pick a creature for
  std::optional<Pick> pick_;
  float progress_ = 0;     // the racer's height plus distance when it last got somewhere
  double progressAt_ = 0;  // and the game time then
  bool acceptVideos_ = false;
  bool spend_ = false;
  bool shopped_ = false;  // this start page's purchase has been looked for
  bool feed_ = false;
  bool fed_ = false;            // this start page's feeding has been looked for
  long feedWaitUntil_ = 0;      // the scene frame the feeding screen has settled by
  long mysteryPressedAt_ = -1;  // the scene frame the tutorial's mystery food was pressed
  bool revived_ = false;        // the racer was seen dead and may come back
  // The video offers tapped and still on screen: each is taken once for as long as it stays.
  std::set<std::string> taken_;
  // The race screen's controls by name, read once per scene, those of one name in screen order.
  // Several are looked for every frame: found by hash, without a string made for each.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, Controls, NameHash, std::equal_to<>> controls_;
  const Player* bodyOf_ = nullptr;
  engine::Ref<engine::Collider> body_;
  bool bodyFound_ = false;
  uint64_t bodyVersion_ = 0;
  // Those looked at every frame, found by name once per scene (nullptr: none of that name).
  std::vector<const Controls*> videoOffers_;  // one for each name of the video offers
  std::vector<const Controls*> dismiss_;      // one for each name of the screens' dismissals
  const Controls* tapToPlay_ = nullptr;
  const Controls* tryAgain_ = nullptr;
  const Controls* bonusLoss_ = nullptr;
  const Controls* continue_ = nullptr;
};
