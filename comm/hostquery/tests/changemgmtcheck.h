// The change-management requests, checked the same way on the channel path
// and the daemon path against the stand-in host's parts store: `root` is
// the host's file system, `user` the user signed on.
#pragma once

#include "comm/hostquery/hostquery.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"
#include "standins/host/hostplx.h"
#include "standins/host/hostprograms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace changemgmtcheck {

struct Requests {
  int16_t (*openList2)(const char*, QRELIBIN*, void**);
  int16_t (*read)(void*, void*, uint16_t, uint16_t*);
  int16_t (*close)(void*);
  int16_t (*partInfo)(const char*, QRELIBIN*, PartInfoResult*, int);
  int16_t (*getPart)(const char*, uint32_t, const char*, const char*, char*);
  int16_t (*chgPartInfo)(const char*, const char*, const char*, const char*, void*);
};

inline void fillStore(hostsim::HostLibrary& library) {
  for (const char* member : {"PAYROLL", "TAXCALC", "GENLED"})
    library.putMemberText("PAYLIB", "QRPGSRC", member, "RPGLE", "     C                   RETURN");
  const auto& root = library.root();
  hostsim::writePlxParts(root, {{"PAYPRJ", "PROD", "RPGLE", "PAYROLL", "PAYLIB", "QRPGSRC", "", "Payroll run"},
                                {"PAYPRJ", "DEV", "RPGLE", "TAXCALC", "PAYLIB", "QRPGSRC", "OTHER", "Taxes"},
                                {"PAYPRJ", "DEV", "RPGLE", "GENLED", "PAYLIB", "QRPGSRC", "", "Ledger"},
                                {"ACCPRJ", "PROD", "CLP", "NIGHTLY", "ACCLIB", "QCLSRC", "", "Night run"}});
}

inline std::vector<std::string> listAll(const Requests& r, const char* server, QRELIBIN in, int16_t* last) {
  std::vector<std::string> entries;
  void* handle = nullptr;
  *last = r.openList2(server, &in, &handle);
  if (*last == 0)
    for (int i = 0; i < 100; ++i) {
      char buffer[256];
      uint16_t length = 0;
      *last = r.read(handle, buffer, sizeof buffer, &length);
      if (*last) break;
      entries.emplace_back(buffer, length);
    }
  if (handle) r.close(handle);
  return entries;
}

inline std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void listsAndPartInformation(const Requests& r, const char* server, hostsim::HostLibrary& library) {
  fillStore(library);
  int16_t last = 0;
  // Part name and checked-out user, blank-separated.
  auto entries = listAll(r, server, {0x100, 0x14000000, 0, "plx", "PRJ(PAYPRJ) GRP(*) TYPE(*) PART(*)"}, &last);
  EXPECT_EQ(last, QRERC_EOF);
  EXPECT_EQ(entries, (std::vector<std::string>{std::string("PAYROLL  \0", 10), std::string("TAXCALC OTHER \0", 15),
                                               std::string("GENLED  \0", 9)}));
  // Zero-separated, one group.
  entries = listAll(r, server, {0x108, 0x40024000, 0, "PLX", "PRJ(PAYPRJ) GRP(DEV) TYPE(RPGLE) PART(T*)"}, &last);
  EXPECT_EQ(entries, (std::vector<std::string>{std::string("DEV\0PAYLIB\0QRPGSRC\0\0", 20)}));
  struct Case {
    const char* kind;
    const char* spec;
    int16_t rc;
  };
  for (const Case& c : {Case{"CVS", "PRJ(PAYPRJ)", QRERC_SCLIB_NOT_SUPPORTED}, Case{"PLX", "PRJ(NOPRJ)", QRERC_NULL_LIST},
                        Case{nullptr, "PRJ(PAYPRJ)", QRERC_PROG_ERR}, Case{"PLX", nullptr, QRERC_PROG_ERR}}) {
    SCOPED_TRACE(c.spec ? c.spec : "(none)");
    listAll(r, server, {0x100, 0x10000000, 0, c.kind, c.spec}, &last);
    EXPECT_EQ(last, c.rc);
  }
  // An NFS library of this host kind is a plain member list.
  entries = listAll(r, server, {0, 0, 0, "NFS400", "LIB(PAYLIB) FILE(QRPGSRC) MBR(P*)"}, &last);
  EXPECT_EQ(entries, (std::vector<std::string>{"PAYROLL RPGLE  "}));

  // The information of one part, with its check-out state.
  struct Info {
    const char* spec;
    int16_t rc;
  };
  const Info infos[] = {
      {"PRJ(PAYPRJ) GRP(PROD) TYPE(RPGLE) PART(PAYROLL)", 0},
      {"PRJ(PAYPRJ) GRP(DEV) TYPE(RPGLE) PART(TAXCALC)", QRERC_CHECKEDOUT},
      {"PRJ(PAYPRJ) GRP(PROD) TYPE(RPGLE) PART(NOPE)", QRERC_SCLIB_NO_PART},
      {"PRJ(1PAY) GRP(PROD) TYPE(RPGLE) PART(PAYROLL)", QRERC_SCLIB_PROJ_INV},
      {"PRJ(PAYPRJ) GRP(PROD) TYPE(RPGLE) PART(PAY')", QRERC_SCLIB_PART_INV},
      {"PAYPRJ.PROD.RPGLE.PAYROLL", QRERC_PARM_INVALID},
  };
  for (const Info& c : infos) {
    SCOPED_TRACE(c.spec);
    char entry[64] = {};
    uint32_t length = sizeof entry;
    PartInfoResult result{0, entry, &length, 7};
    QRELIBIN in{0x108, 0x44024000, 0, "PLX", c.spec};
    EXPECT_EQ(r.partInfo(server, &in, &result, 1), c.rc);
    if (c.rc == 0) {
      EXPECT_EQ(std::string(entry, length), std::string("PROD\0\0PAYLIB\0QRPGSRC\0\0", 22));
      EXPECT_EQ(result.more, 0u);
    }
  }
  // An entry that does not fit comes cut.
  char small[8] = {};
  uint32_t length = sizeof small;
  PartInfoResult result{0, small, &length, 0};
  QRELIBIN in{0x108, 0x44024000, 0, "PLX", "PRJ(PAYPRJ) GRP(PROD) TYPE(RPGLE) PART(PAYROLL)"};
  EXPECT_NE(r.partInfo(server, &in, &result, 0), 0);
  EXPECT_EQ(result.more, 1u);
  QRELIBIN level{0x408, 0x44024000, 0, "PLX", "PRJ(PAYPRJ) GRP(PROD) TYPE(RPGLE) PART(PAYROLL)"};
  EXPECT_EQ(r.partInfo(server, &level, &result, 0), QRERC_PARM_INVALID);
}

inline void partsAreCheckedOutAndChanged(const Requests& r, const char* server, hostsim::HostLibrary& library,
                                         const std::string& user) {
  fillStore(library);
  const std::filesystem::path calls = library.root() / ".plx" / "CALLS";
  char member[64] = {};
  const char* payroll = "PRJ(PAYPRJ) GRP(DEV) TYPE(RPGLE) PART(PAYROLL)";
  ASSERT_EQ(r.getPart(server, 0x40000000, "PLX", payroll, member), 0);
  EXPECT_STREQ(member, "PAYLIB/QRPGSRC(PAYROLL)");
  EXPECT_FALSE(std::filesystem::exists(calls)) << "no check-out asked";

  std::memset(member, 0, sizeof member);
  ASSERT_EQ(r.getPart(server, 0x80000000, "PLX", payroll, member), 0);
  EXPECT_STREQ(member, "PAYLIB/QRPGSRC(PAYROLL)");
  EXPECT_EQ(slurp(calls), "CALL ZOLCCOEN PARM( 'PAYPRJ' 'DEV' 'RPGLE' 'PAYROLL' '" + user + "')\n" +
                              "CALL ZOLCCOEX PARM( 'PAYPRJ' 'DEV' 'RPGLE' 'PAYROLL' '" + user + "' '' 'PAYLIB')\n");
  const auto parts = hostsim::readPlxParts(library.root());
  EXPECT_EQ(parts[0].group, "DEV");
  EXPECT_EQ(parts[0].checkedOutBy, user);
  // Checked out by the caller into this group: nothing more is run.
  ASSERT_EQ(r.getPart(server, 0x80000000, "PLX", payroll, member), 0);
  const std::string after = slurp(calls);
  EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 2);
  // Another user's part.
  EXPECT_EQ(r.getPart(server, 0x80000000, "PLX", "PRJ(PAYPRJ) GRP(DEV) TYPE(RPGLE) PART(TAXCALC)", member),
            QRERC_CHECKEDOUT);
  // The host reports an error whose message says the part is there: taken.
  ASSERT_EQ(r.getPart(server, 0x80000000, "PLX", "PRJ(PAYPRJ) GRP(DEV) TYPE(RPGLE) PART(GENLED)", member), 0);
  EXPECT_STREQ(member, "PAYLIB/QRPGSRC(GENLED)");
  EXPECT_EQ(hostsim::readPlxParts(library.root())[2].checkedOutBy, user);

  struct Case {
    uint32_t flags;
    const char* kind;
    const char* spec;
    int16_t rc;
  };
  for (const Case& c : {Case{0x80000000, "CVS", payroll, QRERC_SCLIB_NOT_SUPPORTED}, Case{0, "PLX", payroll, QRERC_PARM_INVALID},
                        Case{0x80000000, "PLX", "PRJ(PAYPRJ) GRP(DEV) TYPE(RPGLE) PART(A B)", QRERC_SCLIB_PART_INV}}) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(r.getPart(server, c.flags, c.kind, c.spec, member), c.rc);
  }

  // The change of a part's information refreshes the member's stamp field
  // and keeps its second byte.
  unsigned char stamp[16] = {};
  stamp[1] = 0x5A;
  ASSERT_EQ(r.chgPartInfo(server, "PLX", payroll, "PAYLIB/QRPGSRC(PAYROLL)", stamp), 0);
  EXPECT_EQ(stamp[1], 0x5A);
  EXPECT_EQ(r.chgPartInfo(server, "CVS", payroll, "PAYLIB/QRPGSRC(PAYROLL)", stamp), QRERC_SCLIB_NOT_SUPPORTED);
  // A change the host refuses with its messages: the user is told, with the
  // part named, before the command comes back prompted.
  testsupport::ScopedEnv desktop{"QT_QPA_PLATFORM", "offscreen"};
  std::vector<std::string> told;
  setMessageBoxAnswer([&told](const IMessageBoxRequest& box) {
    told.push_back(IString::strip(box.title).str() + "|" + static_cast<const std::string&>(box.text));
    return IMessageBox::ok;
  });
  const char* elsewhere = "PRJ(PAYPRJ) GRP(TEST) TYPE(RPGLE) PART(PAYROLL)";
  EXPECT_NE(r.chgPartInfo(server, "PLX", elsewhere, "PAYLIB/QRPGSRC(PAYROLL)", stamp), 0);
  setMessageBoxAnswer(nullptr);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], std::string("ZOL1108E|The information of the part ") + elsewhere +
                         " could not be changed. The command is shown so that you can correct it and run it again.");
  char result[16];
  EXPECT_EQ(QreLibCheckInPart(server, "PLX", payroll, result), QRERC_NOT_SUPPORTED);
  EXPECT_EQ(QreLibCheckInPart(server, "PLX", payroll, nullptr), QRERC_PROG_ERR);
  EXPECT_EQ(QreLibDelExptdPart(server, "PLX", payroll), 0);
}

}  // namespace changemgmtcheck
