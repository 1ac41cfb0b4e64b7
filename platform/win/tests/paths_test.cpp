/*
 * Checks the path helpers, which work on text alone, and findFileNoCase, which reads a real
 * folder. The splitting functions accept both separators and return pieces of the path as it was
 * written; only toLinuxPath rewrites it.
 */
#include "platform/win/paths.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/win/tests/testtree.h"

namespace {

TEST(Paths, WindowsPathsBecomeLinuxPathsAndSplit) {
  struct Case {
    const char* path;
    const char* linux;
    const char* dir;
    const char* name;
    const char* ext;
    const char* stem;
  };
  // Dots count as an extension only inside the last name and not at its start, so "dir.d\noext"
  // and ".profile" have none, and of "archive.tar.gz" only ".gz" goes. A root keeps its separator
  // as a folder. A doubled separator survives conversion but is dropped whole from the folder
  // part.
  const Case cases[] = {
      {"C:\\work\\src\\ORDERS.RPG", "/work/src/ORDERS.RPG", "C:\\work\\src", "ORDERS.RPG", ".RPG", "C:\\work\\src\\ORDERS"},
      {"d:rel\\x.txt", "rel/x.txt", "d:rel", "x.txt", ".txt", "d:rel\\x"},
      {"C:\\", "/", "C:\\", "", "", "C:\\"},
      {"/usr/lib/libx.so", "/usr/lib/libx.so", "/usr/lib", "libx.so", ".so", "/usr/lib/libx"},
      {"/top", "/top", "/", "top", "", "/top"},
      {"plain", "plain", "", "plain", "", "plain"},
      {"dir.d\\noext", "dir.d/noext", "dir.d", "noext", "", "dir.d\\noext"},
      {"home/.profile", "home/.profile", "home", ".profile", "", "home/.profile"},
      {"a\\\\b", "a//b", "a", "b", "", "a\\\\b"},
      {"archive.tar.gz", "archive.tar.gz", "", "archive.tar.gz", ".gz", "archive.tar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(plat::toLinuxPath(c.path), c.linux);
    EXPECT_EQ(plat::directoryOf(c.path), c.dir);
    EXPECT_EQ(plat::fileNameOf(c.path), c.name);
    EXPECT_EQ(plat::extensionOf(c.path), c.ext);
    EXPECT_EQ(plat::withoutExtension(c.path), c.stem);
  }
}

TEST(Paths, JoinAddsOneSeparator) {
  EXPECT_EQ(plat::joinPath("", "a.txt"), "a.txt");
  EXPECT_EQ(plat::joinPath("/x", "a.txt"), "/x/a.txt");
  EXPECT_EQ(plat::joinPath("/x/", "a.txt"), "/x/a.txt");
  EXPECT_TRUE(plat::equalsNoCase("ZolUtlRc", "zolutlrc"));
  // A common beginning is not enough; the lengths must match too.
  EXPECT_FALSE(plat::equalsNoCase("zolutlrc", "zolutlr"));
  EXPECT_EQ(plat::toLower("KapeNB.DLL"), "kapenb.dll");
}

TEST(Paths, FindFileNoCasePrefersExactNameAndNeverInventsOne) {
  TestTree tree;
  // The first two names differ in case alone, so this test needs a file system that tells them
  // apart.
  for (const char* name : {"Orders.RPG", "ORDERS.rpg", "notes.TXT"}) std::ofstream(tree.root() / name) << "x";

  // An exact name wins wherever it sorts. Without one, "orders.rpg" gets ORDERS.rpg, because
  // capital R sorts before the small r of Orders.RPG.
  EXPECT_EQ(plat::findFileNoCase(tree.root(), "ORDERS.rpg"), tree.root() / "ORDERS.rpg");
  EXPECT_EQ(plat::findFileNoCase(tree.root(), "Orders.RPG"), tree.root() / "Orders.RPG");
  // No exact match: the first match in name order, with its name on disk.
  EXPECT_EQ(plat::findFileNoCase(tree.root(), "orders.rpg"), tree.root() / "ORDERS.rpg");
  EXPECT_EQ(plat::findFileNoCase(tree.root(), "Notes.txt"), tree.root() / "notes.TXT");
  EXPECT_FALSE(plat::findFileNoCase(tree.root(), "missing.txt"));
  EXPECT_FALSE(plat::findFileNoCase(tree.root(), ""));
  // A name with folder parts finds nothing, although its last part matches a file exactly; a
  // missing folder likewise gives an empty result and no exception.
  EXPECT_FALSE(plat::findFileNoCase(tree.root(), "res/../notes.TXT"));
  EXPECT_FALSE(plat::findFileNoCase(tree.root() / "nodir", "notes.TXT"));
}

}  // namespace
