// The C and C++ option notebooks through their entry, bound by name as the
// program generator binds it, shown offscreen with an automatic answer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"
#include "comm/hostquery/promptkit.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/library.h"

namespace fs = std::filesystem;

namespace {

using Entry = void (*)(IWindow*, IString&, IString&, const unsigned char*, unsigned long,
                       IRectangle&, IString&, IString&);

// The set bits repeat the byte and mask of the command's row in profiles(): byte 1 with 0x10 here,
// byte 3 with 0x04 for CRTCPPMOD.
constexpr unsigned char kCrtCMod[4] = {0x00, 0x10, 0x00, 0x00};
constexpr unsigned char kCrtBndC[4] = {0x00, 0x20, 0x00, 0x00};
constexpr unsigned char kCrtCppMod[4] = {0x00, 0x00, 0x00, 0x04};
// The 0x01 in byte 0 does not choose the command; it changes the mode, which is 1 when the byte is
// 0 and 0 here.
constexpr unsigned char kCrtBndCpp[4] = {0x01, 0x00, 0x00, 0x08};

class CppOptionsTest : public ::testing::Test {
protected:
  // Members are set up in the order of their declaration, not of this list. dirs_ has to come
  // before tmp_, which takes its path, and tmp_ before library_, so that the variable is set when
  // the library is loaded.
  CppOptionsTest() : tmp_("MERROWTMPDIR", dirs_.path().string()), library_("cppoptions") {
    entry_ = library_.proc<Entry>("MrwEntryPoint");
  }
  ~CppOptionsTest() override {
    // The stored answers refer to locals of the finished test, so they are cleared before the next
    // test could trigger them.
    setModalAnswer(nullptr);
    setMessageBoxAnswer(nullptr);
  }
  // Runs the entry; `inside` sees the notebook while it is shown and ends it.
  void run(const unsigned char* flags, const char* command, IString& first, IString& second,
           std::function<void(MrwNotebook&)> inside) {
    // The answer captures `inside` by reference and is meant for this run only; the next run
    // replaces it.
    setModalAnswer([&](IFrameWindow& frame) {
      auto* notebook = dynamic_cast<MrwNotebook*>(&frame);
      // ASSERT_NE returns from this lambda only, so the rest of the test still runs after a
      // failure here.
      ASSERT_NE(notebook, nullptr);
      inside(*notebook);
    });
    IString unused, cmd(command);
    IRectangle rect;
    // The entry ignores both `unused` and the number 501; they only fill its parameter list.
    entry_(nullptr, unused, cmd, flags, 501, rect, first, second);
  }
  // Runs the entry with empty texts; `inside` works on the notebook, and
  // Cancel ends it.
  void look(const unsigned char* flags, std::function<void(MrwNotebook&)> inside) {
    IString first, second;
    run(flags, "CRT", first, second, [&](MrwNotebook& n) {
      inside(n);
      // Button 2 is Cancel and 1 is OK, as the tests use them.
      press(n, 2);
    });
  }
  static void press(MrwNotebook& notebook, unsigned long button) {
    dynamic_cast<IPushButton*>(notebook.windowWithId(button))->click();
  }
  template <class T>
  static T* control(MrwNotebook& n, const char* keyword) {
    auto* c = dynamic_cast<T*>(n.controlFor(keyword));
    // This is EXPECT_NE because the ASSERT macros can only stand in functions that return void.
    EXPECT_NE(c, nullptr) << keyword;
    return c;
  }

  testsupport::UserDirs dirs_{"cppoptions"};
  testsupport::ScopedEnv tmp_;
  plat::Library library_;
  Entry entry_ = nullptr;
};

TEST_F(CppOptionsTest, FlagsChooseTheNotebookAndItsMode) {
  struct Case {
    const char* what;
    unsigned char flags[4];
    const char* title;
    int mode;
  };
  // The second case sets the bits of two commands, 0x10 in byte 1 and 0x04 in byte 3, and expects
  // the earlier row of profiles(). It also differs from the first in byte 0, hence the mode 0.
  const Case cases[] = {
      {"CRTCMOD", {0x00, 0x10, 0x00, 0x00}, "C Module Options (CRTCMOD)", 1},
      {"CRTCMOD wins over CRTCPPMOD", {0x01, 0x10, 0x00, 0x04}, "C Module Options (CRTCMOD)", 0},
      {"CRTBNDC", {0x00, 0x20, 0x00, 0x00}, "Bound C Program Options (CRTBNDC)", 1},
      {"CRTCPPMOD", {0x00, 0x00, 0x00, 0x04}, "C++ Module Options (CRTCPPMOD)", 1},
      {"CRTBNDCPP", {0x01, 0x00, 0x00, 0x08}, "Bound C++ Program Options (CRTBNDCPP)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The option text proves both directions: the control must show "40" taken from it, and Cancel
    // must leave it as it was.
    IString first("OPTIMIZE(40)"), second;
    bool shown = false;
    run(c.flags, "MYCMD", first, second, [&](MrwNotebook& n) {
      shown = true;
      EXPECT_EQ(n.text(), c.title);
      EXPECT_EQ(n.command(), "MYCMD");  // the caller's command text
      EXPECT_EQ(n.pageArea()->totalPages(), 8u);
      EXPECT_EQ(n.lastMode(), c.mode);
      EXPECT_EQ(control<MrwLabelComboBox>(n, "OPTIMIZE")->text(), "40");
      press(n, 2);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(first, "OPTIMIZE(40)");  // cancelled
  }
  // No command of this library: nothing shown, texts unchanged.
  const unsigned char cl[4] = {0x0D, 0x08, 0x00, 0x00};
  IString first("LOG(*YES)"), second("X(1)");
  bool shown = false;
  run(cl, "CRTCLPGM", first, second, [&](MrwNotebook& n) {
    shown = true;
    press(n, 2);
  });
  EXPECT_FALSE(shown);
  EXPECT_EQ(first, "LOG(*YES)");
  EXPECT_EQ(second, "X(1)");
}

TEST_F(CppOptionsTest, ObjectNameAndStreamFile) {
  look(kCrtCMod, [](MrwNotebook& n) {
    auto* module = control<MrwTwoLabelComboBox>(n, "MODULE");
    EXPECT_EQ(module->objectText(), "*SRCMBR");
    EXPECT_EQ(module->libraryText(), "*CURLIB");
    EXPECT_EQ(module->parmValue(), "*CURLIB/&M");
    // "*SRCMBR" and "*CMDDFT" both give &M for the object. The library keeps "*CURLIB" as it
    // stands but turns "*CMDDFT" into &L.
    module->setObjectText("*CMDDFT");
    module->setLibraryText("*CMDDFT");
    EXPECT_EQ(module->parmValue(), "&L/&M");
    module->setObjectText("X1");
    // A library of blanks only counts as empty, so the slash is dropped along with it.
    module->setLibraryText("   ");
    EXPECT_EQ(module->parmValue(), "X1");
    auto* stmf = control<MrwCheckBox>(n, "SRCSTMF");
    EXPECT_EQ(stmf->parmValue(), " ");
    stmf->select();
    EXPECT_EQ(stmf->parmValue(), "'&I'");
  });
  look(kCrtCppMod, [](MrwNotebook& n) {
    auto* module = control<MrwTwoLabelComboBox>(n, "MODULE");
    // An empty object name is refused with exactly one message box. The answer counts into a local
    // variable, so it is taken out again before that variable goes away.
    module->setObjectText("");
    int shown = 0;
    setMessageBoxAnswer([&](const IMessageBoxRequest&) {
      ++shown;
      return IMessageBox::ok;
    });
    EXPECT_EQ(module->isValid(), 0);
    EXPECT_EQ(shown, 1);
    setMessageBoxAnswer(nullptr);
  });
}

// The message limit's count box once a count is in it: the user types at
// most 5 digits, and its entries "*NOMAX" and "*CMDDFT" are still picked
// whole; the box starts with room for 8.
TEST_F(CppOptionsTest, AMessageLimitCountIsTypedToFiveDigitsWhileItsEntriesPassWhole) {
  look(kCrtCMod, [](MrwNotebook& n) {
    auto* msglmt = control<MrwNLabel3StateCheckBox>(n, "MSGLMT");
    // The marker text makes the wanted box recognisable among all widgets of the application,
    // since the control does not hand out its inner box.
    msglmt->setComboText(1, "#count#");
    QComboBox* count = nullptr;
    for (QWidget* w : QApplication::allWidgets())
      if (auto* box = qobject_cast<QComboBox*>(w); box && box->currentText() == "#count#") count = box;
    ASSERT_NE(count, nullptr);
    // Sends one key event per character instead of setting the text, because only typed input
    // passes through the length limit of the line edit.
    auto typeInto = [&](const char* keys) {
      count->lineEdit()->clear();
      for (const char* k = keys; *k; ++k) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(*k)));
        QApplication::sendEvent(count->lineEdit(), &press);
      }
      return std::string(msglmt->comboText(1));
    };
    EXPECT_EQ(typeInto("12345678"), "12345678") << "8 before a count was taken";
    // This is the step that takes a count and narrows the box from 8 to 5 typed characters:
    // "1234567" ends as "12345".
    msglmt->setComboText(1, "50");
    EXPECT_EQ(msglmt->parmValue(), " 50");
    EXPECT_EQ(typeInto("1234567"), "12345");
    for (const char* entry : {"*NOMAX", "*CMDDFT"}) {
      count->setCurrentIndex(count->findText(entry));
      EXPECT_EQ(std::string(msglmt->comboText(1)), entry);
    }
    EXPECT_EQ(typeInto("*NOMAX"), "*NOMAX") << "an entry typed out passes too";
  });
}

TEST_F(CppOptionsTest, ControlsComputeTheirOwnValues) {
  look(kCrtCMod, [](MrwNotebook& n) {
    auto* msglmt = control<MrwNLabel3StateCheckBox>(n, "MSGLMT");
    // In this order: a count typed first must not cut the special values
    // picked after it.
    const std::tuple<const char*, const char*, const char*> limits[] = {
        {"50", "*CMDDFT", " 50"}, {"*CMDDFT", "20", "*NOMAX 20"}, {"50", "30", "50 30"}};
    for (auto [count, severity, value] : limits) {
      SCOPED_TRACE(std::string("MSGLMT ") + count + " " + severity);
      msglmt->setComboText(1, count);
      msglmt->setComboText(2, severity);
      EXPECT_EQ(msglmt->parmValue(), value);
    }

    auto* teraspace = control<MrwNLabel3StateCheckBox>(n, "TERASPACE");
    // "*NO" drops the second value and disables its box, but the box keeps its text: "*TSIFC" is
    // back as soon as box 1 reads "*YES".
    teraspace->setComboText(1, "*NO");
    teraspace->setComboText(2, "*TSIFC");
    EXPECT_EQ(teraspace->parmValue(), "*NO");
    EXPECT_FALSE(teraspace->isComboEnabled(2));
    teraspace->setComboText(1, "*YES");
    EXPECT_EQ(teraspace->parmValue(), " *YES *TSIFC");
    EXPECT_TRUE(teraspace->isComboEnabled(2));

    auto* inlining = control<MrwNLabel3StateCheckBox>(n, "INLINE");
    inlining->setItemState(0, MrwLabel3StateCheckBox::selected);
    // Setting only the last box forces the places before it to be filled: "*NOAUTO", then 250 and
    // 2000, the figures offered in the lists of boxes 1 and 2. With box 3 back at the default they
    // are left out again.
    inlining->setComboText(3, "*YES");
    EXPECT_EQ(inlining->parmValue(), "*ON *NOAUTO 250 2000 *YES");
    inlining->setComboText(3, "*CMDDFT");
    inlining->setItemState(1, MrwLabel3StateCheckBox::selected);
    EXPECT_EQ(inlining->parmValue(), "*ON *AUTO");
    // "*OFF" stands alone, and the other item and the boxes are disabled while it is set.
    inlining->setItemState(0, MrwLabel3StateCheckBox::notSelected);
    EXPECT_EQ(inlining->parmValue(), "*OFF");
    EXPECT_FALSE(inlining->isComboEnabled(1));
    EXPECT_FALSE(inlining->isItemEnabled(1));

    auto* output = control<MrwNLabel3StateCheckBox>(n, "OUTPUT");
    output->setItemState(0, MrwLabel3StateCheckBox::selected);
    output->setComboText(2, "ABC");
    EXPECT_EQ(output->parmValue(), "*PRINT 'ABC'");
    output->setComboText(2, "*CMDDFT");
    // A second title needs a first one before it, so the default in box 2 is written as "*BLANK".
    output->setComboText(3, "XYZ");
    EXPECT_EQ(output->parmValue(), "*PRINT *BLANK 'XYZ'");
    output->setItemState(0, MrwLabel3StateCheckBox::commandDefault);
    // Without the print item the name in box 1 decides: empty gives "*NONE" even with titles set.
    // Once it is filled, both titles follow, "XYZ" still being there from the step above.
    output->setComboText(1, "");
    output->setComboText(2, "Title");
    EXPECT_EQ(output->parmValue(), "*NONE");
    output->setComboText(1, "MYLIST");
    EXPECT_EQ(output->parmValue(), "'MYLIST' 'Title' 'XYZ'");

    auto* checkout = control<MrwNLabel3StateCheckBox>(n, "CHECKOUT");
    checkout->setComboText(1, "*USAGE");
    // Items count from 0 in the order of the C list in checkoutDesc. Items left at the command
    // default, such as "*ENUM", do not appear in the value.
    checkout->setItemState(5, MrwLabel3StateCheckBox::selected);     // *PARM
    checkout->setItemState(6, MrwLabel3StateCheckBox::notSelected);  // *PORT
    EXPECT_EQ(checkout->parmValue(), " *USAGE *PARM *NOPORT");

    auto* incdir = control<MrwComboListBox>(n, "INCDIR");
    incdir->setComboText("*NONE");
    EXPECT_EQ(incdir->parmValue(), "*NONE");
    // A directory that is only in the box gives a blank value. The entries are written, each in
    // quotes, when the box reads "*LIST".
    incdir->setComboText("/usr/include");
    EXPECT_EQ(incdir->parmValue(), " ");
    incdir->setComboText("*LIST");
    incdir->addListEntry("/a");
    incdir->addListEntry("/b");
    EXPECT_EQ(incdir->parmValue(), " '/a' '/b'");
  });
}

TEST_F(CppOptionsTest, OkWritesTheEditedOptions) {
  IString first("OPTION(*XREF) MSGLMT(50 30)"), second;
  run(kCrtBndCpp, "CRTBNDCPP", first, second, [](MrwNotebook& n) {
    EXPECT_EQ(control<MrwNLabel3StateCheckBox>(n, "MSGLMT")->parmValue(), "50 30");
    control<MrwLabelComboBox>(n, "DBGVIEW")->setText("*SOURCE");
    press(n, 1);
  });
  // PGM was not in the text passed in, so its presence shows that OK writes the object name as
  // well. The parts are searched one by one, so their order is free; indexOf counts from 1 and
  // returns 0 when nothing is found.
  for (const char* part : {"PGM(*CURLIB/&M)", "OPTION(*XREF)", "MSGLMT(50 30)", "DBGVIEW(*SOURCE)"}) {
    SCOPED_TRACE(part);
    EXPECT_NE(first.indexOf(part), 0u) << first;
  }
}

TEST_F(CppOptionsTest, Pictures) {
  look(kCrtCppMod, [&](MrwNotebook& n) {
    // Pages count from 0 and the file names from 1: page 7 is saved as cppmod-page8.png.
    for (unsigned long page : {0ul, 2ul, 3ul, 7ul}) {
      n.pageArea()->turnToPage(page);
      const std::string name = "cppmod-page" + std::to_string(page + 1) + ".png";
      const fs::path png = dirs_.path() / name;
      ASSERT_TRUE(saveWindowAsPng(n, png.string().c_str()));
      // The pictures are copied out only when the variable is set. The directory it names must
      // exist, as copy_file throws otherwise.
      if (const char* keep = std::getenv("WORKBENCH_PNG_DIR"))
        fs::copy_file(png, fs::path(keep) / name, fs::copy_options::overwrite_existing);
    }
  });
}

}  // namespace
