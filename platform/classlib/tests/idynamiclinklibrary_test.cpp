#include "platform/classlib/idynamiclinklibrary.h"

#include <gtest/gtest.h>

#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/resourcefile.h"
#include "platform/win/tests/testtree.h"

namespace {

using AddFn = int (*)(int, int);

std::string accessErrorOf(auto&& call) {
  try {
    call();
  } catch (const IAccessError& e) {
    EXPECT_STREQ(e.name(), "IAccessError");
    return e.text();
  }
  return "(no error)";
}

class ClassLibraryLoading : public ::testing::Test {
protected:
  void SetUp() override {
    plat::writeResourceFile(tree_.res() / "ZOLUTLRC.res",
                            {{{plat::ResourceType::String, 112}, "E Message library %1 cannot be loaded."}});
    plat::writeResourceFile(tree_.res() / "plattest.res", {{{plat::ResourceType::String, 1}, "test library"}});
  }
  InstalledTestTree tree_;
  ScopedEnv path_{"LD_LIBRARY_PATH", PLATTEST_DIR};
};

TEST_F(ClassLibraryLoading, DynamicLibraryBindsEntriesAndReadsItsResources) {
  IDynamicLinkLibrary lib("PlatTest.DLL");
  EXPECT_TRUE(lib.handle().isValid());
  EXPECT_EQ(lib.fileName(), IString("PlatTest.DLL"));
  EXPECT_EQ(reinterpret_cast<AddFn>(lib.procAddress("plattest_add"))(2, 2), 4);
  EXPECT_EQ(lib.procAddress(1ul), lib.procAddress("plattest_add"));
  EXPECT_EQ(lib.loadString(1), IString("test library"));

  // Another object on the same module holds its own reference.
  IDynamicLinkLibrary same(lib.handle());
  EXPECT_EQ(same.handle(), lib.handle());
  EXPECT_EQ(same.moduleFileName(), lib.moduleFileName());
  EXPECT_EQ(same.loadString(1), IString("test library"));
}

TEST_F(ClassLibraryLoading, FailuresAreAccessErrorsWithTheNames) {
  const std::string missing = accessErrorOf([] { IDynamicLinkLibrary("NOSUCHLIB"); });
  EXPECT_NE(missing.find("\"NOSUCHLIB\""), std::string::npos) << missing;

  IDynamicLinkLibrary lib("plattest");
  const std::string entry = accessErrorOf([&] { lib.procAddress("plattest_none"); });
  EXPECT_NE(entry.find("\"plattest_none\""), std::string::npos) << entry;
  const std::string ordinal = accessErrorOf([&] { lib.procAddress(0x100000001ul); });
  EXPECT_NE(ordinal.find("ordinal 4294967297"), std::string::npos) << ordinal;
  const std::string noString = accessErrorOf([&] { lib.loadString(2); });
  EXPECT_NE(noString.find("string 2 not found"), std::string::npos) << noString;
}

TEST_F(ClassLibraryLoading, ResourceOnlyLibraryLoadsWithoutEntries) {
  IDynamicLinkLibrary lib("zolutlrc.dll");
  EXPECT_FALSE(lib.handle().isValid());
  EXPECT_EQ(lib.loadString(112), IString("E Message library %1 cannot be loaded."));
  const std::string entry = accessErrorOf([&] { lib.procAddress("anything"); });
  EXPECT_NE(entry.find("library of resources only"), std::string::npos) << entry;
}

TEST_F(ClassLibraryLoading, ResourceLibraryByName) {
  IResourceLibrary lib("ZolUtlRc");
  EXPECT_EQ(lib.loadString(112), IString("E Message library %1 cannot be loaded."));
  EXPECT_TRUE(lib.hasResource(plat::ResourceType::String, 112));
  EXPECT_FALSE(lib.hasResource(plat::ResourceType::String, 112 + (1ul << 32)));
  const std::string noString = accessErrorOf([&] { lib.loadString(113); });
  EXPECT_EQ(noString, "string 113 not found in resource library \"ZolUtlRc\"");

  IResourceLibrary missing("FORMMESSAGES");
  const std::string noLibrary = accessErrorOf([&] { missing.loadString(1); });
  EXPECT_NE(noLibrary.find("cannot load resource library \"FORMMESSAGES\""), std::string::npos) << noLibrary;
}

}  // namespace
