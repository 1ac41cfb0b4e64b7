// The command language: results, effects and the messages of failures.
#include <unistd.h>

#include <chrono>

#include "editor/tests/editorfixture.h"

using editor::View;
using Lines = std::vector<std::string>;

TEST_F(EditorTest, CommandsGiveTheirResultAndMessage) {
  struct Case {
    const char* command;
    int rc;
    const char* message;  // start of the message line afterwards ("" = untouched)
    Lines lines;          // the document's text afterwards
    // Counted from 1; 0 stands for a view without a cursor, as after DELETE 5 has emptied the
    // document.
    long cursorLine;
  };
  const Case cases[] = {
      {"MSG hello there", kEditOk, "hello there", {"one", "two", "three"}, 1},
      {"insert new line", kEditOk, "", {"one", "new line", "two", "three"}, 2},
      {"INSERT     C   SETON", kEditOk, "", {"one", "    C   SETON", "two", "three"}, 2},
      {"ADD 2", kEditOk, "", {"one", "", "", "two", "three"}, 3},
      {"DELETE", kEditOk, "", {"two", "three"}, 1},
      {"DELETE 5", kEditOk, "", {}, 0},
      {"NEXT 2", kEditOk, "", {"one", "two", "three"}, 3},
      {"NEXT 3", kEditNotFound, "EDT0003E", {"one", "two", "three"}, 1},
      {"FIND LINE 3", kEditOk, "", {"one", "two", "three"}, 3},
      {"find line 9", kEditNotFound, "EDT0003E Not found: LINE 9", {"one", "two", "three"}, 1},
      {"FIND THR", kEditOk, "", {"one", "two", "three"}, 3},
      {"FIND nowhere", kEditNotFound, "EDT0003E Not found: nowhere", {"one", "two", "three"}, 1},
      {"READONLY ON", kEditOk, "", {"one", "two", "three"}, 1},
      {"SET CLASSES A B", kEditOk, "", {"one", "two", "three"}, 1},
      {"SSHOW", kEditOk, "", {"one", "two", "three"}, 1},
      // Malformed commands.
      {"FROBNICATE now", kEditUnknownCommand, "EDT0001E Unknown command: FROBNICATE now", {"one", "two", "three"}, 1},
      {"SET", kEditBadOperand, "EDT0002E SET: a setting name is missing", {"one", "two", "three"}, 1},
      {"READONLY maybe", kEditBadOperand, "EDT0002E READONLY: ON or OFF expected", {"one", "two", "three"}, 1},
      {"FIND LINE x", kEditBadOperand, "EDT0002E FIND LINE: not a number: x", {"one", "two", "three"}, 1},
      {"FIND LINE -1", kEditBadOperand, "EDT0002E", {"one", "two", "three"}, 1},
      {"FIND", kEditBadOperand, "EDT0002E FIND: nothing to find", {"one", "two", "three"}, 1},
      {"ADD lots", kEditBadOperand, "EDT0002E ADD: not a line count: lots", {"one", "two", "three"}, 1},
      {"ADD 99999999999999999999", kEditBadOperand, "EDT0002E", {"one", "two", "three"}, 1},
      {"GODOC", kEditBadOperand, "EDT0002E GODOC", {"one", "two", "three"}, 1},
      {"GODOC FIND other.txt", kEditNotFound, "EDT0003E Not found: other.txt", {"one", "two", "three"}, 1},
      {"GODOC DOCNUM abc", kEditBadOperand, "EDT0002E", {"one", "two", "three"}, 1},
      {"SET CURSORPOS 0", kEditBadOperand, "EDT0002E", {"one", "two", "three"}, 1},
      {"SET CURSORCOL x", kEditBadOperand, "EDT0002E SET CURSORCOL", {"one", "two", "three"}, 1},
      {"LX", kEditBadOperand, "EDT0002E LX: a file name is missing", {"one", "two", "three"}, 1},
      {"LX \"/tmp/x\" /ST", kEditBadOperand, "EDT0002E LX: /ST needs a source type", {"one", "two", "three"}, 1},
      {"LOAD /nonexistent/file", kEditFileError, "EDT0004E", {"one", "two", "three"}, 1},
      {"RUNJAVA QuilletIFSFileCommand GETREMOTETIMESTAMP SYS1;/a;", kEditNotAvailable,
       "EDT0006E RUNJAVA is not available", {"one", "two", "three"}, 1},
      {"MISSING x", kEditPluginFailed, "EDT0007E Plug-in MISSING", {"one", "two", "three"}, 1},
      {"MACRO MFOPRF", kEditOk, "", {"one", "two", "three"}, 1},
      {"MACRO EXTRAS PROMPT", kEditNotAvailable, "EDT0006E MACRO EXTRAS is not available", {"one", "two", "three"}, 1},
      {"MACRO RUNJAVA QuilletIFSFileCommand OPENPROMPT", kEditNotAvailable, "EDT0006E RUNJAVA", {"one", "two", "three"}, 1},
      {"MACRO", kEditBadOperand, "EDT0002E MACRO", {"one", "two", "three"}, 1},
      {"MACRO RELOAD /N Y", kEditBadOperand, "EDT0002E MACRO RELOAD", {"one", "two", "three"}, 1},
      {"NEXT VISIBLE", kEditOk, "", {"one", "two", "three"}, 2},
      {"OPENLINE", kEditOk, "", {"one", "", "two", "three"}, 2},
      {"CHECK", kEditOk, "", {"one", "two", "three"}, 1},
      {"LXQUILLET INSERT x", kEditOk, "", {"one", "x", "two", "three"}, 2},
      {"LXQUILLET", kEditBadOperand, "EDT0002E LXQUILLET", {"one", "two", "three"}, 1},
      {"GOVIEW VIEWNUM 1", kEditOk, "", {"one", "two", "three"}, 1},
      {"GOVIEW VIEWNUM 2", kEditNotFound, "EDT0003E Not found: view 2", {"one", "two", "three"}, 1},
      {"GOVIEW 1", kEditBadOperand, "EDT0002E GOVIEW", {"one", "two", "three"}, 1},
      {"BLOCK", kEditBadOperand, "EDT0002E BLOCK", {"one", "two", "three"}, 1},
      {"BLOCK MARK LINE", kEditBadOperand, "EDT0002E BLOCK", {"one", "two", "three"}, 1},
      {"CLEAR ALL", kEditBadOperand, "EDT0002E CLEAR", {"one", "two", "three"}, 1},
      {"PRIMITIVE JUMP", kEditBadOperand, "EDT0002E PRIMITIVE", {"one", "two", "three"}, 1},
      {"SET RECORDING MAYBE", kEditBadOperand, "EDT0002E SET RECORDING: one of ON OFF expected", {"one", "two", "three"}, 1},
      {"SET LIMITERROR", kEditBadOperand, "EDT0002E SET LIMITERROR", {"one", "two", "three"}, 1},
      {"SET TEXTLIMIT 0", kEditBadOperand, "EDT0002E SET TEXTLIMIT", {"one", "two", "three"}, 1},
      {"SET TEXTLIMIT 2501", kEditBadOperand, "EDT0002E SET TEXTLIMIT", {"one", "two", "three"}, 1},
      {"SET WINDOW MAX", kEditBadOperand, "EDT0002E SET WINDOW", {"one", "two", "three"}, 1},
      {"SET NAME", kEditBadOperand, "EDT0002E SET NAME", {"one", "two", "three"}, 1},
      {"SET BROWSE ON", kEditOk, "", {"one", "two", "three"}, 1},
      {"SUBMIT WRITE SYNCH \"Fetching the member\" INSERT got", kEditOk, "Fetching the member", {"one", "got", "two", "three"}, 2},
      {"SUBMIT WRITE SYNCH \"no command\"", kEditBadOperand, "EDT0002E SUBMIT", {"one", "two", "three"}, 1},
      {"SUBMIT \"open quote INSERT x", kEditBadOperand, "EDT0002E SUBMIT", {"one", "two", "three"}, 1},
      {"\"unterminated", kEditUnknownCommand, "EDT0001E", {"one", "two", "three"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    View* v = open({"one", "two", "three"});
    EXPECT_EQ(ed().command(c.command), c.rc);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix; the rows need to give just the beginning of a long message.
    EXPECT_EQ(v->messageLine.rfind(c.message, 0), 0u) << v->messageLine;
    EXPECT_EQ(texts(v), c.lines);
    // An emptied document leaves the cursor null, and no line number may be asked for then.
    EXPECT_EQ(v->cursor ? v->doc->lineNumber(v->cursor) : 0, c.cursorLine);
    ed().closeAll();
  }
}

// The commands are refused while the state is on and work again once it is off. BROWSE reports the
// state that READONLY sets, and command words may be written in either case.
TEST_F(EditorTest, ReadOnlyRefusesEditsUntilOff) {
  View* v = open({"one"});
  EXPECT_EQ(ed().command("READONLY ON"), kEditOk);
  EXPECT_EQ(ed().command("INSERT x"), kEditReadOnly);
  EXPECT_EQ(ed().command("DELETE"), kEditReadOnly);
  EXPECT_EQ(ed().query(v, nullptr, "BROWSE"), "ON");
  EXPECT_EQ(ed().command("readonly off"), kEditOk);
  EXPECT_EQ(ed().command("INSERT x"), kEditOk);
}

TEST_F(EditorTest, OpenSaveFindAndQuit) {
  const auto a = dirs.path() / "a.txt";
  // The blank in the name makes the quotes in the commands below necessary.
  const auto b = dirs.path() / "b b.txt";
  // One line ends in CR LF and the other in LF alone. Both must split, and the CR must not end up
  // in the text.
  std::ofstream(a) << "first\r\nsecond\n";
  // Opening has three good results: kEditLoaded when a file was read, kEditNewDocument when there
  // was none, and kEditOk when the document was already open.
  ASSERT_EQ(ed().command("LX " + a.string()), kEditLoaded);
  View* va = ed().current();
  EXPECT_EQ(texts(va), (Lines{"first", "second"}));
  ASSERT_EQ(ed().command("LX \"" + b.string() + "\" /ST TXT"), kEditNewDocument);  // a new file
  View* vb = ed().current();
  EXPECT_NE(va, vb);
  EXPECT_EQ(vb->doc->sourceType, "TXT");
  // The list holds document numbers in the order of opening; GODOC DOCNUM below takes the same
  // numbers.
  EXPECT_EQ(ed().query(vb, nullptr, "DOCLIST"), "1 2");

  // Opening an open file again makes it current; options may come first.
  EXPECT_EQ(ed().command("LX /V " + a.string()), kEditOk);
  // The current document was the other one, so the command has switched to it instead of loading
  // the file a second time.
  EXPECT_EQ(ed().current(), va);
  EXPECT_EQ(ed().query(va, nullptr, "BROWSE"), "OFF");  // it was open already
  // Browse opens a listing read-only.
  const auto listing = dirs.path() / "PROG.LST";
  std::ofstream(listing) << "listing\n";
  // For a document that was not yet open, /V does take effect, unlike on the open one above.
  ASSERT_EQ(ed().command("L \"" + listing.string() + "\" /V"), kEditLoaded);
  EXPECT_EQ(ed().query(ed().current(), nullptr, "BROWSE"), "ON");
  ASSERT_EQ(ed().command("QQUIT"), kEditOk);
  // The load options of a host member on a double-byte system, as the
  // workbench sends them: "SOSI" answers the mode; "/L" names the profile.
  const auto member = dirs.path() / "PAY.RPGLE";
  std::ofstream(member) << "000100261217     C   EVAL X = 1\n";
  ASSERT_EQ(ed().command("LX " + member.string() + " /PF 999999XXXXXX /PT 261217 /SOSI MAINTAIN /L TXT400 /NFL"),
            kEditLoaded);
  EXPECT_EQ(ed().query(ed().current(), nullptr, "SOSI"), "MAINTAIN");
  EXPECT_EQ(ed().query(ed().current(), nullptr, "PREFIXFORMAT"), "999999XXXXXX");
  EXPECT_EQ(ed().query(ed().current(), nullptr, "DOCTYPE"), "TXT400");
  // The format given with /PF is 12 characters long, so 000100261217 is split off as the prefix
  // and the text begins at the blanks behind it.
  EXPECT_EQ(texts(ed().current()), (Lines{"     C   EVAL X = 1"}));
  EXPECT_EQ(ed().query(va, nullptr, "SOSI"), "");  // not asked for
  EXPECT_EQ(ed().query(va, nullptr, "PREFIXFORMAT"), "");
  // /SOSI needs a value after it. The added "2" makes this a file that is not open, and the
  // refusal opens nothing: the QQUIT that follows still closes the member.
  EXPECT_EQ(ed().command("LX " + member.string() + "2 /SOSI"), kEditBadOperand);
  ASSERT_EQ(ed().command("QQUIT"), kEditOk);
  // Asking whether a document is open leaves the message line alone.
  ASSERT_EQ(ed().command("MSG kept"), kEditOk);
  EXPECT_EQ(ed().command("GODOC NOACT FIND <DEVHOST>MYLIB/QRPGLESRC(COPYME)"), kEditNotFound);
  EXPECT_EQ(ed().command("GODOC NOACT DOCNUM 99"), kEditNotFound);
  EXPECT_EQ(ed().messageLine(), "kept");
  ASSERT_EQ(ed().command("GODOC NOACT FIND " + a.string()), kEditOk);
  EXPECT_EQ(ed().command("GODOC NOACT DOCNUM 2"), kEditOk);
  // NOACT asks without switching: the first document was found above, yet the second is still
  // current.
  EXPECT_EQ(ed().current(), vb);
  // Without NOACT the document found becomes the current one; the edits below go into it.
  EXPECT_EQ(ed().command("GODOC FIND \"" + b.string() + "\""), kEditOk);

  EXPECT_EQ(ed().command("INSERT hello"), kEditOk);
  EXPECT_EQ(ed().command("QUIT"), kEditModified);  // changes are not thrown away
  EXPECT_EQ(ed().current(), vb);
  EXPECT_EQ(ed().command("SAVE"), kEditOk);
  // The new document had no line of its own, so the inserted one is the whole file, closed by a
  // line end.
  EXPECT_EQ(testsupport::readFile(b), "hello\n");
  // The save cleared the modified state, so the command refused above now closes the document, and
  // the one opened earlier becomes current.
  EXPECT_EQ(ed().command("QUIT"), kEditOk);
  EXPECT_EQ(ed().current(), va);
  EXPECT_EQ(ed().command("INSERT more"), kEditOk);
  // QQUIT drops the unsaved line without asking, where QUIT would refuse.
  EXPECT_EQ(ed().command("QQUIT"), kEditOk);
  EXPECT_EQ(ed().current(), nullptr);
  EXPECT_EQ(testsupport::readFile(a), "first\r\nsecond\n");  // never saved
  EXPECT_EQ(ed().command("SAVE"), kEditNoDocument);
  // The message is asked of the editor, since there is no view left to hold it.
  EXPECT_EQ(ed().messageLine(), "EDT0009E No document is open.");
}

// The directory is made read-only while the file itself stays writable. A save that overwrote the
// file in place would succeed here; the failure expected below means that saving needs to write in
// the directory.
TEST_F(EditorTest, AFailedSaveKeepsTheOldFile) {
  const auto dir = dirs.path() / "ro";
  std::filesystem::create_directory(dir);
  const auto file = dir / "keep.txt";
  std::ofstream(file) << "old\n";
  ASSERT_EQ(ed().command("LX " + file.string()), kEditLoaded);
  ed().command("INSERT new");
  std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const int rc = ed().command("SAVE");
  // The rights come back before any check, so that a failing check cannot leave behind a directory
  // whose contents cannot be removed. The result of the save is kept in `rc` until then.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  // Root is not held back by permission bits, so the save would succeed and there is nothing to
  // check.
  if (::geteuid() != 0) {
    EXPECT_EQ(rc, kEditFileError);
    EXPECT_EQ(testsupport::readFile(file), "old\n");
    // The document must still count as changed, or a later QUIT would throw the unsaved line away.
    EXPECT_TRUE(ed().current()->doc->modified);
  }
}

// An exit is a command kept as a setting. When a marked line changes or is deleted, the editor
// runs it with the mark's id added at its end, so "MSG dirty" leaves "dirty" and the id on the
// message line.
TEST_F(EditorTest, MarksReportChangesThroughTheirExits) {
  View* v = open({"one", "two", "three"});
  ASSERT_EQ(ed().command("FIND LINE 2"), kEditOk);
  const std::string element = ed().query(v, nullptr, "ELEMENT");
  const std::string length = ed().query(v, nullptr, "LENGTH");
  EXPECT_EQ(length, "3");
  ASSERT_EQ(ed().command("MARK SET # " + element + " 0 " + element + " " + length), kEditOk);
  // The id has to be read back, because the exits report it and MARK CLEAR needs it.
  const std::string mark = ed().query(v, nullptr, "MARKID.");
  ASSERT_FALSE(mark.empty());
  ASSERT_EQ(ed().command("SET MARKDIRTYEXIT MSG dirty"), kEditOk);
  ASSERT_EQ(ed().command("SET MARKDELETEEXIT MSG gone"), kEditOk);

  ed().userSetText(v, v->doc->textLine(1), "ONE");  // not marked
  EXPECT_EQ(v->messageLine, "");
  ed().userSetText(v, v->doc->textLine(2), "TWO");
  EXPECT_EQ(v->messageLine, "dirty " + mark);
  ed().command("DELETE");  // the cursor is on the marked line
  EXPECT_EQ(v->messageLine, "gone " + mark);
  // The mark went away with its line, so there is nothing left to clear.
  EXPECT_EQ(ed().command("MARK CLEAR " + mark), kEditNotFound);

  // Exits switched off report nothing.
  ed().command("MARK SET named 1 0 1 3");
  ed().command("SET MARKDIRTYEXIT ");
  // A known text is put on the message line first; an exit that still ran would overwrite it.
  ed().command("MSG quiet");
  ed().userSetText(v, v->doc->textLine(1), "one");
  EXPECT_EQ(v->messageLine, "quiet");
  // Mark names are matched without regard to case: it was set as "named".
  EXPECT_EQ(ed().command("MARK CLEAR NAMED"), kEditOk);
}

TEST_F(EditorTest, MessageLinesInsertedAsTheErrorListDoes) {
  View* v = open({"one", "two"});
  // A message on line 0 goes to the top: split, insert, show, delete the blank.
  editor::Line* one = v->doc->textLine(1);
  ASSERT_EQ(ed().command("FIND LINE 1"), kEditOk);
  ASSERT_EQ(ed().command("SPLITJOIN SPLIT"), kEditOk);
  EXPECT_EQ(texts(v), (Lines{"", "one", "two"}));
  EXPECT_EQ(v->doc->textLine(2), one);  // the line moved down as it was
  EXPECT_EQ(v->cursor, v->doc->textLine(1));
  // INSERT works below the cursor line, so the text lands between the empty line and "one". The
  // cursor moves onto it, and the two settings that follow apply to it.
  ASSERT_EQ(ed().command("INSERT E file level message"), kEditOk);
  ASSERT_EQ(ed().command("SET CLASS MESSAGE"), kEditOk);
  ASSERT_EQ(ed().command("SET SHOW ON"), kEditOk);
  ASSERT_EQ(ed().command("FIND LINE 1"), kEditOk);
  ASSERT_EQ(ed().command("DELETE 1"), kEditOk);
  // chain() lists show lines too, marked with "S:", where texts() gives the document's text alone.
  EXPECT_EQ(chain(v), (Lines{"S:E file level message", "one", "two"}));
  // A message under line 2.
  ed().command("FIND LINE 2");
  // The line found as number 2 is "two", although the message at the top makes it the third in the
  // chain.
  ed().command("INSERT W under two");
  ed().command("SET SHOW ON");
  EXPECT_EQ(chain(v), (Lines{"S:E file level message", "one", "two", "S:W under two"}));
  // Each message is reported with the number of the text line it stands under.
  const auto messages = ed().messages(v);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].line, 0);  // above the first line
  EXPECT_EQ(messages[1].line, 2);
  EXPECT_EQ(messages[1].text, "W under two");
  // Takes away both message lines, also the second, for which no SET CLASS was given.
  EXPECT_EQ(ed().command("EMSG D"), kEditOk);
  EXPECT_EQ(chain(v), (Lines{"one", "two"}));

  struct Case {
    const char* command;
    int rc;
  };
  // Too few operands or an unknown word is a bad operand. A complete MARK SET that names an
  // element which does not exist, such as 99 or 1a, is answered with not found.
  const Case bad[] = {
      {"MARK", kEditBadOperand},         {"MARK SET x 1 0", kEditBadOperand}, {"MARK SET x 99 0 99 1", kEditNotFound},
      {"MARK SET x 1a 0 1 1", kEditNotFound}, {"EMSG X", kEditBadOperand},   {"SPLITJOIN JOIN", kEditBadOperand},
      {"SET SHOW MAYBE", kEditBadOperand},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(ed().command(c.command), c.rc);
  }
}

// The reply of EditQueryParameter starts with the setting's name, so "SET " put before it makes a
// complete command: the kept "RECORDING ON" becomes "SET RECORDING ON".
TEST_F(EditorTest, SettingsSavedAndRestoredAsTheErrorListDoes) {
  View* v = open({"one", "two"});
  // Query, switch off, work, restore with "SET " + the kept reply.
  struct Saved {
    const char* name;
    const char* reply;  // what the query answers first
    const char* during;
  };
  const Saved saved[] = {
      {"RECORDING", "RECORDING ON", "OFF"},
      {"LIMITERROR", "LIMITERROR ERROR", "IGNORE"},
      {"BROWSE", "BROWSE OFF", "OFF"},
      {"AUTOCHECK", "AUTOCHECK OFF", "OFF"},
  };
  std::vector<std::string> kept;
  for (const Saved& s : saved) {
    SCOPED_TRACE(s.name);
    char buffer[kEditParameterBuffer];
    // The null view and line stand for the current ones. The reply has the form "NAME value",
    // while query() below gives the value alone.
    EditQueryParameter(nullptr, nullptr, s.name, buffer);
    EXPECT_STREQ(buffer, s.reply);
    // Copied into a string, because the buffer lasts only for this pass of the loop.
    kept.push_back(buffer);
    EXPECT_EQ(ed().command(std::string("SET ") + s.name + " " + s.during), kEditOk);
    EXPECT_EQ(ed().query(v, nullptr, s.name), s.during);
  }
  for (const std::string& reply : kept) EXPECT_EQ(ed().command("SET " + reply), kEditOk);
  // Putting the name back before the plain value gives the form of the first reply, so both ways
  // of asking must agree that the old value is back.
  for (const Saved& s : saved) EXPECT_EQ(s.name + std::string(" ") + ed().query(v, nullptr, s.name), s.reply);

  // SET BROWSE is the read-only state.
  EXPECT_EQ(ed().command("SET BROWSE ON"), kEditOk);
  EXPECT_EQ(ed().query(v, nullptr, "READONLY"), "ON");
  EXPECT_EQ(ed().command("INSERT x"), kEditReadOnly);
  EXPECT_EQ(ed().command("SET BROWSE OFF"), kEditOk);
}

// TEXTLIMIT sets the longest line, LIMITERROR what happens to a longer one. With a limit of 4,
// "abcdefgh" is refused under ERROR, cut to "abcd" under TRUNCATE and kept whole under IGNORE.
TEST_F(EditorTest, TextLimitAndLimitErrorDecideLongInsertedLines) {
  struct Case {
    const char* limitError;  // "" = the default
    int rc;
    const char* inserted;  // "" = nothing inserted
  };
  // The first two rows expect the same, which shows that ERROR is the default.
  const Case cases[] = {
      {"", kEditBadOperand, ""},
      {"ERROR", kEditBadOperand, ""},
      {"TRUNCATE", kEditOk, "abcd"},
      {"IGNORE", kEditOk, "abcdefgh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limitError);
    View* v = open({"one"});
    ASSERT_EQ(ed().command("SET TEXTLIMIT 4"), kEditOk);
    EXPECT_EQ(ed().query(v, nullptr, "TEXTLIMIT"), "4");
    // The row for the default must not send the command at all.
    if (*c.limitError) {
      ASSERT_EQ(ed().command(std::string("SET LIMITERROR ") + c.limitError), kEditOk);
    }
    EXPECT_EQ(ed().command("INSERT abcdefgh"), c.rc);
    // A refused insert leaves the document at its one line, without a shortened or empty line.
    EXPECT_EQ(texts(v), (*c.inserted ? Lines{"one", c.inserted} : Lines{"one"}));
    EXPECT_EQ(ed().command("INSERT abcd"), kEditOk);  // at the limit is fine
    ed().closeAll();
  }
}

// The two marks of a stream may be set in either order; the query gives the earlier one first. It
// returns 0 with a block and 1 without, and its last column is the last one inside the block.
TEST_F(EditorTest, BlocksMarkedByCommandsAreTheSelection) {
  View* v = open({"  A          R RECORD", "two"});
  tele* first = nullptr;
  tele* last = nullptr;
  unsigned short c1 = 0, c2 = 0;
  // The error list marks columns 5 to 7: the far end first, then the start.
  ASSERT_EQ(ed().command("BLOCK CLEAR"), kEditOk);
  // The stream ends before its far mark, so a block up to column 7 needs the mark at 8.
  ASSERT_EQ(ed().command("SET CURSORPOS 8"), kEditOk);
  ASSERT_EQ(ed().command("BLOCK MARK STREAM"), kEditOk);
  ASSERT_EQ(ed().command("SET CURSORPOS 5"), kEditOk);
  ASSERT_EQ(ed().command("BLOCK MARK STREAM"), kEditOk);
  ASSERT_EQ(EditQueryTextSelection(nullptr, &first, &c1, &last, &c2), 0);
  EXPECT_EQ(first, v->doc->textLine(1));
  EXPECT_EQ(last, v->doc->textLine(1));
  EXPECT_EQ(c1, 5);
  EXPECT_EQ(c2, 7);
  EXPECT_EQ(v->column, 5);  // the cursor stays on the first column
  // A whole line; CLEAR takes the block away.
  ASSERT_EQ(ed().command("FIND LINE 2"), kEditOk);
  // Marks the whole line whatever the cursor column: "two" is reported as columns 1 to 3.
  ASSERT_EQ(ed().command("BLOCK MARK ELEMENT"), kEditOk);
  ASSERT_EQ(EditQueryTextSelection(nullptr, &first, &c1, &last, &c2), 0);
  EXPECT_EQ(first, v->doc->textLine(2));
  EXPECT_EQ(c1, 1);
  EXPECT_EQ(c2, 3);
  ASSERT_EQ(ed().command("CLEAR"), kEditOk);
  EXPECT_EQ(EditQueryTextSelection(nullptr, &first, &c1, &last, &c2), 1);
  // The designer's select-all: the whole document, then it goes away.
  for (const char* c : {"block clear", "top", "block mark stream", "bottom", "block mark stream"})
    ASSERT_EQ(ed().command(c), kEditOk) << c;
  EXPECT_EQ(ed().query(v, nullptr, "BLOCKLENGTH"), "21");  // line 1 whole: the far mark is at column 1 of line 2
  ASSERT_EQ(ed().command("QV_UNMARK"), kEditOk);
  EXPECT_EQ(ed().query(v, nullptr, "BLOCKLENGTH"), "0");
  EXPECT_EQ(ed().command("QV_UNDO"), kEditNotFound);  // nothing changed yet
  // There was a block before QV_UNMARK, so not found here also shows that the block is gone.
  EXPECT_EQ(ed().command("BLOCK DELETE"), kEditNotFound);
  // A new stream starts after a clear.
  ASSERT_EQ(ed().command("SET CURSORPOS 2"), kEditOk);
  ASSERT_EQ(ed().command("BLOCK MARK STREAM"), kEditOk);
  // A single mark already makes a block of one column, 2 to 2. Had the old marks survived the
  // clear, this mark would have closed a block instead of starting one.
  ASSERT_EQ(EditQueryTextSelection(nullptr, &first, &c1, &last, &c2), 0);
  EXPECT_EQ(c1, 2);
  EXPECT_EQ(c2, 2);
}

TEST_F(EditorTest, MessageClassesProtectedAndHighlightedPerView) {
  View* v = open({"one", "two"});
  // The error list's pass over the views of a document.
  const std::string views = ed().query(v, nullptr, "VIEWLIST");
  EXPECT_EQ(views, "1");
  ASSERT_EQ(ed().command("GOVIEW VIEWNUM " + views), kEditOk);
  // The present classes are read and sent back with MESSAGE added, so that they stay declared.
  ASSERT_EQ(ed().command("SET CLASSES " + ed().query(v, nullptr, "CLASSES") + " MESSAGE"), kEditOk);
  ASSERT_EQ(ed().command("SET PROTECT MESSAGE"), kEditOk);
  char buffer[kEditParameterBuffer];
  // The comma expression makes the call first and then yields the buffer for the comparison. A
  // setting without a value still answers with its name and one blank.
  EXPECT_STREQ((EditQueryParameter(nullptr, nullptr, "HIGHLIGHT", buffer), buffer), "HIGHLIGHT ");
  ASSERT_EQ(ed().command("SET HIGHLIGHT MESSAGE"), kEditOk);
  EXPECT_EQ(ed().query(v, nullptr, "HIGHLIGHT"), "MESSAGE");
  EXPECT_EQ(ed().query(v, nullptr, "PROTECT"), "MESSAGE");
  // A line of a protected class cannot be changed by the user; others can.
  ASSERT_EQ(ed().command("SET CLASS MESSAGE"), kEditOk);
  EXPECT_EQ(ed().userSetText(v, v->doc->textLine(1), "changed"), kEditReadOnly);
  EXPECT_EQ(ed().userSetText(v, v->doc->textLine(2), "changed"), kEditOk);
  EXPECT_EQ(texts(v), (Lines{"one", "changed"}));
}

// CHANGES counts the commands that changed the text since loading or saving; here two inserts make
// 2, and the save brings it back to 0.
TEST_F(EditorTest, ChangesCountAndNameAsTheDesignerReadsThem) {
  const auto file = dirs.path() / "PROG.WZN";
  std::ofstream(file) << "a\n";
  ASSERT_EQ(ed().command("LX \"" + file.string() + "\""), kEditLoaded);
  View* v = ed().current();
  EXPECT_EQ(ed().command("CHECK"), kEditOk);
  // CHECK changes no text and so does not count.
  EXPECT_EQ(ed().query(v, nullptr, "CHANGES"), "0");
  ed().command("INSERT b");
  ed().command("INSERT c");
  EXPECT_EQ(ed().query(v, nullptr, "CHANGES"), "2");
  // "set name": the document is saved under its new name from now on.
  const auto renamed = dirs.path() / "NEW.WZN";
  // Renaming moves no file on disk. The old file keeps its one line, and the new one appears with
  // the save.
  ASSERT_EQ(ed().command("set name " + renamed.string()), kEditOk);
  EXPECT_EQ(ed().query(v, nullptr, "NAME"), renamed.string());
  EXPECT_EQ(ed().command("SAVE"), kEditOk);
  EXPECT_EQ(ed().query(v, nullptr, "CHANGES"), "0");
  EXPECT_EQ(testsupport::readFile(renamed), "a\nb\nc\n");
  EXPECT_EQ(testsupport::readFile(file), "a\n");
  // The file name without its directory is enough to find an open document, and the new name is
  // the one that counts.
  EXPECT_EQ(ed().command("GODOC NOACT FIND NEW.WZN"), kEditOk);
}

TEST_F(EditorTest, PrimitivesMoveTheCursorByTabsAndLineEnd) {
  // The text is 40 characters long, which puts the place behind its end at column 41.
  View* v = open({"     C                   EVAL      X = 1"});
  struct Case {
    unsigned short from;
    const char* primitive;
    unsigned short to;
  };
  // Tab stops lie eight columns apart, at 1, 9, 17 and so on. From a stop the cursor goes on to
  // the next one, so 9 leads to 17 and not to 9 again; going back from column 1 stays there.
  // ENDLINE also brings a cursor back from beyond the text, as from 100 to 41.
  const Case cases[] = {
      {1, "NEXTTAB", 9},     {8, "NEXTTAB", 9},      {9, "NEXTTAB", 17},   {9, "PREVIOUSTAB", 1},
      {10, "PREVIOUSTAB", 9}, {1, "PREVIOUSTAB", 1}, {100, "ENDLINE", 41}, {3, "ENDLINE", 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.primitive) + " from " + std::to_string(c.from));
    // The column is set directly, so that it can also lie beyond the end of the line.
    v->column = c.from;
    EXPECT_EQ(ed().command(std::string("PRIMITIVE ") + c.primitive), kEditOk);
    EXPECT_EQ(v->column, c.to);
  }
}

TEST_F(EditorTest, BlockDeleteTakesColumnsOrWholeLines) {
  struct Case {
    const char* marks;  // commands that mark the block
    Lines after;
  };
  const Case cases[] = {
      {"FIND LINE 1;SET CURSORPOS 4;BLOCK MARK STREAM;SET CURSORPOS 2;BLOCK MARK STREAM", {"adef", "ghi", "jkl"}},
      {"FIND LINE 2;QV_MARKLINE", {"abcdef", "jkl"}},
      {"FIND LINE 1;BLOCK MARK STREAM;FIND LINE 3;BLOCK MARK STREAM", {"jkl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marks);
    View* v = open({"abcdef", "ghi", "jkl"});
    std::string marks = c.marks;
    // Runs the commands between semicolons one by one. After the last one no semicolon is found,
    // and `at` becomes npos, which ends the loop.
    for (std::size_t at = 0; at != std::string::npos;) {
      const std::size_t semi = marks.find(';', at);
      // For the last command the length is npos, which substr takes as the rest of the string;
      // otherwise it is the distance to the semicolon.
      ASSERT_EQ(ed().command(marks.substr(at, semi == std::string::npos ? semi : semi - at)), kEditOk);
      at = semi == std::string::npos ? semi : semi + 1;
    }
    EXPECT_EQ(ed().command("QV_DELETE"), kEditOk);
    EXPECT_EQ(texts(v), c.after);
    // The block must go with its text, or its marks would cover columns that hold other text now.
    EXPECT_EQ(ed().query(v, nullptr, "BLOCKLENGTH"), "0");
    ed().closeAll();
  }
}

// The command shell runs a local command as the user typed it: quotes,
// blanks and separators reach the shell untouched; the command ends the
// prompt line, its output follows as log lines; a failing or hanging
// command fails CMD E, a hanging one is stopped at the limit.
TEST_F(EditorTest, TheCommandShellRunsALocalCommandWithinItsLimit) {
  // Either good result will do, whether or not the file exists; failures are negative. The name
  // contains a blank, hence the quotes.
  ASSERT_GE(ed().command("LXQUILLET LX \"" + (dirs.path() / "Command shell").string() + "\" /NFL /DT SHL"), 0)
      << ed().messageLine();
  View* shell = ed().current();
  ASSERT_NE(shell, nullptr);
  ASSERT_EQ(ed().command("CMD H local"), kEditOk);
  // Makes the prompt line. CMD E adds the command to the line the cursor is on.
  ASSERT_EQ(ed().command("INSERT >"), kEditOk);
  // The shell's printf repeats its format for each argument, which gives two lines. The two blanks
  // and the semicolon inside quotes show that nothing was split or squeezed on the way. The 42 is
  // written to the error output, which has to be collected as well.
  const std::string command = "printf '%s|\\n' 'a  b' \"c;d\"; echo $((6*7)) >&2";
  ASSERT_EQ(ed().command("CMD E " + command), kEditOk) << ed().messageLine();
  EXPECT_EQ(texts(shell), (Lines{">" + command, "a  b|", "c;d|", "42"}));
  const std::vector<editor::Line*> lines = shell->doc->textLines();
  EXPECT_EQ(lines[0]->classes, shell->doc->classBits({"DATA", "COMMAND"}));
  // Styles hold one character for each character of text: an L for the ">" of the prompt, then a C
  // for each character of the command.
  EXPECT_EQ(lines[0]->styles, "L" + std::string(command.size(), 'C'));
  EXPECT_EQ(lines[1]->classes, shell->doc->classBits({"DATA", "LOG"}));
  // Five characters in "a  b|", so five times L.
  EXPECT_EQ(lines[1]->styles, "LLLLL");
  EXPECT_EQ(shell->cursor, lines[3]);

  // A non-zero exit fails the command after its output is shown.
  ASSERT_EQ(ed().command("CMD E echo gone; exit 3"), kEditCommandFailed);
  EXPECT_NE(ed().messageLine().find("ended with 3"), std::string::npos) << ed().messageLine();
  EXPECT_EQ(texts(shell).back(), "gone");

  // A command that does not end is stopped, with what it ran in the background.
  ASSERT_EQ(ed().command("SET GLOBAL.CMDSHELLLIMIT 1"), kEditOk);
  const auto start = std::chrono::steady_clock::now();
  // The first sleep runs in the background and holds the same output open. If only the foreground
  // command were stopped, waiting for the end of the output could still take 30 seconds.
  ASSERT_EQ(ed().command("CMD E echo started; sleep 30 & sleep 30"), kEditCommandFailed);
  // Ten seconds leave a slow machine plenty of room above the limit of one, yet lie well below the
  // 30 that the sleeps would take.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_NE(ed().messageLine().find("within 1 seconds"), std::string::npos) << ed().messageLine();
  // What was written before the stop is kept and shown.
  EXPECT_EQ(texts(shell).back(), "started");

  // Only a shell document runs commands.
  open({"x"});
  // The command `true` would succeed in a shell, so the refusal comes from the kind of document
  // that is current.
  EXPECT_EQ(ed().command("CMD E true"), kEditBadOperand);
}
