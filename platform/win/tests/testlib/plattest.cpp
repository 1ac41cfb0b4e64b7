// A small library for the loader tests: plain C entries, an ordinal table and
// an entry exported under a decorated name.
#include "platform/win/exports.h"

#define PLATTEST_EXPORT extern "C" __attribute__((visibility("default")))

PLATTEST_EXPORT int plattest_add(int a, int b) { return a + b; }
PLATTEST_EXPORT int plattest_twice(int a) { return 2 * a; }
PLATTEST_EXPORT const char* plattest_name() { return "plattest"; }

PLAT_ORDINAL_TABLE({1, "plattest_add"}, {2, "plattest_twice"}, {7, "plattest_name"})

// Stands for a member function exported under a decorated name: the caller
// binds it by that name and passes the object.
struct PropertiesWindow {
  int propWindow() { return 42; }
};

int propWindowEntry(PropertiesWindow* window) PLAT_EXPORT_AS(propWindow__16PropertiesWindowFv);
int propWindowEntry(PropertiesWindow* window) { return window->propWindow(); }
