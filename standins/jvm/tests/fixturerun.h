// Runs a fixture program under the machine, collecting what it prints.
#pragma once

#include "standins/jvm/jvm.h"

#include <string>

struct FixtureRun {
  int status = 0;
  std::string out, err, uncaught;
};

inline std::string fixtureClassFolder() { return std::string(JVM_FIXTURE_DIR) + "/fixtures"; }

// A machine's options that find the boot classes and the fixture programs.
inline jvm::VmOptions fixtureVmOptions() {
  jvm::VmOptions options;
  options.classPath = {jvm::bootClassFolder(), fixtureClassFolder()};
  return options;
}

inline FixtureRun runFixture(const char* name, uint32_t heapSize = 32u << 20) {
  FixtureRun r;
  jvm::VmOptions options = fixtureVmOptions();
  options.heapSize = heapSize;
  options.output = [&r](int fd, const std::string& text) { (fd == 2 ? r.err : r.out) += text; };
  jvm::Vm vm(options);
  r.status = vm.runMain(name, &r.uncaught);
  return r;
}
