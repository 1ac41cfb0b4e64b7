// supportinfo: shows the installed product's levels for a support call.
#include "platform/classlib/gui/iapp.h"
#include "tools/supportinfo/supportinfo.h"

int main(int argc, char** argv) {
  IApplication::current().setArgs(argc, argv);
  const int result = supportinfo::runApplet();
  // OK and Cancel end well; an error box, or a dialog that could not be made,
  // says so in the exit status.
  if (result == 1 || result == 2) return 0;
  return result == 0 ? 1 : 2;
}
