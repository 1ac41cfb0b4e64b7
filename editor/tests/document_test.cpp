// Documents and line elements through the editor's C entries.
#include <cstring>

#include "editor/tests/editorfixture.h"

using editor::Line;
using editor::View;
using Lines = std::vector<std::string>;

// Each case starts from a fresh document of the lines one, two and three, changes it through an
// editor entry and compares the whole chain, show lines included. The document is closed again at
// the end of each turn, so no case sees the messages or edits of an earlier one.
TEST_F(EditorTest, ElementOperationsKeepTheChainWhole) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table can capture nothing and must reach
    // everything they need through the view.
    void (*apply)(View* v);
    Lines chain;
  };
  // A null element tells lexinsert2 to insert at the top. The length given to EditSetText decides
  // how much is taken: 3 of "TWOxxx" leaves "TWO".
  const Case cases[] = {
      {"insert after the second line",
       [](View* v) { lexinsert2("new", v, v->doc->textLine(2), 0, 0, 0); },
       {"one", "two", "new", "three"}},
      {"insert at the top", [](View* v) { lexinsert2("top", v, nullptr, 0, 0, 0); },
       {"top", "one", "two", "three"}},
      {"remove the last line", [](View* v) { lexscra(v, v->doc->textLine(3)); }, {"one", "two"}},
      {"remove the first line", [](View* v) { lexscra(v, v->doc->textLine(1)); }, {"two", "three"}},
      {"a message under a line is a show line",
       [](View* v) {
         Line* two = v->doc->textLine(2);
         // The show line's text is built from the prefix, the number padded to four digits, the
         // severity letter, a blank and the message, so "TST", 7 and 'W' give "TST0007W careful".
         EditAddMessage(&v->ctx, 2, two, 1, two, 3, "TST", 7, 'W', "careful");
       },
       {"one", "two", "S:TST0007W careful", "three"}},
      {"a second message goes below the first",
       [](View* v) {
         Line* one = v->doc->textLine(1);
         EditAddMessage(&v->ctx, 2, one, 1, one, 3, "A", 1, 'E', "first");
         EditAddMessage(&v->ctx, 2, one, 1, one, 3, "B", 2, 'I', "second");
       },
       {"one", "S:A0001E first", "S:B0002I second", "two", "three"}},
      {"remove messages of a range",
       [](View* v) {
         Line* one = v->doc->textLine(1);
         Line* three = v->doc->textLine(3);
         EditAddMessage(&v->ctx, 2, one, 1, one, 3, "A", 1, 'E', "first");
         EditAddMessage(&v->ctx, 2, three, 1, three, 3, "C", 3, 'E', "third");
         // The range runs from line one to line two, so A0001 under line one goes and C0003 under
         // line three has to stay.
         EditRemoveMessage(&v->ctx, 2, one, 1, v->doc->textLine(2), 2500);
       },
       {"one", "two", "three", "S:C0003E third"}},
      {"removing a line takes its messages",
       [](View* v) {
         Line* two = v->doc->textLine(2);
         EditAddMessage(&v->ctx, 2, two, 1, two, 3, "TST", 7, 'W', "careful");
         lexscra(v, two);
       },
       {"one", "three"}},
      {"set text", [](View* v) { EditSetText(&v->ctx, v->doc->textLine(2), 3, "TWOxxx"); },
       {"one", "TWO", "three"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View* v = open({"one", "two", "three"});
    c.apply(v);
    EXPECT_EQ(chain(v), c.chain);
    // Next links, previous links and the last element agree.
    tele* last = nullptr;
    // The walk starts behind the head, which is no line itself: for the first element
    // EditPreviousLine must answer null and not the head. From then on each previous link has to
    // name the element just visited, and the record's last pointer the one where the walk ended.
    // An operation that mends only one direction of the links fails here even if the texts above
    // were right.
    for (tele* e = v->doc->rec.head.next; e; e = e->next) {
      EXPECT_EQ(EditPreviousLine(&v->ctx, e), last);
      last = e;
    }
    EXPECT_EQ(v->doc->rec.last, last);
    ed().closeAll();
  }
}

TEST_F(EditorTest, ShowLinesAreSkippedByLineNumbers) {
  View* v = open({"one", "two", "three"});
  Line* one = v->doc->textLine(1);
  EditAddMessage(&v->ctx, 2, one, 1, one, 3, "TST", 1, 'E', "msg");
  tele* show = one->next;
  ASSERT_TRUE(EditIsShowLine(show));
  EXPECT_FALSE(EditIsShowLine(one));
  // Only text lines count. The chain is one, show line, two, three, so the element after the show
  // line is number 2 although it stands third, and asking for a fourth line finds nothing.
  EXPECT_EQ(EditQueryLineNumber(&v->ctx, show->next), 2);
  EXPECT_EQ(lexGetElement(&v->doc->rec, 2), show->next);
  EXPECT_EQ(lexGetElement(&v->doc->rec, 4), nullptr);
  const auto messages = ed().messages(v);
  ASSERT_EQ(messages.size(), 1u);
  // A message is reported with the number of the text line it hangs under. Its id is the prefix
  // and the padded number alone; the severity comes separately.
  EXPECT_EQ(messages[0].line, 1);
  EXPECT_EQ(messages[0].id, "TST0001");
  EXPECT_EQ(messages[0].severity, 'E');
  EXPECT_EQ(messages[0].text, "msg");
}

TEST_F(EditorTest, ClassesStylesAndTextReadBack) {
  View* v = open({"alpha beta"});
  tele* el = v->doc->textLine(1);
  // Starts at 1 so that the 0 expected below proves the query wrote to it.
  unsigned long classes = 1;
  EXPECT_EQ(EditQueryClass(&v->ctx, el, &classes), 0);
  EXPECT_EQ(classes, 0u);
  // The value has its top bit set. If it passed through a signed 32-bit type on the way, it would
  // come back sign-extended where unsigned long has 64 bits, and the comparison would fail.
  EXPECT_EQ(EditSetClass(&v->ctx, el, 0xC0000005), 0);
  EditQueryClass(&v->ctx, el, &classes);
  EXPECT_EQ(classes, 0xC0000005u);

  // Five letters for a text of ten characters: the query gives back the five that were set and
  // does not fill up to the text's length. After the reset the length is 0.
  EXPECT_EQ(EditSetStyle(&v->ctx, el, 5, "KKKKK"), 0);
  char styles[2500];
  unsigned short length = 0;
  EXPECT_EQ(EditQueryStyle(&v->ctx, el, &length, styles), 0);
  EXPECT_EQ(std::string(styles, length), "KKKKK");
  EditResetStyles(&v->ctx);
  EditQueryStyle(&v->ctx, el, &length, styles);
  EXPECT_EQ(length, 0);

  char* text = nullptr;
  EXPECT_EQ(EditQueryText(&v->ctx, el, &length, &text), 0);
  EXPECT_EQ(std::string(text, length), "alpha beta");
  EXPECT_EQ(text[length], '\0');
  // A null element is the cursor line; an element of no document is refused.
  EXPECT_EQ(EditQueryText(&v->ctx, nullptr, &length, &text), 0);
  tele stranger{nullptr};
  EXPECT_NE(EditQueryText(&v->ctx, &stranger, &length, &text), 0);
  EXPECT_NE(EditSetClass(&v->ctx, &stranger, 1), 0);
  EXPECT_FALSE(EditIsShowLine(&stranger));
}

TEST_F(EditorTest, LabelsHearOfChangesAndDeletion) {
  // The callback is a lambda without captures, so what it records must have static storage.
  // Statics outlive the test body, hence the clearing before use in case the test runs more than
  // once in one process.
  static std::vector<std::pair<int, unsigned long>> heard;
  static std::vector<tele*> queried;  // the label's first line as its callback finds it
  heard.clear();
  queried.clear();
  View* v = open({"one", "two", "three"});
  EditLABEL label{};
  label.first = v->doc->textLine(2);
  label.last = v->doc->textLine(2);
  // The callback asks for its own label while it is being told of the change. The label must
  // therefore still be known during the deletion notice too, and may be dropped only after the
  // callback has returned.
  label.callback = [](QuilletCONTEXT* context, int reason, unsigned long id) {
    heard.push_back({reason, id});
    EditLABEL own{};
    own.id = id;
    queried.push_back(EditQueryLabel(context, &own) == 0 ? own.first : nullptr);
  };
  // EditSetLabel writes the new id into the structure it is given. That id, never 0, is the key
  // for later queries and for destroying the label.
  ASSERT_EQ(EditSetLabel(&v->ctx, &label), 0);
  EXPECT_NE(label.id, 0u);
  EditLABEL query{};
  query.id = label.id;
  EXPECT_EQ(EditQueryLabel(&v->ctx, &query), 0);
  EXPECT_EQ(query.first, label.first);

  ed().userSetText(v, v->doc->textLine(1), "ONE");  // outside the label
  EXPECT_TRUE(heard.empty());
  ed().userSetText(v, v->doc->textLine(2), "TWO");
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], std::make_pair(kEditLabelChanged, label.id));
  // Line two is both the first and the last line of the label, so deleting it ends the label.
  // Exactly one more notice arrives; after it both the query and the destroy call fail. The
  // element pointers recorded so far are only compared as addresses from here on, because their
  // line is gone.
  ed().userDeleteLine(v, v->doc->textLine(2));
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], std::make_pair(kEditLabelDeleted, label.id));
  EXPECT_EQ(queried, (std::vector<tele*>{label.first, label.first})) << "the callback can query its label";
  EXPECT_NE(EditQueryLabel(&v->ctx, &query), 0);
  EXPECT_NE(EditDestroyLabel(&v->ctx, label.id), 0);
}

TEST_F(EditorTest, PrefixDataOfHostMembersSurvivesSaveAndRenumbering) {
  const auto file = dirs.path() / "MEMBER.RPG";
  // Each record is twelve characters of prefix followed by the text. The stream is a temporary
  // that closes at the end of the statement, so the file is complete before LX reads it.
  std::ofstream(file) << "000100260101     H DEBUG\n"
                         "000200260102     C   SETON\n";
  ASSERT_EQ(ed().command("LX " + file.string()), kEditLoaded);
  View* v = ed().current();
  ASSERT_TRUE(v->doc->prefixed);
  EXPECT_EQ(texts(v), (Lines{"     H DEBUG", "     C   SETON"}));
  char buffer[kEditParameterBuffer];
  EXPECT_STREQ(EditQueryParameter(&v->ctx, v->doc->textLine(2), "PREFIX", buffer), "000200260102");
  // The first six digits of the prefix count in hundredths: start 10 and step 10 give 10.00 and
  // 20.00, written 001000 and 002000. The other six digits stay as they were.
  EXPECT_EQ(lexPrefixRenumber(&v->doc->rec, 10, 10), 0);
  EXPECT_EQ(ed().command("SAVE"), kEditOk);
  EXPECT_EQ(testsupport::readFile(file), "001000260101     H DEBUG\n"
                                         "002000260102     C   SETON\n");
  // A numbering past 9999.99 is refused and changes nothing.
  EXPECT_NE(lexPrefixRenumber(&v->doc->rec, 9990, 10), 0);
  // Starting at 9990, line one would still fit, but line two would need 10000. The first line
  // keeping its old prefix shows that the numbering is refused as a whole and not broken off
  // halfway.
  EXPECT_EQ(v->doc->textLine(1)->prefix, "001000260101");
}

TEST_F(EditorTest, ParametersAnswerNameBlankValue) {
  // "*.TXT" is source type TXT, language profile DFT, in the settings' associations.
  View* v = open({"one", "two"}, "", "/tmp/some file.txt");
  char buffer[kEditParameterBuffer];
  struct Case {
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"DOCNUM", "1"}, {"NAME", "/tmp/some file.txt"}, {"LINENUMBER", "1"}, {"CONTENT", "one"},
      {"BROWSE", "OFF"}, {"GLOBAL.UNSET", ""}, {"DOCTYPE", "DFT"}, {"SOURCETYPE", "TXT"}, {"ELEMENTS", "2"},
      {"PROFILE", "DFT"}, {"INCLUDE", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* value = EditQueryParameter(&v->ctx, nullptr, c.name, buffer);
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, c.value);
    // The call returns the value alone, while the buffer holds the name as asked, one blank and
    // the value. An unset variable is no failure: it gives an empty value, and the buffer reads
    // "GLOBAL.UNSET " with the blank at its end.
    EXPECT_EQ(std::string(buffer), std::string(c.name) + " " + c.value);
  }
  // Variables: SET and lexsavset, DOCVAR per document.
  EXPECT_EQ(EditInvokeCommand(&v->ctx, nullptr, "SET", "GLOBAL.RPG_AUTO_UPPER 1"), kEditOk);
  EXPECT_STREQ(EditQueryParameter(&v->ctx, nullptr, "global.rpg_auto_upper", buffer), "1");
  lexsavset(&v->doc->rec, "DOCVAR.DESCRIPTION", "Payroll");
  EXPECT_STREQ(EditQueryParameter(&v->ctx, nullptr, "DOCVAR.DESCRIPTION", buffer), "Payroll");
  // The cursor's column is the editor's own: setting it never leaves a
  // variable behind that would hide where the cursor is.
  for (const char* column : {"7", "-5", "0"}) {
    SCOPED_TRACE(column);
    ASSERT_EQ(EditInvokeCommand(&v->ctx, nullptr, "SET CURSORCOL", column), kEditOk);
    // Columns start at 1, so -5 and 0 both end up there. 7 is accepted although the line "one" has
    // three characters: the text's length is no limit.
    const std::string expected = column[0] == '7' ? "7" : "1";
    EXPECT_STREQ(EditQueryParameter(&v->ctx, nullptr, "CURSORCOL", buffer), expected.c_str());
    // Moving the cursor shows whether SET left a variable behind, which would still answer with
    // the old column instead of 3.
    ed().moveCursor(v, v->doc->textLine(2), 3);
    EXPECT_STREQ(EditQueryParameter(&v->ctx, nullptr, "CURSORCOL", buffer), "3");
  }
  // Settings of one line: its font letters and the text of its prefix area.
  tele* one = v->doc->textLine(1);
  tele* two = v->doc->textLine(2);
  ASSERT_EQ(EditInvokeCommand(&v->ctx, one, "SET FONTS", "LLL"), kEditOk);
  ASSERT_EQ(EditInvokeCommand(&v->ctx, one, "SET PREFIXENTRY", "FMT C"), kEditOk);
  EXPECT_STREQ(EditQueryParameter(&v->ctx, one, "FONTS", buffer), "LLL");
  EXPECT_STREQ(EditQueryParameter(&v->ctx, one, "PREFIXENTRY", buffer), "FMT C");
  EXPECT_STREQ(EditQueryParameter(&v->ctx, two, "FONTS", buffer), "");
  EXPECT_STREQ(EditQueryParameter(&v->ctx, two, "PREFIXENTRY", buffer), "");
  ASSERT_EQ(EditInvokeCommand(&v->ctx, one, "SET PREFIXENTRY", " "), kEditOk);  // cleared
  EXPECT_STREQ(EditQueryParameter(&v->ctx, one, "PREFIXENTRY", buffer), "");
  // A long value is cut to the smallest buffer the callers pass.
  EditInvokeCommand(&v->ctx, nullptr, "SET", ("GLOBAL.LONG " + std::string(400, 'x')).c_str());
  EditQueryParameter(&v->ctx, nullptr, "GLOBAL.LONG", buffer);
  // The limit covers name, blank and value together, with one byte kept for the terminating null.
  // "GLOBAL.LONG " takes 12 characters, so the x's get only what is left.
  EXPECT_EQ(std::strlen(buffer), kEditParameterBuffer - 1);
}

TEST_F(EditorTest, StopFlagAndLocking) {
  View* v = open({"one"});
  EXPECT_EQ(v->ctx.stopFlag, nullptr);
  EXPECT_EQ(EditInitQueryStop(&v->ctx.stopFlag), 0);
  ASSERT_NE(v->ctx.stopFlag, nullptr);
  ed().requestStop();
  // The flag pointer in the context stays null until EditInitQueryStop fills it; after that a stop
  // request shows through it without another call.
  EXPECT_EQ(*v->ctx.stopFlag, 1);

  // A zero-filled context finds the document with GODOC and locks it.
  QuilletCONTEXT block{};
  ASSERT_EQ(EditInvokeCommand(&block, nullptr, "GODOC", "NOACT FIND doc.txt"), kEditOk);
  EXPECT_EQ(block.view, v);
  EXPECT_EQ(EditLockEdit(&block, 1), 0);
  // The lock was set through the other context, yet it stops edits made through this view and on
  // the command line as well, until it is released.
  EXPECT_EQ(ed().userSetText(v, v->doc->textLine(1), "changed"), kEditReadOnly);
  EXPECT_EQ(ed().command("INSERT x"), kEditReadOnly);
  EXPECT_EQ(EditUnlockEdit(&block, 1), 0);
  EXPECT_EQ(ed().userSetText(v, v->doc->textLine(1), "changed"), kEditOk);
}

TEST_F(EditorTest, MemoryOfTheDocumentPool) {
  View* v = open({"one"});
  auto* p = static_cast<unsigned char*>(MemAllocate(v->ctx.storage, 64));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0);
  EXPECT_NE(MemAllocate(nullptr, 16), nullptr);  // the process's own pool
}

// The editor profile's "global" lines give variables nobody set their value,
// "style" lines the look of a language's style letters; what a plug-in keeps
// with lexsavset outlives the session and wins over the profile.
TEST_F(EditorTest, ProfileDefaultsStylesAndKeptVariables) {
  const auto profile = dirs.path() / "defaults.profile";
  std::ofstream(profile) << "# switches\n"
                            "global GLOBAL.DDS_TOKEN_HILITE 1\n"
                            "global GLOBAL.GREETING hello there # a comment\n"
                            "style DSPF400,PRTF400 AB #8a8a8a bold\n"
                            "style RPGLE400 ? #ffffff/#c02020\n";
  ed().setProfileFile(profile);
  View* v = open({"line"});
  EXPECT_EQ(ed().query(v, nullptr, "GLOBAL.DDS_TOKEN_HILITE"), "1");
  EXPECT_EQ(ed().query(v, nullptr, "global.greeting"), "hello there");
  // One style line covers every pairing of its languages and letters, here A and B for both
  // DSPF400 and PRTF400. The # of a colour must survive, although in the global line above a #
  // begins a comment.
  EXPECT_EQ(ed().styleLook("PRTF400", 'B'), "#8a8a8a bold");
  EXPECT_EQ(ed().styleLook("RPGLE400", '?'), "#ffffff/#c02020");
  EXPECT_EQ(ed().styleLook("RPGLE400", 'A'), "");

  ed().setVariable(v, "GLOBAL.DDS_TOKEN_HILITE", "0");  // set for this session only
  EXPECT_EQ(ed().query(v, nullptr, "GLOBAL.DDS_TOKEN_HILITE"), "0");
  EXPECT_EQ(lexsavset(&v->doc->rec, "GLOBAL.RPG_TOKEN_HILITE", "0"), 0);
  ed().closeAll();  // a new session
  ed().setProfileFile(profile);
  v = open({"line"});
  // The value given with setVariable ended with the session, so the profile's 1 shows again, while
  // the one kept by lexsavset is still there. The old view went with closeAll, which is why v is
  // assigned anew before these queries.
  EXPECT_EQ(ed().query(v, nullptr, "GLOBAL.DDS_TOKEN_HILITE"), "1");
  EXPECT_EQ(ed().query(v, nullptr, "GLOBAL.RPG_TOKEN_HILITE"), "0");
  EXPECT_EQ(testsupport::readFile(dirs.configDir() / "merrowedit.globals"), "GLOBAL.RPG_TOKEN_HILITE 0\n");
}
