// Runs the routines and delayed calls of one engine: resumes them at their steps of the frame and
// stops them with their owners.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;
class Engine;

struct RoutineRecord {
  RoutineScheduler* scheduler = nullptr;
  RoutineId id = 0;
  Routine::Handle root;
  Routine::Handle leaf;  // the innermost routine that is waiting
  Component* owner = nullptr;
  WaitKind wait = WaitKind::none;
  double until = 0;
  long notBeforeFrame = 0;
  std::function<bool()> condition;
  bool running = false;
  bool finished = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts the routine and runs it to its first wait. owner may be null for engine routines.
  RoutineId start(Component* owner, Routine routine);
  void stop(RoutineId id);
  void stopAll(const Component* owner);
  bool running(RoutineId id) const;
  size_t count() const;

  InvokeId invoke(Component* owner, float delay, std::function<void()> fn);
  void cancelInvoke(InvokeId id);
  void cancelAllInvokes(const Component* owner);
  // Drops delayed calls whose owner is destroyed.
  void forgetOwner(const Component* owner);

  // Frame steps.
  void resumeDue();
  void runDueInvokes();
  void resumeEndOfFrame();
  // Frees the frames of finished and stopped routines; never while one of them runs.
  void collect();

  Engine& engine() const { return engine_; }
  void suspendOn(RoutineRecord& record, WaitKind kind, double until = 0,
                 std::function<bool()> condition = {});

 private:
  struct Invoke {
    InvokeId id;
    Component* owner;
    Ref<Component> ownerRef;
    double due;
    std::function<void()> fn;
    bool cancelled = false;
  };

  void resume(RoutineRecord& record);
  bool due(const RoutineRecord& record) const;

  Engine& engine_;
  std::vector<std::unique_ptr<RoutineRecord>> records_;
  std::vector<Invoke> invokes_;
  RoutineId nextId_ = 1;
};

}  // namespace engine
