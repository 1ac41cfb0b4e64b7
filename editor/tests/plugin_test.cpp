// Plug-ins and extensions loaded by name: the test plug-in colours an RPG
// document (source type RPGLE, language profile RPGLE400 of the settings'
// associations) and the test "LIST" extension answers its verbs.
#include <fstream>
#include "editor/tests/editorfixture.h"

using editor::Line;
using editor::View;
using Lines = std::vector<std::string>;

namespace {

std::string stylesOf(const Line* l) { return l->styles; }

}  // namespace

TEST_F(EditorTest, PluginOfTheSourceTypeColoursTheDocument) {
  View* v = open({"* a comment", "  EVAL x = 1", "  ERROR here"}, "RPGLE");
  ASSERT_NE(v->doc->plugin, nullptr) << v->messageLine;
  EXPECT_EQ(v->doc->docType, "RPGLE400");
  EXPECT_EQ(v->messageLine, "Opened as RPGLE400");
  EXPECT_EQ(v->doc->classNames, (Lines{"COMMENT", "CODE"}));
  EXPECT_EQ(v->doc->elementChangeExit, "TESTLEX Q");
  // The command after open ("A") coloured every line.
  EXPECT_EQ(v->doc->textLine(1)->classes, 0x80000000u);
  EXPECT_EQ(v->doc->textLine(2)->classes, 0x40000000u);
  EXPECT_EQ(stylesOf(v->doc->textLine(1)), "CCCCCCCCCCC");
  EXPECT_EQ(stylesOf(v->doc->textLine(2)), "__KKKK______");
  const auto messages = ed().messages(v);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].line, 3);
  EXPECT_EQ(messages[0].id, "TST0042");
  EXPECT_EQ(messages[0].firstColumn, 3);
  EXPECT_EQ(messages[0].lastColumn, 7);
  EXPECT_EQ(ed().commandLog, (Lines{"SET CLASSES COMMENT CODE", "SET ELEMENTCHANGEEXIT TESTLEX Q",
                                    "MSG Opened as RPGLE400"}));
}

TEST_F(EditorTest, SeveralCommandsAfterOpenRunInTheirOrder) {
  const auto profile = dirs.path() / "two.profile";
  std::ofstream(profile) << "language RPGLE400 " << EDITTESTPLUGIN_DIR << "/edittestplugin TESTLEX A;;Q\n";
  ed().setProfileFile(profile);
  View* v = open({"* a comment", "  EVAL x = 1"}, "RPGLE");
  ASSERT_NE(v->doc->plugin, nullptr) << v->messageLine;
  EXPECT_EQ(stylesOf(v->doc->textLine(1)), "CCCCCCCCCCC");          // A coloured the lines
  EXPECT_EQ(ed().query(v, nullptr, "DOCVAR.LASTLINE"), "1");        // then Q ran
}

TEST_F(EditorTest, ChangedLinesGoToThePluginAndTheExitFollowsTheCursor) {
  View* v = open({"* a comment", "  EVAL x = 1", "  ERROR here"}, "RPGLE");
  ASSERT_NE(v->doc->plugin, nullptr);
  Line* two = v->doc->textLine(2);
  Line* three = v->doc->textLine(3);
  ed().userSetText(v, two, "* now a comment");
  ed().userSetText(v, three, "  fine now");
  EXPECT_EQ(two->pending, "CHANGE");
  ed().runPending(v);
  EXPECT_EQ(two->pending, "");
  EXPECT_EQ(two->classes, 0x80000000u);
  EXPECT_EQ(stylesOf(three), "__KKKK____");
  EXPECT_TRUE(ed().messages(v).empty());

  // Moving to another line runs the exit "TESTLEX Q", which records the line.
  ed().moveCursor(v, three, 1);
  EXPECT_EQ(ed().query(v, nullptr, "DOCVAR.LASTLINE"), "3");
  // A new line is pending as an insert and coloured on the next move.
  Line* added = ed().userInsertLine(v, three, "  ERROR again");
  EXPECT_EQ(added->pending, "INSERT");
  ed().moveCursor(v, added, 1);
  ASSERT_EQ(ed().messages(v).size(), 1u);
  EXPECT_EQ(ed().messages(v)[0].line, 4);
}

TEST_F(EditorTest, PluginCommandsRunByTheirWord) {
  View* v = open({"eval x", "two"}, "RPGLE");
  ASSERT_NE(v->doc->plugin, nullptr);
  EXPECT_EQ(ed().command("TESTLEX FIRSTWORD"), 0);  // writes into the editor's buffer
  EXPECT_EQ(v->doc->textLine(1)->text, "EVAL x");
  EXPECT_EQ(ed().command("testlex nosuch"), -1);  // the plug-in's own answer
  EXPECT_EQ(ed().command("TESTLEX STOP"), 0);
  ed().requestStop();
  EXPECT_EQ(ed().command("TESTLEX STOP"), 1);
  EXPECT_EQ(ed().command("TESTLEX STOP"), 0);  // the stop ended with that command
  // A plug-in that throws fails its command and leaves the editor working.
  EXPECT_EQ(ed().command("TESTLEX THROW"), kEditPluginFailed);
  EXPECT_EQ(v->messageLine.rfind("EDT0007E", 0), 0u);
  EXPECT_EQ(ed().command("MSG still here"), kEditOk);
}

TEST_F(EditorTest, APluginThatCannotLoadLeavesTheDocumentOpen) {
  View* v = open({"PGM"}, "CL");
  EXPECT_EQ(v->doc->docType, "CL400");
  EXPECT_EQ(v->doc->plugin, nullptr);
  EXPECT_EQ(v->messageLine.rfind("EDT0007E Plug-in ", 0), 0u) << v->messageLine;
  EXPECT_NE(v->messageLine.find("nosuchplugin"), std::string::npos);
  EXPECT_EQ(texts(v), (Lines{"PGM"}));
  EXPECT_EQ(ed().command("INSERT ENDPGM"), kEditOk);
}

TEST_F(EditorTest, ListRoutesToTheExtensionEntry) {
  View* v = open({"one", "two"});
  ed().command("FIND LINE 2");
  EXPECT_EQ(ed().command("LIST SHOWERR /tmp/x.evt"), 0);
  EXPECT_EQ(v->messageLine, "LIST SHOWERR /tmp/x.evt at 2");
  EXPECT_EQ(ed().command("list CLOSE BUSY"), -1);
  // The extension's own command reached the editor through QuilletCommand.
  EXPECT_EQ(ed().commandLog.back(), "MSG LIST CLOSE BUSY at 2");
}

TEST_F(EditorTest, WhatAPluginAsksForRunsAfterItsCall) {
  View* v = open({"one", "two", "three"}, "RPGLE");
  ASSERT_NE(v->doc->plugin, nullptr);
  EXPECT_EQ(ed().command("TESTLEX POST"), 0);
  EXPECT_EQ(v->messageLine, "posted");
  EXPECT_EQ(ed().commandLog.back(), "MSG posted");

  // lexdrop: the element change of the line it moved to, after its call.
  ed().userSetText(v, v->doc->textLine(1), "* changed");
  EXPECT_EQ(ed().command("TESTLEX DROP"), 0);
  EXPECT_EQ(v->cursor, v->doc->textLine(2));
  EXPECT_EQ(v->doc->textLine(1)->pending, "");  // handed to the plug-in
  EXPECT_EQ(v->doc->textLine(1)->classes, 0x80000000u);
  EXPECT_EQ(ed().query(v, nullptr, "DOCVAR.LASTLINE"), "2");  // the exit ran

  // A plug-in that closes its own document still reads it during its call.
  EXPECT_EQ(ed().command("TESTLEX QUITSELF"), 0);
  EXPECT_EQ(ed().current(), nullptr);
}

// "GODOC" through a plug-in's context makes the document it found the one
// the context's later commands act on, so "QQUIT" closes that view and not
// the plug-in's own document with its unsaved changes.
TEST_F(EditorTest, CommandsAfterGodocActOnTheDocumentItFound) {
  const std::string listing = (dirs.path() / "my listing.lst").string();
  std::ofstream(listing) << "old listing\n";
  View* src = open({"  EVAL x = 1", "  DSPLY x"}, "RPGLE", (dirs.path() / "src.rpgle").string());
  ASSERT_NE(src->doc->plugin, nullptr);
  ed().userSetText(src, src->doc->textLine(1), "  EVAL x = 2");  // not saved
  ASSERT_EQ(ed().command("LX \"" + listing + "\""), kEditLoaded);
  View* old = ed().current();
  ed().setCurrent(src);
  std::ofstream(listing) << "new listing\n";

  ASSERT_EQ(ed().command("TESTLEX LISTING " + listing), 0) << ed().messageLine();
  ASSERT_EQ(ed().views().size(), 2u);
  EXPECT_EQ(ed().views()[0].get(), src);
  EXPECT_EQ(texts(src), (Lines{"  EVAL x = 2", "  DSPLY x"}));
  EXPECT_TRUE(src->doc->modified);
  View* now = ed().views()[1].get();
  EXPECT_NE(now, old);
  EXPECT_EQ(now->doc->name, listing);
  EXPECT_EQ(texts(now), (Lines{"new listing"}));
  EXPECT_TRUE(now->doc->readOnly);
  EXPECT_EQ(ed().current(), now);
  // Without a view of the listing nothing is closed.
  ed().close(now);
  ed().setCurrent(src);
  ASSERT_EQ(ed().command("TESTLEX LISTING " + listing), 0) << ed().messageLine();
  ASSERT_EQ(ed().views().size(), 2u);
  EXPECT_EQ(ed().views()[0].get(), src);

  // QUIT of a converted file's view: a changed one stays, the source too.
  const std::string converted = (dirs.path() / "conv.rpgle").string();
  std::ofstream(converted) << "  EVAL y = 1\n";
  ASSERT_EQ(ed().command("LX " + converted), kEditLoaded);
  View* conv = ed().current();
  ed().userSetText(conv, conv->doc->textLine(1), "  EVAL y = 3");
  ed().setCurrent(src);
  EXPECT_EQ(ed().command("TESTLEX CONVERTED " + converted), 0);
  EXPECT_EQ(ed().views().size(), 3u);
  EXPECT_EQ(texts(conv), (Lines{"  EVAL y = 3"}));
  EXPECT_EQ(ed().current(), conv);
  // The plug-in's next call acts on its own document again: the line it
  // is told is its own cursor line, not that of the view it found.
  ed().setCurrent(src);
  src->cursor = src->doc->textLine(2);
  EXPECT_EQ(ed().command("TESTLEX Q"), 0);
  EXPECT_EQ(ed().query(src, nullptr, "DOCVAR.LASTLINE"), "2");
}

TEST_F(EditorTest, FullParseAndReloadUnderAnotherSourceType) {
  View* v = open({"  EVAL x = 1", "  DSPLY x"}, "TXT");
  ASSERT_EQ(v->doc->plugin, nullptr);  // no plug-in serves plain text
  EXPECT_EQ(v->doc->textLine(1)->styles, "");
  // Reopened as RPG: the plug-in of that source type opens and colours.
  ASSERT_EQ(ed().command("MACRO RELOAD /ST RPGLE /N N"), kEditOk);
  ASSERT_NE(v->doc->plugin, nullptr) << v->messageLine;
  EXPECT_EQ(v->doc->sourceType, "RPGLE");
  EXPECT_EQ(v->doc->docType, "RPGLE400");
  EXPECT_EQ(v->doc->textLine(1)->styles, "__KKKK______");
  // A full parse hands every line to the plug-in again.
  v->doc->textLine(2)->text = "  ERROR x";  // changed behind the plug-in's back
  ASSERT_EQ(ed().command("TRIGGER FULLPARSE"), kEditOk);
  ASSERT_EQ(ed().messages(v).size(), 1u);
  EXPECT_EQ(ed().messages(v)[0].line, 2);
  EXPECT_EQ(ed().command("TRIGGER SOON"), kEditBadOperand);
  // Back to plain text: the plug-in is closed and its colours go.
  ASSERT_EQ(ed().command("MACRO RELOAD /ST TXT"), kEditOk);
  EXPECT_EQ(v->doc->plugin, nullptr);
  EXPECT_EQ(v->doc->textLine(1)->styles, "");
}

TEST_F(EditorTest, SaveAndGetTakeTheExtensionsOptions) {
  View* v = open({"one"}, "", (dirs.path() / "doc.txt").string());
  const auto target = dirs.path() / "saved copy.txt";
  // As the extension's save and include send them.
  ASSERT_EQ(ed().command("LXQUILLET SAVE \"" + target.string() + "\" /O /NFL /BIDI LOGICAL"), kEditOk);
  EXPECT_EQ(testsupport::readFile(target), "one\n");
  ASSERT_EQ(ed().command("LXQUILLET GET \"" + target.string() + "\" /PF 999999XXXXXX /BIDI LOGICAL"), kEditOk);
  EXPECT_EQ(texts(v), (Lines{"one", "one"}));
  EXPECT_EQ(ed().command("GET /BIDI LOGICAL"), kEditBadOperand);
}

TEST_F(EditorTest, TypedExtensionsGetTheCommandAsTypedAndAnInstancePerView) {
  View* a = open({"one"}, "", "/tmp/a.txt");
  EXPECT_EQ(ed().command("VFYA now"), kEditOk);
  EXPECT_EQ(a->messageLine, "as typed: VFYA now, use 1");
  EXPECT_EQ(ed().command("vfyb"), kEditOk);  // another word of the same extension and instance
  EXPECT_EQ(a->messageLine, "as typed: vfyb, use 2");
  View* b = open({"two"}, "", "/tmp/b.txt");
  EXPECT_EQ(ed().command("VFYA"), kEditOk);  // a view of its own starts afresh
  EXPECT_EQ(b->messageLine, "as typed: VFYA, use 1");
  ed().setCurrent(a);
  EXPECT_EQ(ed().command("VFYA"), kEditOk);
  EXPECT_EQ(a->messageLine, "as typed: VFYA, use 3");
  ed().close(a);  // its instance closes with it
  ASSERT_EQ(ed().plugins.size(), 1u);
  EXPECT_EQ(ed().plugins[0]->viewSlots.size(), 1u);
}
