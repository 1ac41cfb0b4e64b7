// Quick filter lines: which kind of filter each is, and its normal form.
#include "workbench/projectdesk/listing.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of typed filter lines through parseQuickFilter, which returns the kind and fills in
// the server and the text, and checks all three results for each line.
TEST(QuickFilter, LinesGiveTheirKindServerAndText) {
  struct Case {
    const char* line;
    FilterType kind;
    const char* server;
    // Expected even for kFilterUnk: "<H>a/b/c" fits no kind yet still gives "A/B/C". Text with a
    // backslash keeps its case, as "<H>lib\\x" gives "lib\\x".
    const char* text;
  };
  // A line without "<" gets the server LOCAL, while "<>mylib" keeps an empty one and is still a
  // library filter. An unclosed "<hosta MYLIB" leaves both strings empty.
  const Case cases[] = {
    {"C:\\src\\*.c", kFilterLoc, "LOCAL", "C:\\src\\*.c"},
    {"/home/me/src\\*.rpgle", kFilterLoc, "LOCAL", "/home/me/src\\*.rpgle"},
    {"C:\\src\\", kFilterUnk, "LOCAL", "C:\\src\\"},
    {"\\\\srv\\*.c", kFilterUnk, "LOCAL", "\\\\srv\\*.c"},
    {"MYLIB/PGM", kFilterUnk, "LOCAL", "MYLIB/PGM"},
    {"<hosta MYLIB", kFilterUnk, "", ""},
    {"<hosta>mylib", kFilterLib, "HOSTA", "MYLIB"},
    {"<>mylib", kFilterLib, "", "MYLIB"},
    {"<local>C:\\x\\*", kFilterLoc, "LOCAL", "C:\\x\\*"},
    {"<H>lib/qrpgsrc(*all) mbrtype(rpgle)", kFilterMbr, "H", "LIB/QRPGSRC(*ALL) MBRTYPE(RPGLE)"},
    {"<H>lib/qrpgsrc(*all)", kFilterMbr, "H", "LIB/QRPGSRC(*ALL)"},
    {"<H>lib/qrpgsrc(*all) other(x)", kFilterUnk, "H", "LIB/QRPGSRC(*ALL) OTHER(X)"},
    {"<H>lib/orders objtype(*file) objattr(pf)", kFilterObj, "H", "LIB/ORDERS OBJTYPE(*FILE) OBJATTR(PF)"},
    {"<H>lib/orders rcdname(rec)", kFilterUnk, "H", "LIB/ORDERS RCDNAME(REC)"},
    {"<H>lib/orders rcdname(rec) fldname(f*)", kFilterFld, "H", "LIB/ORDERS RCDNAME(REC) FLDNAME(F*)"},
    {"<H>a/b/c", kFilterUnk, "H", "A/B/C"},
    {"<H>lib\\x", kFilterUnk, "H", "lib\\x"},
    {"<H/PLX>prj", kFilterPrj, "H/PLX", "PRJ"},
    {"<H/PLX>prj/grp partl(mine)", kFilterGrp, "H/PLX", "PRJ/GRP PARTL(MINE)"},
    {"<H/PLX>prj/grp/rpgle", kFilterPrl, "H/PLX", "PRJ/GRP/RPGLE"},
    {"<H/PLX>prj/grp/rpgle/pay scan(*no) src(*yes)", kFilterPrt, "H/PLX", "PRJ/GRP/RPGLE/PAY SCAN(*NO) SRC(*YES)"},
    {"<H/PLX>prj/grp/rpgle/pay scan(maybe)", kFilterUnk, "H/PLX", "PRJ/GRP/RPGLE/PAY SCAN(MAYBE)"},
  };
  for (const Case& c : cases) {
    // The EXPECT checks let the loop run on after a mismatch, so the trace tells which line
    // failed.
    SCOPED_TRACE(c.line);
    // Declared inside the loop so that no case sees the strings of the one before.
    IString server, text;
    EXPECT_EQ(int(parseQuickFilter(c.line, server, text)), int(c.kind));
    EXPECT_EQ(std::string(server), c.server);
    EXPECT_EQ(std::string(text), c.text);
  }
}

}  // namespace
