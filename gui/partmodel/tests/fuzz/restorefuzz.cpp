// Fuzz target of the design file's restore: the input is a whole design
// file, read in the form its first byte selects, once into a small tree of
// test objects and once into the designer's own document and part classes.
// A crash, a sanitizer report, a time-out, or a tree that reads without
// failure but does not read back the same after being written again in its
// form is a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "gui/partmodel/designfile.h"
#include "gui/partmodel/ormel.h"
#include "gui/partmodel/persistent.h"
#include "gui/partmodel/tests/streamfixtures.h"

namespace {

[[noreturn]] void fault() {
  std::fprintf(stderr, "restorefuzz: a tree read without failure does not read back the same\n");
  std::abort();
}

// Reads, writes again and reads the result; the two writings must agree.
template <class Host>
void roundTrip(const std::string& rootClass, std::string_view input) {
  Host host;
  char type = 0;
  StreamedObject* root = readDesignImage(host, rootClass, input, type);
  std::string first, second;
  const bool clean = root && !host.exceptionPending() && buildDesignImage(host, *root, type, first);
  if (root) host.destroyObject(root);
  if (clean) {
    StreamedObject* again = readDesignImage(host, rootClass, first, type);
    const bool same = again && !host.exceptionPending() && buildDesignImage(host, *again, type, second) &&
                      first == second;
    if (again) host.destroyObject(again);
    if (!same) fault();
  }
  ormel::ormelExceptionFree(ormel::ormelGetGlobalEnvironment());
}

// The test objects' host, whose failure record is its own.
struct TestHost : streamtest::TestHost {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  roundTrip<TestHost>("Node", input);
  roundTrip<OrmelStreamHost>(designImageRootClass(input), input);
  return 0;
}
