// Fuzz target of the design file's restore: the input is a whole design
// file, read in the form its first byte selects. A crash, a sanitizer
// report, a time-out, or a tree that reads without failure but does not
// read back the same after being written again in its form is a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "gui/partmodel/designfile.h"
#include "gui/partmodel/tests/streamfixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using streamtest::Node;
  streamtest::TestHost host;
  char type = 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<StreamedObject> root(readDesignImage(host, "Node", input, type));
  if (!root || host.pending) return 0;

  std::string first;
  if (!buildDesignImage(host, *root, type, first)) return 0;  // e.g. a string too long for the binary form
  std::unique_ptr<StreamedObject> again(readDesignImage(host, "Node", first, type));
  std::string second;
  if (!again || host.pending || !buildDesignImage(host, *again, type, second) || first != second) {
    std::fprintf(stderr, "restorefuzz: a tree read without failure does not read back the same\n");
    std::abort();
  }
  return 0;
}
