/*
 * Keeps a record for each started routine and a list of delayed calls, and runs those that are due
 * when the frame steps call in. Stopping and cancelling only set flags; collect later frees what
 * is flagged, so a routine may stop itself while it runs. Routines and calls may add new ones
 * during a step, so the loops guard against the vectors growing under them.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
  for (auto& r : records_)
    if (r->root) r->root.destroy();
}

RoutineId RoutineScheduler::start(Component* owner, Routine routine) {
  Routine::Handle h = routine.release();
  // An empty routine gives 0, an id that is not handed out otherwise because nextId_ starts at 1.
  if (!h) return 0;
  auto record = std::make_unique<RoutineRecord>();
  record->scheduler = this;
  record->id = nextId_++;
  record->root = h;
  record->leaf = h;
  record->owner = owner;
  // Must be set before the first resume, since the awaiters find the scheduler through it.
  h.promise().record = record.get();
  RoutineRecord& r = *record;
  records_.push_back(std::move(record));
  resume(r);
  return r.id;
}

void RoutineScheduler::suspendOn(RoutineRecord& record, WaitKind kind, double until,
                                 std::function<bool()> condition) {
  record.wait = kind;
  record.until = until;
  record.condition = std::move(condition);
  const long frame = engine_.time().frameCount;
  // A wait begun in frame 10 can end in frame 11 at the earliest, even WaitForSeconds{0}; without
  // this a loop of such waits could resume twice in one frame.
  record.notBeforeFrame = kind == WaitKind::endOfFrame ? frame : frame + 1;
}

void RoutineScheduler::resume(RoutineRecord& record) {
  record.running = true;
  // Cleared before resuming, because the routine sets its next wait while it runs.
  record.wait = WaitKind::none;
  record.leaf.resume();
  record.running = false;
  // Errors of nested routines arrive here too, unless a parent caught them, as each await rethrows
  // into its parent.
  if (record.finished && record.root.promise().error) {
    try {
      std::rethrow_exception(record.root.promise().error);
    } catch (const std::exception& e) {
      Log::error(std::string("Routine stopped by an error: ") + e.what());
    } catch (...) {
      Log::error("Routine stopped by an unknown error");
    }
  }
}

bool RoutineScheduler::due(const RoutineRecord& r) const {
  if (r.finished || r.running || r.wait == WaitKind::none) return false;
  if (engine_.time().frameCount < r.notBeforeFrame) return false;
  switch (r.wait) {
    case WaitKind::nextFrame:
      return true;
    case WaitKind::gameSeconds:
      return engine_.time().time >= r.until - 1e-9;
    case WaitKind::realSeconds:
      return engine_.time().unscaledTime >= r.until - 1e-9;
    case WaitKind::until:
      return r.condition && r.condition();
    case WaitKind::endOfFrame:
    case WaitKind::none:
      return false;
  }
  return false;
}

void RoutineScheduler::resumeDue() {
  // Routines started during the loop lie past n and have already run to their first wait. Indexing
  // survives the vector growing, and the records themselves do not move.
  const size_t n = records_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineRecord& r = *records_[i];
    if (r.wait == WaitKind::endOfFrame) continue;
    bool ready = false;
    try {
      ready = due(r);
    } catch (const std::exception& e) {
      Log::error(std::string("Routine condition failed: ") + e.what());
      // A condition that throws ends its routine instead of failing again every frame.
      r.finished = true;
    }
    if (ready) resume(r);
  }
}

void RoutineScheduler::resumeEndOfFrame() {
  const size_t n = records_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineRecord& r = *records_[i];
    if (!r.finished && !r.running && r.wait == WaitKind::endOfFrame) resume(r);
  }
}

void RoutineScheduler::stop(RoutineId id) {
  for (auto& r : records_)
    if (r->id == id) r->finished = true;
}

void RoutineScheduler::stopAll(const Component* owner) {
  for (auto& r : records_)
    if (r->owner == owner) r->finished = true;
}

bool RoutineScheduler::running(RoutineId id) const {
  return std::any_of(records_.begin(), records_.end(),
                     [id](const auto& r) { return r->id == id && !r->finished; });
}

size_t RoutineScheduler::count() const {
  return static_cast<size_t>(
      std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->finished; }));
}

void RoutineScheduler::collect() {
  // A stopped routine that is still running is kept, since its frame is in use.
  auto dead = std::stable_partition(records_.begin(), records_.end(),
                                    [](const auto& r) { return !r->finished || r->running; });
  // Destroying the root also frees the routines it awaits, whose Routine objects live in its
  // frame.
  for (auto it = dead; it != records_.end(); ++it) (*it)->root.destroy();
  records_.erase(dead, records_.end());
  std::erase_if(invokes_, [](const Invoke& inv) { return inv.cancelled; });
}

InvokeId RoutineScheduler::invoke(Component* owner, float delay, std::function<void()> fn) {
  Invoke inv{nextId_++, owner, Ref<Component>(owner), engine_.time().time + delay, std::move(fn)};
  invokes_.push_back(std::move(inv));
  return invokes_.back().id;
}

void RoutineScheduler::cancelInvoke(InvokeId id) {
  for (auto& inv : invokes_)
    if (inv.id == id) inv.cancelled = true;
}

void RoutineScheduler::cancelAllInvokes(const Component* owner) {
  for (auto& inv : invokes_)
    if (inv.owner == owner) inv.cancelled = true;
}

void RoutineScheduler::forgetOwner(const Component* owner) {
  stopAll(owner);
  cancelAllInvokes(owner);
}

void RoutineScheduler::runDueInvokes() {
  // At time scale 0 nothing runs, not even a call with no delay.
  if (engine_.time().timeScale <= 0) return;
  const double now = engine_.time().time;
  std::vector<size_t> ready;
  for (size_t i = 0; i < invokes_.size(); ++i)
    if (!invokes_[i].cancelled && invokes_[i].due <= now + 1e-9) ready.push_back(i);
  // Calls due at the same time keep the order in which they were made.
  std::stable_sort(ready.begin(), ready.end(),
                   [&](size_t a, size_t b) { return invokes_[a].due < invokes_[b].due; });
  std::vector<std::function<void()>> calls;
  for (size_t i : ready) {
    Invoke& inv = invokes_[i];
    // Flagged before it runs, so it cannot be picked twice. The functions are moved out first
    // because a call may add another and reallocate invokes_.
    inv.cancelled = true;
    // A null owner is allowed and runs; a given owner whose reference has gone empty drops the
    // call.
    if (inv.owner && !inv.ownerRef) continue;
    calls.push_back(std::move(inv.fn));
  }
  for (auto& call : calls) engine_.guarded("delayed call", call);
}

}  // namespace engine
