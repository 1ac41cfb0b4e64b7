/*
 * Loads a small test library through plat::Library and the plain load and free calls, and checks
 * which file answers, what its entries return and what the error texts say. The fixture puts the
 * library's folder on LD_LIBRARY_PATH for the length of each test, and some tests add a variable
 * of their own on top. Loads are counted per process, so a handle left open in one test would
 * upset the one that counts references.
 */
#include "platform/win/library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win/error.h"
#include "platform/win/install.h"
#include "platform/win/tests/testtree.h"

namespace {

const std::filesystem::path kTestLibDir = PLATTEST_DIR;
// Built from kTestLibDir, so it must stay below it: constants of one file are initialised in the
// order they are written.
const std::filesystem::path kTestLib = kTestLibDir / "libplattest.so";

using AddFn = int (*)(int, int);
using TwiceFn = int (*)(int);

// The test library is found through LD_LIBRARY_PATH, as a library outside
// the install tree would be.
class LibraryTest : public ::testing::Test {
protected:
  // The missing folder and the empty entry between the two colons come first on purpose: the
  // search has to pass over both to reach the test library.
  ScopedEnv path_{"LD_LIBRARY_PATH", "/nonexistent-dir::" + kTestLibDir.string()};
};

TEST_F(LibraryTest, LoadsByNameWithoutCaseWithOrWithoutDllAndPath) {
  // Mixes a drive letter, forward slashes and a backslash, so the path must be converted before
  // its last part can become libplattest.so.
  const std::string windowsPath = "C:" + kTestLibDir.string() + "\\PlatTest.Dll";
  const std::string names[] = {"plattest",  "PLATTEST",         "PlatTest.DLL",    "plattest.dll",
                               windowsPath, kTestLib.string(), "libplattest.so"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    plat::Library lib(name);
    EXPECT_EQ(lib.name(), name);
    EXPECT_EQ(std::filesystem::canonical(lib.fileName()), std::filesystem::canonical(kTestLib));
    EXPECT_EQ(lib.proc<AddFn>("plattest_add")(2, 3), 5);
  }
}

TEST_F(LibraryTest, FindsAFileWhoseNameOnDiskHasAnotherCase) {
  TestTree tree;
  std::filesystem::copy_file(kTestLib, tree.lib() / "libMixedCase.so");
  // Hides the fixture's search path until the test ends, leaving the tree's lib folder as the one
  // LD_LIBRARY_PATH entry.
  ScopedEnv path("LD_LIBRARY_PATH", tree.lib().string());
  plat::Library lib("MIXEDCASE.DLL");
  EXPECT_EQ(std::filesystem::path(lib.fileName()).filename(), "libMixedCase.so");
  EXPECT_EQ(lib.proc<TwiceFn>("plattest_twice")(21), 42);
}

// A program that links a library from a folder of its own (a test linking
// a library's whole copy) and then loads it by name gets the copy it holds,
// not a second one from the search path.
TEST_F(LibraryTest, ALibraryAlreadyLoadedFromAnotherFolderAnswersALoadByItsName) {
  TestTree tree;
  const std::filesystem::path elsewhere = tree.lib() / "libplattest.so";
  std::filesystem::copy_file(kTestLib, elsewhere);
  plat::Library held(elsewhere.string());
  ScopedEnv standIns("OSTRIN_LIBRARY_PATH", kTestLibDir.string());
  plat::Library byName("PLATTEST.DLL");
  EXPECT_EQ(std::filesystem::canonical(byName.fileName()), std::filesystem::canonical(elsewhere));
  // Two mapped copies of the library would give two addresses for the same entry, so equal
  // addresses show that the held copy answered.
  EXPECT_EQ(byName.proc("plattest_add"), held.proc("plattest_add"));
}

TEST_F(LibraryTest, FindsDeliverablesInTheInstallTree) {
  plat::Library lib("PlatWin.DLL");
  EXPECT_EQ(std::filesystem::canonical(std::filesystem::path(lib.fileName()).parent_path()),
            std::filesystem::canonical(plat::installDir(plat::InstallDir::Lib)));
}

TEST_F(LibraryTest, BindsByOrdinalAndByDecoratedName) {
  plat::Library lib("PLATTEST");
  EXPECT_EQ(lib.proc<AddFn>(1u)(40, 2), 42);
  EXPECT_EQ(lib.proc<TwiceFn>(2u)(4), 8);
  EXPECT_STREQ(lib.proc<const char* (*)()>(7u)(), "plattest");
  EXPECT_EQ(lib.proc(2u), lib.proc("plattest_twice"));

  struct PropertiesWindow {
  } window;
  // The 16 is the length of the class name PropertiesWindow, and Fv marks a function without
  // parameters. The entry is a member function, so the object's address is passed as an explicit
  // first argument.
  const auto propWindow = lib.proc<int (*)(PropertiesWindow*)>("propWindow__16PropertiesWindowFv");
  EXPECT_EQ(propWindow(&window), 42);
}

TEST_F(LibraryTest, FailuresNameWhatWasAskedAndTheLoadersReason) {
  const std::string missingLib = errorOf([] { plat::Library("NoSuchLib.DLL"); });
  EXPECT_NE(missingLib.find("\"NoSuchLib.DLL\""), std::string::npos) << missingLib;
  // The loader's text shows the name that was really tried: lower case, with lib in front and .so
  // in place of .DLL.
  EXPECT_NE(missingLib.find("libnosuchlib.so: cannot open shared object file"), std::string::npos) << missingLib;

  const std::string withPath = errorOf([] { plat::Library("C:\\no\\such\\dir\\X.DLL"); });
  // The drive letter is gone, the backslashes are slashes and X.DLL has become libx.so, while the
  // folders keep their place.
  EXPECT_NE(withPath.find("/no/such/dir/libx.so"), std::string::npos) << withPath;

  plat::Library lib("plattest");
  const std::string missingEntry = errorOf([&] { lib.proc("plattest_none"); });
  EXPECT_NE(missingEntry.find("\"plattest_none\""), std::string::npos) << missingEntry;
  EXPECT_NE(missingEntry.find("undefined symbol: plattest_none"), std::string::npos) << missingEntry;

  // An entry of a library it links is not its own export.
  const std::string foreign = errorOf([&] { lib.proc("malloc"); });
  EXPECT_NE(foreign.find("\"malloc\""), std::string::npos) << foreign;

  const std::string missingOrdinal = errorOf([&] { lib.proc(3u); });
  EXPECT_NE(missingOrdinal.find("ordinal 3 not found"), std::string::npos) << missingOrdinal;

  // This library loads but has no ordinal table, which is reported differently from a table that
  // lacks the number, as with ordinal 3 above.
  plat::Library noTable("platwin");
  const std::string noOrdinals = errorOf([&] { noTable.proc(1u); });
  EXPECT_NE(noOrdinals.find("declares no ordinals"), std::string::npos) << noOrdinals;

  EXPECT_NE(errorOf([] { plat::procAddress(nullptr, "x"); }), "(no error)");
}

TEST_F(LibraryTest, EveryLoadNeedsItsOwnFree) {
  const auto stillLoaded = [] {
    // RTLD_NOLOAD yields a handle only if the library is already in the process, but that handle
    // counts as a reference. Without the dlclose the probe itself would keep the library loaded.
    void* h = dlopen(kTestLib.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
  };
  // The counting below holds only if nothing in the process has the library loaded yet.
  ASSERT_FALSE(stillLoaded());
  plat::ModuleHandle first = plat::loadLibrary("plattest");
  plat::ModuleHandle second = plat::loadLibrary("PLATTEST.DLL");
  EXPECT_EQ(first, second);
  // Both loads gave the same handle, so the first free merely lowers the count from 2 to 1; the
  // second unloads the library.
  EXPECT_TRUE(plat::freeLibrary(first));
  EXPECT_TRUE(stillLoaded());
  EXPECT_TRUE(plat::freeLibrary(second));
  EXPECT_FALSE(stillLoaded());
  EXPECT_FALSE(plat::freeLibrary(nullptr));
}

TEST_F(LibraryTest, MovedLibraryKeepsOneReference) {
  plat::Library a("plattest");
  plat::Library b(std::move(a));
  // The moved-from object must give up its handle, or both destructors would free the one
  // reference.
  EXPECT_EQ(a.handle(), nullptr);
  EXPECT_EQ(b.proc<AddFn>("plattest_add")(1, 1), 2);
}

}  // namespace
