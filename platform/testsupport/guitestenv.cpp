// Linked into every test program that opens windows: without a platform
// chosen by the caller, Qt draws offscreen, so the tests need no display.
// Set before main, ahead of the first application object.
#include <cstdlib>

namespace {

const bool kOffscreenChosen = [] {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

}  // namespace
