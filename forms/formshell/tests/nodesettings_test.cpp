/*
 * Checks the values that settings objects for fields, records, constants and references hold after
 * construction, taken either from factory values or from style records stored in a profile. The
 * kind of the open design is shared state: OpenDesign hands its workspace to DDSModel, and the
 * field settings pick their defaults and their profile section by it, so it must be open before
 * they are made. The style tests first write through StylesProfile and then construct by style
 * name. The last test reads the reference record byte by byte, which fixes its layout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "forms/formshell/formshell.h"
#include "forms/formshell/nodesettings.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/testsupport/testsupport.h"

namespace {

// A design of the given record kind open for the test's life.
struct OpenDesign {
  explicit OpenDesign(std::uint8_t kind) {
    file.fileType = kind;
    workspace.file = &file;
    DDSModel::setWorkspacePtr(&workspace);
  }
  // DDSModel was given the address of a member, so the pointer is cleared before the members go.
  ~OpenDesign() { DDSModel::setWorkspacePtr(nullptr); }
  ND_File file{};
  ND_WrkSpc workspace{};
};

// A stored style: four free bytes, then the record.
std::string style(std::initializer_list<unsigned> record) {
  // Offsets count from after the four free bytes. In a field record the type is at 0, usage at 1,
  // shift at 2, length from 4 and decimals from 8, low byte first, so 7, 0, 0, 0 is a length of 7.
  return std::string(4, 'x') + testsupport::bytes(record);
}

class NodeSettingsTest : public ::testing::Test {
protected:
  testsupport::UserDirs dirs{"formshell-styles"};
};

TEST_F(NodeSettingsTest, FactoryValuesByKindOfFile) {
  {
    OpenDesign printer(1);
    // The same style name gives usage O for a printer file and B for a display file.
    FieldSettings field("Install Default");
    EXPECT_EQ(field.type(), FT_CHARACTER);
    EXPECT_EQ(field.usage(), 'O');
    EXPECT_EQ(field.shift(), ' ');
    EXPECT_EQ(field.length(), 10u);
    EXPECT_EQ(field.decimals(), 0u);
  }
  OpenDesign display(0);
  // An unknown style name is no error; the factory values stand.
  EXPECT_EQ(FieldSettings("no such style").usage(), 'B');
  CNTFLDSettings continued("Install Default");
  EXPECT_EQ(continued.length(), 40u);
  EXPECT_EQ(continued.width(), 10u);
  TimestampFieldSettings stamp;
  EXPECT_EQ(stamp.type(), FT_TIMESTAMP);
  EXPECT_EQ(stamp.shift(), 'Z');
  EXPECT_EQ(stamp.length(), 26u);
  // The timestamp values come from the constructor, so a reset on this object does not bring them
  // back.
  stamp.initToFactorySettings();  // the character field's values
  EXPECT_EQ(stamp.type(), FT_CHARACTER);
  PRTFRecordSettings spacing("Creation Default");
  EXPECT_EQ(spacing.SPACEB(), 2u);
  SFLMSG_CTLRecordSettings messages("Install Default");
  EXPECT_EQ(messages.SFLPAG(), 1u);
  EXPECT_EQ(messages.SFLSIZ(), 6u);
  EXPECT_EQ(messages.pgmQueueField().str(), "PGMQ");
  MSGCONSettings constant("Install Default");
  EXPECT_EQ(constant.length(), 50);
  EXPECT_EQ(constant.messageId().str(), "CAE9070");
  EXPECT_EQ(constant.messageFile().fileName().str(), "QCPFMSG");
}

TEST_F(NodeSettingsTest, StylesAreReadFromTheSectionOfTheFileKind) {
  {
    StylesProfile pf("PF Named Field");
    // Zoned, usage I, shift S, length 7, decimals 2.
    pf.storeStyle("Creation Default", style({9, 'I', 'S', 0, 7, 0, 0, 0, 2, 0, 0, 0}));
    // The logical file below reads its fields from this section. Both sections hold a style of the
    // same name, so only the kind of the open file decides which one is found.
    StylesProfile dspf("DSPF Named Field");
    dspf.storeStyle("Creation Default", style({12, 'B', 'Y', 0, 5, 0, 0, 0}));  // short: no decimals
    StylesProfile rel("Relative Record");
    // Four numbers of four bytes each, in the order SPACEB, SPACEA, SKIPB, SKIPA.
    rel.storeStyle("Tight", style({0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}));
    StylesProfile msg("Message Constant");
    // After the four-byte length come two texts, each ended by a zero byte; the second is split at
    // the slash into library and file.
    msg.storeStyle("Mine", style({20, 0, 0, 0}) + "USR0001" + std::string(1, '\0') + "MYLIB/MYMSGF" +
                               std::string(1, '\0'));
  }
  {
    OpenDesign physical(4);
    FieldSettings field("Creation Default");
    EXPECT_EQ(field.type(), FT_ZONED);
    EXPECT_EQ(field.usage(), 'I');
    EXPECT_EQ(field.length(), 7u);
    EXPECT_EQ(field.decimals(), 2u);
  }
  {
    OpenDesign logical(3);
    FieldSettings field("Creation Default");
    EXPECT_EQ(field.type(), FT_PACKED);
    EXPECT_EQ(field.length(), 5u);
    EXPECT_EQ(field.decimals(), 0u);  // the stored value ends before it: factory value
  }
  PRTFRecordSettings tight("Tight");
  // A stored 0 counts as a value: the factory setting would be 2.
  EXPECT_EQ(tight.SPACEB(), 0u);
  EXPECT_EQ(tight.SPACEA(), 1u);
  EXPECT_EQ(tight.SKIPB(), 3u);
  EXPECT_EQ(tight.SKIPA(), 4u);
  MSGCONSettings mine("Mine");
  EXPECT_EQ(mine.length(), 20);
  EXPECT_EQ(mine.messageId().str(), "USR0001");
  EXPECT_EQ(mine.messageFile().library().str(), "MYLIB");
}

TEST_F(NodeSettingsTest, StylesProfileListsAndRemoves) {
  StylesProfile profile("Relative Record");
  EXPECT_EQ(profile.stylesList().str(), "");
  EXPECT_EQ(profile.retrieveStyle("Wide").str(), "");
  EXPECT_EQ(profile.removeStyle("Wide"), 0);
  profile.storeStyle("Creation Default", style({1, 0, 0, 0}));
  profile.storeStyle("Wide", style({5, 0, 0, 0}));
  profile.storeStyle("Narrow", style({0, 0, 0, 0}));
  // Names are joined by a zero byte with none at the end, and the stored Creation Default is left
  // out. The expected value is a std::string so that the text after the zero byte is compared too.
  EXPECT_EQ(profile.stylesList().str(), std::string("Wide") + '\0' + "Narrow");
  EXPECT_EQ(profile.removeStyle("Wide"), 1);
  EXPECT_EQ(profile.stylesList().str(), "Narrow");
}

TEST_F(NodeSettingsTest, ReferenceInformationRecord) {
  OpenDesign display(0);
  DBReferenceSettings db("Install Default");
  const unsigned char* b = db.info().bytes;
  // The first three names start 11 bytes apart, room for ten characters and the closing zero.
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 0), "QGPL");
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 11), "QINVREC");
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 22), "INVREC");
  EXPECT_STREQ(db.referencedFieldName(), "ORDER");
  EXPECT_EQ(b[60], 'B');
  EXPECT_EQ(b[61], ' ');
  EXPECT_EQ(b[66] | b[67] << 8, 1);
  EXPECT_EQ(b[68] | b[69] << 8, 0);
  EXPECT_EQ(b[76], 0);

  SourceReferenceSettings source("CUSTREC", "CUSTNO");
  EXPECT_EQ(source.info().bytes[0], 0);
  EXPECT_EQ(source.actualFieldType(), FT_CHARACTER);
  // The lowest bit of byte 76 is set for a source reference and clear in the database reference
  // above.
  EXPECT_EQ(source.info().bytes[76] & 1, 1);
  // Names longer than their fields are cut within them.
  source.setRecordFieldName("AVERYLONGRECORDNAME", "F");
  EXPECT_STREQ(reinterpret_cast<const char*>(source.info().bytes + 22), "AVERYLONGR");
  EXPECT_STREQ(source.referencedFieldName(), "F");
  source.setNewFieldName("NEWFIELDNAMEISTOOLONG");
  // Cut from 21 characters to 15: the name fills bytes 44 to 58 and its closing zero is byte 59,
  // just ahead of the usage in byte 60.
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(source.info().bytes + 44)), 15u);
}

}  // namespace
