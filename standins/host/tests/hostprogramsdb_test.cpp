// The database-group and message programs of the stand-in host: field
// descriptions read from DDS sources, message files and CCSID checks.
#include "comm/hostquery/hostquery.h"
#include "platform/codepage/codepage.h"
#include "standins/host/hostprograms.h"
#include "standins/host/hostprogramsdb.h"
#include "platform/testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::string u16(unsigned v) { return std::string{char(v >> 8), char(v & 0xFF)}; }
std::string u32(unsigned v) { return u16(v >> 16) + u16(v & 0xFFFF); }
// The prefix counts the bytes after conversion to the host code page, so the conversion has to
// come first.
std::string text(const std::string& t) {
  const std::string h = codepage::toHost(t);
  return u16(static_cast<unsigned>(h.size())) + h;
}
// Splits an answer into its units, each a two-byte length and then that many bytes. The length
// leaves out its own two bytes: 00 03 at offset 0 takes bytes 2 to 4, and the next unit starts at
// 5. An empty answer gives no units.
std::vector<std::string> units(const std::string& answer) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at + 2 <= answer.size();) {
    const std::size_t n = static_cast<unsigned char>(answer[at]) << 8 | static_cast<unsigned char>(answer[at + 1]);
    out.push_back(answer.substr(at + 2, n));
    at += 2 + n;
  }
  return out;
}
// The return code is the big-endian number in bytes 8 and 9, so the reply must hold at least ten
// bytes.
unsigned code(const std::string& reply) {
  return static_cast<unsigned char>(reply[8]) << 8 | static_cast<unsigned char>(reply[9]);
}
unsigned number(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]);
}

// A physical file as users write it: a record format, fields with and
// without data-type letters, keywords continued on their own lines, and keys.
const char* const kCustomerSource =
    "     A*  Customer master\n"
    "     A                                      UNIQUE\n"
    "     A          R CUSREC                    TEXT('Customer record')\n"
    "     A            CUSNO          7S 0       COLHDG('Customer' 'Number')\n"
    "     A                                      EDTCDE(Z)\n"
    "     A            CUSNAM        30          TEXT('Customer''s name')\n"
    "     A            BALANC         9  2       EDTCDE(J $)\n"
    "     A            OPENED          L         ALWNULL\n"
    "     A            NOTES        200A         VARLEN(50)\n"
    "     A                                      CCSID(273)\n"
    "     A          K CUSNO\n";

// Only text ended by a newline becomes a line, so a source passed here must end with one.
std::vector<std::string> lines(const std::string& source) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t nl; (nl = source.find('\n', start)) != std::string::npos; start = nl + 1)
    out.push_back(source.substr(start, nl - start));
  return out;
}

TEST(DatabaseSourceTest, FieldsTakeTheirAttributesAndKeywordsFromTheSource) {
  const auto fields = hostsim::parseDatabaseSource(lines(kCustomerSource));
  ASSERT_TRUE(fields);
  // An ASSERT, because the checks below index the five fields.
  ASSERT_EQ(fields->size(), 5u) << "the key line names no new field";
  struct Case {
    const char* name;
    char type;
    int length, decimals;
  };
  // In source order, as the loop compares by position. CUSNAM and BALANC give no type letter:
  // without decimals the field becomes A, with decimals P. OPENED gives no length and gets 10.
  const Case cases[] = {
      {"CUSNO", 'S', 7, 0}, {"CUSNAM", 'A', 30, 0}, {"BALANC", 'P', 9, 2},
      {"OPENED", 'L', 10, 0}, {"NOTES", 'A', 200, 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const hostsim::HostField& f = (*fields)[i];
    EXPECT_EQ(f.record, "CUSREC");
    EXPECT_EQ(f.name, cases[i].name);
    EXPECT_EQ(f.type, cases[i].type);
    EXPECT_EQ(f.length, cases[i].length);
    EXPECT_EQ(f.decimals, cases[i].decimals);
  }
  EXPECT_EQ((*fields)[0].headings[0], "Customer");
  EXPECT_EQ((*fields)[0].headings[1], "Number");
  EXPECT_EQ((*fields)[0].editCode, 'Z') << "a keyword continued on the next line";
  // The doubled quote inside the quoted text stands for a single one.
  EXPECT_EQ((*fields)[1].text, "Customer's name");
  EXPECT_EQ((*fields)[2].editCode, 'J');
  EXPECT_EQ((*fields)[2].editModifier, '$');
  EXPECT_TRUE((*fields)[3].allowNull);
  EXPECT_TRUE((*fields)[4].varlen);
  EXPECT_EQ((*fields)[4].allocated, 50);
  EXPECT_EQ((*fields)[4].ccsid, 273);
  EXPECT_FALSE(hostsim::parseDatabaseSource(lines("     A* nothing but a comment\n")));
}

class DatabaseProgramsTest : public ::testing::Test {
protected:
  void SetUp() override {
    hostsim::HostLibrary library(dir_.path());
    library.putMemberText("APPLIB", "QDDSSRC", "CUSTOMER", "PF", kCustomerSource);
    // A source member of another type with the same name describes nothing.
    library.putMemberText("AAALIB", "QDDSSRC", "CUSTOMER", "DSPF", "     A          R X\n");
    // std::ofstream creates no folders, so this write comes after the member that was stored in
    // APPLIB. Tabs separate the id, severity, text and help.
    std::ofstream(dir_.path() / "APPLIB" / "APPMSG.MSGF")
        << "APP0001\t20\tCustomer &1 not found.\tCheck the number.\n";
  }
  std::string fieldQuery(const std::string& lib, const std::string& file, const std::string& record,
                         const std::string& field) {
    // Each replace overwrites as many bytes as it inserts, so the key keeps its size and the later
    // offsets stay right. An empty name leaves its slot at zeros.
    std::string key(kFieldKeySize, '\0');
    key.replace(kFieldKeyLibrary, lib.size(), lib);
    key.replace(kFieldKeyFile, file.size(), file);
    key.replace(kFieldKeyRecord, record.size(), record);
    key.replace(kFieldKeyField, field.size(), field);
    // The last space is added after the conversion, so it goes out as the plain byte 0x20.
    const std::string request = u16(128) + u16(1) + codepage::toHost(key.substr(0, 44)) + ' ';
    const auto answer = units(job_.call("NYLOPEN   ", request, true, ""));
    return answer.empty() ? std::string() : answer[0];
  }
  // Declared before the job, which takes its path and must be destroyed first. Both exist before
  // SetUp stores the sources.
  testsupport::TempDir dir_{"hostdb"};
  hostsim::HostJob job_{dir_.path(), "quser"};
};

TEST_F(DatabaseProgramsTest, AFieldQueryDescribesTheFieldFoundThroughTheLibraryList) {
  const std::string reply = fieldQuery("*LIBL", "CUSTOMER", "", "BALANC");
  ASSERT_EQ(code(reply), 0u);
  // Ten bytes come before the result, the last two of them the return code.
  ASSERT_EQ(reply.size(), 10 + kFieldResultSize);
  const std::string result = reply.substr(10);
  namespace f = fieldresult;
  EXPECT_EQ(number(result, f::kLength), 9u);
  EXPECT_EQ(number(result, f::kDecimals), 2u);
  EXPECT_EQ(codepage::fromHost(result.substr(f::kDataType, 1)), "P");
  // The edit code and its modifier lie side by side, so one two-byte read covers both.
  EXPECT_EQ(codepage::fromHost(result.substr(f::kEditCode, 2)), "J$");
  EXPECT_EQ(codepage::fromHost(result.substr(f::kLibrary, 6)), "APPLIB");
  EXPECT_EQ(codepage::fromHost(result.substr(f::kRecord, 6)), "CUSREC");
}

TEST_F(DatabaseProgramsTest, WhatIsMissingAnswersItsOwnCode) {
  struct Case {
    const char *lib, *file, *record, *field;
    unsigned code;
  };
  // Each case spoils one part of a query that otherwise works. The library with a path in its name
  // gets 319, not the 287 of an absent one.
  const Case cases[] = {
      {"APPLIB", "CUSTOMER", "CUSREC", "NOSUCH", 454}, {"APPLIB", "CUSTOMER", "OTHER", "CUSNO", 473},
      {"APPLIB", "ORDERS", "", "CUSNO", 384},          {"NOLIB", "CUSTOMER", "", "CUSNO", 287},
      {"../APP", "CUSTOMER", "", "CUSNO", 319},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lib) + "/" + c.file + " " + c.record + " " + c.field);
    EXPECT_EQ(code(fieldQuery(c.lib, c.file, c.record, c.field)), c.code);
  }
}

TEST_F(DatabaseProgramsTest, MessageTextsAndCcsidChecks) {
  const std::string ask = u16(2) + u16(5) + u32(0xD0000000) + text("APP0001 APPLIB/APPMSG");
  const auto answer = units(job_.call("NYLMSGTEXT", ask, true, ""));
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(code(answer[0]), 0u);
  // The reply carries the id, the severity and the text with &1 still unfilled, but not the help.
  EXPECT_EQ(answer[0].substr(10), text("APP0001") + u32(20) + text("Customer &1 not found."));
  const auto missing = units(job_.call("NYLMSGTEXT", u16(2) + u16(5) + u32(0x40000000) + text("APP0002 APPMSG"), true, ""));
  // 318 and not 291 shows that APPMSG was found without a library name, and only the message id
  // was missing.
  EXPECT_EQ(code(missing.at(0)), 318u);
  const auto noFile = units(job_.call("NYLMSGTEXT", u16(2) + u16(5) + u32(0x40000000) + text("APP0001 NOMSGF"), true, ""));
  EXPECT_EQ(code(noFile.at(0)), 291u);

  for (const auto& [ccsid, expected] : {std::pair{37u, 0u}, {1141u, 0u}, {12345u, 474u}}) {
    SCOPED_TRACE(ccsid);
    EXPECT_EQ(code(units(job_.call("VCHCKCCSID", u16(128) + u16(7) + u16(ccsid), true, "")).at(0)), expected);
  }
}

}  // namespace
