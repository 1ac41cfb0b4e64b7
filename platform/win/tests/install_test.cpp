#include "platform/win/install.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/win/library.h"
#include "platform/win/tests/testtree.h"

namespace fs = std::filesystem;

namespace {

const fs::path kLoadedTestLib = fs::path(PLATTEST_DIR) / "libplattest.so";

// A program file at path, executable.
void program(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\n";
  fs::permissions(path, fs::perms::owner_all);
}

// Where the folders and the staged names of a tree lie, for its root.
struct Expected {
  fs::path root, bin, lib, res, system;
  fs::path merrowedit, platwin, manPage, servicePack;
};

void expectLayout(const Expected& e) {
  EXPECT_EQ(plat::installDir(), e.root);
  EXPECT_EQ(plat::installDir(plat::InstallDir::Bin), e.bin);
  EXPECT_EQ(plat::installDir(plat::InstallDir::Lib), e.lib);
  EXPECT_EQ(plat::installDir(plat::InstallDir::Res), e.res);
  EXPECT_EQ(plat::installDir(plat::InstallDir::System), e.system);
  EXPECT_EQ(plat::installedPath(e.root, "bin/merrowedit"), e.merrowedit);
  EXPECT_EQ(plat::installedPath(e.root, "lib/libplatwin.so"), e.platwin);
  EXPECT_EQ(plat::installedPath(e.root, "share/man/man1/ddsverify.1"), e.manPage);
  EXPECT_EQ(plat::installedPath(e.root, "system/servicepack.txt"), e.servicePack);
}

// A staged tree keeps everything below its root.
TEST(InstallLayout, AStagedTreeHoldsEverythingBelowItsRoot) {
  TestTree tree;
  const fs::path t = tree.root();
  ScopedEnv home("OSTRIN_HOME", t.string() + "/");
  expectLayout({t, t / "bin", t / "lib", t / "res", t / "system", t / "bin/merrowedit", t / "lib/libplatwin.so",
                t / "share/man/man1/ddsverify.1", t / "system/servicepack.txt"});
}

// PREFIX/share/ostrin with PREFIX/lib/ostrin beside it: the programs in
// PREFIX/bin, the libraries in PREFIX/lib/ostrin, the data below the root.
TEST(InstallLayout, AnInstalledTreeSpreadsOverThePrefix) {
  testsupport::TempDir prefixDir("prefix");
  const fs::path p = prefixDir.path();
  const fs::path data = p / "share/ostrin";
  fs::create_directories(data / "res");
  fs::create_directories(p / "lib/ostrin");
  program(p / "bin/mytool");
  fs::copy_file(kLoadedTestLib, p / "lib/ostrin/libplattest.so");
  ScopedEnv home("OSTRIN_HOME", data.string());
  expectLayout({data, p / "bin", p / "lib/ostrin", data / "res", data / "system", p / "bin/merrowedit",
                p / "lib/ostrin/libplatwin.so", p / "share/man/man1/ddsverify.1", data / "system/servicepack.txt"});
  // The programs and libraries of the tool set are found there by name.
  EXPECT_EQ(plat::findToolProgram("MYTOOL.EXE"), p / "bin/mytool");
  plat::Library lib("PLATTEST.DLL");
  EXPECT_EQ(fs::canonical(lib.fileName()), fs::canonical(p / "lib/ostrin/libplattest.so"));
  // Any other folder lies below the data root.
  EXPECT_EQ(plat::installedPath(data, "Skyloom/workbench/gmwb"), data / "Skyloom/workbench/gmwb");
}

// A folder that only looks like the data root (no lib/ostrin beside it) is a
// staged tree of that name.
TEST(InstallLayout, AShareFolderWithoutTheLibrariesIsAStagedTree) {
  testsupport::TempDir prefixDir("prefix");
  const fs::path t = prefixDir.path() / "share/ostrin";
  fs::create_directories(t);
  ScopedEnv home("OSTRIN_HOME", t.string());
  EXPECT_EQ(plat::installDir(plat::InstallDir::Bin), t / "bin");
  EXPECT_EQ(plat::installedPath(t, "lib/libplatwin.so"), t / "lib/libplatwin.so");
}

}  // namespace
