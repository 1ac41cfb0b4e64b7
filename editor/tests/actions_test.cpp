// The editor's menu actions: undo, the clipboard, copying and moving the
// block, find again, the quick mark and the view filters.
#include <algorithm>
#include <fstream>

#include "editor/tests/editorfixture.h"

using editor::View;
using Lines = std::vector<std::string>;

namespace {

// One row of the table: a fresh document holding `before` gets the commands in order and must end
// up as `after`. Each row sets its own cursor and marks, with columns counted from 1.
struct ActionCase {
  const char* name;
  Lines before;
  std::vector<const char*> commands;  // each must succeed
  Lines after;
};

}  // namespace

TEST_F(EditorTest, BlockAndClipboardActionsChangeTheText) {
  // A stream ends before its second mark: marks at 2 and 4 of "abcdef" take "bc" and leave "adef".
  // A rectangle takes both mark columns: 2 and 3 of "a1234b" take "12" and leave "a34b". A stream
  // over two lines keeps "abc" before the first mark and "ijkl" from the second, as one line. An
  // overlay writes the nonblank characters, so "AB D" over "wxyz" keeps the y.
  const ActionCase cases[] = {
      {"copy a line below the cursor line",
       {"one", "two", "three"},
       {"FIND LINE 1", "QV_MARKLINE", "FIND LINE 3", "QV_COPY"},
       {"one", "two", "three", "one"}},
      {"move two lines to the end",
       {"one", "two", "three", "four"},
       {"FIND LINE 1", "QV_MARKLINE", "FIND LINE 2", "QV_MARKLINE", "QV_UNMARK", "FIND LINE 1", "BLOCK MARK ELEMENT",
        "FIND LINE 4", "QV_SETQUICK", "FIND LINE 2", "QV_QUICKMARK", "QV_UNMARK", "FIND LINE 1", "QV_SETQUICK",
        "FIND LINE 2", "QV_QUICKMARK", "FIND LINE 4", "QV_MOVE"},
       {"three", "four", "one", "two"}},
      {"cut a stream and paste it at another column",
       {"abcdef", "xyz"},
       {"FIND LINE 1", "SET CURSORPOS 2", "QV_MARKCHAR", "SET CURSORPOS 4", "QV_MARKCHAR", "QV_CLIPCUT", "FIND LINE 2",
        "SET CURSORPOS 2", "QV_CLIPPASTE"},
       {"adef", "xbcyz"}},
      {"a stream over two lines joins them when deleted",
       {"abcdef", "ghijkl"},
       {"FIND LINE 1", "SET CURSORPOS 4", "QV_MARKCHAR", "FIND LINE 2", "SET CURSORPOS 3", "QV_MARKCHAR", "QV_DELETE"},
       {"abcijkl"}},
      {"copied lines paste as lines",
       {"one", "two"},
       {"FIND LINE 2", "QV_MARKLINE", "QV_CLIPCOPY", "FIND LINE 1", "QV_CLIPPASTE"},
       {"one", "two", "two"}},
      {"a rectangle: its columns of each line",
       {"a1234b", "c5678d", "e9999f"},
       {"FIND LINE 1", "SET CURSORPOS 2", "QV_MARKRECT", "FIND LINE 2", "SET CURSORPOS 3", "QV_MARKRECT", "QV_DELETE"},
       {"a34b", "c78d", "e9999f"}},
      {"overlay keeps what lies under blanks",
       {"AB D", "wxyz"},
       {"FIND LINE 1", "QV_MARKLINE", "FIND LINE 2", "SET CURSORPOS 1", "QV_OVERLAY"},
       {"AB D", "AByD"}},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    View* v = open(c.before);
    // A refused command ends the test here, because the later ones rely on the cursor and marks it
    // would have set. The message line goes into the failure text to tell why it was refused.
    for (const char* command : c.commands) ASSERT_EQ(ed().command(command), kEditOk) << command << ": " << v->messageLine;
    EXPECT_EQ(texts(v), c.after);
    ed().closeAll();
  }
}

// kEditNotFound answers an action that has nothing to work on, kEditNotAvailable an action name
// the editor does not have. The first three checks need a newly opened view, before anything is
// marked or searched for.
TEST_F(EditorTest, ActionsRefuseWhatTheyCannotDo) {
  View* v = open({"one", "two"});
  EXPECT_EQ(ed().command("QV_COPY"), kEditNotFound);  // no block
  EXPECT_EQ(ed().command("QV_JUMP"), kEditNotFound);  // no quick mark
  EXPECT_EQ(ed().command("QV_FINDNEXT"), kEditNotFound);  // nothing found before
  EXPECT_EQ(ed().command("QV_NOSUCH"), kEditNotAvailable);
  // The action takes no operand, so a surplus word is refused before it matters whether there is
  // anything to undo.
  EXPECT_EQ(ed().command("QV_UNDO extra"), kEditBadOperand);
  // A move onto the block itself is refused and changes nothing.
  ASSERT_EQ(ed().command("QV_MARKLINE"), kEditOk);
  EXPECT_EQ(ed().command("QV_MOVE"), kEditBadOperand);
  // The line is still marked, so the delete below has a block to work on and fails for the
  // read-only state alone.
  ASSERT_EQ(ed().command("READONLY ON"), kEditOk);
  EXPECT_EQ(ed().command("QV_DELETE"), kEditReadOnly);
  EXPECT_EQ(texts(v), (Lines{"one", "two"}));
}

// Three changes are made, then taken back newest first. The FIND LINE commands between them move
// the cursor but leave no undo step, so three undos are enough.
TEST_F(EditorTest, UndoTakesBackOneCommandOrEditAtATime) {
  View* v = open({"one", "two", "three"});
  ASSERT_EQ(ed().userSetText(v, v->doc->textLine(2), "TWO"), kEditOk);
  ASSERT_EQ(ed().command("FIND LINE 3"), kEditOk);
  ASSERT_EQ(ed().command("ADD 2"), kEditOk);  // one command, two lines
  ASSERT_EQ(ed().command("FIND LINE 1"), kEditOk);
  ASSERT_EQ(ed().command("DELETE"), kEditOk);
  EXPECT_EQ(texts(v), (Lines{"TWO", "three", "", ""}));
  EXPECT_EQ(ed().query(v, nullptr, "CHANGES"), "4");

  ASSERT_EQ(ed().command("QV_UNDO"), kEditOk);  // the deleted line comes back in its place
  EXPECT_EQ(texts(v), (Lines{"one", "TWO", "three", "", ""}));
  ASSERT_EQ(ed().command("QV_UNDO"), kEditOk);  // both added lines go
  EXPECT_EQ(texts(v), (Lines{"one", "TWO", "three"}));
  ASSERT_EQ(ed().command("QV_UNDO"), kEditOk);
  EXPECT_EQ(texts(v), (Lines{"one", "two", "three"}));
  // Three undos bring the count from 4 down to 1, not to zero.
  EXPECT_EQ(ed().query(v, nullptr, "CHANGES"), "1");
  EXPECT_EQ(v->doc->textLine(2)->pending, "CHANGE");  // the plug-in sees the line again
  EXPECT_EQ(ed().command("QV_UNDO"), kEditNotFound);

  // A block moved in one command comes back in one undo.
  ASSERT_EQ(ed().command("FIND LINE 1"), kEditOk);
  ASSERT_EQ(ed().command("QV_MARKLINE"), kEditOk);
  ASSERT_EQ(ed().command("FIND LINE 3"), kEditOk);
  ASSERT_EQ(ed().command("QV_MOVE"), kEditOk);
  EXPECT_EQ(texts(v), (Lines{"two", "three", "one"}));
  ASSERT_EQ(ed().command("QV_UNDO"), kEditOk);
  EXPECT_EQ(texts(v), (Lines{"one", "two", "three"}));
}

// The search ignores case: "pay" also finds and changes "PAY". FIND, find next and find previous
// share the remembered text, and each starts from where the last one left the cursor.
TEST_F(EditorTest, FindAgainAndChange) {
  View* v = open({"pay rate", "total", "rate of pay", "PAY"});
  ASSERT_EQ(ed().command("FIND pay"), kEditOk);
  EXPECT_EQ(ed().query(v, nullptr, "LINENUMBER"), "3");  // past the cursor on line 1
  ASSERT_EQ(ed().command("QV_FINDNEXT"), kEditOk);
  EXPECT_EQ(ed().query(v, nullptr, "LINENUMBER"), "4");
  ASSERT_EQ(ed().command("QV_FINDNEXT"), kEditOk);  // round the end
  EXPECT_EQ(ed().query(v, nullptr, "LINENUMBER"), "1");
  ASSERT_EQ(ed().command("QV_FINDPREV"), kEditOk);
  EXPECT_EQ(ed().query(v, nullptr, "LINENUMBER"), "4");
  // The block's text is what the next find looks for.
  ASSERT_EQ(ed().command("FIND LINE 1"), kEditOk);
  // Marks at 5 and 9 take columns 5 to 8 of "pay rate", which is "rate". Column 9 lies one past
  // the end of the text and is still a valid place for the closing mark.
  ASSERT_EQ(ed().command("SET CURSORPOS 5"), kEditOk);
  ASSERT_EQ(ed().command("QV_MARKCHAR"), kEditOk);
  ASSERT_EQ(ed().command("SET CURSORPOS 9"), kEditOk);
  ASSERT_EQ(ed().command("QV_MARKCHAR"), kEditOk);
  ASSERT_EQ(ed().command("QV_FINDSEL"), kEditOk);
  EXPECT_EQ(ed().query(v, nullptr, "LINENUMBER"), "3");
  // Change: the next one, then all the others.
  ASSERT_EQ(ed().command("FIND LINE 1"), kEditOk);
  // The return value counts the replacements. With `false` a single match is changed, here the one
  // on the cursor line, which the plain FIND above passed over.
  EXPECT_EQ(ed().changeText(v, "pay", "wage", false), 1);
  EXPECT_EQ(texts(v)[0], "wage rate");
  EXPECT_EQ(ed().changeText(v, "pay", "wage", true), 2);
  EXPECT_EQ(texts(v), (Lines{"wage rate", "total", "rate of wage", "wage"}));
  ASSERT_EQ(ed().command("QV_UNDO"), kEditOk);  // change all undoes as one
  EXPECT_EQ(texts(v), (Lines{"wage rate", "total", "rate of pay", "PAY"}));
}

TEST_F(EditorTest, FiltersShowSomeLinesAndNavigationSkipsTheOthers) {
  View* v = open({"     A          R REC1", "     A*  comment", "     A            FLD1  10", "     A            FLD2  10"});
  // The class names must be known to the view before a filter can use them; an undeclared one is
  // refused, as NOSUCH is below.
  ASSERT_EQ(ed().command("SET CLASSES REC COMMENT FLD"), kEditOk);
  const char* classes[] = {"REC", "COMMENT", "FLD", "FLD"};
  for (int i = 0; i < 4; ++i) {
    // The command runs against the line passed in, not the cursor line, so the classes are set
    // without moving the cursor. Lines count from 1, hence i + 1.
    ASSERT_EQ(ed().execute(v, v->doc->textLine(i + 1), std::string("SET CLASS ") + classes[i]), kEditOk);
  }
  // Collects the text lines that pass the view's filter, without their five leading blanks.
  auto shown = [&] {
    Lines out;
    for (const editor::Line* l : v->doc->textLines())
      if (v->shows(l)) out.push_back(l->text.substr(5));
    return out;
  };
  ASSERT_EQ(ed().command("set include REC FLD"), kEditOk);
  EXPECT_EQ(shown(), (Lines{"A          R REC1", "A            FLD1  10", "A            FLD2  10"}));
  EXPECT_EQ(ed().query(v, nullptr, "INCLUDE"), "REC FLD");
  ASSERT_EQ(ed().command("FIND LINE 1"), kEditOk);
  ASSERT_EQ(ed().command("NEXT"), kEditOk);
  // Line numbers go on counting hidden lines: the next shown line is 3, not 2.
  EXPECT_EQ(ed().query(v, nullptr, "LINENUMBER"), "3");  // the comment is left out
  EXPECT_EQ(ed().command("FIND comment"), kEditNotFound);
  ASSERT_EQ(ed().command("set include "), kEditOk);  // every line again
  EXPECT_EQ(shown().size(), 4u);
  EXPECT_EQ(ed().command("set include NOSUCH"), kEditBadOperand);
  // The block's text as a filter.
  ASSERT_EQ(ed().command("FIND LINE 3"), kEditOk);
  ASSERT_EQ(ed().command("SET CURSORPOS 19"), kEditOk);
  ASSERT_EQ(ed().command("QV_MARKCHAR"), kEditOk);
  ASSERT_EQ(ed().command("SET CURSORPOS 23"), kEditOk);
  ASSERT_EQ(ed().command("QV_MARKCHAR"), kEditOk);
  ASSERT_EQ(ed().command("QV_FILTERSEL"), kEditOk);
  EXPECT_EQ(shown(), (Lines{"A            FLD1  10"}));
  ASSERT_EQ(ed().command("QV_UNMARK"), kEditOk);
  // With no block marked, the same action takes the text filter off instead of failing.
  ASSERT_EQ(ed().command("QV_FILTERSEL"), kEditOk);
  EXPECT_EQ(shown().size(), 4u);
}

TEST_F(EditorTest, DateFilterShowsLinesChangedSinceADate) {
  // The file's lines begin with a 12-character prefix: six digits of sequence number, then a date
  // as yymmdd. Loading must split it off, or the filter would have no date to compare.
  const auto file = dirs.path() / "MEMBER.DSPF";
  std::ofstream(file) << "000100991231     A          R OLD\n"
                         "000200250615     A            F1     5\n"
                         "000300260101     A            F2     5\n";
  ASSERT_EQ(ed().command("LX " + file.string()), kEditLoaded);
  View* v = ed().current();
  ASSERT_TRUE(v->doc->prefixed);
  ASSERT_EQ(ed().command("DIALOG FILTERDATE"), kEditOk);
  // The command opens nothing itself; it leaves the name of the wanted window on the view.
  EXPECT_EQ(v->windowRequest, "FILTERDATE");
  ASSERT_EQ(ed().setDateFilter(v, "250101"), kEditOk);
  EXPECT_FALSE(v->shows(v->doc->textLine(1)));  // 1999 lies before 2025
  EXPECT_TRUE(v->shows(v->doc->textLine(2)));
  EXPECT_TRUE(v->shows(v->doc->textLine(3)));
  // A changed line carries today's date and shows.
  ASSERT_EQ(ed().setDateFilter(v, "260101"), kEditOk);
  EXPECT_FALSE(v->shows(v->doc->textLine(2)));
  ASSERT_EQ(ed().userSetText(v, v->doc->textLine(2), "     A            F1     6"), kEditOk);
  // The edit renews the date half of the prefix and leaves the sequence number alone.
  EXPECT_EQ(v->doc->textLine(2)->prefix.substr(0, 6), "000200");
  EXPECT_TRUE(v->shows(v->doc->textLine(2)));
  // Month 13 and day 32 do not exist.
  EXPECT_EQ(ed().setDateFilter(v, "261332"), kEditBadOperand);
  ASSERT_EQ(ed().setDateFilter(v, ""), kEditOk);
  EXPECT_TRUE(v->shows(v->doc->textLine(1)));
  // Undo brings back the text and the date it had.
  ASSERT_EQ(ed().command("QV_UNDO"), kEditOk);
  // Setting filters leaves no undo step, so the first undo reaches the edit, and the prefix
  // returns whole.
  EXPECT_EQ(v->doc->textLine(2)->prefix, "000200250615");
}

TEST_F(EditorTest, DoubleByteRangesComeFromTheProfile) {
  EXPECT_EQ(EditIsDBCSSystem(), 0);  // the fixture's profile names none
  // The first two bytes start out nonzero, so the zeros checked below must have been written by
  // the query.
  unsigned char buffer[20] = {0xFF, 0xFF};
  ASSERT_EQ(EditQueryDBCSRange(buffer), 0);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[1], 0);

  const auto profile = dirs.path() / "dbcs.profile";
  // The temporary stream closes at the end of this statement, so the whole line is on disk before
  // the profile is read.
  std::ofstream(profile) << "dbcs 81-9F E0-FC\n";
  ed().setProfileFile(profile);
  EXPECT_EQ(EditIsDBCSSystem(), 1);
  ASSERT_EQ(EditQueryDBCSRange(buffer), 0);
  // Ranges come back as pairs of first and last byte, closed by a pair of zeros. Both ends belong
  // to the range, which is why 0xFC counts as double-byte below.
  const unsigned char expected[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), buffer));
  EXPECT_EQ(EditIsCharDBCS(0x85), 1);
  EXPECT_EQ(EditIsCharDBCS(0xFC), 1);
  EXPECT_EQ(EditIsCharDBCS('A'), 0);

  // Ranges it cannot read leave a single-byte system.
  for (const char* bad : {"dbcs 9F-81", "dbcs 00-10", "dbcs 81", "dbcs 81-9F1"}) {
    // Each line replaces the profile: a range running backwards, one starting at zero, one without
    // an end, one with a digit too many. The first must also drop the good ranges loaded before
    // it.
    std::ofstream(profile) << bad << "\n";
    ed().setProfileFile(profile);
    EXPECT_EQ(EditIsDBCSSystem(), 0) << bad;
  }
}
