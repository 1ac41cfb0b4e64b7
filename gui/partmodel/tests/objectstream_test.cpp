// The object streams and the design file: the exact bytes of both forms,
// round trips, and what a truncated or crafted file does.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include "gui/partmodel/designfile.h"
#include "gui/partmodel/objectstream.h"
#include "gui/partmodel/tests/streamfixtures.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"

using streamtest::Node;
using streamtest::TestHost;

namespace {

// Each int narrows to one raw byte, so 0xff becomes a single char. Zero bytes survive too, whereas
// a plain string literal would end at the first one when it turns into a std::string.
std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// A root with a null child and a child of default values.
std::unique_ptr<Node> sampleTree() {
  // The values sit at the edges of their types: 0xFFFFFFFF and 65535 show which fields the text
  // form prints signed, -2 shows the byte order, and the string holds a carriage return, a line
  // feed and a backslash together. Several tests index children[1], so the null child has to stay
  // first.
  auto root = std::make_unique<Node>();
  root->version = 0xFFFFFFFFu;
  root->small = -2;
  root->usmall = 65535;
  root->flag = true;
  root->letter = 'Q';
  root->text = "a\rb\nc\\d";
  root->array[0] = 1;
  root->array[1] = 2;
  root->array[2] = 3;
  root->children.emplace_back(nullptr);
  root->children.emplace_back(std::make_unique<Node>());
  return root;
}

// The binary content of a node with default values and no children.
std::string defaultNodeBinary() {
  // Fields follow in writing order, low byte first: 0x00050000 becomes 0, 0, 5, 0. The two "    0"
  // are empty strings, each just a five-character length, and the last four bytes are the child
  // count. The sum is 14 + 10 + 12 + 4 = 40 bytes.
  return bytes({0, 0, 5, 0}) + bytes({0, 0, 0, 0}) + bytes({0, 0}) + bytes({0, 0}) + bytes({0}) + "x" + "    0" +
         "    0" + std::string(12, '\0') + bytes({0, 0, 0, 0});
}

// The host is local, so nothing recorded while writing can show up in the host a test later reads
// with. A failed build fails the test but still returns, because ASSERT macros cannot be used in a
// function that returns a value.
std::string image(StreamedObject& root, char type) {
  TestHost host;
  std::string out;
  EXPECT_TRUE(buildDesignImage(host, root, type, out));
  return out;
}

// The caller owns the result. It is null when the header is refused, but a failure inside the
// content still yields the partly filled root, so callers check the host as well as the pointer.
// The cast relies on the host making a Node for the name "Node".
std::unique_ptr<Node> readBack(TestHost& host, const std::string& img, char& type) {
  return std::unique_ptr<Node>(static_cast<Node*>(readDesignImage(host, "Node", img, type)));
}

// A text image of sampleTree() reads back without a failure, its string as `text`.
void expectTextReadBack(const std::string& img, const std::string& text) {
  // A failed ASSERT leaves only this helper; the calling loop goes on with its next case.
  TestHost host;
  char type = 0;
  auto back = readBack(host, img, type);
  ASSERT_TRUE(back);
  EXPECT_FALSE(host.pending);
  EXPECT_EQ(back->text, text);
  EXPECT_EQ(back->children.size(), 2u);
}

// Compares the streamed values and recurses into the children. parent and activated are left out,
// since activated depends on the form that was read.
void expectSameTree(const Node& a, const Node& b) {
  EXPECT_EQ(a.minor, b.minor);
  EXPECT_EQ(a.version, b.version);
  EXPECT_EQ(a.small, b.small);
  EXPECT_EQ(a.usmall, b.usmall);
  EXPECT_EQ(a.flag, b.flag);
  EXPECT_EQ(a.letter, b.letter);
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.empty, b.empty);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.array[i], b.array[i]);
  // Both ASSERTs guard what follows: equal sizes make b.children[i] valid, and equal nullness
  // makes the dereference of both sides valid.
  ASSERT_EQ(a.children.size(), b.children.size());
  for (std::size_t i = 0; i < a.children.size(); ++i) {
    ASSERT_EQ(a.children[i] == nullptr, b.children[i] == nullptr);
    if (a.children[i]) expectSameTree(*a.children[i], *b.children[i]);
  }
}

}  // namespace

TEST(DesignFileBinary, HeaderAndContentAreWrittenByteForByte) {
  // The root's own values take 47 bytes: 14 fixed, 12 for the seven-character string with its
  // length, 5 for the empty string, 12 for the array and 4 for the child count. The null child
  // adds a lone "n"; the other adds "s", its class name in 9 bytes and 40 bytes of content. That
  // makes 98, so the header ends in "98 ".
  auto root = sampleTree();
  const std::string content = bytes({0, 0, 5, 0}) + bytes({0xff, 0xff, 0xff, 0xff}) + bytes({0xfe, 0xff}) +
                              bytes({0xff, 0xff}) + bytes({1}) + "Q" + "    7a\rb\nc\\d" + "    0" +
                              bytes({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}) + bytes({2, 0, 0, 0}) + "n" + "s" +
                              "    4Node" + defaultNodeBinary();
  const std::string header = "B" + std::string(27, ' ') + "1" + "4 " + "Node" + "2" + std::string(10, ' ') + "2" +
                             std::to_string(content.size()) + " ";
  EXPECT_EQ(image(*root, 'B'), header + content);
}

// The length field has two characters, filled from the left and padded with a blank, so 99 is the
// longest class name it can hold and 100 is refused.
TEST(DesignFileBinary, ClassNameLengthFieldAndItsLimit) {
  struct Case {
    std::size_t length;
    const char* field;  // empty: refused
  };
  const Case cases[] = {{9, "9 "}, {10, "10"}, {99, "99"}, {100, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    Node root;
    root.className = std::string(c.length, 'K');
    TestHost host;
    // Starts non-empty so that the refused case proves the output is cleared rather than left with
    // its old content.
    std::string out = "old";
    const bool built = buildDesignImage(host, root, 'B', out);
    if (*c.field == '\0') {
      EXPECT_FALSE(built);
      EXPECT_EQ(host.record.first, kDesignFileFault);
      EXPECT_EQ(host.record.reason, designfilereason::kStoreNameTooLong);
      EXPECT_TRUE(out.empty());
    } else {
      ASSERT_TRUE(built);
      // The field begins at offset 29, after "B", 27 blanks and "1"; the name follows directly at
      // 31.
      EXPECT_EQ(out.substr(29, 2), c.field);
      EXPECT_EQ(out.substr(31, c.length), root.className);
    }
  }
}

// FileVersion is printed signed, so 0xFFFFFFFF appears as -1, while MinorVersion is eight hex
// digits and UShort stays unsigned. A child's BEGIN_OBJECT and END_OBJECT lines are indented by
// two blanks and its values by four; the closing mark line stands at the margin.
TEST(DesignFileText, KeywordLinesIndentationAndNumbers) {
  auto root = sampleTree();
  const std::string child =
      "    [MinorVersion]=00050000\r\n    [FileVersion]=0\r\n    [Short]=0\r\n    [UShort]=0\r\n"
      "    [Bool]=0\r\n    [Char]=x\r\n    [Text]=\r\n    [Empty]=\r\n    [Array]=0 0 0\r\n"
      "    [Children]=0\r\n";
  const std::string expected =
      "[MinorVersion]=00050000\r\n[FileVersion]=-1\r\n[Short]=-2\r\n[UShort]=65535\r\n[Bool]=1\r\n"
      "[Char]=Q\r\n[Text]=a\x10rb\x10nc\\d\r\n[Empty]=\r\n[Array]=1 2 3\r\n[Children]=2\r\n"
      "  BEGIN_OBJECT=NULL\r\n  END_OBJECT=NULL\r\n"
      "  BEGIN_OBJECT=Node\r\n" +
      child + "  END_OBJECT=Node\r\n[Strings]=plain\r\n";
  EXPECT_EQ(image(*root, 'A'), expected);
}

TEST(DesignFileForms, BothFormsReadBackWhatWasWritten) {
  for (char form : {'B', 'A'}) {
    SCOPED_TRACE(form);
    auto root = sampleTree();
    root->text = "=\\r \\ end\\";  // an "=" and escape characters that escape nothing
    // A line feed as the letter must survive the text form too, although lines end with that same
    // character.
    root->letter = '\n';
    TestHost host;
    char type = 0;
    auto back = readBack(host, image(*root, form), type);
    ASSERT_TRUE(back);
    // A non-null root alone proves little, because a read that fails in the content returns one as
    // well.
    EXPECT_FALSE(host.pending) << host.record.first << "/" << host.record.reason;
    EXPECT_EQ(type, form);
    expectSameTree(*root, *back);
    ASSERT_TRUE(back->children[1]);
    EXPECT_EQ(back->children[1]->parent, back.get());
    // Only the text form tells an object it was read.
    EXPECT_EQ(back->children[1]->activated, form == 'A');
  }
}

// Strings of the text form are written as they are; only a carriage return
// and a line feed (and the control character that escapes them) are escaped.
TEST(DesignFileText, StringsAreWrittenAsTheyAreAndReadBack) {
  // `text` is the string in memory, `written` the same string as it stands in the file. In the
  // fifth case the control character is itself doubled; otherwise its following "r" would be read
  // back as a carriage return.
  struct Case {
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"C:\\ICONS\\A.ICO", "C:\\ICONS\\A.ICO"},
      {"C:\\new\\rates.ico", "C:\\new\\rates.ico"},
      {"\\\\server\\share\\", "\\\\server\\share\\"},
      {"two\r\nlines", "two\x10r\x10nlines"},
      {"\x10r stays", "\x10\x10r stays"},
      {"C:\\new\r\n\\rates\n", "C:\\new\x10r\x10n\\rates\x10n"},
      {"", ""},
  };
  const std::string mark = std::string(kPlainStringsMark) + "\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    auto root = sampleTree();
    root->text = c.text;
    const std::string img = image(*root, 'A');
    // The line end in front of "[Text]=" ties the match to the root's line, since the child's line
    // has blanks there.
    EXPECT_NE(img.find("\r\n[Text]=" + c.written + "\r\n"), std::string::npos) << img;
    // Read as written, and without the last line (a file holding only the
    // stream's content).
    ASSERT_TRUE(img.ends_with(mark));
    // The shortened image must give the same string, so none of the cases may look
    // backslash-escaped as a whole. "C:\new\rates.ico" comes close: both its backslashes begin an
    // escape, but it has neither a doubled backslash nor "\r\n" and therefore stays as it is.
    for (const std::string& file : {img, img.substr(0, img.size() - mark.size())}) expectTextReadBack(file, c.text);
  }
}

// A text file without the plain-strings mark holds its strings as they are,
// unless it reads as written when strings were escaped with a backslash:
// every backslash begins such an escape and one is "\\" or "\r\n".
TEST(DesignFileText, FilesWrittenBeforeThePlainStringsMarkReadTheirEscapes) {
  struct Case {
    const char* name;
    std::string value;  // the [Text]= line's value in the file
    std::string last;   // what follows the root's values
    std::string text;   // the string read
  };
  const std::string mark = std::string(kPlainStringsMark) + "\r\n";
  // The unmarked cases come in near pairs. "a\nb" holds a lone escape and keeps its backslash,
  // while "a\r\nb" has the pair that proves escaping and is decoded. "C:\ICONS\new" fails at "\I",
  // which is no escape, so its "\n" is left alone too.
  const Case cases[] = {
      {"marked: as it is", "C:\\new\\rates.ico", mark, "C:\\new\\rates.ico"},
      {"marked, lines ending in LF alone", "C:\\new", std::string(kPlainStringsMark) + "\n", "C:\\new"},
      {"marked: a line end escaped", "a\x10rb\x10nc", mark, "a\rb\nc"},
      {"unmarked: backslash escapes", "C:\\\\ICONS\\\\A.ICO", "", "C:\\ICONS\\A.ICO"},
      {"unmarked: escaped line ends", "a\\rb\\nc\\\\d", "", "a\rb\nc\\d"},
      {"unmarked, a backslash escaping nothing", "C:\\ICONS\\new", "", "C:\\ICONS\\new"},
      {"unmarked, a backslash at a value's end", "C:\\new\\", "", "C:\\new\\"},
      {"unmarked, a path's backslashes before n and r", "C:\\new\\rates.ico", "", "C:\\new\\rates.ico"},
      {"unmarked, a lone escaped line end", "a\\nb", "", "a\\nb"},
      {"unmarked: an escaped CR LF", "a\\r\\nb", "", "a\r\nb"},
  };
  auto root = sampleTree();
  // "@" marks the root's line for the replacement below; the child's empty string cannot match it.
  root->text = "@";
  const std::string written = image(*root, 'A');
  // The mark is cut off here so that each case's `last` decides alone whether the file carries
  // one.
  const std::string body = written.substr(0, written.size() - mark.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string img = body + c.last;
    // 8 is the length of "[Text]=@", so the placeholder goes along with the keyword.
    img.replace(img.find("[Text]=@"), 8, "[Text]=" + c.value);
    expectTextReadBack(img, c.text);
  }
}

TEST(DesignFileForms, FirstByteChoosesTheForm) {
  auto root = sampleTree();
  std::string binary = image(*root, 'B');
  // Only the first byte changes. The rest of the header and the content still read as binary, and
  // the caller gets back the byte it found, not 'B'.
  binary[0] = 'S';
  TestHost host;
  char type = 0;
  auto back = readBack(host, binary, type);
  ASSERT_TRUE(back);
  EXPECT_FALSE(host.pending);
  EXPECT_EQ(type, 'S');
  expectSameTree(*root, *back);

  // Anything else is text from its first byte; lines ending in LF alone read too.
  const std::string text = "[MinorVersion]=00030000\n[FileVersion]=12\n";
  auto partial = readBack(host, text, type);
  EXPECT_EQ(type, 'A');
  ASSERT_TRUE(partial);
  // MinorVersion is parsed as hex and FileVersion as decimal: "00030000" gives 0x30000 and "12"
  // gives twelve.
  EXPECT_EQ(partial->minor, 0x30000u);
  EXPECT_EQ(partial->version, 12u);
  EXPECT_EQ(host.record.first, kStreamFault);  // the short reads past the end
  EXPECT_EQ(host.record.reason, streamreason::kTextBeyondEnd);
  EXPECT_EQ(partial->small, 0);  // left unchanged
}

TEST(DesignFileForms, EveryTruncationIsAReportedFailure) {
  auto root = sampleTree();
  for (char form : {'B', 'A'}) {
    const std::string whole = image(*root, form);
    // A text file that lost only its last line (the plain-strings mark) and
    // the line feed before it still holds every value.
    const std::size_t mark = kPlainStringsMark.size() + 2;
    const std::size_t complete = form == 'A' ? whole.size() - mark - 1 : whole.size();
    // Starts at 0, so an empty file has to be reported too. In the binary form the last length
    // tried is one byte short of the whole.
    for (std::size_t n = 0; n < complete; ++n) {
      SCOPED_TRACE(std::string(1, form) + " " + std::to_string(n));
      TestHost host;
      char type = 0;
      auto back = readBack(host, whole.substr(0, n), type);
      EXPECT_TRUE(host.pending);
      // The binary header's own checks come first; past them (and in the
      // text form) the stream reports.
      if (back) {
        EXPECT_EQ(host.record.first, kStreamFault);
      }
    }
  }
}

TEST(DesignFileForms, CraftedBinaryContentRaisesStreamReasons) {
  struct Case {
    const char* name;
    std::string content;
    unsigned long first;
    long reason;
  };
  // These 14 bytes fill every field in front of the first string, so what a case appends is read
  // as that string's five-character length.
  const std::string head = bytes({0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'x'});
  const Case cases[] = {
      {"string longer than the buffer", head + "99999abc", kStreamFault, streamreason::kBinaryBeyondEnd},
      {"negative string length", head + "   -1", kStreamFault, streamreason::kBadStringLength},
      {"length field of letters", head + "abcde", kStreamFault, streamreason::kBadStringLength},
      {"blank length field", head + "     ", kStreamFault, streamreason::kBadStringLength},
      {"unknown class", head + "    0    0" + std::string(12, '\0') + bytes({1, 0, 0, 0}) + "s    5Other",
       kBinaryObjectFault, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The content length is the true one, so the header passes its checks and the failure recorded
    // comes from reading the content.
    const std::string img = "B" + std::string(27, ' ') + "14 Node2" + std::string(10, ' ') + "2" +
                            std::to_string(c.content.size()) + " " + c.content;
    TestHost host;
    char type = 0;
    auto back = readBack(host, img, type);
    ASSERT_TRUE(back);
    EXPECT_EQ(host.record.first, c.first);
    EXPECT_EQ(host.record.reason, c.reason);
  }
}

TEST(DesignFileForms, CraftedHeadersAreRefused) {
  // `lead` stops right before the name's length field, and `middle` is what stands between the
  // name and the content length. Each case breaks one field and leaves those before it valid, so
  // the reason tells which check refused it.
  const std::string lead = "B" + std::string(27, ' ') + "1";
  const std::string middle = "2" + std::string(10, ' ') + "2";
  struct Case {
    const char* name;
    std::string img;
    long reason;
  };
  const Case cases[] = {
      {"no name length", lead, designfilereason::kRestoreNameLength},
      {"name length of letters", lead + "xx", designfilereason::kRestoreNameLength},
      {"name past the end", lead + "50Node", designfilereason::kRestoreClassName},
      {"no content length", lead + "4 Node" + middle, designfilereason::kRestoreContentLength},
      {"content length of 9 digits", lead + "4 Node" + middle + "123456789 ", designfilereason::kRestoreContentLength},
      {"content length not a number", lead + "4 Node" + middle + "-5 ", designfilereason::kRestoreContentLength},
      {"content shorter than its length", lead + "4 Node" + middle + "100 abc", designfilereason::kRestoreContent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    char type = 0;
    EXPECT_FALSE(readBack(host, c.img, type));
    EXPECT_EQ(host.record.first, kDesignFileFault);
    EXPECT_EQ(host.record.reason, c.reason);
  }
}

TEST(DesignFileForms, DeepNestingIsRefusedNotFollowed) {
  // Each level: a node whose one child is the next level.
  std::string content;
  // One level takes 50 bytes, so 5000 of them make 250,000 bytes with a matching length in the
  // header. The innermost node has no content, yet the reason must be the depth: a reader that
  // followed every level would run past the end instead.
  const std::string level = bytes({0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'x'}) + "    0    0" + std::string(12, '\0') +
                            bytes({1, 0, 0, 0}) + "s    4Node";
  for (int i = 0; i < 5000; ++i) content += level;
  const std::string img = "B" + std::string(27, ' ') + "14 Node2" + std::string(10, ' ') + "2" +
                          std::to_string(content.size()) + " " + content;
  TestHost host;
  char type = 0;
  auto back = readBack(host, img, type);
  ASSERT_TRUE(back);
  EXPECT_EQ(host.record.first, kStreamFault);
  EXPECT_EQ(host.record.reason, streamreason::kTooDeep);
}

TEST(TextStream, ArraysAndValuesPastTheEnd) {
  TestHost host;
  struct Case {
    const char* text;
    long count;
    long reason;  // 0: read
  };
  const Case cases[] = {
      {"[A]=4 5\r\n", 3, 0},
      {"[A]=4 5 6 7\r\n", 3, streamreason::kArrayTooMany},
      {"[A]=4\r\n", 0, streamreason::kArrayTooMany},
      {"[A]=  \r\n", 3, streamreason::kArrayEmpty},
      {"[A]=4 5", 3, streamreason::kTextBeyondEnd},
      {"[A]4 5\r\n", 3, streamreason::kTextBeyondEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The host is shared by all cases and keeps its record, so a failure left from one case would
    // be taken for the next one's.
    host.clear();
    P2Stream s(host);
    s.set_buffer(c.text, static_cast<long>(std::string(c.text).size()));
    // The nines show which elements were written: reading "4 5" into room for three succeeds and
    // leaves the third at 9.
    std::uint32_t values[3] = {9, 9, 9};
    s.read_unsigned_long_array(values, c.count);
    EXPECT_EQ(host.pending ? host.record.reason : 0, c.reason);
    if (c.reason == 0) {
      EXPECT_EQ(values[0], 4u);
      EXPECT_EQ(values[1], 5u);
      EXPECT_EQ(values[2], 9u);
      EXPECT_EQ(s.get_position(), s.get_length());
    } else if (c.reason != streamreason::kArrayTooMany) {
      EXPECT_EQ(s.get_position(), 0);
    }
  }

  host.clear();
  P2Stream writer(host);
  writer.initASCII();
  // Ten elements are refused before anything goes out, so not even the keyword is left in the
  // stream.
  const std::uint32_t ten[10] = {};
  writer.write_unsigned_long_array(ten, 10);
  EXPECT_EQ(host.record.reason, streamreason::kArrayTooLongForText);
  EXPECT_EQ(writer.get_position(), 0);
}

TEST(MemoryStreamBuffer, GetBufferCopiesTheWholeAllocationAndGrowsByTheMinimum) {
  TestHost host;
  P1Stream s(host);
  EXPECT_EQ(s.get_buffer(), nullptr) << "nothing allocated yet";
  s.write_string("abc");
  // Five characters of length and three of text. get_length() reports the allocation here, while
  // content() ends at the position.
  EXPECT_EQ(s.get_position(), 8);
  EXPECT_EQ(s.get_length(), 102400) << "the buffer grows by at least its growth";
  std::unique_ptr<char[]> copy = s.get_buffer();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::string(copy.get(), 8), "    3abc");
  EXPECT_EQ(copy[8], '\0');
  // Index 102400 is valid only because the copy is one byte longer than the allocation.
  EXPECT_EQ(copy[102400], '\0') << "a zero byte after the allocation";
  copy[0] = 'X';
  EXPECT_EQ(s.content(), "    3abc") << "a copy, not the stream's own buffer";

}

TEST(DesignFileStore, ChoosesTheFormAndReplacesTheFileWhole) {
  testsupport::TempDir dir;
  const std::string file = (dir.path() / "P0000001.ODF").string();
  auto root = sampleTree();
  TestHost host;
  for (char form : {'A', 'B'}) {
    SCOPED_TRACE(form);
    setObjectType(form);
    ASSERT_TRUE(ormelpStoreObject(host, *root, file));
    // The object type is state shared across calls. Resetting it before the restore means the type
    // checked afterwards can only have come from the file.
    setObjectType(0);
    std::unique_ptr<StreamedObject> back(ormelpRestoreObject(host, "Node", file));
    ASSERT_TRUE(back);
    EXPECT_FALSE(host.pending);
    EXPECT_EQ(getObjectType(), form);  // the next store writes the same form
    expectSameTree(*root, static_cast<Node&>(*back));
  }
  const std::string before = plat::readFileBytes(file);

  // An object whose writing fails, and a folder that may not be written,
  // both leave the old file as it was.
  root->children[1]->failOnWrite = true;
  EXPECT_FALSE(ormelpStoreObject(host, *root, file));
  EXPECT_EQ(host.record.reason, 99);
  EXPECT_EQ(plat::readFileBytes(file), before);

  host.clear();
  root->children[1]->failOnWrite = false;
  // The text now differs from the stored one, so a store that got through would change the file's
  // bytes and be noticed.
  root->text = "changed";
  ::chmod(file.c_str(), 0444);  // refused to the superuser as well
  EXPECT_FALSE(ormelpStoreObject(host, *root, file));
  EXPECT_EQ(host.record.reason, designfilereason::kStoreWrite);
  ::chmod(file.c_str(), 0644);
  EXPECT_EQ(plat::readFileBytes(file), before);

  host.clear();
  ::chmod(dir.path().c_str(), 0500);
  // The result is kept and checked only after the folder's rights are restored, so the temporary
  // folder can be removed even when a check fails.
  const bool stored = ormelpStoreObject(host, *root, file);
  ::chmod(dir.path().c_str(), 0700);
  // The superuser may write into the folder despite its mode, so the outcome is checked only for
  // other users.
  if (::geteuid() != 0) {
    EXPECT_FALSE(stored);
    EXPECT_EQ(host.record.first, kDesignFileFault);
    EXPECT_EQ(host.record.reason, designfilereason::kStoreWrite);
    EXPECT_EQ(plat::readFileBytes(file), before);
  }

  host.clear();
  EXPECT_FALSE(ormelpRestoreObject(host, "Node", (dir.path() / "missing.ODF").string()));
  EXPECT_EQ(host.record.reason, designfilereason::kRestoreOpen);
  // Puts the shared type back so that tests running later in this process do not inherit a form.
  setObjectType(0);
}
