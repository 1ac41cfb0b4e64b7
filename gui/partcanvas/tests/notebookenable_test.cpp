// The settings notebooks and live windows of a designed window's parts
// taking no input while the designer runs something long, and taking it
// again afterwards.
#include <gtest/gtest.h>

#include <QWidget>

#include "gui/partcanvas/tests/editorfixture.h"

namespace {

// A settings notebook that keeps what it was told.
class NotebookDouble : public SettingsNotebook {
public:
  void enable(bool enabled) override { states.push_back(enabled); }
  std::vector<bool> states;
};

TEST(EnableNotebooks, EveryPartOfTheWindowFollowsAndADisabledPartStaysDisabled) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  PWindow* ok = f.glass("OKButton")->part();
  PWindow* window = editor.getPWindow();
  NotebookDouble okBook, windowBook;
  ok->set_pSettings(f.ev(), &okBook);
  window->set_pSettings(f.ev(), &windowBook);
  // A part designed disabled.
  PWindow* client = f.glass("CancelButton")->part();
  const unsigned long clientFlags = client->_get_ul_TolqaStyles(f.ev());
  client->_set_ul_TolqaStyles(f.ev(), clientFlags & ~static_cast<unsigned long>(kFlagEnabled));

  editor.enableNotebooks(0);
  EXPECT_FALSE(ok->get_pIWindow(f.ev())->isEnabled());
  EXPECT_FALSE(editor.getDesWin()->isEnabled());
  editor.enableNotebooks(1);
  EXPECT_TRUE(ok->get_pIWindow(f.ev())->isEnabled());
  EXPECT_TRUE(editor.getDesWin()->isEnabled());
  EXPECT_FALSE(client->get_pIWindow(f.ev())->isEnabled());
  EXPECT_EQ(okBook.states, (std::vector<bool>{false, true}));
  EXPECT_EQ(windowBook.states, (std::vector<bool>{false, true}));

  client->_set_ul_TolqaStyles(f.ev(), clientFlags);
  ok->set_pSettings(f.ev(), nullptr);
  window->set_pSettings(f.ev(), nullptr);
}

}  // namespace
