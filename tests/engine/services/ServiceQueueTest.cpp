/*
 * Checks the order in which delayed callbacks are delivered, and that an event's handler list can
 * change while the event is being raised. Queue callbacks run only as the engine advances frames,
 * whereas SdkEvent handlers run directly inside raise().
 */
#include "engine/services/ServiceQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/SdkEvent.h"

namespace engine {
namespace {

TEST(ServiceQueue, DeliversLaterInDueOrderThenSchedulingOrder) {
  Engine engine;
  ServiceQueue& queue = engine.system<ServiceQueue>();
  std::vector<std::string> order;
  // "a" and "c" fall due together, so the order of scheduling decides between them.
  queue.after(0.5, [&] { order.push_back("a"); });
  queue.after(0.1, [&] { order.push_back("b"); });
  queue.after(0.5, [&] { order.push_back("c"); });
  queue.after(0, [&] { order.push_back("now"); });
  EXPECT_TRUE(order.empty());
  engine.runFrame();
  EXPECT_TRUE(order.empty());  // posted by this frame, delivered at the top of the next
  EXPECT_EQ(queue.pending(), 3u);
  // Forty frames of 1/60 s are about 0.67 s, past the longest delay of 0.5 s.
  engine.runFrames(40);
  EXPECT_EQ(order, (std::vector<std::string>{"now", "b", "a", "c"}));
}

TEST(SdkEvent, HandlersMayRemoveThemselvesAndOthersAndAddNewOnes) {
  SdkEvent<int> event;
  std::vector<std::string> calls;
  int second = 0;
  // Declared ahead of add() because the handler captures it by reference and reads the id only
  // when it runs, after the assignment.
  int first = 0;
  first = event.add([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.remove(first);
    event.remove(second);
    event.add([&](int w) { calls.push_back("added " + std::to_string(w)); });
  });
  second = event.add([&](int) { calls.push_back("second"); });
  // The exception must not keep the handlers after it from being called.
  event.add([](int) { throw std::runtime_error("handler failed"); });
  event.add([&](int v) { calls.push_back("last " + std::to_string(v)); });

  event.raise(1);
  event.raise(2);
  // In the first raise "second" is already removed when its turn comes, and the new handler has to
  // wait for the next raise. The throwing, the last and the added handler remain, hence the size
  // of 3.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "last 1", "last 2", "added 2"}));
  EXPECT_EQ(event.size(), 3u);
}

}  // namespace
}  // namespace engine
