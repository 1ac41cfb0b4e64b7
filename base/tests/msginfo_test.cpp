/*
 * Covers messages from their construction to their output: the severity letter, the header, the
 * inserts, the sources of the text and the channels that show() writes to. A constructor takes or
 * loads a text, cuts the leading letter and fills the placeholders; the style bits then decide
 * which header parts appear and which of box, trace, log file and printer are used. show() returns
 * 1 when the requested channels worked and 0 when one failed or the text could not be loaded.
 * Results are read back from files in the test's own folders or from a substitute message box
 * answer.
 */
#include "base/toolbase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "base/tests/testdirs.h"
#include "base/utilitytexts.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/win/resourcelibrary.h"

namespace {

class MsgInfoTest : public ToolbaseTest {
protected:
  // Tests install answers that refer to their own local variables, so none may stay behind.
  ~MsgInfoTest() override { setMessageBoxAnswer(nullptr); }
};

TEST_F(MsgInfoTest, SeverityComesFromTheFirstLetterWhichIsCutOff) {
  struct Case {
    const char* text;
    char letter;
    long severity;
    const char* left;
  };
  // The first two characters go whether or not the letter is known: "Hello there" becomes "llo
  // there" and counts as information, severity 0. A and B are both reported as T, with severities
  // 40 and 50. An empty text stays empty.
  const Case cases[] = {
      {"I Done.", 'I', 0, "Done."},  {"Q Go on?", 'Q', 0, "Go on?"},
      {"W Careful.", 'W', 10, "Careful."}, {"E Failed.", 'E', 20, "Failed."},
      {"S Severe.", 'S', 30, "Severe."}, {"T Ended.", 'T', 40, "Ended."},
      {"A Ended.", 'T', 40, "Ended."}, {"B Broken.", 'T', 50, "Broken."},
      {"Hello there", 'I', 0, "llo there"}, {"", 'I', 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    MsgInfo msg("EXC", 1, "", 0, MsgInfo::headerId, c.text);
    EXPECT_EQ(msg.severityLetter(), c.letter);
    EXPECT_EQ(msg.severity(), c.severity);
    EXPECT_EQ(msg.text().str(), c.left);
  }
}

TEST_F(MsgInfoTest, HeaderFormats) {
  struct Case {
    const char* name;
    const char* prefix;
    unsigned long id, base;
    const char* file;
    unsigned long line;
    unsigned long style;
    const char* text;
    const char* header;
  };
  // The id is padded to four digits and followed by the severity letter and two blanks, so 114
  // with an E text gives "EXC0114E  ". Line numbers take five digits. In the listing form the 20
  // is the severity of E, and %1 stays in the header for a later substitution.
  const Case cases[] = {
      {"identifier", "EXC", 114, 0, "", 0, 0x20, "E x", "EXC0114E  "},
      {"file, line, identifier", "EXC", 7, 0, "msginfo.cpp", 42, 0xE0, "W x",
       "msginfo.cpp   00042  EXC0007W  "},
      {"empty file and line 0 leave their parts out", "EXC", 7, 0, "", 0, 0xE0, "W x", "EXC0007W  "},
      {"compiler-listing form replaces the rest", "DDS", 123, 0, "f.cpp", 9, 0x2E0, "E x",
       "*DDS0123: %1 20 "},
      {"style 0: no header", "EXC", 1, 0, "f.cpp", 9, 0, "E x", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MsgInfo msg(c.prefix, c.id, c.file, c.line, c.style, c.text);
    EXPECT_EQ(msg.header().str(), c.header);
  }
}

TEST_F(MsgInfoTest, IdBaseIsSubtractedAsAnUnsignedNumber) {
  // 2005 - 2000 leaves 5, shown as 0005; the empty text makes the letter I.
  MsgInfo above(MsgInfo::textGiven, "", "ZOL", 2005, 2000, "", 0, MsgInfo::headerId);
  EXPECT_EQ(above.header().str(), "ZOL0005I  ");
  // An id below its base never shows as a negative number.
  MsgInfo below(MsgInfo::textGiven, "", "ZOL", 5, 10, "", 0, MsgInfo::headerId);
  EXPECT_EQ(below.header().str(), "ZOL7291I  ");
}

TEST_F(MsgInfoTest, DateTimeHeaderFollowsTheLocale) {
  MsgInfo msg("EXC", 3, "", 0, MsgInfo::headerDateTime | MsgInfo::headerId, "E x");
  // C locale: month/day/year, 24-hour clock with its two blanks, then the header's two.
  EXPECT_TRUE(std::regex_match(msg.header().str(),
                               std::regex(R"(\d\d/\d\d/\d{4}  \d\d:\d\d:\d\d    EXC0003E  )")))
      << msg.header().str();
}

TEST_F(MsgInfoTest, InsertsAreSubstitutedAndEmptyOnesRemoveTheirPlaceholder) {
  struct Case {
    const char* text;
    const char* i1;
    const char* i2;
    const char* result;
  };
  // An empty insert removes only the placeholder and leaves the blanks on both sides, hence "y
  // z". A %1 that arrives inside an insert does not survive either: "got %1" with "%1 twice" ends
  // as "got  twice".
  const Case cases[] = {
      {"I x %1 y %2 z", "a", "", "x a y  z"},
      {"I %1 and %1", "q", "r", "q and q"},
      {"I got %1", "%1 twice", "", "got  twice"},
      {"I %2 before %1", "one", "two", "two before one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    MsgInfo msg("EXC", 1, "", 0, 0, c.text, c.i1, c.i2);
    EXPECT_EQ(msg.text().str(), c.result);
  }
}

TEST_F(MsgInfoTest, SetStyleRebuildsTheHeaderWithoutCuttingTheTextAgain) {
  MsgInfo msg("EXC", 12, "", 0, 0, "W Watch out.");
  EXPECT_EQ(msg.header().str(), "");
  // The letter W is remembered from construction. Cutting the text a second time would leave "tch
  // out.".
  msg.setStyle(MsgInfo::headerId);
  EXPECT_EQ(msg.header().str(), "EXC0012W  ");
  EXPECT_EQ(msg.text().str(), "Watch out.");
}

TEST_F(MsgInfoTest, LoadsFromResourceLibraryAndMessageFile) {
  // The last arguments fill %1, %2 and so on in order. The severity letter is cut from the loaded
  // string just as from a given text, which is where the W in the header comes from.
  MsgInfo fromLibrary(MsgInfo::resourceLibrary, "TBTESTRC", "ZOL", 1, 0, "", 0, 0x20, "M1",
                      "QRPGSRC", "JOE");
  EXPECT_TRUE(fromLibrary.isTextValid());
  EXPECT_EQ(fromLibrary.text().str(), "Member M1 of file QRPGSRC is locked by JOE.");
  EXPECT_EQ(fromLibrary.header().str(), "ZOL0001W  ");

  MsgInfo fromFile(MsgInfo::messageFile, "TBTEST.MSG", "KAP", 7, 0, "", 0, 0x20, "HOST1", "8475");
  EXPECT_EQ(fromFile.text().str(), "Cannot reach server HOST1 on port 8475.");
  EXPECT_EQ(fromFile.severityLetter(), 'S');

  // The library is found by its lower-case name as well, and all four inserts are used.
  MsgInfo fourInserts(MsgInfo::resourceLibraryPlain, "tbtestrc", "ZOL", 4, 0, "", 0, 0, "L",
                      "10", "2", "one");
  EXPECT_EQ(fourInserts.text().str(), "Library L holds 10 members, 2 of them in use; one is yours.");
}

TEST_F(MsgInfoTest, HeldLibraryGivesTheSameTextsFromOneRead) {
  // A copy of the tests' message library that the test may take away.
  const std::optional<std::filesystem::path> original = plat::findResourceLibrary("TBTESTRC");
  // The copy below dereferences this optional, so the test has to stop here when the library is
  // not found.
  ASSERT_TRUE(original);
  const std::filesystem::path copy = tmpDir() / "TBHELD.res";
  std::filesystem::copy_file(*original, copy);
  // The name is given without an extension; the lookup itself finds the .res file.
  const IString library = (tmpDir() / "TBHELD").string();
  struct Case {
    unsigned long id;
    const char* inserts[4];
    const char* text;
    char letter;
  };
  // String 2 is "x %1 y %2 z" in the library. Losing its first two characters leaves "%1 y %2 z",
  // and A with an empty second insert gives "A y  z"; x is no severity letter, so the result is I.
  const Case cases[] = {
      {1, {"M1", "QRPGSRC", "JOE", ""}, "Member M1 of file QRPGSRC is locked by JOE.", 'W'},
      {2, {"A", "", "", ""}, "A y  z", 'I'},
      {4, {"L", "10", "2", "one"}, "Library L holds 10 members, 2 of them in use; one is yours.", 'E'},
  };
  // Builds a new message on every call, so each one asks for the library again and shows whether
  // the hold is still in effect.
  auto load = [&](const Case& c) {
    return MsgInfo(MsgInfo::resourceLibrary, library, "ZOL", c.id, 0, "", 0, MsgInfo::headerId,
                   c.inserts[0], c.inserts[1], c.inserts[2], c.inserts[3]);
  };
  {
    MsgLibraryHold hold(library);
    ASSERT_TRUE(hold.isHeld());
    {
      // Holds nest: the end of this one must leave the outer hold in place, which the loads after
      // the file's removal prove.
      MsgLibraryHold nested(library.str() + ".DLL");  // the same library by another spelling
      EXPECT_TRUE(nested.isHeld());
    }
    std::filesystem::remove(copy);  // what is held was read already
    for (const Case& c : cases) {
      SCOPED_TRACE(c.id);
      const MsgInfo msg = load(c);
      ASSERT_TRUE(msg.isTextValid());
      EXPECT_EQ(msg.text().str(), c.text);
      EXPECT_EQ(msg.severityLetter(), c.letter);
      // The fixed "ZOL000" is enough because the ids in the table have one digit.
      EXPECT_EQ(msg.header().str(), "ZOL000" + std::to_string(c.id) + c.letter + "  ");
    }
    // Another name asked between two asks of the held one is not given
    // the held texts, and the held one still is.
    const IString other = (tmpDir() / "TBOTHER").string();
    EXPECT_FALSE(MsgInfo(MsgInfo::resourceLibrary, other, "ZOL", 1, 0, "", 0, 0).isTextValid());
    EXPECT_TRUE(load(cases[0]).isTextValid());
  }
  // Released, the library is looked for again, and is gone.
  EXPECT_FALSE(load(cases[0]).isTextValid());
  // Holding a library that does not exist is no error; the object merely reports that it holds
  // nothing.
  EXPECT_FALSE(MsgLibraryHold(library).isHeld());
}

TEST_F(MsgInfoTest, MissingLibraryOrStringOnlyReachesTheTrace) {
  struct Case {
    const char* library;
    unsigned long id;
    const char* traced;
  };
  const Case cases[] = {
      {"NOSUCHLIB", 5, "The message library NOSUCHLIB, or a message in it, could not be loaded."},
      {"TBTESTRC", 999, "The message library TBTESTRC, or a message in it, could not be loaded."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.library);
    // Each case starts with no trace file, so a text left by the case before cannot satisfy the
    // search.
    std::filesystem::remove(tracePath());
    MsgInfo msg(MsgInfo::resourceLibrary, c.library, "ZOL", c.id, 0, "", 0, 0x29);
    EXPECT_FALSE(msg.isTextValid());
    // show() fails because there is no text to present, while the reason is written to the trace.
    EXPECT_EQ(msg.show(), 0);
    const std::string traced = trace();
    EXPECT_NE(traced.find(c.traced), std::string::npos) << traced;
  }
}

TEST_F(MsgInfoTest, DefaultLibraryFailureUsesTheBuiltInText) {
  // The message about a missing default library cannot depend on that same library, so its text is
  // built into the program and the name is filled in as an insert.
  ExcInfo failure(utiltext::kDefaultLibraryMissing, "ZOLUTLRC");
  const unsigned long style = MsgInfo::styleTrace | MsgInfo::headerId;
  EXPECT_EQ(failure.handle(MsgInfo::resourceLibrary, "ZOLUTLRC", "EXC", 0, style), 1);
  EXPECT_NE(trace().find("EXC0100E  Unable to load the message file ZOLUTLRC.DLL."),
            std::string::npos)
      << trace();
}

TEST_F(MsgInfoTest, StyleZeroShowsNothingAndSucceeds) {
  MsgInfo msg("EXC", 1, "", 0, 0, "E Quiet.");
  // With no channel requested nothing can fail, so the result is 1 and the named log file is not
  // even created.
  EXPECT_EQ(msg.show(nullptr, "", 0, "quiet.log"), 1);
  EXPECT_FALSE(std::filesystem::exists(tmpDir() / "quiet.log"));
  EXPECT_EQ(trace(), "");
}

TEST_F(MsgInfoTest, TraceSkipsInformationUnlessAlwaysAsked) {
  MsgInfo info("EXC", 1, "", 0, MsgInfo::styleTrace | MsgInfo::headerId, "I Just so.");
  info.show();
  EXPECT_EQ(trace(), "");
  MsgInfo always("EXC", 2, "", 0, MsgInfo::styleTraceAlways | MsgInfo::headerId, "I Just so.");
  always.show();
  EXPECT_NE(trace().find("EXC0002I  Just so."), std::string::npos);
}

TEST_F(MsgInfoTest, LogFileAndPrintDeviceGetHeaderAndText) {
  MsgInfo msg("EXC", 9, "", 0, MsgInfo::styleLogFile | MsgInfo::stylePrinter | MsgInfo::headerId,
              "E Out of paper.");
  EXPECT_EQ(msg.show(nullptr, "", 0, "mine.log"), 1);
  EXPECT_EQ(readFile(tmpDir() / "mine.log"), "EXC0009E  Out of paper.\n");
  EXPECT_EQ(readFile(printerPath()), "EXC0009E  Out of paper.\n");
  // The log file is appended to: a second show() adds a second line and keeps the first.
  msg.show(nullptr, "", 0, "mine.log");
  EXPECT_EQ(readFile(tmpDir() / "mine.log"), "EXC0009E  Out of paper.\nEXC0009E  Out of paper.\n");
}

TEST_F(MsgInfoTest, FailingChannelsMakeShowFalseButTheOthersStillRun) {
  set("OSTRIN_PRN", (dir.path() / "no" / "such" / "printer").string());
  // The message itself asks for no dialog, so any box collected here comes from the handling of a
  // failed channel.
  std::vector<IMessageBoxRequest> boxes;
  setMessageBoxAnswer([&](const IMessageBoxRequest& r) {
    boxes.push_back(r);
    return IMessageBox::ok;
  });
  MsgInfo msg("EXC", 9, "", 0,
              MsgInfo::stylePrinter | MsgInfo::styleLogFile | MsgInfo::styleTraceAlways |
                  MsgInfo::headerId,
              "E Twice.");
  // The result is 0 although the trace channel succeeded: one failing channel is enough, but it
  // does not stop the others.
  EXPECT_EQ(msg.show(nullptr, "", 0, (dir.path() / "missing-dir" / "x.log").string()), 0);
  // The print device failure is shown to the user as message 114.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title.str(), "EXC0114E  ");
  EXPECT_NE(boxes[0].text.str().find("PRN"), std::string::npos);
  // The log file failure reaches the trace as message 110, and the trace channel still ran.
  EXPECT_NE(trace().find("x.log could not be opened for writing"), std::string::npos) << trace();
  EXPECT_NE(trace().find("EXC0009E  Twice."), std::string::npos) << trace();
}

TEST_F(MsgInfoTest, MessageBoxButtonsIconAndResponse) {
  struct Case {
    unsigned long style;
    unsigned long panel;
    std::vector<IMessageBox::Response> buttons;
    IMessageBox::Response defaultButton;
  };
  using R = IMessageBox::Response;
  // With no button bit set the box has just ok. The buttons are compared in order, since the
  // answer below picks the last one.
  const Case cases[] = {
      {0, 0, {R::ok}, R::ok},
      {0x20000, 0, {R::ok, R::cancel}, R::ok},
      {0x1000 | 0x80000, 0, {R::yes, R::no}, R::yes},  // the higher bit wins
      {0x80000, 49032, {R::yes, R::no}, R::no},
      {0x100000 | 0x2000, 0, {R::yes, R::no, R::cancel}, R::yes},
      {0x8000, 0, {R::enter, R::cancel}, R::enter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    IMessageBoxRequest seen;
    setMessageBoxAnswer([&](const IMessageBoxRequest& r) {
      seen = r;
      // Answering with the last button separates the answer from the default: for ok and cancel
      // the default is ok, yet response() has to report cancel.
      return r.buttons.back();
    });
    MsgInfo msg("EXC", 5, "", 0, MsgInfo::styleDialog | MsgInfo::headerId | c.style, "W Sure?");
    EXPECT_EQ(msg.show(nullptr, "", c.panel), 1);
    EXPECT_EQ(seen.buttons, c.buttons);
    EXPECT_EQ(seen.defaultButton, c.defaultButton);
    // The header becomes the title and the text stays free of it; the warning icon follows from
    // the letter W.
    EXPECT_EQ(seen.title.str(), "EXC0005W  ");
    EXPECT_EQ(seen.text.str(), "Sure?");
    EXPECT_EQ(seen.icon, IMessageBox::warningIcon);
    EXPECT_EQ(msg.response(), c.buttons.back());
  }
}

TEST_F(MsgInfoTest, UnansweredBoxMakesShowFalse) {
  // An unknown answer counts as none: show() returns 0 and response() stays at noResponse.
  setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::unknown; });
  MsgInfo msg("EXC", 5, "", 0, MsgInfo::styleDialog, "Q Well?");
  EXPECT_EQ(msg.show(), 0);
  EXPECT_EQ(msg.response(), MsgInfo::noResponse);
}

}  // namespace
