/*
 * Passes clips from callers to one worker thread through a queue; `mutex_` guards the queue and
 * the stop flag.
 */
#include "engine/audio/ClipMaker.h"

#include <algorithm>
#include <utility>

namespace engine {

// `thread_` is declared last, so the lock, queue and flag exist before `run` touches them.
ClipMaker::ClipMaker() : thread_([this] { run(); }) {}

ClipMaker::~ClipMaker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_one();
  thread_.join();
}

void ClipMaker::request(std::shared_ptr<const AudioClip> clip) {
  if (!clip || clip->isMade()) return;
  {
    std::lock_guard lock(mutex_);
    if (std::find(queue_.begin(), queue_.end(), clip) != queue_.end()) return;
    queue_.push_back(std::move(clip));
  }
  wake_.notify_one();
}

void ClipMaker::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    std::shared_ptr<const AudioClip> clip = std::move(queue_.front());
    queue_.pop_front();
    // Unlocked while the samples are made, so `request` does not wait for a long clip.
    lock.unlock();
    clip->make();
    clip.reset();
    lock.lock();
  }
}

}  // namespace engine
