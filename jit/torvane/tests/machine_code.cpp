// Running hand-assembled code.
#include "machine_code.h"

#include "standins/jvm/vm.h"

#include <atomic>
#include <cstdlib>
#include <regex>
#include <unistd.h>
#include <cstdio>
#include <cinttypes>
#include <thread>

// Calls raw machine code and inspects it: run once or by two threads at the same moment, look up
// its page permissions, or reduce listings and objdump output to comparable strings. The entry
// stub saves the four callee-saved registers, so the called code may clobber them. Those pushes
// take 16 bytes and the return address 4, which puts the code pointer at 20(%esp).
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
    // Only the second thread attaches; index 0 runs on the caller's own thread. Attaching before
    // the count keeps its cost out of the race.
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

std::string mappingAccess(const void* p) {
  FILE* maps = fopen("/proc/self/maps", "r");
  if (!maps) return "";
  std::string access;
  char line[512];
  while (access.empty() && fgets(line, sizeof line, maps)) {
    unsigned long long from = 0, to = 0;
    char perms[8] = {};
    if (sscanf(line, "%llx-%llx %7s", &from, &to, perms) != 3) continue;
    // The range is half-open, and three characters drop the sharing flag: "r-xp" gives "r-x". An
    // unmapped address gives "".
    if (uintptr_t(p) >= from && uintptr_t(p) < to) access.assign(perms, 3);
  }
  fclose(maps);
  return access;
}

std::vector<std::string> listedInstructions(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    const size_t semi = line.find("; ");
    if (semi == std::string::npos) continue;
    line.erase(semi);
    // For a blank prefix npos + 1 wraps to 0, so the line becomes empty but is still listed.
    line.erase(line.find_last_not_of(" \t") + 1);
    line.erase(0, line.find_first_not_of(' '));
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> disassembledMnemonics(const uint8_t* code, size_t length) {
  std::vector<std::string> mnemonics;
  char path[] = "/tmp/torvane-code-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return mnemonics;
  const bool written = write(fd, code, length) == ssize_t(length);
  close(fd);
  if (written) {
    // An x86 instruction has at most 15 bytes, so width 16 keeps each on one line.
    const std::string command = std::string("objdump -D -b binary -m i386 -M intel --insn-width=16 ") + path + " 2>&1";
    if (FILE* pipe = popen(command.c_str(), "r")) {
      const std::regex insn(R"(^\s*[0-9a-f]+:\t(?:[0-9a-f]{2} )+\s*\t([a-z0-9]+).*$)");
      char line[512];
      while (fgets(line, sizeof line, pipe)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        std::smatch m;
        // Headers and error text fail the match; a prefixed instruction yields its prefix, such as
        // "lock".
        if (std::regex_match(text, m, insn)) mnemonics.push_back(m[1].str());
      }
      pclose(pipe);
    }
  }
  unlink(path);
  return mnemonics;
}

}  // namespace torvane_test
