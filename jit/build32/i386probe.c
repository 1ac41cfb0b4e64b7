/* Prints "i386": run32 runs it to learn whether the kernel runs 32-bit x86
   programs itself. */
#include <stdio.h>

int main(void) {
  puts("i386");
  return 0;
}
