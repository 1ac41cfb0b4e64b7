/*
 * Passes without using project code, showing only that the test program runs.
 */
#include <gtest/gtest.h>
TEST(Placeholder, Runs) { EXPECT_EQ(1, 1); }
