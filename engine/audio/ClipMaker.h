// Makes clips' samples on a thread of its own, one after another in the order asked, so that a
// long clip (a music theme takes a tenth of a second or more) never holds up a frame. Check
// `AudioClip::isMade` to know when a clip is ready. Its destructor waits for the clip in hand and
// drops the rest.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipMaker {
 public:
  ClipMaker();
  ~ClipMaker();
  ClipMaker(const ClipMaker&) = delete;
  ClipMaker& operator=(const ClipMaker&) = delete;

  // Queues a clip not made yet; one already made or already queued is left alone.
  void request(std::shared_ptr<const AudioClip> clip);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<const AudioClip>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine
