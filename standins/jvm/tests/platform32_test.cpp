/*
 * Checks that the tests run as 32-bit x86 code with 4-byte pointers.
 */
#include <gtest/gtest.h>

#include <cstdint>

TEST(Platform32, RunsAs32BitX86) {
  EXPECT_EQ(sizeof(void*), 4u);
  uint32_t esp = 0;
  __asm__ volatile("movl %%esp, %0" : "=r"(esp));
  EXPECT_NE(esp, 0u);
}
