// Running hand-assembled code.
#include "machine_code.h"

#include "standins/jvm/vm.h"

#include <atomic>
#include <thread>

asm(R"(
    .text
    .globl torvane_test_run_code
torvane_test_run_code:
    push %ebx
    push %esi
    push %edi
    push %ebp
    call *20(%esp)
    pop %ebp
    pop %edi
    pop %esi
    pop %ebx
    ret
)");

namespace torvane_test {

std::array<uint32_t, 2> raceThrough(const void* code) {
  std::atomic<int> ready{0};
  std::array<uint32_t, 2> answers{};
  auto run = [&](int i) {
    jvm::ExecEnv* ee = i ? jvm::attachThread() : nullptr;
    ready.fetch_add(1);
    while (ready.load() < 2) {
    }
    answers[size_t(i)] = torvane_test_run_code(code);
    if (ee) jvm::detachThread(ee);
  };
  std::thread racer(run, 1);
  run(0);
  racer.join();
  return answers;
}

}  // namespace torvane_test
