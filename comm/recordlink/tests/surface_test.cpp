// What the shipped record-access library offers the programs that load it
// by name: the entry-file reader that readers of other entry files derive
// from. The program links no copy of the library, so the load finds the
// staged one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win/library.h"

namespace {

TEST(RecordLinkSurface, TheEntryFileReaderIsExported) {
  // Kept loaded to the end of the program, as the programs that load it keep
  // it: the library's own lasting allocations stay reachable from its data.
  static plat::Library& library = *new plat::Library("recordlink");
  EXPECT_NE(library.fileName().find("/stage/"), std::string::npos) << library.fileName();
  const char* symbols[] = {
      "_ZN16EntryFileServersC1Ev",
      "_ZN16EntryFileServersC2Ev",
      "_ZN16EntryFileServersC1ERKS_",
      "_ZN16EntryFileServersC2ERKS_",
      "_ZN16EntryFileServersaSERKS_",
      "_ZN16EntryFileServersD0Ev",
      "_ZN16EntryFileServersD1Ev",
      "_ZN16EntryFileServersD2Ev",
      "_ZN16EntryFileServers13loadInputFileEv",
      "_ZN16EntryFileServers19getNextEntryKeywordB5cxx11Ev",
      "_ZN16EntryFileServers17getNextValueFieldB5cxx11Ev",
      "_ZN16EntryFileServers12getNextValueERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE",
      "_ZTV16EntryFileServers",
      "_ZTI16EntryFileServers",
      "_ZTS16EntryFileServers",
  };
#ifdef TOOLSET_EXPORT_LISTS
  // The sanitizer and fuzz builds link no list, and their compiler makes
  // another set of constructor symbols: only the shipped link is asked.
  for (const char* symbol : symbols) EXPECT_NE(library.proc(symbol), nullptr) << symbol;
#else
  (void)symbols;
#endif

  // The value of a field, through the shipped library's own code.
  using GetNextValue = std::string (*)(const std::string&);
  if (auto value = library.proc<GetNextValue>(
          "_ZN16EntryFileServers12getNextValueERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE")) {
    EXPECT_EQ(value("TEXT( the (main) host )"), "the (main) host");
    EXPECT_EQ(value("TEXT)"), "TEXT");
  }
  if (auto* name = static_cast<const char*>(library.proc("_ZTS16EntryFileServers"))) {
    EXPECT_STREQ(name, "16EntryFileServers");
  }
}

}  // namespace
