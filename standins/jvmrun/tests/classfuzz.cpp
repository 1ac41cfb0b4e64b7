// classfuzz: runs damaged class files on the stand-in machine, interpreted
// and with the JIT attached, and fails when either run ends by a signal
// (an abort, a segmentation fault) instead of a Java exception or a status.
//
//   classfuzz [--seconds N] [--runs N] [--seed N] [--from N] [--keep DIR] CLASSDIR MAINCLASS...
//
// Each run copies CLASSDIR into a fresh folder, damages the class file of
// one of the MAINCLASSes (most changes fall in the bytecode of its methods,
// the rest anywhere in the file) and runs its main in a child process once
// interpreted and once with the JIT; a run that takes longer than two
// seconds is stopped and counts as a loop, not as a fault. Runs are
// reproducible from the seed: run N of seed S damages the file the same way
// every time (--from N starts at run N). A faulting input is copied to DIR (--keep) as
// "<class>-<seed>-<run>.class". Ends 0 when no run faulted, 1 when one did,
// 2 on a wrong command line.
#include "jit/torvane/driver/torvane.h"
#include "standins/jvm/jvm.h"
#include "standins/jvmrun/compileoptions.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr unsigned kRunSeconds = 2;

std::vector<uint8_t> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  return bool(out);
}

// The byte ranges of the methods' bytecode in a class file (empty when the
// file cannot be walked).
struct Range {
  size_t begin, end;
};
class CodeFinder {
 public:
  explicit CodeFinder(const std::vector<uint8_t>& b) : b_(b) {}
  std::vector<Range> find() {
    std::vector<Range> ranges;
    if (!walk(ranges)) ranges.clear();
    return ranges;
  }

 private:
  bool need(size_t n) const { return b_.size() - pos_ >= n; }
  uint32_t u2() { return need(2) ? (pos_ += 2, uint32_t(b_[pos_ - 2] << 8 | b_[pos_ - 1])) : (ok_ = false, 0); }
  uint32_t u4() {
    uint32_t hi = u2();
    return hi << 16 | u2();
  }
  void skip(size_t n) {
    if (need(n)) pos_ += n;
    else ok_ = false;
  }
  bool walk(std::vector<Range>& ranges) {
    skip(8);
    uint32_t count = u2();
    std::vector<std::string> utf8(count);
    for (uint32_t i = 1; ok_ && i < count; ++i) {
      if (!need(1)) return false;
      uint8_t tag = b_[pos_++];
      switch (tag) {
        case 1: {
          uint32_t n = u2();
          if (!need(n)) return false;
          utf8[i].assign(reinterpret_cast<const char*>(&b_[pos_]), n);
          pos_ += n;
          break;
        }
        case 3: case 4: skip(4); break;
        case 5: case 6: skip(8); ++i; break;
        case 7: case 8: case 16: skip(2); break;
        case 15: skip(3); break;
        case 9: case 10: case 11: case 12: case 18: skip(4); break;
        default: return false;
      }
    }
    skip(6);
    skip(2 * u2());
    for (int member = 0; member < 2 && ok_; ++member) {
      uint32_t n = u2();
      for (uint32_t m = 0; ok_ && m < n; ++m) {
        skip(6);
        uint32_t attrs = u2();
        for (uint32_t a = 0; ok_ && a < attrs; ++a) {
          uint32_t name = u2();
          uint32_t length = u4();
          size_t body = pos_;
          if (member == 1 && name < count && utf8[name] == "Code" && length >= 8) {
            pos_ += 4;
            uint32_t codeLength = u4();
            if (ok_ && codeLength && need(codeLength)) ranges.push_back({pos_, pos_ + codeLength});
          }
          pos_ = body;
          skip(length);
        }
      }
    }
    return ok_;
  }

  const std::vector<uint8_t>& b_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Damages a class file: one to four changes, most of them in bytecode.
void damage(std::vector<uint8_t>& bytes, std::mt19937& rng) {
  const std::vector<Range> code = CodeFinder(bytes).find();
  const int changes = 1 + int(rng() % 4);
  static const uint8_t kValues[] = {0x00, 0x01, 0x7f, 0x80, 0xff, 0x10, 0x2a, 0xb6, 0xb7, 0xb8, 0xa7, 0x57, 0x59};
  for (int c = 0; c < changes; ++c) {
    size_t at;
    if (!code.empty() && rng() % 8 != 0) {
      const Range& r = code[rng() % code.size()];
      at = r.begin + rng() % (r.end - r.begin);
    } else {
      at = rng() % bytes.size();
    }
    switch (rng() % 3) {
      case 0: bytes[at] ^= uint8_t(1u << (rng() % 8)); break;
      case 1: bytes[at] = kValues[rng() % sizeof kValues]; break;
      default: bytes[at] = uint8_t(rng()); break;
    }
  }
}

// Runs main of `name` from `folder` in a child process; answers the signal
// that ended it (0 when it ended by a status or was stopped as a loop).
int runChild(const fs::path& folder, const std::string& name, bool jit) {
  fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    perror("classfuzz: fork");
    exit(2);
  }
  if (pid == 0) {
    alarm(kRunSeconds);
    jvm::VmOptions options;
    options.classPath = {jvm::bootClassFolder(), folder.string()};
    options.heapSize = 64u << 20;
    options.output = [](int, const std::string&) {};
    if (jit) setenv("DARU_COMPILEOPT", jvmrun::kDefaultCompileOptions, 1);
    int status;
    {
      jvm::Vm vm(options);
      if (jit && java_lang_Compiler_start(vm.linkVector()) != 0) _exit(3);
      status = vm.launch(name.c_str(), {});
    }
    _exit(status);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      perror("classfuzz: waitpid");
      exit(2);
    }
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) != SIGALRM) return WTERMSIG(status);
  return 0;
}

int usage() {
  fputs("usage: classfuzz [--seconds N] [--runs N] [--seed N] [--from N] [--keep DIR] CLASSDIR MAINCLASS...\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long seconds = 0, runs = 0, seed = 1, from = 0;
  std::string keep;
  int i = 1;
  for (; i + 1 < argc && strncmp(argv[i], "--", 2) == 0; i += 2) {
    char* end = nullptr;
    const unsigned long value = strtoul(argv[i + 1], &end, 10);
    if (strcmp(argv[i], "--keep") == 0) keep = argv[i + 1];
    else if (*end) return usage();
    else if (strcmp(argv[i], "--seconds") == 0) seconds = value;
    else if (strcmp(argv[i], "--runs") == 0) runs = value;
    else if (strcmp(argv[i], "--seed") == 0) seed = value;
    else if (strcmp(argv[i], "--from") == 0) from = value;
    else return usage();
  }
  if (argc - i < 2 || (!seconds && !runs)) return usage();
  const fs::path source = argv[i];
  const std::vector<std::string> classes(argv + i + 1, argv + argc);

  std::error_code ec;
  const fs::path work = fs::temp_directory_path() / ("classfuzz." + std::to_string(getpid()));
  fs::remove_all(work, ec);
  fs::copy(source, work, fs::copy_options::recursive, ec);
  if (ec) {
    fprintf(stderr, "classfuzz: cannot copy %s: %s\n", source.c_str(), ec.message().c_str());
    return 2;
  }
  const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int faults = 0;
  unsigned long run = from;
  for (; (!runs || run < from + runs) && (!seconds || std::chrono::steady_clock::now() < stop); ++run) {
    std::mt19937 rng(uint32_t(seed * 1000003u + run));
    const std::string& name = classes[run % classes.size()];
    const fs::path file = work / (name + ".class");
    const std::vector<uint8_t> original = readFile(source / (name + ".class"));
    if (original.empty()) {
      fprintf(stderr, "classfuzz: no class file %s\n", (source / (name + ".class")).c_str());
      fs::remove_all(work, ec);
      return 2;
    }
    std::vector<uint8_t> bytes = original;
    damage(bytes, rng);
    if (!writeFile(file, bytes)) {
      fprintf(stderr, "classfuzz: cannot write %s\n", file.c_str());
      fs::remove_all(work, ec);
      return 2;
    }
    for (bool jit : {false, true}) {
      if (const int sig = runChild(work, name, jit)) {
        ++faults;
        fprintf(stderr, "classfuzz: %s, seed %lu run %lu, %s: ended by signal %d (%s)\n", name.c_str(), seed, run,
                jit ? "with the JIT" : "interpreted", sig, strsignal(sig));
        if (!keep.empty()) {
          fs::create_directories(keep, ec);
          writeFile(fs::path(keep) / (name + "-" + std::to_string(seed) + "-" + std::to_string(run) + ".class"), bytes);
        }
        break;
      }
    }
    if (!writeFile(file, original)) break;
  }
  fs::remove_all(work, ec);
  printf("classfuzz: %lu runs, %d faulted\n", run - from, faults);
  return faults ? 1 : 0;
}
