#include "comm/recordlink/items/ddmchain.h"
#include "comm/recordlink/items/feedback.h"
#include "comm/recordlink/items/recordcmds.h"
#include "comm/recordlink/items/replies.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/tests/itemtest.h"

#include <cstring>

using namespace rltest;

namespace {

class Items : public LogFixture {};

TEST_F(Items, ValueItemsComposeBigEndian) {
  DsU2Item u2(0x1234);
  DsU4Item u4(1);
  DsI4Item i4(-2);
  DsU1Item u1(0xAB);
  DsBooleanItem yes(true), no(false);
  EXPECT_EQ(hex(composed(u2)), "12 34");
  EXPECT_EQ(hex(composed(u4)), "00 00 00 01");
  EXPECT_EQ(hex(composed(i4)), "FF FF FF FE");
  EXPECT_EQ(hex(composed(u1)), "AB");
  EXPECT_EQ(hex(composed(yes)), "F1");
  EXPECT_EQ(hex(composed(no)), "F0");

  DsU2Item length(0x0008);
  length |= 0x8000;
  EXPECT_EQ(length.value(), 0x8008);
  EXPECT_EQ(length & 0x8000, 0x8000);
  EXPECT_EQ(length.value(), 0x8008);
}

TEST_F(Items, ValueItemsDecompose) {
  const std::string wire = unhex("FF FE 00 03 41 42 43 F7");
  const DsInput in(wire);
  U4 offset = 0;
  DsU2Item u2;
  u2.decompose(in, offset);
  EXPECT_EQ(u2.value(), 0xFFFE);
  DsPrefixedBytesItem prefixed;
  prefixed.decompose(in, offset);
  EXPECT_EQ(prefixed.bytes(), "ABC");
  EXPECT_EQ(prefixed.getLength(), 3u);
  EXPECT_EQ(offset, 7u);
  DsBooleanItem flag;
  flag.decompose(in, offset);
  EXPECT_TRUE(flag.value());  // any byte but 0xF0
}

TEST_F(Items, TextAndBytesItemsWithoutBytesHoldBlanks) {
  DsTextItem text(nullptr, 7);
  EXPECT_EQ(composed(text), std::string(7, ' '));
  DsTextItem empty(nullptr, 0);
  U4 offset = 3;
  empty.compose(nullptr, offset);
  EXPECT_EQ(offset, 3u);
  DsBytesItem blanks(nullptr, 4);
  EXPECT_EQ(composed(blanks), "    ");
}

TEST_F(Items, ScalarTakesTheExtendedFormPast32767Bytes) {
  ScalarDsItem shortForm(0xD405, new DsBytesItem(std::string(32763, 'x')));
  const std::string s = composed(shortForm);
  EXPECT_EQ(s.size(), 32767u);
  EXPECT_EQ(hex(s.substr(0, 4)), "7F FF D4 05");

  ScalarDsItem extended(0xD405, new DsBytesItem(std::string(32764, 'y')));
  const std::string e = composed(extended);
  EXPECT_EQ(e.size(), 32772u);
  EXPECT_EQ(hex(e.substr(0, 8)), "80 08 D4 05 00 00 7F FC");

  // Read back, the 4-byte length decides whatever the low bits of LL say.
  std::string wire = e;
  wire[1] = 0x33;
  DdmParmD405 back;
  U4 offset = 0;
  back.decompose(DsInput(wire), offset);
  EXPECT_EQ(offset, wire.size());
  EXPECT_EQ(back.payloadBytes(), std::string(32764, 'y'));
}

TEST_F(Items, ScalarCopyAndAssignmentCopyThePayload) {
  ScalarDsItem a(0x1136, new DsBytesItem(std::string("FILE")));
  ScalarDsItem b(a);
  EXPECT_EQ(composed(b), composed(a));
  ScalarDsItem none(0x115D, nullptr);
  b = none;
  EXPECT_EQ(b.payload(), nullptr);
  EXPECT_EQ(hex(composed(b)), "00 04 11 5D");
}

TEST_F(Items, CommandWithoutParametersIsItsHeader) {
  DdmCommandDsItem command(0x105A);
  EXPECT_EQ(hex(composed(command)), "00 04 10 5A");
}

TEST_F(Items, FindIsDepthFirstAndExtractDetaches) {
  DdmCommandDsItem root(0x2001);
  auto* inner = new DdmCommandDsItem(0x2002);
  inner->add(new ScalarDsItem(0x1149, new DsU2Item(4)));
  root.add(inner);
  auto* direct = new ScalarDsItem(0x1149, new DsU2Item(16));
  root.add(direct);

  auto* found = dynamic_cast<ScalarDsItem*>(root.find(0x1149));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(dynamic_cast<DsU2Item*>(found->payload())->value(), 4);

  std::unique_ptr<DsItem> taken(root.extract(0x1149));
  EXPECT_EQ(taken.get(), found);
  EXPECT_EQ(inner->count(), 0u);  // detached by the inner list
  EXPECT_EQ(root.count(), 2u);
  std::unique_ptr<DsItem> second(root.extract(0x1149));
  EXPECT_EQ(second.get(), direct);
  EXPECT_EQ(root.count(), 1u);
  EXPECT_EQ(root.find(0x2002), inner);
  EXPECT_EQ(root.find(0x2001), &root);
}

TEST_F(Items, CompoundCursorWalksInOrder) {
  DdmCommandDsItem list(0x3000);
  EXPECT_EQ(list.first(), nullptr);
  EXPECT_EQ(list.last(), nullptr);
  auto* a = new DsU2Item(1);
  auto* b = new DsU2Item(2);
  list.add(a);
  list.add(b);
  EXPECT_EQ(list.first(), a);
  EXPECT_EQ(list.next(), b);
  EXPECT_EQ(list.next(), nullptr);
  EXPECT_EQ(list.last(), b);
  EXPECT_EQ(list.count(), 2u);
}

TEST_F(Items, DefaultOperationsReportMessage128) {
  DsItem base;
  EXPECT_EQ(base.getLength(), 0u);
  EXPECT_EQ(base.clone(), nullptr);
  const std::string log = logText();
  EXPECT_NE(log.find("DsItem::getLength()"), std::string::npos);
  EXPECT_NE(log.find("DsItem::clone()"), std::string::npos);
  EXPECT_NE(log.find("** Error logging begins **"), std::string::npos);
}

TEST_F(Items, ManagerLevelListComposesAndDecomposes) {
  DdmMgrlvlls list;
  list.addValue(0x1440);
  list.addValue(5);
  const std::string wire = composed(list);
  EXPECT_EQ(hex(wire), "00 08 14 04 14 40 00 05");
  DdmMgrlvlls back;
  U4 offset = 0;
  back.decompose(DsInput(wire), offset);
  EXPECT_EQ(back.values(), (std::vector<U2>{0x1440, 5}));
}

TEST_F(Items, RemoteCommandValueListRoundTrips) {
  RocValueListDsItem list(0x1102);
  list.addValue(7);
  list.addValue(9);
  const std::string wire = composed(list);
  EXPECT_EQ(hex(wire), "11 02 00 04 00 07 00 09");
  RocValueListDsItem back(0);
  U4 offset = 0;
  back.decompose(DsInput(wire), offset);
  EXPECT_EQ(offset, 8u);
  EXPECT_EQ(composed(back), wire);
}

// ---- record-level command builders ------------------------------------------

class RecordCommands : public LogFixture {
protected:
  ScalarDsItem name_{0x1136, new DsBytesItem(std::string("\xC6\xC9\xD3\xC5", 4))};  // "FILE"
};

TEST_F(RecordCommands, GetByKeyHoldsNameOptionsAndControlInOrder) {
  DdmChain chain;
  const unsigned char options[] = {1, 2, 3, 4};
  const unsigned char control[] = {0xAA, 0xBB};
  chain.addOptionControlRequest(0xD00E, name_, options, control, 2);
  ASSERT_EQ(chain.count(), 1u);
  const std::string wire = composed(chain);
  const std::string body = wire.substr(6);
  EXPECT_EQ(hex(body),
            "00 1A D0 0E "          // the command, 26 bytes
            "00 08 11 36 C6 C9 D3 C5 "  // declared name
            "00 08 D1 19 01 02 03 04 "  // option list
            "00 06 D1 05 AA BB");       // control data
  EXPECT_EQ(hex(wire.substr(0, 4)), "00 20 D0 01");
}

TEST_F(RecordCommands, MissingOptionListSendsFourBlanks) {
  DdmChain chain;
  chain.addOptionRequest(0xD019, name_, nullptr);
  const std::string wire = composed(chain);
  EXPECT_EQ(hex(wire.substr(wire.size() - 8)), "00 08 D1 19 20 20 20 20");
}

TEST_F(RecordCommands, CloseOptionIsOneByte) {
  DdmCloseOptionParm close(3);
  EXPECT_EQ(hex(composed(close)), "00 05 D1 21 03");
}

TEST_F(RecordCommands, BuilderRefusesAForeignCodePointAndLeavesTheChain) {
  DdmChain chain;
  const std::string what = testsupport::errorOf<IInvalidParameter>(
      [&] { chain.addControlDataRequest(0xD00C, name_, nullptr, 0); });
  EXPECT_EQ(what, "OxD00C");
  EXPECT_EQ(chain.count(), 0u);
  EXPECT_EQ(testsupport::errorOf<IInvalidParameter>([&] { chain.addOptionRequest(0xD00C, name_, nullptr); }),
            "OxD00C");
  EXPECT_EQ(chain.count(), 0u);
}

TEST_F(RecordCommands, QualifiedJobNameLaysThePartsOverTheirSlots) {
  // 123456/USERA/JOBA in EBCDIC
  const std::string job = unhex("F1 F2 F3 F4 F5 F6 61 E4 E2 C5 D9 C1 61 D1 D6 C2 C1");
  ScalarDsItem item(0x1234, new DsBytesItem(job));
  std::string out;
  qualifiedJobName(item, out);
  ASSERT_EQ(out.size(), 26u);
  EXPECT_EQ(hex(out),
            "D1 D6 C2 C1 40 40 40 40 40 40 "
            "E4 E2 C5 D9 C1 40 40 40 40 40 "
            "F1 F2 F3 F4 F5 F6");
  // A long part runs on, but never past the 26 bytes.
  ScalarDsItem longNumber(0x1234, new DsBytesItem(std::string("12345678901") + "\x61U\x61J"));
  qualifiedJobName(longNumber, out);
  EXPECT_EQ(out.size(), 26u);
  EXPECT_EQ(out.substr(20), "123456");
}

// ---- feedback ------------------------------------------------------------------

TEST_F(RecordCommands, OpenFeedbackCopiesFieldsAndBits) {
  unsigned char source[94] = {};
  for (int i = 0; i < 94; ++i) source[i] = static_cast<unsigned char>(i);
  source[65] = 0xFF;
  source[61] = 0x01;
  source[62] = 0x02;
  source[0] = 0x84;  // bits 0x80 and 0x04
  DsOpenFeedbackItem feedback(source);

  unsigned char area[DsOpenFeedbackItem::kOpenFeedbackAreaSize];
  std::memset(area, 0, sizeof area);
  area[115] = 0x01;
  feedback.copyToOpenFeedbackArea(area);
  EXPECT_EQ(std::memcmp(area + 2, source + 1, 10), 0);
  EXPECT_EQ(std::memcmp(area + 48, source + 21, 10), 0);
  EXPECT_EQ(area[105], 0x01);
  EXPECT_EQ(area[106], 0x02);
  EXPECT_EQ(area[115], 0xF1);  // bit 0x01 kept
  EXPECT_EQ(area[132], 0x03);

  unsigned char control[DsOpenFeedbackItem::kBlockControlSize] = {};
  feedback.copyToBlockControl(control);
  U2 value;
  std::memcpy(&value, control + 6, 2);
  EXPECT_EQ(value, 258);

  unsigned char flags[3] = {0, 0, 0x01};
  feedback.copyToFileFlags(flags);
  EXPECT_EQ(flags[0], 0x08);
  EXPECT_EQ(flags[1], 0x00);
  EXPECT_EQ(flags[2], 0x11);
}

TEST_F(RecordCommands, OpenFeedbackKeeps94BytesAndConsumesAll) {
  const std::string wire(100, '\x07');
  DsOpenFeedbackItem feedback;
  U4 offset = 0;
  feedback.decomposeData(DsInput(wire), offset, 100);
  EXPECT_EQ(offset, 100u);
  EXPECT_EQ(feedback.data()[93], 7);
}

TEST_F(RecordCommands, IoFeedbackDeviceBytesAreBoundedByTheTarget) {
  std::string bytes(30, '\0');
  for (int i = 0; i < 30; ++i) bytes[i] = static_cast<char>(i + 1);
  DsIoFeedbackItem feedback(reinterpret_cast<const unsigned char*>(bytes.data()), 30);
  EXPECT_EQ(feedback.getLength(), 30u);
  unsigned char target[3] = {};
  EXPECT_EQ(feedback.copyDeviceSpecific(target, sizeof target), 3u);
  EXPECT_EQ(target[0], 26);
  EXPECT_EQ(target[2], 28);

  DsIoFeedbackItem exact(reinterpret_cast<const unsigned char*>(bytes.data()), 25);
  EXPECT_EQ(exact.copyDeviceSpecific(target, sizeof target), 0u);

  unsigned char area[DsIoFeedbackItem::kIoFeedbackAreaSize] = {};
  feedback.copyToIoFeedbackArea(area);
  EXPECT_EQ(area[20], 1);
  EXPECT_EQ(area[42], 11);
  EXPECT_EQ(area[126], 15);
  EXPECT_EQ(area[127], 16);
}

}  // namespace
