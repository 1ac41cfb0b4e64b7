// The side text files of a project: help sources, notebook texts and
// message texts, read into sections, changed and written back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include "gui/partmodel/indxfile.h"
#include "gui/partmodel/txmfile.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"

namespace {

// Joins the section names with commas in file order, so one comparison checks the names, their
// order and their count.
std::string names(const IndxFile& f) {
  std::string out;
  for (const auto& h : f.sections()) out += (out.empty() ? "" : ",") + h.name;
  return out;
}

class SideFiles : public ::testing::Test {
protected:
  std::string stub(const char* name = "order") const { return (dir.path() / name).string(); }
  void put(const std::string& file, const std::string& text) const { plat::replaceFile(file, text); }
  std::string get(const std::string& file) const { return plat::readFileBytes(file); }
  testsupport::TempDir dir;
};

}  // namespace

// Constructing a TxcFile on an existing file without sections already rewrites it as the single
// end mark; a second open must read that mark as no content and leave it alone. A missing file is
// not created until writeToFile.
TEST_F(SideFiles, FilesWithoutSectionsBecomeTheEndMark) {
  for (const char* content : {"", "\n", "\n\n\n"}) {
    SCOPED_TRACE(testing::PrintToString(content));
    put(stub() + ".txc", content);
    TxcFile once(stub());
    EXPECT_TRUE(once.sections().empty());
    EXPECT_EQ(get(stub() + ".txc"), "\x1A");
    TxcFile again(stub());
    EXPECT_TRUE(again.sections().empty());
    EXPECT_EQ(get(stub() + ".txc"), "\x1A");
  }
  TxcFile missing(stub("none"));
  EXPECT_TRUE(missing.sections().empty());
  EXPECT_FALSE(std::filesystem::exists(stub("none") + ".txc"));
  EXPECT_EQ(missing.writeToFile(), 1);
  EXPECT_EQ(get(stub("none") + ".txc"), "\x1A");
}

// A row holds the text read, the text expected in a separate copy and the section names. Text
// ahead of the first section survives without being listed, but a file with no section loses its
// text, as the last row shows. An \x1A ends the reading, so the "&$%2" behind it is not a section.
TEST_F(SideFiles, TextIsWrittenBackAsItWasRead) {
  struct Case {
    const char* in;
    const char* out;
    const char* sections;
  };
  const Case cases[] = {
      {"&$%1\nfirst\n&$%2\nsecond\n", "&$%1\nfirst\n&$%2\nsecond\n", "&$%1,&$%2"},
      {"&$%1\nfirst\n&$%2\nsecond", "&$%1\nfirst\n&$%2\nsecond\n", "&$%1,&$%2"},
      {"heading text\n&$%1\nfirst\n", "heading text\n&$%1\nfirst\n", "&$%1"},
      // One empty first line is dropped, and the last line is the last with text.
      {"\n&$%1\n\nfirst\n\n", "&$%1\n\nfirst\n", "&$%1"},
      {"&$%1\nfirst\x1A&$%2\n", "&$%1\nfirst\n", "&$%1"},
      {"no section at all\n", "\x1A", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    put(stub() + ".txc", c.in);
    TxcFile f(stub());
    EXPECT_EQ(names(f), c.sections);
    ASSERT_EQ(f.writeToFile(stub("copy") + ".txc"), 1);
    EXPECT_EQ(get(stub("copy") + ".txc"), c.out);
  }
}

// save answers 1 when the text is stored and 0 when it is refused. An id with a letter in it, such
// as "10a", is refused, and extract then answers an empty text. Callers pass the bare id; the
// "&$%" mark belongs to the section name and the file.
TEST_F(SideFiles, NotebookTextsByPartId) {
  TxcFile f(stub());
  EXPECT_EQ(f.save("first text\nsecond line", "1001"), 1);
  EXPECT_EQ(f.save("other", "1002"), 1);
  EXPECT_EQ(f.save("refused", "10a"), 0);
  EXPECT_EQ(f.extract("1001"), "first text\nsecond line");
  EXPECT_EQ(f.extract("10a"), "");
  ASSERT_EQ(f.writeToFile(), 1);
  EXPECT_EQ(get(stub() + ".txc"), "&$%1001\nfirst text\nsecond line\n&$%1002\nother\n");
  f.remove("1001");
  EXPECT_EQ(names(f), "&$%1002");
  EXPECT_EQ(f.extract("1001"), "");
}

// A user's line shaped like a section start must neither split the section
// nor change when it is read back.
TEST_F(SideFiles, UserLinesShapedLikeSectionStartsReadBackAsText) {
  // The lines imitate section starts of the notebook, message and help formats, and two already
  // look escaped: "\&$%7" and "&colon.h2". These need escaping of their own, or undoing it on
  // reading would turn "&colon.h2" into ":h2".
  const std::string tricky = "before\n&$%123\n\\&$%7\nABC0001E: not a message\n:h1 res=12.Heading\n.im other.ipm\n"
                             "&colon.h2 res=3.\nXYZ\nafter";
  {
    TxcFile f(stub());
    f.save(tricky, "5");
    f.save("x", "6");
    f.writeToFile();
    TxcFile back(stub());
    EXPECT_EQ(names(back), "&$%5,&$%6");
    // The added line end is the one before the next section's start; a last section comes back
    // without it.
    EXPECT_EQ(back.extract("5"), tricky + "\n");
  }
  {
    TxmFile f(stub(), "");
    f.save(tricky, "ABC0001", "E", "alias");
    f.save("x", "ABC0002", "I", "");
    f.writeToFile();
    TxmFile back(stub(), "");
    EXPECT_EQ(names(back), "ABC,ABC0001,ABC0002");
    EXPECT_EQ(back.extract("ABC0001"), tricky + "\n");
  }
  for (const char* ext : {".ipf", ".wzf"}) {
    SCOPED_TRACE(ext);
    const bool plain = std::string(ext) == ".wzf";
    // A ".wzf" panel brings its own heading, which must stay a real section start, while the ":h1"
    // line further down is escaped. In ".ipf" the heading is generated from the title and id, and
    // extract leaves it out again.
    const std::string own = plain ? ":h1 res=5.Own heading\n" : "";
    HlpFile f(stub("help"), ext);
    f.save(own + tricky, "Title", "5");
    f.save(plain ? ":h1 res=6.\nx" : "x", "Title", "6");
    f.writeToFile();
    HlpFile back(stub("help"), ext);
    EXPECT_EQ(names(back), "5,6");
    EXPECT_EQ(back.extract("5"), own + tricky + "\n");
    // The help compiler shows the escaped lines as written.
    EXPECT_NE(get(stub("help") + ext).find("\n&colon.h1 res=12.Heading\n&per.im other.ipm\n&amp.colon.h2"),
              std::string::npos);
    std::filesystem::remove(stub("help") + ext);
  }
}

TEST_F(SideFiles, HelpPanelsInPlainAndFramedSources) {
  // A panel saved into a source without ":userdoc." gets the generated heading.
  HlpFile plain(stub(), "");
  plain.save("Panel text\n", "Order entry", "12");
  EXPECT_EQ(plain.sections().back().text, ":h1 res=12.Order entry\n:p.\nPanel text\n");
  EXPECT_EQ(plain.extract("12"), "Panel text\n");
  plain.save("named\n", "", "ab");
  EXPECT_EQ(plain.extract("ab"), "");

  // The master help source, and a new panel inside its frame.
  ASSERT_TRUE(HlpFile::createMasterHelpSource(stub("shop")));
  EXPECT_EQ(get(stub("shop") + ".ipf"),
            ":userdoc.\n:h1. shop\n:p. shop.\n.im shop.ipm\n.im shop.wzf\n:euserdoc.\x1A");
  HlpFile framed(stub("shop"), "");
  EXPECT_TRUE(framed.hasUserDoc());
  EXPECT_EQ(names(framed), ":userdoc.,.im,.im,:euserdoc.");
  // The new panel goes between the two includes, inside the ":userdoc." frame. The ":h1." line has
  // no res number, starts no section and so stays in the ":userdoc." text.
  framed.save("Text\n", "Title", "7");
  EXPECT_EQ(names(framed), ":userdoc.,.im,7,.im,:euserdoc.");
  EXPECT_EQ(framed.sections().begin()->text, ":userdoc.\n:h1. shop\n:p. shop.\n");

  // Comments above a panel's heading in part help belong to that panel.
  put(stub() + ".wzf", ":h1 res=11.One\ntext one\n.* about twelve\n.* more\n:h1 res=12.Two\ntext two\n");
  HlpFile parts(stub(), ".wzf");
  EXPECT_EQ(parts.extract("11"), ":h1 res=11.One\ntext one\n");
  EXPECT_EQ(parts.extract("12"), ".* about twelve\n.* more\n:h1 res=12.Two\ntext two");
}

// renameFileName answers 0 when done, 1 when the target exists, with the source left as it was,
// and 2 when the source is missing. The title and include lines take the new name too. The second
// call depends on the first having left "store.ipf" behind.
TEST_F(SideFiles, RenamingAProjectsHelpSource) {
  ASSERT_TRUE(HlpFile::createMasterHelpSource(stub("shop")));
  EXPECT_EQ(HlpFile::renameFileName(stub("shop"), stub("store")), 0);
  EXPECT_FALSE(std::filesystem::exists(stub("shop") + ".ipf"));
  EXPECT_EQ(get(stub("store") + ".ipf"), ":userdoc. \n:h1. store\n:p. store\n.im store.ipm\n.im store.wzf\n"
                                          ":euserdoc.\n");
  ASSERT_TRUE(HlpFile::createMasterHelpSource(stub("shop")));
  const std::string before = get(stub("shop") + ".ipf");
  EXPECT_EQ(HlpFile::renameFileName(stub("shop"), stub("store")), 1);
  EXPECT_EQ(get(stub("shop") + ".ipf"), before);
  EXPECT_EQ(HlpFile::renameFileName(stub("none"), stub("other")), 2);
  // Drives count from 1 for A, so "c:" gives 3, and a path without a drive gives 0.
  EXPECT_EQ(HlpFile::getDriveNameFromFileName("c:\\x"), 3);
  EXPECT_EQ(HlpFile::getDriveNameFromFileName("/x"), 0);
}

TEST_F(SideFiles, MessagesAreNumberedDeletedAndWalked) {
  TxmFile f(stub(), "");
  EXPECT_EQ(f.getMsgId(), 1);
  // The first save also creates the prefix section "ORD", taken from the letters of the id.
  EXPECT_EQ(f.save("Customer not found", "ORD0001", "E", "NOTFOUND"), 1);
  EXPECT_EQ(names(f), "ORD,ORD0001");
  EXPECT_EQ(f.sections().front().text, "ORD\n");
  EXPECT_EQ(f.getMsgId(), 2);
  f.save("Saved", "ORD0002", "I", "SAVED");
  f.save("Quit?", "ORD0003", "W", "");
  EXPECT_EQ(f.save("x", "ORD0004", "X", ""), 0);
  EXPECT_EQ(f.extract("ORD0001"), "Customer not found");
  EXPECT_EQ(f.extractAlias("ORD0001"), "NOTFOUND");
  EXPECT_EQ(f.getMsgType("ORD0003"), "W");

  // A removed message keeps its number: it is written as "ORD0002?: ", getFirstNotEffectiveNum
  // finds it, and the walk from ORD0001 goes straight to ORD0003.
  f.remove("ORD0002");
  EXPECT_EQ(f.getFirstNotEffectiveNum(), 2);
  EXPECT_EQ(f.getNextEffectiveIdx("ORD0001"), "ORD0003");
  EXPECT_EQ(f.getFirstEffectiveIdx(), "ORD0001");
  EXPECT_EQ(f.getNextEffectiveIdx("ORD0009"), "");
  ASSERT_EQ(f.writeToFile(), 1);
  EXPECT_EQ(get(stub() + ".txm"),
            "ORD\nORD0001E: NOTFOUND::: Customer not found\nORD0002?: \nORD0003W: ::: Quit?\n");

  // Comments and lines without a type character continue the section before.
  put(stub("other") + ".txm", "ABC\nABC0001E: one\n;ABC0002E: comment\nABC0003: no type\nABC0004I: x: y\n");
  TxmFile other(stub("other"), "");
  EXPECT_EQ(names(other), "ABC,ABC0001,ABC0004");
  EXPECT_EQ(other.extract("ABC0004"), "x: y");
  // The next number is one above the highest, 4 + 1; the gap at 2 and 3 is not filled.
  EXPECT_EQ(other.getMsgId(), 5);
}
