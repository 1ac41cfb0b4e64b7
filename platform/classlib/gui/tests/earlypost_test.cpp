// Calls posted to the GUI thread before the application object exists run
// once it does, in their order (this program makes no application first).
#include <gtest/gtest.h>

#include <vector>

#include "platform/classlib/gui/guithread.h"

TEST(EarlyPosts, RunOnceTheApplicationExists) {
  std::vector<int> order;
  postToGuiThread([&] { order.push_back(1); });
  postToGuiThread([&] { order.push_back(2); });
  ensureApplication();
  postToGuiThread([&] { order.push_back(3); });
  deliverPendingSends();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}
