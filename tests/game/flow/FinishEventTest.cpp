/*
 * Checks that the event calls its handlers in order, tolerates removal during a call and keeps its
 * count right under concurrent use.
 */
#include "game/flow/FinishEvent.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(FinishEvent, RaisesInSubscriptionOrderAndHandlersMayRemoveThemselves) {
  FinishEvent event;
  EXPECT_EQ(event.size(), 1u) << "starts with one empty handler";
  std::vector<int> calls;
  // Declared ahead of the handler because the handler captures it by reference and reads the token
  // that add assigns later.
  FinishEvent::Token second = 0;
  event.add([&] { calls.push_back(1); });
  second = event.add([&] {
    calls.push_back(2);
    event.remove(second);
  });
  event.add([&] { calls.push_back(3); });
  event.invoke();
  event.invoke();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));
}

TEST(FinishEvent, ConcurrentAddsAndRemovesLoseNothing) {
  FinishEvent event;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&event] {
      for (int i = 0; i < 200; ++i) {
        const auto token = event.add([] {});
        if (i % 2) event.remove(token);
      }
    });
  for (auto& th : threads) th.join();
  // Each of the 8 threads removes its 100 odd-numbered handlers and keeps 100, so 800 remain
  // beside the initial one.
  EXPECT_EQ(event.size(), 1u + 8 * 100);
}
