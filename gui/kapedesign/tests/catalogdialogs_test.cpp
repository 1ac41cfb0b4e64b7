// The dialogs that make and change catalog entries, in this process: the
// selected parts saved as a part file of the product's control folder and
// entered in the catalog, the names of those files, an entry's text, page
// and icon changed, and the icon view's files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/kapedesign/base/iconview.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/palette/addtocatalog.h"
#include "gui/kapedesign/palette/catalog.h"
#include "gui/kapedesign/palette/catalogentrydialog.h"
#include "gui/kapedesign/palette/paletteentry.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ifiledlg.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/gui/itextdrag.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;

namespace {

TEST(PartFileNames, EightLettersOrDigitsOfTheTextAndACounterOverTheirEnd) {
  struct Case {
    const char* text;
    unsigned long n;
    const char* stem;
  };
  const Case cases[] = {
      {"Order form 7", 0, "Orderfor"}, {"ab c-d!efg", 0, "abcdefg0"}, {"ab c-d!efg", 1, "abcdefg1"},
      {"ab c-d!efg", 9, "abcdefg9"},   {"ab c-d!efg", 10, "abcdef10"}, {"-- ++", 0, "00000000"},
      {"x", 12345678, "12345678"},      {"x", 123456789, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.n));
    EXPECT_EQ(kapedesign::partFileStem(c.text, c.n), c.stem);
  }
}

// A project with a frame window holding an entry field and a push button,
// the catalog of a frame standing for the main window, the product folder.
class CatalogDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    NylMessageBox::setQuiet(true);
    IApplication::current().setUserResourceLibrary("KAPERC");
    // The designer's module code, and with it its product folder variable.
    static char program[] = "/opt/bin/kapedesign";
    static char* argv[] = {program, nullptr};
    IApplication::current().setArgs(1, argv);
    owner = std::make_unique<IFrameWindow>(kapeid::mainMenu::kPage, nullptr, nullptr, IRectangle(0, 0, 400, 300));
    VProfile* profile = getVProfileObject();
    profile->setOrmelRefreshRequired(0);
    profile->setCatalogObjectList("");
    profile->setPaletteObjectList("");
    catalog = std::make_unique<CatalogWindow>(owner.get());
    project.createObject_E((dir.path() / "SHOP.ODF").string().c_str(), 0);
    GUIDOManager* parts = project.getGUIDOMgrObject();
    window = parts->makePWindow_E("KAPESFrameWindow");
    parts->makeIWindow_E(window, nullptr, nullptr, false, true, true, -1, false);
    for (const char* cls : {"KAPESEntryField", "KAPESPushButton"}) {
      PWindow* p = parts->makePWindow_E(cls);
      parts->makeIWindow_E(p, window, nullptr, false, true, true, -1, false);
      children.push_back(p);
    }
  }
  void TearDown() override {
    catalog.reset();
    owner.reset();
  }
  std::vector<std::string> mainWindowClasses(const fs::path& file) {
    ODFManager saved(file.string().c_str(), 1);
    GUIDOManager* parts = saved.getGUIDOMgrObject();
    std::vector<std::string> classes;
    for (int more = 0;; more = 1) {
      PWindow* w = parts->getNextMainWindow_E(more);
      if (!w) break;
      classes.push_back(w->get_s_ClassName(parts->environment()));
    }
    return classes;
  }

  // The texts of the dialog's messages shown while `act` runs.
  static std::vector<std::string> messagesDuring(const std::function<void()>& act) {
    std::vector<std::string> texts;
    NylMessageBox::setQuiet(false);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts.push_back(box->text().toStdString());
        box->accept();
      }
    });
    answer.start(10);
    act();
    answer.stop();
    NylMessageBox::setQuiet(true);
    return texts;
  }

  testsupport::TempDir dir{"catalogdialogs"};
  testsupport::ScopedEnv product{"TOLQADIR", dir.path().string()};
  std::unique_ptr<IFrameWindow> owner;
  std::unique_ptr<CatalogWindow> catalog;
  ODFManager project{0};
  PWindow* window = nullptr;
  std::vector<PWindow*> children;
};

TEST_F(CatalogDialogs, TheSelectedPartsBecomeAPartFileAndAUserEntry) {
  AddToCatalogDialog dialog(children, owner.get(), catalog.get());
  EXPECT_EQ(dialog.pageField().text(), "User-defined parts");
  EXPECT_TRUE(dialog.withPaletteButton().isSelected());
  dialog.textField().setText("   ");
  EXPECT_FALSE(dialog.saveAndAdd());
  EXPECT_FALSE(fs::exists(dir.path() / "CTRL"));

  dialog.textField().setText("  Order form  ");
  ASSERT_TRUE(dialog.saveAndAdd());
  const fs::path file = dir.path() / "CTRL" / "ORDERFOR.ODF";
  EXPECT_EQ(mainWindowClasses(file), (std::vector<std::string>{"KAPESEntryField", "KAPESPushButton"}));
  CatalogPage* page = catalog->pageNamed("User-defined parts");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->entries().size(), 1u);
  auto* entry = dynamic_cast<PaletteEntry*>(page->entries()[0]);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->label(), "Order form");
  EXPECT_EQ(entry->partFile(), file.string());
  EXPECT_EQ(entry->iconFile(), "<default>");
  EXPECT_EQ(entry->topLevel(), 0u);
  ASSERT_EQ(catalog->palette().container().entries().size(), 1u);

  // The text is taken now; another text gets the next free file name, and
  // a frame window alone is a top-level entry kept off the palette.
  EXPECT_FALSE(dialog.saveAndAdd());
  AddToCatalogDialog frames({window}, owner.get(), catalog.get());
  frames.textField().setText("Order form 2");
  frames.catalogOnlyButton().select();
  EXPECT_EQ(frames.newPartFileName(), (dir.path() / "CTRL" / "ORDERFO1.ODF").string());
  ASSERT_TRUE(frames.saveAndAdd());
  auto* top = dynamic_cast<PaletteEntry*>(page->findEntryByLabel("Order form 2"));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->topLevel(), 1u);
  EXPECT_EQ(catalog->palette().container().entries().size(), 1u);
}

// A field that takes the focus offers its whole text for typing over; the
// form stands in the middle of the desktop.
TEST_F(CatalogDialogs, AFieldTakingTheFocusHasItsWholeTextSelected) {
  AddToCatalogDialog dialog(children, owner.get(), catalog.get());
  dialog.show();
  dialog.textField().setText("Order form");
  dialog.textField().setFocus();
  IApplication::current().dispatchEventsFor(50);
  dialog.pageField().setFocus();
  IApplication::current().dispatchEventsFor(50);
  EXPECT_EQ(dialog.pageField().selectionStart(), 0);
  dialog.textField().setFocus();
  IApplication::current().dispatchEventsFor(50);
  EXPECT_EQ(dialog.textField().selectionStart(), 0);
  const IRectangle desktop = IWindow::desktopRect(), r = dialog.rect();
  EXPECT_LE(std::abs(r.minX() - (desktop.width() - r.width()) / 2), 3);
  EXPECT_LE(std::abs(r.minY() - (desktop.height() - r.height()) / 2), 3);
  dialog.hide();
}

// Without a product folder the user is told which variable is missing and
// the file goes to the control folder at the root; a save that fails is
// reported with the failure and makes no entry.
TEST_F(CatalogDialogs, AMissingProductFolderIsToldAndAFailedSaveMakesNoEntry) {
  {
    testsupport::ScopedEnv unset("TOLQADIR");
    AddToCatalogDialog dialog(children, owner.get(), catalog.get());
    dialog.textField().setText("Any thing");
    const std::vector<std::string> shown = messagesDuring([&] {
      // Only the name is asked for: this machine's root is not written.
      EXPECT_EQ(dialog.newPartFileName(), "/CTRL/ANYTHING.ODF");
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"The variable TOLQADIR names no product folder."}));
  }
  // A product folder that is a file: the control folder cannot be made.
  const fs::path notAFolder = dir.path() / "product";
  std::ofstream(notAFolder) << "a file";
  testsupport::ScopedEnv product2("TOLQADIR", notAFolder.string());
  AddToCatalogDialog dialog(children, owner.get(), catalog.get());
  dialog.textField().setText("Order form");
  bool added = true;
  const std::vector<std::string> shown = messagesDuring([&] { added = dialog.saveAndAdd(); });
  EXPECT_FALSE(added);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("The parts cannot be saved as a part file: failure ", 0), 0u) << shown[0];
  EXPECT_TRUE(catalog->pages().empty());
}

// Both forms browse for an icon file that exists, listing the icon files
// under their description; a name typed without extension is an ".ico".
// Each frames its icon under its own id.
TEST_F(CatalogDialogs, BothFormsBrowseForIconFilesAndFrameTheirIcon) {
  const fs::path picture = dir.path() / "part.ico";
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(picture.string()), "PNG"));
  auto* entry = new PaletteEntry("Mine", "First", "<default>", "/none/F.ODF", PaletteEntryBase::kUserDefined, 0, true);
  ASSERT_EQ(catalog->addEntry(entry, true, false), 1);
  AddToCatalogDialog adding(children, owner.get(), catalog.get());
  CatalogEntryDialog changing(*entry, owner.get(), *catalog);
  struct Form {
    EntryFormDialog* dialog;
    unsigned long browse, frame, otherFrame;
  } forms[] = {{&adding, 2644, 2400, 2401}, {&changing, 2664, 2401, 2400}};
  for (const Form& f : forms) {
    SCOPED_TRACE(f.browse);
    EXPECT_NE(f.dialog->windowWithId(f.frame), nullptr);
    EXPECT_EQ(f.dialog->windowWithId(f.otherFrame), nullptr);
    std::string filter, startName, title;
    setModalAnswer([&](IFrameWindow& w) {
      auto* files = dynamic_cast<IFileDialog*>(&w);
      if (!files) return;
      title = files->text().str();
      filter = files->windowWithId(IFileDialog::kFilterList)->text().str();
      startName = files->windowWithId(IFileDialog::kNameField)->text().str();
      files->windowWithId(IFileDialog::kNameField)->setText(IString((dir.path() / "part").string()));
      dynamic_cast<IPushButton*>(files->windowWithId(IFileDialog::kOK))->click();
    });
    EXPECT_TRUE(f.dialog->command(f.browse));
    setModalAnswer({});
    EXPECT_EQ(title, "Icon File");
    EXPECT_EQ(filter, "Icon files(*.ico)");
    EXPECT_EQ(fs::path(startName).filename(), "*.ICO");
    EXPECT_EQ(f.dialog->iconView().iconFile(), picture.string());

    // A name no file has is refused and the dialog stays; cancelled, the icon stays.
    std::string refusal;
    setMessageBoxAnswer([&](const IMessageBoxRequest& r) {
      refusal = r.text.str();
      return IMessageBox::ok;
    });
    setModalAnswer([&](IFrameWindow& w) {
      auto* files = dynamic_cast<IFileDialog*>(&w);
      if (!files) return;
      files->windowWithId(IFileDialog::kNameField)->setText(IString((dir.path() / "missing").string()));
      dynamic_cast<IPushButton*>(files->windowWithId(IFileDialog::kOK))->click();
      files->dismiss(2);
    });
    EXPECT_TRUE(f.dialog->command(f.browse));
    setModalAnswer({});
    setMessageBoxAnswer({});
    EXPECT_NE(refusal.find("missing.ico\nFile not found."), std::string::npos) << refusal;
    EXPECT_EQ(f.dialog->iconView().iconFile(), picture.string());
  }
}

TEST_F(CatalogDialogs, AnEntrysTextPageAndIconChange) {
  const auto user = PaletteEntryBase::kUserDefined;
  auto* first = new PaletteEntry("Mine", "First", "<default>", "/none/F.ODF", user, 0, true);
  auto* second = new PaletteEntry("Mine", "Second", "<default>", "/none/S.ODF", user, 0, true);
  ASSERT_EQ(catalog->addEntry(first, true, false), 1);
  ASSERT_EQ(catalog->addEntry(second, false, false), 1);
  {
    CatalogEntryDialog dialog(*first, owner.get(), *catalog);
    EXPECT_EQ(dialog.textField().text(), "First");
    dialog.textField().setText("  ");
    EXPECT_FALSE(dialog.validateAndApply());
    dialog.textField().setText("Second");
    EXPECT_FALSE(dialog.validateAndApply());
    EXPECT_EQ(first->label(), "First");
    dialog.textField().setText(" First ");  // its own text again
    EXPECT_TRUE(dialog.validateAndApply());
  }
  CatalogEntryDialog dialog(*first, owner.get(), *catalog);
  dialog.textField().setText("Renamed");
  dialog.pageField().setText(" Other ");
  ASSERT_TRUE(dialog.validateAndApply());
  ASSERT_NE(catalog->pageNamed("Other"), nullptr);
  EXPECT_EQ(catalog->pageNamed("Other")->findEntryByLabel("Renamed"), first);
  EXPECT_EQ(catalog->pageNamed("Mine")->findEntryByLabel("Renamed"), nullptr);
  IString stored;
  getVProfileObject()->getCatalogObjectList(stored);
  EXPECT_EQ(stored.str(), " U Mine Second <default> /none/S.ODF 0 U Other Renamed <default> /none/F.ODF 0");
}

// The form has the designer's font and a frame 4 pixels around the icon;
// its refusal is a message of the dialog's own, titled with the
// designer's name.
TEST_F(CatalogDialogs, TheFormsFontIconFrameAndMessages) {
  auto* entry = new PaletteEntry("Mine", "First", "<default>", "/none/F.ODF", PaletteEntryBase::kUserDefined, 0, true);
  ASSERT_EQ(catalog->addEntry(entry, true, false), 1);
  CatalogEntryDialog dialog(*entry, owner.get(), *catalog);
  QWidget nice;
  NylGlobal::setNiceFont(&nice);
  EXPECT_EQ(dialog.impl().widget->font(), nice.font());
  IWindow* frame = dialog.windowWithId(2401);
  ASSERT_NE(frame, nullptr);
  const IRectangle icon = dialog.iconView().rect(), around = frame->rect();
  EXPECT_EQ(around, IRectangle(icon.minX() - 4, icon.minY() - 4, icon.maxX() + 4, icon.maxY() + 4));

  NylMessageBox::setQuiet(false);
  QWidget* boxOwner = nullptr;
  QString title;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxOwner = box->parentWidget();
      title = box->windowTitle();
      box->accept();
    }
  });
  dialog.textField().setText(" ");
  EXPECT_FALSE(dialog.validateAndApply());
  NylMessageBox::setQuiet(true);
  EXPECT_EQ(boxOwner, dialog.impl().widget);
  EXPECT_EQ(title.toStdString(), "GUI Designer");
}

TEST_F(CatalogDialogs, TheIconViewKeepsTheFileItCouldShow) {
  IconView view(kapetext::kIconNewEntry, owner.get(), owner.get());
  view.setIcon(entryres::kUserPartIcon);
  EXPECT_EQ(view.iconFile(), "");
  const fs::path text = dir.path() / "notes.ico";
  std::ofstream(text) << "no icon";
  EXPECT_FALSE(view.setIconFile(text.string()));
  EXPECT_EQ(view.iconFile(), "");
  EXPECT_EQ(view.iconId(), entryres::kUserPartIcon);
  const fs::path picture = dir.path() / "part.png";
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
  // Dropped: a text that names no file is not taken; a file is loaded.
  const IString notAFile = "just some text";
  view.sendEvent(ITextDragDrop::textDropped, 0, IEventData(&notAFile));
  EXPECT_EQ(view.iconFile(), "");
  const IString files = picture.string() + "\n" + text.string();
  view.sendEvent(ITextDragDrop::textDropped, 0, IEventData(&files));
  EXPECT_EQ(view.iconFile(), picture.string());
  EXPECT_EQ(view.iconId(), 0u);
  EXPECT_FALSE(view.setIconFile(text.string()));
  EXPECT_EQ(view.iconFile(), picture.string());

  // A drag shows as droppable only when it carries a file of this machine.
  struct Offer {
    const char* what;
    std::function<void(QMimeData&)> fill;
    bool accepted;
  } offers[] = {
      {"plain text", [](QMimeData& m) { m.setText("just some text"); }, false},
      {"a web address", [](QMimeData& m) { m.setUrls({QUrl("https://example.org/a.ico")}); }, false},
      {"a file", [&](QMimeData& m) { m.setUrls({QUrl::fromLocalFile(QString::fromStdString(picture.string()))}); },
       true},
  };
  for (const Offer& o : offers) {
    SCOPED_TRACE(o.what);
    QMimeData data;
    o.fill(data);
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(view.impl().widget, &enter);
    EXPECT_EQ(enter.isAccepted(), o.accepted);
    // The drag leaves again, as a real one does: an accepted enter makes the
    // view the application's drop target until a leave or a drop.
    QDragLeaveEvent leave;
    QApplication::sendEvent(view.impl().widget, &leave);
  }

  // The refusal is shown over the window that holds the view.
  NylMessageBox::setQuiet(false);
  QWidget* boxOwner = nullptr;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxOwner = box->parentWidget();
      box->accept();
    }
  });
  EXPECT_FALSE(view.setIconFile(text.string()));
  NylMessageBox::setQuiet(true);
  EXPECT_EQ(boxOwner, owner->impl().widget);
}

}  // namespace
