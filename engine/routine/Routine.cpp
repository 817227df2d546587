/*
 * Moves control between routines and their scheduler. A wait notes its kind and deadline in the
 * record through suspendOn, while awaiting another routine jumps straight into it and its end
 * jumps back. Nested routines share one record, whose leaf is the one to resume.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Engine.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {
namespace {

RoutineRecord& recordOf(Routine::Handle h) {
  return *h.promise().record;
}

}  // namespace

// Returning the parent's handle resumes it without deepening the stack. Only the outermost
// routine, which has no parent, marks the record finished.
std::coroutine_handle<> Routine::promise_type::Final::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    p.record->leaf = p.parent;
    return p.parent;
  }
  p.record->finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.record = parent.promise().record;
  child.parent = parent;
  child.record->leaf = handle_;
  return handle_;
}

// Rethrows the child's error inside the parent, which may catch it.
void Routine::await_resume() {
  if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  RoutineRecord& r = recordOf(h);
  r.scheduler->suspendOn(r, WaitKind::gameSeconds, r.scheduler->engine().time().time + seconds);
}

void WaitForRealSeconds::await_suspend(Routine::Handle h) const {
  RoutineRecord& r = recordOf(h);
  r.scheduler->suspendOn(r, WaitKind::realSeconds,
                         r.scheduler->engine().time().unscaledTime + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineRecord& r = recordOf(h);
  r.scheduler->suspendOn(r, WaitKind::nextFrame);
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
  RoutineRecord& r = recordOf(h);
  r.scheduler->suspendOn(r, WaitKind::endOfFrame);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineRecord& r = recordOf(h);
  r.scheduler->suspendOn(r, WaitKind::until, 0, condition);
}

}  // namespace engine
