// Item attributes read from the workstation and the host, written back, and
// carried along by local copy and move; the copy date; the server choices;
// the whole-file writer of the project and actions files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/toolbase.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/library.h"
#include "workbench/itemhelpers/itemhelpers.h"
#include "workbench/itemhelpers/safefile.h"
#include "workbench/itemhelpers/tests/recordinghost.h"

namespace fs = std::filesystem;
using testsupport::readFile;

namespace {

class LocalItemTest : public ::testing::Test {
protected:
  std::string file(const char* name, const char* content = "      C   EVAL X = 1\n") {
    const std::string path = (dirs_.path() / name).string();
    // The temporary stream closes at the end of this statement, so the content is in the file
    // before the path is returned. An existing file is truncated, and a subdirectory in the name
    // must already exist.
    std::ofstream(path) << content;
    return path;
  }
  testsupport::UserDirs dirs_{"itemhelpers"};
};

// A local copy with every origin attribute set, saved and read back.
TEST_F(LocalItemTest, LocalCopyAttributesRoundTrip) {
  const std::string path = file("Calc.rpgle");
  // Saved under "<local>" and read back under "LOCAL": both spellings have to reach the same
  // attributes.
  ItemAttributes saved(path, "<local>");
  EXPECT_EQ(saved.isLocal, 1);
  EXPECT_EQ(saved.spec, path);  // a workstation path keeps its case
  saved.setType("RPGLE");
  saved.setText("  Calculation member  ");
  saved.origin = "MYLIB/QRPGLESRC(CALC)";
  saved.hostNetName = "SYS1.EXAMPLE";
  // Sixteen bytes are the fifteen digits and the terminating null; the check below compares the
  // digits alone.
  std::memcpy(saved.copyDate, "001050314153059", 16);
  saved.hasCopyDate = 1;
  saved.keepSequenceNumbers = 1;
  saved.length = 112;
  ASSERT_EQ(saved.saveAttributes(), 0);

  ItemAttributes read(path, "LOCAL");
  ASSERT_EQ(read.query(), 0);
  EXPECT_EQ(read.type, "RPGLE");
  EXPECT_EQ(read.text, "Calculation member");
  EXPECT_EQ(read.origin, "MYLIB/QRPGLESRC(CALC)");
  EXPECT_EQ(read.hostNetName, "SYS1.EXAMPLE");
  EXPECT_EQ(read.hasCopyDate, 1);
  EXPECT_EQ(std::string(read.copyDate, 15), "001050314153059");
  EXPECT_EQ(read.keepSequenceNumbers, 1);
  EXPECT_EQ(read.length, 112);
  EXPECT_EQ(read.size, int(fs::file_size(path)));
}

// Saving the attributes of a file without an origin must not invent any: the copy date and the
// sequence number flag are still unset when a second object reads them back.
TEST_F(LocalItemTest, FileNeverCopiedFromTheHost) {
  const std::string path = file("notes.txt");
  ItemAttributes item(path, "LOCAL");
  ASSERT_EQ(item.query(), 0);
  EXPECT_EQ(item.origin, "");
  EXPECT_EQ(item.hasCopyDate, 0);
  EXPECT_EQ(item.length, 0);
  ASSERT_EQ(item.saveAttributes(), 0);
  ItemAttributes again(path, "LOCAL");
  ASSERT_EQ(again.query(), 0);
  EXPECT_EQ(again.hasCopyDate, 0);
  EXPECT_EQ(again.keepSequenceNumbers, 0);

  ItemAttributes missing((dirs_.path() / "gone.txt").string(), "LOCAL");
  EXPECT_NE(missing.query(), 0);
}

TEST_F(LocalItemTest, CopyAndMoveCarryTheAttributes) {
  const std::string a = file("a.rpg");
  ItemAttributes item(a, "LOCAL");
  item.setType("RPG");
  item.setText("Original");
  ASSERT_EQ(item.saveAttributes(), 0);

  const std::string existing = file("b.rpg", "other\n");
  // With 0 as the last argument an existing target makes the copy fail, and the target's own text
  // has to survive the attempt.
  EXPECT_EQ(copyLocalFile(a, existing, 0), kLocalFileFailed);
  EXPECT_EQ(readFile(existing), "other\n");

  const std::string copy = (dirs_.path() / "copy.rpg").string();
  ASSERT_EQ(copyLocalFile(a, copy, 0), kLocalFileOk);
  ItemAttributes copied(copy, "LOCAL");
  ASSERT_EQ(copied.query(), 0);
  EXPECT_EQ(copied.text, "Original");

  const std::string moved = (dirs_.path() / "moved.rpg").string();
  EXPECT_EQ(moveLocalFile(a, existing), kLocalFileFailed);  // never over another file
  ASSERT_EQ(moveLocalFile(a, moved), kLocalFileOk);
  EXPECT_FALSE(fs::exists(a));
  ItemAttributes after(moved, "LOCAL");
  ASSERT_EQ(after.query(), 0);
  EXPECT_EQ(after.type, "RPG");

  EXPECT_EQ(deleteLocalFile(moved), kLocalFileOk);
  // The first delete removed the file, so repeating it reports a failure instead of passing
  // silently.
  EXPECT_EQ(deleteLocalFile(moved), kLocalFileFailed);
}

// The attributes of a local file are the host request layer's: written by
// these helpers under a linked folder's name, they are the request layer's
// attributes of the file's own name; a value an earlier version stored under
// the unresolved absolute name still reads, and a delete drops it.
TEST_F(LocalItemTest, AttributesAreTheRequestLayersForEveryNameOfTheFile) {
  fs::create_directories(dirs_.path() / "real");
  fs::create_directory_symlink(dirs_.path() / "real", dirs_.path() / "linked");
  const std::string real = file("real/a.rpgle");
  const std::string linked = (dirs_.path() / "linked" / "a.rpgle").string();
  // Two null-terminated strings in one buffer: the type, then the text. The literal's own
  // terminator ends the second.
  static const char info[] = "RPGLE\0Payroll run";
  ASSERT_EQ(ItemHost::current().setFileInfo("LOCAL", linked.c_str(), info, 0x0A000001), 0);

  plat::Library layer("hostquery");
  const auto getEA = layer.proc<int (*)(const char*, const char*, void*, char*, uint16_t*)>("PellixGetEA");
  char value[64] = {};
  // The length goes in as the buffer's capacity and comes back as the size of the value, its null
  // included: 6 for "RPGLE". It has to be set again before the next getEA call.
  uint16_t length = sizeof value;
  ASSERT_EQ(getEA(real.c_str(), ".TYPE", nullptr, value, &length), 0);
  EXPECT_EQ(std::string(value, length), std::string("RPGLE\0", 6));
  ItemAttributes item(real, "LOCAL");
  ASSERT_EQ(item.query(), 0);
  EXPECT_EQ(item.type, "RPGLE");
  EXPECT_EQ(item.text, "Payroll run");

  // Moved under its linked name, the file takes its attributes along and a
  // new file of the old name starts without them.
  const std::string moved = (dirs_.path() / "real" / "c.rpgle").string();
  ASSERT_EQ(moveLocalFile(linked, moved), kLocalFileOk);
  ItemAttributes after(moved, "LOCAL");
  ASSERT_EQ(after.query(), 0);
  EXPECT_EQ(after.type, "RPGLE");
  // Creates the old name anew after the move; an empty type below shows that the move left no
  // attributes behind for it.
  file("real/a.rpgle");
  ItemAttributes fresh(real, "LOCAL");
  ASSERT_EQ(fresh.query(), 0);
  EXPECT_EQ(fresh.type, "");

  const std::string older = file("real/b.rpgle");
  const std::string olderLinked = (dirs_.path() / "linked" / "b.rpgle").string();
  // Puts the value straight into the profile under the linked path, bypassing the helpers, to
  // stand for one stored under the unresolved name.
  MerrowProfile("File settings").addOrReplaceElementWithKey(".TYPE", IString("CLP"), olderLinked.c_str());
  ItemAttributes kept(olderLinked, "LOCAL");
  ASSERT_EQ(kept.query(), 0);
  EXPECT_EQ(kept.type, "CLP");
  length = sizeof value;
  ASSERT_EQ(ItemHost::current().getEA(older.c_str(), ".TYPE", value, &length), 0);
  // An empty value is its terminator alone, hence length 1: asked for by the real name, the file
  // has no type.
  EXPECT_EQ(length, 1) << "the earlier section is the linked name's only";
  // A type cleared anew stays cleared: the earlier value does not come back.
  ASSERT_EQ(ItemHost::current().setFileInfo("LOCAL", olderLinked.c_str(), "", 0x08000000), 0);
  ItemAttributes cleared(olderLinked, "LOCAL");
  ASSERT_EQ(cleared.query(), 0);
  EXPECT_EQ(cleared.type, "");
  EXPECT_EQ(deleteLocalFile(olderLinked), kLocalFileOk);
  EXPECT_FALSE(MerrowProfile("File settings").containsApplication(olderLinked.c_str()));
}

// The third character selects the century, 0 for 19xx and 1 for 20xx; two digits each for year,
// month, day, hour, minute and second follow. "001050314153059" thus gives 2005-03-14 15:30:59,
// which is 55859 seconds into the day. The last case shows that the bytes 0xF1 to 0xF9 are
// accepted as digits too.
TEST(CopyDate, CenturyAndDigitsGiveDateAndTime) {
  struct Case {
    const char* field;
    int year, month, day;
    unsigned long seconds;
  };
  const Case cases[] = {
      {"001050314153059", 2005, 3, 14, (15 * 60 + 30) * 60 + 59},
      {"000050314000000", 1905, 3, 14, 0},
      {"\x30\x30\xF1\xF9\xF9\xF1\xF2\xF3\xF1\xF2\xF3\xF5\xF9\xF5\xF9", 2099, 12, 31, 86399},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    ItemAttributes item("x", "LOCAL");
    std::memcpy(item.copyDate, c.field, 15);
    IDate date;
    ITime time;
    // The field is already filled here, yet the conversion must refuse it until hasCopyDate is
    // set.
    EXPECT_FALSE(hostDateToDateTime(item, date, time));
    item.hasCopyDate = 1;
    ASSERT_TRUE(hostDateToDateTime(item, date, time));
    EXPECT_EQ(date.julianDate(), IDate(c.year, c.month, c.day).julianDate());
    EXPECT_EQ(time.asSeconds(), c.seconds);
  }
}

// The field result of a field of nine digits with two decimal positions.
std::string fieldReply(uint8_t code, char precision, char dataType, char editCode, char modifier,
                       const char* editWord) {
  namespace f = fieldresult;
  FieldResult r;
  r.number(f::kLength, 9).number(f::kDecimals, 2);
  r.bytes[f::kDataCode] = char(code);
  r.put(f::kPrecision, {precision}).put(f::kDataType, {dataType}).put(f::kAlias, "ALTNAME");
  r.put(f::kHeadings, "Amount").put(f::kText, "Invoice amount");
  r.put(f::kEditCode, {editCode}).put(f::kEditModifier, {modifier});
  // Without an edit word its length stays zero, and the expected editing comes from the edit code
  // and modifier. With one, the word wins: "   0  " is stored with length 6 and shown as EDTWRD.
  if (editWord) r.put(f::kEditWord, editWord).number(f::kEditWordLength, uint16_t(std::strlen(editWord)));
  return r.bytes;
}

// Builds one validity reply: the data's length in bytes 0 and 1, two zero bytes, the code in bytes
// 4 and 5, and the data from byte 6. The length leaves the header out, so the five data bytes of
// the range "1" to "99" make a reply of 11 bytes with length 5.
std::string validity(uint16_t code, const std::string& data) {
  std::string r(6, '\0');
  const uint16_t length = uint16_t(data.size());
  std::memcpy(&r[0], &length, 2);
  std::memcpy(&r[4], &code, 2);
  return r + data;
}

TEST(FieldQuery, DescriptionComesFromTheReply) {
  struct Case {
    const char* what;
    uint8_t code;
    char precision, dataType, editCode, modifier;
    const char* editWord;
    const char* type;
    const char* editing;
  };
  // The data type decides before the code does: 'H' gives "Hex" although the code is 2. Precision
  // 'D' makes the float a double, and a null edit code leaves the editing empty.
  const Case cases[] = {
      {"float double", 1, 'D', 'F', 'J', '$', nullptr, "Float double", "EDTCDE(J $)"},
      {"unknown code", 20, ' ', 'S', ' ', ' ', "   0  ", "Uknown type", "EDTWRD(   0  )"},
      {"hex whatever the code", 2, ' ', 'H', '1', ' ', nullptr, "Hex", "EDTCDE(1)"},
      {"packed", 3, ' ', 'P', '\0', '\0', nullptr, "Packed decimal", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The double installs itself as the current host while it lives. A new one for each case
    // starts with an empty call list, so calls[0] below is this case's own open.
    RecordingHost host;
    host.fieldReply = fieldReply(c.code, c.precision, c.dataType, c.editCode, c.modifier, c.editWord);
    host.openRc = 328;  // counts as success
    // Read in this order, the replies give the keywords in the same order: code 1 becomes CHECK,
    // 11 RANGE and 12 VALUES. The two null-terminated values of a range or list are joined by "_".
    host.replies = {validity(1, std::string("\0", 1)),
                    validity(11, std::string("1\0" "99\0", 5)),
                    validity(12, std::string("A\0B\0", 4))};
    ItemAttributes item("mylib/invoices/invrec/amount", "<SYS1>");
    EXPECT_EQ(item.isField, 1);
    ASSERT_EQ(item.query(), 0);
    EXPECT_EQ(item.type, c.type);
    EXPECT_EQ(item.editing, c.editing);
    EXPECT_EQ(item.text, "Invoice amount");
    EXPECT_EQ(item.alias, "ALTNAME");
    EXPECT_EQ(item.heading1, "Amount");
    EXPECT_EQ(item.length, 9);
    EXPECT_EQ(item.decimals, 2);
    EXPECT_EQ(item.validityKeywords, "CHECK(AB) RANGE(1_99) VALUES(A_B) ");
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls[0].what, "open3");
    EXPECT_EQ(host.calls[0].server, "SYS1");
    // The request is four names in upper case, each padded with nulls to 11 bytes, and a final
    // byte of 1: 4 * 11 + 1 = 45. The explicit length is needed because the literal contains
    // nulls.
    EXPECT_EQ(host.calls[0].detail, std::string("MYLIB\0\0\0\0\0\0INVOICES\0\0\0INVREC\0\0\0\0\0AMOUNT\0\0\0\0\0\1", 45));
  }
}

// Date, time, the type and the texts of a host information reply.
std::string infoReply(const std::vector<std::string>& texts, bool withSize) {
  std::string r;
  const uint16_t year = 2024;
  r.append(reinterpret_cast<const char*>(&year), 2);
  r += std::string("\x05\x11\x0A\x14\x1E\x00", 6);
  // The size stands between the time and the length field, in workstation byte order: these bytes
  // read as 16, the size the member test expects. Library and object replies leave it out, which
  // moves everything after it forward by four bytes.
  if (withSize) r += std::string("\x10\x00\x00\x00", 4);
  r += std::string(4, '\0');  // length
  for (const std::string& t : texts) r += t + '\0';
  return r;
}

TEST(HostQuery, LibraryObjectAndMemberReplies) {
  RecordingHost host;
  // The type "*LIB" asserted below is in none of these texts: the query supplies it for a library.
  // The reply gives the attribute and the text, both stripped of trailing blanks.
  host.fileInfo = infoReply({"PROD ", "*PROD", "Production library  "}, false);
  ItemAttributes lib("mylib", "<SYS1>");
  ASSERT_EQ(lib.query(), 0);
  EXPECT_EQ(lib.type, "*LIB");
  EXPECT_EQ(lib.attribute, "PROD");
  EXPECT_EQ(lib.text, "Production library");
  EXPECT_EQ(lib.changedDate.year, 2024);
  EXPECT_EQ(lib.changedDate.month, 5);
  EXPECT_EQ(host.calls.back().flags, 0x8A000009u | 0x24000000u);

  host.fileInfo = infoReply({"RPGLE", "", "Invoice entry"}, true);
  ItemAttributes mbr("mylib/qrpglesrc(inv01)", "SYS1");
  EXPECT_EQ(mbr.isMember, 1);
  ASSERT_EQ(mbr.query(), 0);
  EXPECT_EQ(mbr.type, "RPGLE");
  EXPECT_EQ(mbr.text, "Invoice entry");
  EXPECT_EQ(mbr.size, 16);

  // A plain object the host answers 291 for is listed instead.
  host.fileInfoRc = 291;
  // A list entry is the object's null-terminated name followed by the same information block. The
  // double still copies the earlier member reply into the buffer along with the 291, so "*PGM" and
  // "Invoice program" also prove that the leftover data is not used.
  host.replies = {std::string("INV01\0", 6) + infoReply({"*PGM", "RPGLE", "Invoice program"}, false)};
  ItemAttributes obj("mylib/inv01", "SYS1");
  ASSERT_EQ(obj.query(), 0);
  // The double records no reads, so the open is next to last in the list, with one recorded call
  // after it.
  EXPECT_EQ(host.calls[host.calls.size() - 2].what, "open2");
  EXPECT_EQ(obj.type, "*PGM");
  EXPECT_EQ(obj.attribute, "RPGLE");
  EXPECT_EQ(obj.text, "Invoice program");
}

// Each text gets its own null, so an empty one still holds its place and the fields behind it keep
// their positions.
std::string texts(const std::vector<std::string>& t) {
  std::string r;
  for (const std::string& s : t) r += s + '\0';
  return r;
}

TEST(HostQuery, ChangeManagementGroupAndPart) {
  RecordingHost host;
  // One reply per group. The query for "prj1/fix" has to pick the second by its name in upper
  // case, take the parent from the third text and trim " Fixes ", then read on to the end of the
  // list.
  host.replies = {texts({"PRJ1", "DEV", "TEST", "*PARENT", "x", "info", "Development"}),
                  texts({"PRJ1", "FIX", "DEV", "*NONE", "x", "fix info", " Fixes "}),
                  texts({"PRJ1", "PROD", "", "", "x", "", "Production"})};
  ItemAttributes group("prj1/fix", "<SYS1/PLX>");
  EXPECT_EQ(group.isChangeManagement, 1);
  EXPECT_EQ(group.server, "SYS1");
  ASSERT_EQ(group.query(), 0);
  EXPECT_EQ(group.type, "*GRP");
  EXPECT_EQ(group.parentGroup, "DEV");
  EXPECT_EQ(group.text, "Fixes");
  EXPECT_TRUE(host.replies.empty());  // the rest were read and dropped
  EXPECT_EQ(host.calls.front().flags, 9u + 0x400u);

  host.replies = {texts({"A", "DEV", "RPGSRC", "PARTA", "RPGLE", "KEY1", "2024-01-02", "10:11",
                         "PRJ1", "LIST1", "A part"})};
  ItemAttributes part("prj1/dev/rpgsrc/parta", "SYS1/PLX");
  ASSERT_EQ(part.query(), 0);
  EXPECT_EQ(part.type, "RPGSRC");
  EXPECT_EQ(part.attribute, "RPGLE");
  EXPECT_EQ(part.accKey, "KEY1");
  EXPECT_EQ(part.cmChanged, "2024-01-02 10:11");
  // Assembled from the ninth, tenth and fourth texts of the reply; the change stamp above joins
  // the seventh and eighth with a blank.
  EXPECT_EQ(part.cmInfo, "PRJ1/LIST1(PARTA)");
  EXPECT_EQ(part.text, "A part");
}

TEST(ServerChoices, FlagsChooseTheNames) {
  RecordingHost host;
  host.aliases = {"SYS1", "SYS2"};
  struct Case {
    int local, none, cm, cmOnly;
    const char* names;
  };
  // Every name is followed by a blank, the last included. The cm flag adds a "/PLX" name after
  // each server, and cmOnly then drops the plain ones. firstName stays "SYS1" throughout, even
  // where LOCAL leads the list or the plain name is not in it.
  const Case cases[] = {
      {1, 0, 0, 0, "LOCAL SYS1 SYS2 "},
      {0, 0, 0, 0, "SYS1 SYS2 "},
      {0, 0, 1, 0, "SYS1 SYS1/PLX SYS2 SYS2/PLX "},
      {0, 0, 1, 1, "SYS1/PLX SYS2/PLX "},
  };
  for (const Case& c : cases) {
    ServerChoiceList list(c.local, c.none, c.cm, c.cmOnly);
    EXPECT_EQ(list.names, c.names);
    EXPECT_EQ(list.firstName, "SYS1");
  }
  // The host outlives the loop and collects the calls of all cases, so this is the flag value of
  // the last one.
  EXPECT_EQ(host.calls.back().flags, 0x200u);
}

}  // namespace

namespace {

// The project and actions file writer: a link planted under the name it once
// wrote its temporary file by is never written through, the project file
// keeps its mode, a symbolic link to it stays a link to the new text, and a
// read-only file is not replaced.
TEST(WriteWhole, ReplacesTheFileItselfAndNothingALinkNames) {
  testsupport::TempDir dir("wbfile");
  const fs::path real = dir.path() / "real.prj", link = dir.path() / "my.prj", victim = dir.path() / "victim";
  std::ofstream(real) << "earlier";
  std::ofstream(victim) << "victim";
  ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
  fs::create_symlink(real, link);
  // The links are planted beside both the link and its target, because a temporary file could be
  // created next to either. Writing through one would change the victim's text.
  fs::create_symlink(victim, link.string() + ".tmp" + std::to_string(::getpid()));
  fs::create_symlink(victim, real.string() + ".tmp" + std::to_string(::getpid()));
  ASSERT_TRUE(wbfile::writeWhole(link.string(), "new text"));
  EXPECT_EQ(readFile(victim), "victim");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(readFile(real), "new text");
  EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  // The refused write is tried after a successful one, so "new text" must still stand afterwards.
  ASSERT_EQ(::chmod(real.c_str(), 0444), 0);
  EXPECT_FALSE(wbfile::writeWhole(link.string(), "refused"));
  EXPECT_EQ(readFile(real), "new text");
  // Counting the directory entries shows that neither the successful nor the refused write left a
  // temporary file behind; one leftover would make six.
  std::size_t names = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++names;
  EXPECT_EQ(names, 5u);  // the two files, the link and the two planted links
}

}  // namespace
