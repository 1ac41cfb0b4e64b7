// Input played from the event loop while a modal loop runs: the steps one
// after the other, each from its own turn of the loop.
#pragma once

#include <QTimer>

#include <cstddef>
#include <functional>
#include <vector>

namespace canvastest {

// The steps still to be played: a test that ends before its last steps ran
// plays them while its window still exists.
inline int& pendingSteps() {
  static int pending = 0;
  return pending;
}

inline void playLater(std::vector<std::function<void()>> steps, std::size_t next = 0) {
  if (next >= steps.size()) return;
  ++pendingSteps();
  QTimer::singleShot(0, [steps, next] {
    --pendingSteps();
    steps[next]();
    playLater(steps, next + 1);
  });
}

}  // namespace canvastest
