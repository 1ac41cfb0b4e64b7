// Names mapped between members and PC files, the message box of a return
// code, and file information packed for the host and unpacked from it.
#include "comm/hostquery/hostquery.h"
#include "platform/classlib/gui/iheadless.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Library, drive and path fall away in either direction; the member name and the source file's
// type are what carry over. Only the way to a PC name shortens to eight characters, as
// VERYLONGNAME in QCLSRC becomes VERYLONG.CL.
TEST(NameMapping, MembersBecomePcFileNamesAndBack) {
  struct Case {
    const char* remote;
    int16_t rc;
    const char* local;
  };
  // A file named Q...SRC gives its middle as the extension, so QRPGSRC gives RPG. Other names give
  // their first three characters: QCMDSRCX gives QCM and SOURCES gives SOU. A parenthesis that is
  // not closed is refused, with or without a member name behind it.
  const Case toLocal[] = {
      {"MYLIB/QRPGSRC(PAYROLL)", 0, "PAYROLL.RPG"},
      {"QCSRC(ABC)", 0, "ABC.C"},
      {"MYLIB/QCLSRC(VERYLONGNAME)", 0, "VERYLONG.CL"},
      {"MYLIB/QDDSSRC( CUST)", 0, "CUST.DDS"},
      {"MYLIB/QCMDSRCX(CMD)", 0, "CMD.QCM"},
      {"MYLIB/SRC(X)", 0, "X.SRC"},
      {"MYLIB/SOURCES(X)", 0, "X.SOU"},
      {"MYLIB/QRPGSRC", 0, "QRPGSRC"},
      {"MYLIB/VERYLONGFILE", 0, "VERYLONG"},
      {"MYLIB/QRPGSRC(", QRERC_FILE_NAME, ""},
      {"MYLIB/QRPGSRC(  ", QRERC_FILE_NAME, ""},
      {"MYLIB/QRPGSRC(PAY", QRERC_FILE_NAME, ""},
  };
  for (const Case& c : toLocal) {
    SCOPED_TRACE(c.remote);
    char local[64] = {};
    EXPECT_EQ(QreMapRemoteName("ANY", c.remote, local), c.rc);
    // The name is compared only on success; what the buffer holds after an error is left open.
    if (c.rc == 0) { EXPECT_STREQ(local, c.local); }
  }

  // Known extensions lead to their source file, CLP to QCLSRC for one. An unknown one is used as
  // the file name itself, and so is lower-case rpg, since the match respects case. LONGERNAME
  // keeps its ten characters here.
  const Case toRemote[] = {
      {"*CURLIB/QRPGSRC(PAYROLL)", 0, "C:\\WORK\\PAYROLL.RPG"},
      {"*CURLIB/QCLSRC(TEST)", 0, "D:TEST.CLP"},
      {"*CURLIB/C(X)", 0, "X.C"},
      {"*CURLIB/rpg(X)", 0, "X.rpg"},
      {"*CURLIB/QDDSSRC(LONGERNAME)", 0, "LONGERNAME.DDS"},
      {"*CURLIB/NOEXT", 0, "NOEXT"},
  };
  for (const Case& c : toRemote) {
    SCOPED_TRACE(c.local);
    char remote[64] = {};
    EXPECT_EQ(QreMapLocalName(nullptr, c.local, remote), 0);
    EXPECT_STREQ(remote, c.remote);
  }
}

TEST(NameMapping, ServerNamesNeedADirectionAndAreNeverTheWorkstation) {
  char server[9] = "LOCAL";
  char host[17] = "somehost";
  // Zero names no direction, and that is reported ahead of the refusal that LOCAL gets on the next
  // line.
  EXPECT_EQ(QreMapServerName(server, 0, host), QRERC_PROG_ERR);
  EXPECT_EQ(QreMapServerName(server, 0x80, host), QRERC_NOT_SUPPORTED);
  char empty[9] = {};
  // With 0x80 the server name is the input: it is empty here, and the filled host name does not
  // help.
  EXPECT_EQ(QreMapServerName(empty, 0x80, host), QRERC_PROG_ERR);
  char none[17] = {};
  EXPECT_EQ(QreMapServerName(empty, 0x40, none), QRERC_PROG_ERR);
  char unknown[9] = "nosuch";
  EXPECT_EQ(QreMapServerName(unknown, 0x80, host), QRERC_INACT);
}

class MessageBoxes : public ::testing::Test {
protected:
  void SetUp() override {
    // The callback keeps a copy of each request, because the tests look at the boxes after the
    // call that showed them has returned.
    setMessageBoxAnswer([this](const IMessageBoxRequest& request) {
      asked.push_back(request);
      return answer;
    });
  }
  // The callback holds this fixture's address, so it has to go before the fixture does.
  void TearDown() override { setMessageBoxAnswer({}); }
  std::vector<IMessageBoxRequest> asked;
  IMessageBox::Response answer = IMessageBox::ok;
};

TEST_F(MessageBoxes, AReturnCodeIsShownWithItsTextAndTheAnswerBecomesACode) {
  struct Case {
    uint16_t code;
    IMessageBox::Response answer;
    int16_t rc;
    const char* title;
    std::vector<IMessageBox::Response> buttons;
  };
  // The title shows the code unsigned: 65236 is 65536 - 300, which as a signed 16-bit value is
  // -300. A yes or no becomes a code of its own, while cancel on a box with only an OK button
  // gives QRERC_SYS_ERR.
  const Case cases[] = {
      {QRERC_BUSY, IMessageBox::ok, 0, "ZOL2020  RC = 32753", {IMessageBox::ok}},
      {4711, IMessageBox::ok, 0, "ZOL2008  RC = 4711", {IMessageBox::ok}},
      {QRERC_SCLIB_ERR, IMessageBox::yes, QRERC_YES, "ZOL2148  RC = 652", {IMessageBox::yes, IMessageBox::no}},
      {QRERC_PREEXIT_ERR, IMessageBox::no, QRERC_CANCEL, "ZOL2148  RC = 659", {IMessageBox::yes, IMessageBox::no}},
      {uint16_t(QRERC_SYS_ERR), IMessageBox::cancel, QRERC_SYS_ERR, "ZOL2015  RC = 65236", {IMessageBox::ok}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    asked.clear();
    answer = c.answer;
    EXPECT_EQ(QrePutMessage(0, "MYLIB", "CUST", c.code), c.rc);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(std::string(asked[0].title), c.title);
    EXPECT_EQ(asked[0].buttons, c.buttons);
    EXPECT_FALSE(std::string(asked[0].text).empty());
    // A leftover %1 would mean that an insert of the message text was not filled in.
    EXPECT_EQ(std::string(asked[0].text).find("%1"), std::string::npos);
  }
  asked.clear();
  // The answer callback is still set, so a box shown by the log call would be recorded.
  EXPECT_EQ(QreLog("ANY", 0x2000, "nothing"), 0);
  EXPECT_TRUE(asked.empty());
}

TEST(FileInformation, PackedFieldsComeIntoTheBlockAndGoBackInTheHostsForm) {
  // name, date and time, block size, record length, format, type, text, description
  std::string packed("CUST\0", 5);
  const unsigned char when[8] = {0xE9, 0x07, 12, 24, 13, 45, 59, 0};  // 2025-12-24 13:45:59
  packed.append(reinterpret_cast<const char*>(when), 8);
  // The upper half of 0x10092 is there to be dropped: the block's record length ends up as 0x92.
  const uint32_t blockSize = 4096, recordLength = 0x10092;
  packed.append(reinterpret_cast<const char*>(&blockSize), 4);
  packed.append(reinterpret_cast<const char*>(&recordLength), 4);
  packed += "F";
  // The length 31 is given because the literal holds nulls: 5 + 9 + 17 characters, each text with
  // its terminator.
  packed.append("DSPF\0Customer\0Customer screens\0", 31);
  FIB block{};
  block.date = 0xFFE00000;  // bits outside the fields are kept
  // The return value is the number of bytes used: 5 + 8 + 4 + 4 + 1 + 31 = 53.
  ASSERT_EQ(QreGetFIB(0xFF100000, packed.data(), &block), int32_t(packed.size()));
  EXPECT_STREQ(block.name, "CUST");
  // Day, month and year take 5, 4 and 12 bits from the low end, 21 in all, so the preset bits 21
  // to 31 must survive.
  EXPECT_EQ(block.date & 0x1F, 24u);
  EXPECT_EQ(block.date >> 5 & 0xF, 12u);
  EXPECT_EQ(block.date >> 9 & 0xFFF, 2025u);
  EXPECT_EQ(block.date & ~fib::kDateMask, 0xFFE00000u);
  EXPECT_EQ(block.time >> 12 & 0x1F, 13u);
  EXPECT_EQ(block.time >> 6 & 0x3F, 45u);
  EXPECT_EQ(block.time & 0x3F, 59u);
  EXPECT_EQ(block.blockSize, 4096u);
  EXPECT_EQ(block.recordLength, 0x92);
  EXPECT_EQ(block.recordFormat, 0);
  EXPECT_STREQ(block.sourceType, "DSPF");
  EXPECT_STREQ(block.description, "Customer screens");

  FIB variable{};
  EXPECT_EQ(QreGetFIB(0x10000000, "V", &variable), 1);
  EXPECT_EQ(variable.recordFormat, 1);

  // Back to the host: date, block size and record length big-endian, the
  // format as the host's fixed-length flag, the texts.
  char out[64];
  // The filler shows which bytes are skipped: the date field is eight bytes wide but only seven
  // are written, so its last byte is still x.
  std::memset(out, 'x', sizeof out);
  // Bit 0x04000000 is not among the flags, and the text Customer is missing from the output.
  const int32_t n = QrePutFIB(0xFA000000, &block, out, sizeof out);
  const std::string expected = std::string("\xE9\x07\x0C\x18\x0D\x2D\x3Bx", 8) + std::string("\0\0\x10\0", 4) +
                               std::string("\0\0\0\x92", 4) + std::string("\1", 1) +
                               std::string("DSPF\0Customer screens\0", 22);
  ASSERT_EQ(n, int32_t(expected.size()));
  EXPECT_EQ(std::string(out, n), expected);

  struct Case {
    uint32_t flags;
    uint16_t size;
    int32_t written;
  };
  FIB empty{};
  // A field that does not fit is left out whole: the date needs eight bytes, so seven give
  // nothing. An empty text still takes one byte for its terminator, which makes the last case 1 +
  // 1 = 2.
  const Case cases[] = {{0x08000000, 8, 1}, {0x80000000, 7, 0}, {0x10000000, 0, 0}, {0x12000000, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(QrePutFIB(c.flags, &empty, out, c.size), c.written);
  }
}

}  // namespace
