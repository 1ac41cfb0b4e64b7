// The command-key editor over a realistic display file's keys: a key's
// CA or CF keyword is shown with its indicator, text and option
// indicators, its parameters are switched and edited, and the key is made
// an attention or function key or none.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/sheetpages/nodepages/commandkeys.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "forms/sheetpages/nodepages/tests/pagechecks.h"

namespace {


class CommandKeyTest : public DesignTest {
 protected:
  void SetUp() override {
    loadCorpus("dspf/CMDKEYS.dds", kDisplay);
    node = std::make_unique<FileNode>(file);
    editor = std::make_unique<CommandKeyEditor>(&frame, node.get());
  }
  void TearDown() override {
    editor.reset();
    node.reset();
    DesignTest::TearDown();
  }
  std::string keyLines(const char* name) { return linesWith(source(), name); }
  IFrameWindow frame{IString("Keys"), 0x1630};
  std::unique_ptr<FileNode> node;
  std::unique_ptr<CommandKeyEditor> editor;
};

TEST_F(CommandKeyTest, AKeyShowsItsKeyword) {
  struct Row {
    int index;
    const char* title;
    int kind;
    long indicator;
    const char* text;
    const char* indicators;
  } rows[] = {{2, "F03", 1, 3, "Exit", ""}, {4, "F05", 2, 5, "Refresh", ""}, {0, "F01", 0, 1, "", ""}};
  for (const Row& r : rows) {
    editor->showKey(r.index);
    EXPECT_STREQ(editor->keyGroup().text().c_str(), r.title);
    EXPECT_EQ(editor->latchedKind(), r.kind) << r.title;
    EXPECT_EQ(editor->indicatorSpin().value(), r.indicator) << r.title;
    EXPECT_STREQ(editor->textField().text().c_str(), r.text);
    EXPECT_STREQ(editor->indicatorsField().text().c_str(), r.indicators);
    EXPECT_EQ(editor->indicatorBox().isEnabled(), r.kind != 0) << r.title;
  }
  // A record's key with its option indicators.
  RecordNode maint(record("MAINT"));
  CommandKeyEditor recordKeys(&frame, &maint);
  recordKeys.showKey(9);
  EXPECT_EQ(recordKeys.latchedKind(), 2);
  EXPECT_STREQ(recordKeys.textField().text().c_str(), "Copy");
  EXPECT_STREQ(recordKeys.indicatorsField().text().c_str(), "N50");
}

TEST_F(CommandKeyTest, ParametersAreSwitchedAndEdited) {
  editor->showKey(2);  // CA03(03 'Exit')
  // Typing changes only the controls; leaving the text field or Enter in
  // the spin writes the keyword, once.
  editor->textField().setText("Leave");
  editor->indicatorSpin().spinTo(13);
  EXPECT_NE(keyLines("CA03").find("CA03(03 'Exit')"), std::string::npos) << keyLines("CA03");
  editor->textField().sendEvent(IMessageId::killFocus, IEventData(0, 0), 0);
  EXPECT_NE(keyLines("CA03").find("CA03(03 'Leave')"), std::string::npos) << keyLines("CA03");
  editor->indicatorSpin().sendEvent(IMessageId::keyDown, IKeyboardEvent::newLine, 0);
  EXPECT_NE(keyLines("CA03").find("CA03(13 'Leave')"), std::string::npos) << keyLines("CA03");
  editor->textBox().click();
  EXPECT_NE(keyLines("CA03").find("CA03(13)"), std::string::npos) << keyLines("CA03");
  editor->indicatorBox().click();
  EXPECT_NE(keyLines("CA03").find("CA03"), std::string::npos) << keyLines("CA03");
  EXPECT_EQ(keyLines("CA03").find("CA03("), std::string::npos) << keyLines("CA03");
  EXPECT_FALSE(editor->textBox().isEnabled());
}

TEST_F(CommandKeyTest, TheKeyBecomesAnotherKind) {
  editor->showKey(2);
  editor->keyButton(CommandKeyEditor::functionButton).click();  // CA03 becomes CF03 with its values
  EXPECT_EQ(keyLines("CA03"), "") << source();
  EXPECT_NE(keyLines("CF03").find("CF03(03 'Exit')"), std::string::npos) << source();
  EXPECT_EQ(editor->latchedKind(), 2);
  editor->keyButton(CommandKeyEditor::noKeyButton).click();
  EXPECT_EQ(keyLines("CF03"), "") << source();
  editor->showKey(0);
  // A new key has no response indicator until its box is selected.
  editor->keyButton(CommandKeyEditor::attentionButton).click();
  EXPECT_NE(keyLines("CA01"), "") << source();
  EXPECT_EQ(keyLines("CA01").find("CA01("), std::string::npos) << keyLines("CA01");
  EXPECT_FALSE(editor->indicatorBox().isSelected());
  EXPECT_EQ(editor->latchedKind(), 1);
  EXPECT_TRUE(editor->keyButton(CommandKeyEditor::attentionButton).isLatched());
  EXPECT_FALSE(editor->keyButton(CommandKeyEditor::noKeyButton).isLatched());
  editor->indicatorBox().click();
  EXPECT_NE(keyLines("CA01").find("CA01(01)"), std::string::npos) << keyLines("CA01");
  // Attention again changes nothing; none takes the keyword away.
  editor->keyButton(CommandKeyEditor::attentionButton).click();
  EXPECT_NE(keyLines("CA01").find("CA01(01)"), std::string::npos) << keyLines("CA01");
  editor->keyButton(CommandKeyEditor::noKeyButton).click();
  EXPECT_EQ(keyLines("CA01"), "") << source();
  EXPECT_EQ(editor->latchedKind(), 0);
  EXPECT_FALSE(editor->indicatorBox().isEnabled());
  editor->keyButton(CommandKeyEditor::attentionButton).click();

  expectShownWhole(frame, editor.get(), ISize(520, 160),
                   {&editor->keyGroup(), &editor->textField(), &editor->indicatorsField()}, "commandkeys.png");
}

// A keyword with a text but no response indicator is given the spin's
// number, ahead of the text, when it is shown; the field of the option
// indicators is read-only and disabled.
TEST_F(CommandKeyTest, AShownKeyWithATextTakesAResponseIndicator) {
  editor->showKey(2);  // CA03(03 'Exit')
  KeywordNode ca03(editor->keyKeyword());
  ca03.deleteParameter(ca03.findParameterOfKind(PAR_RESPONSE_IND), 0);
  EXPECT_NE(keyLines("CA03").find("CA03('Exit')"), std::string::npos) << keyLines("CA03");
  editor->showKey(4);  // CF05(05 'Refresh')
  editor->showKey(2);
  EXPECT_NE(keyLines("CA03").find("CA03(05 'Exit')"), std::string::npos) << keyLines("CA03");
  EXPECT_EQ(editor->indicatorSpin().value(), 5);
  EXPECT_TRUE(editor->indicatorBox().isSelected());
  EXPECT_TRUE(editor->indicatorsField().isReadOnly());
  EXPECT_FALSE(editor->indicatorsField().isEnabled());
}

}  // namespace
