// The code merge's names and backup, the project's message and help texts
// with their working copies and the message editor, the bean archives, the
// resolution grid and the resource dialogs, in the test's process.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "gui/kapecg/kapecg.h"
#include "gui/kapedesign/base/beans.h"
#include "gui/kapedesign/base/resolutiongrid.h"
#include "gui/kapedesign/base/resourcedialog.h"
#include "gui/kapedesign/base/sidefiles.h"
#include "gui/kapedesign/partslist/merge.h"
#include "gui/kapedesign/partslist/mergeresults.h"
#include "gui/kapedesign/texts/messagetexts.h"
#include "gui/kapedesign/texts/projecttexts.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/pcontainerwindow.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/win/lockfile.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;

namespace {

// The designer's resource module and quiet message boxes for the whole
// program; each test answers its questions itself.
class DesignerResources : public ::testing::Environment {
public:
  void SetUp() override {
    // The designer's profile in folders of the test's own.
    dirs_ = std::make_unique<testsupport::UserDirs>("kproj-project-tests");
    IApplication::current().setUserResourceLibrary("KAPERC");
    NylMessageBox::setQuiet(true);
  }
  void TearDown() override { dirs_.reset(); }

private:
  std::unique_ptr<testsupport::UserDirs> dirs_;
};
[[maybe_unused]] auto* const resources = ::testing::AddGlobalTestEnvironment(new DesignerResources);

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void writeAll(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The window as a picture beside the test program (each looked at once).
void picture(IWindow& window, const char* name) {
  window.show();
  IApplication::current().dispatchEventsFor(100);
  window.impl().widget->grab().save(QString::fromStdString((fs::path(PICTURES_DIR) / name).string()));
}

TEST(MergeRequest, NamesTheOtherProjectsFolderStubAndWindows) {
  struct Case {
    const char* path;
    const char* parts;
    const char* directory;
    const char* stub;
    const char* partList;
  };
  const Case cases[] = {
      {"/p/other/SHOP.ODF", "", "/p/other/", "SHOP", ""},
      {"C:\\proj\\Shop.odf", "Main.win Order.part.x Plain", "C:\\proj\\", "Shop", "Main Order.part Plain"},
      {"/p/a.b/OTHER", "W1", "/p/a.b/", "OTHER", "W1"},
      {"noseparator.odf", "  W1   W2 ", "noseparator.odf", "", "W1 W2"},
      {"/p/X.ODF.odf", "", "/p/", "X", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const kapedesign::MergeSource s = kapedesign::mergeSourceOf(c.path, c.parts);
    EXPECT_EQ(s.directory, c.directory);
    EXPECT_EQ(s.stub, c.stub);
    EXPECT_EQ(s.partList, c.partList);
  }
}

TEST(MergeRequest, TextCountsTheSecondNameAndLeavesTheFirstName) {
  struct Case {
    const char* text;
    bool ok;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"2 W1.a W2.b /p/my project/SHOP.ODF", true, "/p/my project/SHOP.ODF", "W1.a W2.b"},
      {"0 /p/SHOP.ODF", true, "/p/SHOP.ODF", ""},
      {"3 W1 W2", false, "", ""},
      {"x W1 /p/S.ODF", false, "", ""},
      {"", false, "", ""},
      {"99999999999 W", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string first = "unchanged", second = "unchanged";
    EXPECT_EQ(kapedesign::splitMergeRequest(c.text, first, second), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

TEST(MergeRequest, ABlockIsReadOnlyWithinItsBounds) {
  const auto block = [](std::uint32_t magic, std::uint32_t length, const std::string& text) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &magic, 4);
    std::memcpy(bytes.data() + 4, &length, 4);
    return bytes + text;
  };
  const std::string text = "1 W1 /p/OTHER.ODF";
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
  };
  const Case cases[] = {
      {"a request", block(kapedesign::kMergeRequestMagic, text.size(), text), true},
      {"another magic", block(0x12345678, text.size(), text), false},
      {"a length past the block", block(kapedesign::kMergeRequestMagic, text.size() + 1, text), false},
      {"a huge length", block(kapedesign::kMergeRequestMagic, 0xFFFFFFFF, text), false},
      {"a header cut short", std::string("MERG", 4), false},
      {"a text that is no request", block(kapedesign::kMergeRequestMagic, 4, "9 W1"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string first, second;
    EXPECT_EQ(kapedesign::readMergeRequest(c.bytes.data(), c.bytes.size(), first, second), c.ok);
    if (c.ok) {
      EXPECT_EQ(first + "|" + second, "/p/OTHER.ODF|W1");
    }
  }
  std::string first, second;
  EXPECT_FALSE(kapedesign::readMergeRequest(nullptr, 100, first, second));
}

TEST(SideFiles, AreFoundByTheirExtensionInAnyLetterCase) {
  testsupport::TempDir dir("kproj-side");
  for (const char* name : {"SHOP.WZN", "SHOP.wzf", "SHOP.Txm", "SHOPX.wzn", "shop.wzn", "OTHER.WZN"})
    writeAll(dir.path() / name, name);
  fs::create_directories(dir.path() / "SHOP.rst");
  const std::string base = (dir.path() / "SHOP").string();
  EXPECT_EQ(kapedesign::sideFileExtensions(base, ".wzn"), std::vector<std::string>{".WZN"});
  EXPECT_EQ(kapedesign::sideFileExtensions(base, ".TXM"), std::vector<std::string>{".Txm"});
  EXPECT_TRUE(kapedesign::sideFileExtensions(base, ".rst").empty());  // a folder is no side file
  EXPECT_EQ(kapedesign::copySideFiles(base, (dir.path() / "NEW").string(), ".wzn", nullptr), 1);
  EXPECT_EQ(readAll(dir.path() / "NEW.WZN"), "SHOP.WZN");
  EXPECT_EQ(kapedesign::copySideFiles(base, (dir.path() / "NEW").string(), ".ipm", nullptr), 1);
  EXPECT_EQ(kapedesign::copySideFiles(base, (dir.path() / "missing" / "NEW").string(), ".wzf", nullptr), 0);
}

TEST(MergeBackup, FolderIsOneProjectsOwn) {
  const std::string a = kapedesign::mergeBackupFolder("/m", "SHOP", "/p1/shop.ivg");
  const std::string b = kapedesign::mergeBackupFolder("/m", "SHOP", "/p2/shop.ivg");
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind("/m/SHOP.", 0), 0u) << a;
  EXPECT_EQ(a, kapedesign::mergeBackupFolder("/m", "SHOP", "/p1/shop.ivg"));
}

}  // namespace

namespace {

TEST(ProjectTexts, WorkingCopiesGoBackOnlyAfterTheEditorSaved) {
  testsupport::TempDir dir("kproj-texts");
  const IString stub = (dir.path() / "SHOP").string();
  writeAll(dir.path() / "SHOP.txm", "MSG\nMSG0001I: MSG0001::: hello\n");
  ProjectTextFiles texts(nullptr, stub);
  EXPECT_EQ(texts.workingStub(), stub);

  // Nothing saved in the editor: nothing copied, no working copies made.
  EXPECT_EQ(texts.save(""), 1);
  EXPECT_FALSE(fs::exists(dir.path() / "SHOP.ipm"));
  EXPECT_FALSE(fs::exists(dir.path() / "SHOP.xxt"));

  // The editor's save marks the copies; the project's files get them.
  writeAll(dir.path() / "SHOP.xxt", "MSG\nMSG0001I: MSG0001::: changed\n");
  writeAll(dir.path() / "SHOP.xxp", ":h1 res=1.\n:p.\nhelp\n");
  texts.setModified();
  EXPECT_TRUE(texts.isModified());
  EXPECT_EQ(texts.save(""), 1);
  EXPECT_EQ(readAll(dir.path() / "SHOP.txm"), "MSG\nMSG0001I: MSG0001::: changed\n");
  EXPECT_EQ(readAll(dir.path() / "SHOP.ipm"), ":h1 res=1.\n:p.\nhelp\n");
  EXPECT_FALSE(texts.isModified());

  // Under a new name whose folder is missing: neither file stays there,
  // the texts stay marked for the next save.
  texts.setModified();
  const IString lost = (dir.path() / "missing" / "NEW").string();
  EXPECT_EQ(texts.save(lost), 0);
  EXPECT_FALSE(fs::exists(dir.path() / "missing" / "NEW.ipm"));
  EXPECT_TRUE(texts.isModified());

  // Under a new name that works: the working copies move with the name.
  const IString renamed = (dir.path() / "NEW").string();
  EXPECT_EQ(texts.save(renamed), 1);
  EXPECT_EQ(readAll(dir.path() / "NEW.txm"), "MSG\nMSG0001I: MSG0001::: changed\n");
  EXPECT_FALSE(fs::exists(dir.path() / "SHOP.xxt"));
  EXPECT_EQ(texts.projectStub(), renamed);
  EXPECT_EQ(texts.workingStub(), renamed);

  // An empty stub changes nothing; a discarded project loses its files.
  texts.setProject("", 1);
  EXPECT_TRUE(fs::exists(dir.path() / "NEW.txm"));
  texts.setProject(stub, 1);
  EXPECT_FALSE(fs::exists(dir.path() / "NEW.txm"));
  EXPECT_FALSE(fs::exists(dir.path() / "NEW.ipm"));
  EXPECT_EQ(texts.projectStub(), stub);
}

TEST(ProjectTexts, AWorkingCopyThatCannotBeRemovedGivesTheNextFreeStub) {
  testsupport::TempDir dir("kproj-stub");
  // Folders that are not empty cannot be removed as working copies.
  for (const char* held : {"SHOP.xxt", "SHOP0.xxp"}) {
    fs::create_directories(dir.path() / held);
    writeAll(dir.path() / held / "inside", "x");
  }
  const IString stub = (dir.path() / "SHOP").string();
  {
    ProjectTextFiles texts(nullptr, stub);
    EXPECT_EQ(texts.workingStub(), stub + "1");
    EXPECT_EQ(texts.projectStub(), stub);
    writeAll(dir.path() / "SHOP1.xxt", "copy");
    EXPECT_EQ(texts.copyBack((dir.path() / "AUTO").string()), 1);
    EXPECT_EQ(readAll(dir.path() / "AUTO.txm"), "copy");
  }
  // The holder's end takes its working copies along.
  EXPECT_FALSE(fs::exists(dir.path() / "SHOP1.xxt"));
}

TEST(ProjectTexts, ASecondHolderOnTheSameProjectLeavesTheFirstsCopiesAlone) {
  testsupport::TempDir dir("kproj-second");
  const IString stub = (dir.path() / "SHOP").string();
  writeAll(dir.path() / "SHOP.txm", "MSG\nMSG0001I: MSG0001::: saved\n");
  auto first = std::make_unique<ProjectTextFiles>(nullptr, stub);
  ASSERT_EQ(first->workingStub(), stub);
  // The first holder's unsaved edits in its working copies.
  writeAll(dir.path() / "SHOP.xxt", "MSG\nMSG0001I: MSG0001::: edited\n");
  writeAll(dir.path() / "SHOP.xxp", "help");
  {
    ProjectTextFiles second(nullptr, stub);
    EXPECT_EQ(second.workingStub(), stub + "0");
    EXPECT_EQ(second.projectStub(), stub);
    ProjectTextFiles third(nullptr, stub);
    EXPECT_EQ(third.workingStub(), stub + "1");
    // Switching the second to the same project again keeps off the first's.
    second.setProject(stub, 0);
    EXPECT_EQ(second.workingStub(), stub + "0");
    EXPECT_EQ(readAll(dir.path() / "SHOP.xxt"), "MSG\nMSG0001I: MSG0001::: edited\n");
    EXPECT_EQ(readAll(dir.path() / "SHOP.xxp"), "help");
  }
  // The first holder still saves its edits to the project.
  first->setModified();
  EXPECT_EQ(first->save(""), 1);
  EXPECT_EQ(readAll(dir.path() / "SHOP.txm"), "MSG\nMSG0001I: MSG0001::: edited\n");
  // Its end frees the plain stub for the next holder.
  first.reset();
  EXPECT_FALSE(fs::exists(dir.path() / "SHOP.xxt"));
  ProjectTextFiles next(nullptr, stub);
  EXPECT_EQ(next.workingStub(), stub);
}

TEST(ProjectTexts, AStubLockedByAnotherProcessIsPassedOver) {
  testsupport::TempDir dir("kproj-locked");
  const IString stub = (dir.path() / "SHOP").string();
  writeAll(dir.path() / "SHOP.xxt", "theirs");
  // Another designer process holds the plain stub; a lock file whose holder
  // ended is taken over.
  auto theirs = plat::LockFile::takeExclusive((stub + ProjectTextFiles::kWorkingLock).str());
  ASSERT_NE(theirs, nullptr);
  writeAll(dir.path() / "SHOP0.xxl", "");
  {
    ProjectTextFiles texts(nullptr, stub);
    EXPECT_EQ(texts.workingStub(), stub + "0");
    EXPECT_EQ(readAll(dir.path() / "SHOP.xxt"), "theirs");
  }
  EXPECT_FALSE(fs::exists(dir.path() / "SHOP0.xxl"));
  EXPECT_TRUE(fs::exists(dir.path() / "SHOP.xxl"));
}

// A project's design with part texts that name message labels, its message
// file's working copy and the editor window on them.
class MessageEditor : public ::testing::Test {
protected:
  MessageEditor() {
    project.createObject_E(dir.path().string().c_str(), nullptr, 0);
    ev = project.environment();
    frame = dynamic_cast<PContainerWindow*>(parts().makePWindow_E("KAPESFrameWindow"));
    frame->_set_s_Text(ev, "^HELLO");
    parts().makeIWindow_E(frame, nullptr, nullptr, false, false, true, -1, false);
  }
  ~MessageEditor() override {
    window.reset();
    ormel::ormelExceptionFree(ev);
  }
  GUIDOManager& parts() { return *project.getGUIDOMgrObject(); }
  IString stub() const { return (dir.path() / "SHOP").string(); }
  void open() { window = std::make_unique<MessageTextWindow>(nullptr, stub(), *texts); }
  MessageEntry* entry(const std::string& id) {
    for (MessageEntry* e : window->entries())
      if (e->id.str() == id) return e;
    return nullptr;
  }
  // Plays the entry dialog once it runs: `fill` sets its fields, then OK.
  void onEntryDialog(std::function<void(MessageEntryDialog&)> fill) {
    QTimer::singleShot(50, [fill] {
      MessageEntryDialog* dialog = MessageEntryDialog::running();
      ASSERT_NE(dialog, nullptr);
      fill(*dialog);
      dialog->command(MessageEntryDialog::kOk);
    });
  }

  testsupport::TempDir dir{"kproj-messages"};
  ODFManager project{0};
  ormel::Environment* ev = nullptr;
  PContainerWindow* frame = nullptr;
  std::unique_ptr<ProjectTextFiles> texts = std::make_unique<ProjectTextFiles>(nullptr, stub());
  std::unique_ptr<MessageTextWindow> window;
};

TEST_F(MessageEditor, ReferencesFollowTheDesignsLabelsAndBoxesAreKept) {
  // A box with an empty alias, and a reference whose label no part uses.
  writeAll(dir.path() / "SHOP.xxt", "MSG\nMSG0001E: ::: Out of stock\nMSG0002I: ^GONE::: GONE\n");
  StlInfo info;
  info.saveMsgBox("MSG0001", "0", 3, 2, 1, 2, "");
  info.saveMsgRef("MSG0002", "^GONE");
  open();
  ASSERT_TRUE(window->isValid());

  MessageEntry* box = entry("MSG0001");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->kind, 3);
  EXPECT_EQ(box->style, 2);
  EXPECT_EQ(box->defaultButton, 2);
  EXPECT_EQ(box->alias, "MSG0001");  // listed with its id and rewritten
  EXPECT_EQ(box->state, MessageEntry::changed);
  EXPECT_EQ(entry("MSG0002"), nullptr);
  MessageEntry* hello = entry("MSG0003");
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello->kind, MessageEntry::kReference);
  EXPECT_EQ(hello->label, "^HELLO");
  EXPECT_EQ(hello->text, "HELLO");
  EXPECT_EQ(hello->state, MessageEntry::changed);
  // The repair reached the working copy and marked the project's texts.
  EXPECT_TRUE(texts->isModified());
  const std::string file = readAll(dir.path() / "SHOP.xxt");
  EXPECT_NE(file.find("MSG0001E: MSG0001::: Out of stock"), std::string::npos) << file;
  EXPECT_NE(file.find("MSG0003I: ^HELLO::: HELLO"), std::string::npos) << file;
  EXPECT_NE(file.find("MSG0002?"), std::string::npos) << file;
  // The design document knows the new reference and forgot the old one.
  EXPECT_EQ(std::string(info.getLable("MSG0003")), "^HELLO");
  EXPECT_EQ(info.getMsgRefObj("MSG0002"), nullptr);
  // The information line tells what the control under the pointer does.
  window->windowWithId(MessageTextWindow::kAdd)->sendEvent(IMessageId::mouseMove);
  EXPECT_EQ(window->windowWithId(MessageTextWindow::kInfoArea)->text().str(), "Add a message box");
  picture(*window, "kapedesign-messages.png");
  // Sorted by kind: the box before the reference.
  ASSERT_EQ(window->entries().size(), 2u);
  EXPECT_EQ(window->entries().front()->id, "MSG0001");
}

TEST_F(MessageEditor, AddChangeDeleteAndSave) {
  open();
  // A new box: the first free number, the dialog's fields.
  onEntryDialog([](MessageEntryDialog& d) {
    d.windowWithId(MessageEntryDialog::kText)->setText("Order saved");
    d.windowWithId(MessageEntryDialog::kHelpText)->setText("The order went to the host.");
    d.windowWithId(MessageEntryDialog::kAlias)->setText("  SAVED ");
    dynamic_cast<IComboBox*>(d.windowWithId(MessageEntryDialog::kKind))->select(1);
    dynamic_cast<IComboBox*>(d.windowWithId(MessageEntryDialog::kStyle))->select(5);
    dynamic_cast<IRadioButton*>(d.windowWithId(MessageEntryDialog::kDefault1 + 2))->select();
    d.styleChosen();
    dynamic_cast<IRadioButton*>(d.windowWithId(MessageEntryDialog::kDefault1 + 2))->select();
    picture(d, "kapedesign-message-entry.png");
  });
  window->command(MessageTextWindow::kAdd);
  MessageEntry* added = entry("MSG0002");
  ASSERT_NE(added, nullptr) << "MSG0001 is the reference of ^HELLO";
  EXPECT_EQ(added->alias, "SAVED");
  EXPECT_EQ(added->kind, 1);
  EXPECT_EQ(added->style, 5);
  EXPECT_EQ(added->defaultButton, 3);
  EXPECT_NE(added->helpId, 0);
  EXPECT_EQ(added->state, MessageEntry::added);
  EXPECT_TRUE(window->isModified());

  // Save: the box in the design, the texts in the working copies.
  window->command(MessageTextWindow::kSave);
  StlInfo info;
  ASSERT_NE(info.getMsgBoxObj("MSG0002"), nullptr);
  EXPECT_EQ(info.getMsgStyle("MSG0002"), 5);
  EXPECT_EQ(info.getDefButton("MSG0002"), 3);
  EXPECT_NE(readAll(dir.path() / "SHOP.xxt").find("MSG0002W: SAVED::: Order saved"), std::string::npos);
  EXPECT_NE(readAll(dir.path() / "SHOP.xxp").find("The order went to the host."), std::string::npos);
  EXPECT_TRUE(texts->isModified());
  // The generated part definitions carry the box and the reference.
  const std::string definitions = kapecg::executableDefinitions(parts());
  EXPECT_NE(definitions.find("MessageBox 2 2 0 1 "), std::string::npos) << definitions;
  EXPECT_NE(definitions.find("SAVED"), std::string::npos) << definitions;
  EXPECT_NE(definitions.find("^HELLO"), std::string::npos) << definitions;

  // Deleted, declined: nothing changes; confirmed: the box goes.
  window->list().setCursor(added);
  window->list().setSelected(added);
  NylMessageBox::setQuietAnswer(NylMessageBox::kNo);
  window->command(MessageTextWindow::kDelete);
  EXPECT_NE(entry("MSG0002"), nullptr);
  NylMessageBox::setQuietAnswer(NylMessageBox::kYes);
  window->command(MessageTextWindow::kDelete);
  EXPECT_EQ(entry("MSG0002"), nullptr);
  // Added again under the same number before the save: a box, not removed.
  onEntryDialog([](MessageEntryDialog& d) { d.windowWithId(MessageEntryDialog::kText)->setText("Again"); });
  window->command(MessageTextWindow::kAdd);
  ASSERT_NE(entry("MSG0002"), nullptr);
  window->command(MessageTextWindow::kSave);
  EXPECT_NE(info.getMsgBoxObj("MSG0002"), nullptr);
  EXPECT_NE(readAll(dir.path() / "SHOP.xxt").find("MSG0002I: MSG0002::: Again"), std::string::npos);

  // A reference cannot be deleted.
  MessageEntry* reference = entry("MSG0001");
  ASSERT_NE(reference, nullptr);
  window->list().deselectAll();
  window->list().setCursor(reference);
  window->list().setSelected(reference);
  EXPECT_FALSE(window->windowWithId(MessageTextWindow::kDelete)->isEnabled());
  window->command(MessageTextWindow::kDelete);
  EXPECT_NE(entry("MSG0001"), nullptr);
  NylMessageBox::setQuietAnswer(0);
}

TEST_F(MessageEditor, TheHolderOpensTheEditorAndItsCloseAsksWhenUnsaved) {
  // No message file yet: the editor opens on empty working copies.
  texts->openEditor();
  MessageTextWindow* editor = texts->editor();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->isValid());
  ASSERT_EQ(editor->entries().size(), 1u);  // the reference of ^HELLO
  // Nothing is written before the editor saves.
  EXPECT_FALSE(fs::exists(dir.path() / "SHOP.xxt"));
  EXPECT_FALSE(texts->isModified());
  onEntryDialog([](MessageEntryDialog& d) { d.windowWithId(MessageEntryDialog::kText)->setText("New"); });
  editor->command(MessageTextWindow::kAdd);
  ASSERT_TRUE(editor->isModified());
  // Declined: the window stays the holder's editor.
  NylMessageBox::setQuietAnswer(NylMessageBox::kNo);
  editor->command(MessageTextWindow::kClose);
  EXPECT_EQ(texts->editor(), editor);
  // A project save first saves the editor, then copies back.
  EXPECT_EQ(texts->save(""), 1);
  EXPECT_FALSE(editor->isModified());
  EXPECT_NE(readAll(dir.path() / "SHOP.txm").find("::: New"), std::string::npos);
  editor->command(MessageTextWindow::kClose);
  EXPECT_EQ(texts->editor(), nullptr);
  NylMessageBox::setQuietAnswer(0);
}

TEST_F(MessageEditor, TheWindowHasTheDesignersTitleAndIconAndItsNarrowColumnsKeepTheirLeastWidths) {
  // Entries shorter than the columns' least widths.
  writeAll(dir.path() / "SHOP.xxt", "MSG\nMSG0001I: ::: x\n");
  StlInfo().saveMsgBox("MSG0001", "0", 0, 0, 1, 1, "");
  open();
  ASSERT_TRUE(window->isValid());
  EXPECT_EQ(window->text().str(), NylMessageBox::messageText(15000));
  EXPECT_TRUE(window->hasIcon());
  EXPECT_GE(window->list().columnWidth(0), 25u);
  EXPECT_GE(window->list().columnWidth(2), 25u);
  int found = 0;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() != "messagetexts") continue;
    ++found;
    const int kindName = top->fontMetrics().horizontalAdvance(QString::fromStdString(NylMessageBox::messageText(14101)));
    EXPECT_GE(static_cast<int>(window->list().columnWidth(2)), kindName);
  }
  EXPECT_EQ(found, 1);
}

TEST_F(MessageEditor, EntryDialogOffersTheDefaultButtonsOfTheButtonSet) {
  open();
  MessageEntry box;
  box.id = "MSG0007";
  box.alias = "MSG0007";
  box.style = 0;
  box.defaultButton = 3;
  MessageEntryDialog dialog(*window, "test");
  dialog.showEntry(box);
  auto* styles = dynamic_cast<IComboBox*>(dialog.windowWithId(MessageEntryDialog::kStyle));
  auto radio = [&](int n) {
    return dynamic_cast<IRadioButton*>(dialog.windowWithId(MessageEntryDialog::kDefault1 + n - 1));
  };
  EXPECT_TRUE(radio(3)->isSelected());
  struct Case {
    unsigned long style;
    bool enabled2, enabled3;
    int selected;
  };
  // The entry's own style gives its default button back; another gives 1.
  for (const Case c : {Case{1, false, false, 1}, Case{2, true, false, 1}, Case{0, true, true, 3}}) {
    SCOPED_TRACE(c.style);
    styles->select(c.style);
    dialog.styleChosen();
    EXPECT_TRUE(radio(1)->isEnabled());
    EXPECT_EQ(radio(2)->isEnabled(), c.enabled2);
    EXPECT_EQ(radio(3)->isEnabled(), c.enabled3);
    EXPECT_TRUE(radio(c.selected)->isSelected());
  }
  dialog.readFields();
  EXPECT_EQ(dialog.workingEntry().defaultButton, 3);
  EXPECT_EQ(dialog.workingEntry().alias, "MSG0007");

  // A reference shows its label and only its text can change.
  MessageEntry reference;
  reference.id = "MSG0001";
  reference.label = "^HELLO";
  reference.kind = MessageEntry::kReference;
  reference.text = "HELLO";
  dialog.showEntry(reference);
  EXPECT_NE(dialog.windowWithId(MessageEntryDialog::kHeading)->text().str().find("^HELLO"), std::string::npos);
  EXPECT_FALSE(dialog.windowWithId(MessageEntryDialog::kAlias)->isEnabled());
  EXPECT_FALSE(dialog.windowWithId(MessageEntryDialog::kStyle)->isEnabled());
  EXPECT_TRUE(dialog.windowWithId(MessageEntryDialog::kText)->isEnabled());
}

TEST(BeanArchives, AreCopiedIntoTheRunTimeBeansDirectoryOnce) {
  testsupport::TempDir dir("kproj-beans");
  const fs::path run = dir.path() / "run";
  fs::create_directories(run / "beans");
  fs::create_directories(dir.path() / "proj");
  writeAll(dir.path() / "proj" / "a.jar", "A");
  writeAll(dir.path() / "proj" / "last.jar", "L");
  writeAll(run / "beans" / "there.jar", "T");
  // In the beans directory already (another letter case), a missing one,
  // and the last entry without its line feed, which is no entry.
  std::string upperBeans = (run / "BEANS").string();
  const std::string list = (dir.path() / "proj" / "a.jar").string() + "\n" + upperBeans + "/there.jar\n\n" +
                           (dir.path() / "proj" / "none.jar").string() + "\n" +
                           (dir.path() / "proj" / "last.jar").string();
  const std::vector<std::string> copied = kapedesign::copyBeanArchives(list, run.string());
  EXPECT_EQ(copied, std::vector<std::string>{(run / "beans" / "a.jar").string()});
  EXPECT_FALSE(fs::exists(run / "beans" / "last.jar"));
  // With its line feed the last entry is copied too.
  EXPECT_EQ(kapedesign::copyBeanArchives(list + "\n", run.string()).back(), (run / "beans" / "last.jar").string());
  EXPECT_EQ(readAll(run / "beans" / "last.jar"), "L");
  EXPECT_EQ(readAll(run / "beans" / "there.jar"), "T");
  // Without a run-time directory nothing is written anywhere.
  EXPECT_TRUE(kapedesign::copyBeanArchives(list, "").empty());
}

TEST(ResolutionGrid, BarsMarkTheRightAndBottomEdgeOrHide) {
  IFrameWindow owner(1, nullptr, nullptr, IRectangle(0, 0, 200, 100));
  ResolutionGrid grid(&owner, 0, 0);
  EXPECT_FALSE(grid.verticalBar().isVisible());
  grid.show(800, 600);
  EXPECT_TRUE(grid.verticalBar().isVisible());
  EXPECT_TRUE(grid.horizontalBar().isVisible());
  EXPECT_EQ(ResolutionGrid::verticalBarRect(800, 600), IRectangle(800, 0, 804, 600));
  EXPECT_EQ(ResolutionGrid::horizontalBarRect(800, 600), IRectangle(0, 600, 804, 604));
  EXPECT_EQ(grid.verticalBar().rect(), IRectangle(800, 0, 804, 600));
  grid.show(40, 30);
  picture(grid.horizontalBar(), "kapedesign-grid-bar.png");
  grid.show(800, 600);
  // The bars are bare windows of their own drawing, out of the task list.
  for (IFrameWindow* bar : {&grid.verticalBar(), &grid.horizontalBar()}) {
    const Qt::WindowFlags flags = bar->impl().widget->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  }
  // A bar that became active gives the activation back to its owner's
  // window; so does a close, which does nothing else.
  owner.show();
  for (const bool command : {true, false}) {
    SCOPED_TRACE(command);
    grid.horizontalBar().impl().widget->activateWindow();
    IApplication::current().dispatchEventsFor(20);
    if (command)
      grid.horizontalBar().sendEvent(IMessageId::command, 1001);
    else
      grid.horizontalBar().sendEvent(IMessageId::close);
    IApplication::current().dispatchEventsFor(20);
    EXPECT_EQ(QApplication::activeWindow(), owner.impl().widget->window());
  }
  EXPECT_TRUE(grid.horizontalBar().isVisible());
  grid.show(640, 0);
  EXPECT_FALSE(grid.verticalBar().isVisible());
  EXPECT_FALSE(grid.horizontalBar().isVisible());
  EXPECT_EQ(grid.width(), 640);
  EXPECT_EQ(grid.height(), 0);
}

TEST(ResourceDialog, AnswersAndCancelsAndTellsTheOwnerOnce) {
  struct Counter : public IHandler {
    bool dispatchHandlerEvent(IEvent& e) override {
      if (e.eventId() == MainWindowEvent::kModalDialogStarts) ++starts;
      if (e.eventId() == MainWindowEvent::kModalDialogEnded) ++ends;
      return false;
    }
    int starts = 0, ends = 0;
  };
  IFrameWindow owner(1, nullptr, nullptr, IRectangle(0, 0, 200, 100));
  Counter counter;
  counter.handleEventsFor(&owner);
  struct Case {
    unsigned long command;  // 0: the frame closed
    unsigned long result;
  };
  int runs = 0;
  for (const Case c : {Case{ResourceDialog::kFirstAnswer, 0}, Case{ResourceDialog::kSecondAnswer, 1},
                       Case{ResourceDialog::kThirdAnswer, 2}, Case{ResourceDialog::kCancel, 3}, Case{2, 3},
                       Case{0, 3}}) {
    SCOPED_TRACE(c.command);
    ResourceDialog dialog(16100, &owner);
    QTimer::singleShot(50, [&dialog, c] {
      if (c.command == ResourceDialog::kFirstAnswer) {
        picture(dialog, "kapedesign-resource-dialog.png");
        // In the designer's font, in the middle of the desktop.
        QWidget* widget = dialog.impl().widget;
        QWidget nice;
        NylGlobal::setNiceFont(&nice);
        EXPECT_EQ(widget->font(), nice.font());
        // Centred before it was shown, so the window frame added afterwards
        // may shift it by its border.
        EXPECT_LE((widget->pos() - centredPosOnDesktop(widget)).manhattanLength(), 8);
      }
      // Help leaves the dialog open; a command it does not know too.
      dialog.postEvent(IMessageId::command, ResourceDialog::kHelp);
      dialog.postEvent(IMessageId::command, 16108);
      if (c.command == 0)
        dialog.close();
      else
        dialog.postEvent(IMessageId::command, c.command);
    });
    EXPECT_EQ(dialog.runModal(), c.result);
    ++runs;
    EXPECT_EQ(counter.starts, runs);
    EXPECT_EQ(counter.ends, runs);
  }
  counter.stopHandlingEventsFor(&owner);
}

TEST(MergeResultsWindow, ShowsTheFileAndEndsWithGoOnOrStopOnce) {
  testsupport::TempDir dir("kproj-results");
  const fs::path file = dir.path() / "SHOP.MRG";
  writeAll(file, "Windows copied\r\n\n    A:B    C:D\n");
  struct Case {
    const char* what;
    std::function<void(CodeMergeResultsWindow&)> act;
    unsigned long result;
  };
  const Case cases[] = {
      // A double click on Go on: the second command finds the window closing.
      {"go on twice",
       [](CodeMergeResultsWindow& w) {
         w.postEvent(IMessageId::command, CodeMergeResultsWindow::kGoOn);
         w.postEvent(IMessageId::command, CodeMergeResultsWindow::kStop);
       },
       1},
      {"stop", [](CodeMergeResultsWindow& w) { w.postEvent(IMessageId::command, CodeMergeResultsWindow::kStop); }, 0},
      {"escape in the text",
       [](CodeMergeResultsWindow& w) {
         w.results().sendEvent(IMessageId::keyDown, static_cast<unsigned long>(IKeyboardEvent::esc));
       },
       0},
      // Closing the frame keeps nothing of the merge either.
      {"closed", [](CodeMergeResultsWindow& w) { w.close(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CodeMergeResultsWindow window(file.string(), nullptr);
    EXPECT_EQ(window.windowWithId(CodeMergeResultsWindow::kFileName)->text().str(), file.string());
    EXPECT_EQ(window.results().text().str(), "Windows copied\n\n    A:B    C:D");
    if (c.result == 1) picture(window, "kapedesign-results-window.png");
    QTimer::singleShot(50, [&window, &c] { c.act(window); });
    EXPECT_EQ(window.showModally(), c.result);
    EXPECT_TRUE(CodeMergeResultsWindow::closing());
  }
  // The place and size it closed at come back, wherever they are; a file
  // that cannot be read leaves the text empty.
  getVProfileObject()->setString(CodeMergeResultsWindow::kRectKey, "-3000 20 500 300");
  CodeMergeResultsWindow moved((dir.path() / "none.MRG").string(), nullptr);
  EXPECT_EQ(moved.rect(), IRectangle(IPoint(-3000, 20), ISize(500, 300)));
  EXPECT_EQ(moved.results().text().str(), "");
  getVProfileObject()->deleteKey(CodeMergeResultsWindow::kRectKey);
  // The controls have the designer's 9-point font, whatever the
  // application's is.
  const QFont before = QApplication::font();
  QFont large = before;
  large.setPointSize(14);
  QApplication::setFont(large);
  {
    CodeMergeResultsWindow shown((dir.path() / "none.MRG").string(), nullptr);
    EXPECT_EQ(shown.windowWithId(CodeMergeResultsWindow::kFileName)->impl().widget->font().pointSize(), 9);
  }
  QApplication::setFont(before);
}

}  // namespace
