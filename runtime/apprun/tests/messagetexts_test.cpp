// A component's message texts: references by number, caret and box name,
// the component part's message file and inserts, and the defined boxes'
// refusals (the boxes themselves are answered in the road tests), the
// component's help and the owner of its boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <fstream>
#include <string>
#include <vector>

#include "platform/classlib/gui/headless/iheadless.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/resourcefile.h"
#include "platform/win/resourcescript.h"
#include "runtime/apprun/component.h"
#include "runtime/apprun/context.h"
#include "runtime/apprun/vuvrt.h"

namespace {

class MessageTexts : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(VuvRtInitialize(), 0);
    auto& folders = apprun::context()->folders;
    folders.insert(folders.begin(), {dir_.path(), PARTDOUBLE_DIR});
    apprun::context()->factory = std::make_unique<apprun::PartFactory>(folders);
    write("ORDERS.DUV",
          "ObjectDefinitionExecutable\n"
          "MessageBox 1 12 0 0 1 1 1\n"
          "MessageBox 2 8 0 0 1 1 1 AskAgain\n"
          "MessageBox 1 9 0 0 9 1 1\n"
          "MessageBox 1 10 0 0 12 1 4\n"
          // Later definitions of a number, a name or a text are not heard.
          "MessageBox 1 10 0 0 1 1 1\n"
          "MessageBox 2 12 0 0 1 1 1 ASKAGAIN\n"
          "MessageReference 1 7 5 %&^GONE&%\n"
          "MessageReference 1 12 5 %&^GONE&%\n"
          "PartDefinitions\nKAPESFrameWindow x 1 0 0\nMAIN MAIN\n");
    write("ORDERS.txm", "7 \"Customer %1 is gone.\"\n12 \"Twelve\"\n8 \"Ask again?\"\n40 \"\"\n");
    write("EXTRA.txm", "300 \"From %1 to %2 of %3\"\n");
    ASSERT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &handle_, nullptr, 0), 0);
    component_ = static_cast<apprun::Component*>(handle_);
  }
  void TearDown() override { VuvRtTerminate(); }
  void write(const std::string& name, const std::string& content) {
    std::ofstream(dir_.path() / name, std::ios::binary) << content;
  }

  testsupport::UserDirs dir_{"msgtexts"};
  void* handle_ = nullptr;
  apprun::Component* component_ = nullptr;
};

}  // namespace

TEST_F(MessageTexts, ReferencesResolveToTheirTexts) {
  struct Case {
    const char* text;
    const char* resolved;
  };
  const Case cases[] = {
      {"*msg12", "Twelve"},            // lower case, two digits
      {"  *MSG0012 ", "Twelve"},       // blanks around
      {"*MSG00012", "*MSG00012"},      // five digits: shown as written
      {"*MSG0099", "MSG0099"},         // a number no file holds: the reference without its star
      {"*MSG40", "MSG40"},             // an empty text likewise
      {"ASKAGAIN", "Ask again?"},      // a message box name, in any case
      {"*askagain", "Ask again?"},
      {"*ASKAGAIN", "Ask again?"},
      {"MSG0012", "Twelve"},           // the name format 1 gives box 12
      {" Plain text ", " Plain text "},
      {"", ""},
  };
  for (const auto& k : cases) EXPECT_EQ(std::string(component_->resolveText(k.text)), k.resolved) << k.text;

  // A caret reference takes its number from the message references; one
  // that none holds shows without its caret.
  EXPECT_STREQ(component_->messageTextOf("^GONE"), "Customer %1 is gone.");
  EXPECT_STREQ(component_->messageTextOf("^NOPE"), "NOPE");
  EXPECT_STREQ(component_->messageTextOf("just text"), "just text");
  EXPECT_EQ(component_->messageTextOf(nullptr), nullptr);
  // The same lookup serves the parts' symbolic references (a subfile's
  // column heading); the text lookup leaves them as they are.
  EXPECT_EQ(std::string(component_->symbolicMessageText("^GONE")), "Customer %1 is gone.");
  EXPECT_EQ(std::string(component_->resolveText("^GONE")), "^GONE");

  // By number the files' own text answers, a missing one included.
  EXPECT_EQ(std::string(component_->messageText(12u)), "Twelve");
  EXPECT_EQ(std::string(component_->messageText(99u)), "Message not found");
  EXPECT_EQ(std::string(component_->messageText(40u)), "");
}

TEST_F(MessageTexts, ComponentPartTextsTakeTheFurtherFileAndInserts) {
  void* part = nullptr;
  ASSERT_EQ(VuvRtQueryObjectHandleFromName(handle_, nullptr, "*COMPONENT", &part), 0);
  std::uint32_t id = 300;
  ASSERT_EQ(VuvRtSetObjectAttributeValue(part, "MSGID", VUV_ULONG, &id), 0);
  ASSERT_EQ(VuvRtSetObjectAttributeValue(part, "MSGDATA", VUV_STRING, "New_York  Boston"), 0);
  const char* text = nullptr;
  ASSERT_EQ(VuvRtQueryObjectAttributeValue(part, "MSGTEXT", VUV_STRING, &text), 0);
  EXPECT_STREQ(text, "Message not found");  // only ORDERS.txm so far
  ASSERT_EQ(VuvRtSetObjectAttributeValue(part, "MSGFILE", VUV_STRING, "EXTRA.txm"), 0);
  ASSERT_EQ(VuvRtQueryObjectAttributeValue(part, "MSGTEXT", VUV_STRING, &text), 0);
  EXPECT_STREQ(text, "From New York to Boston of %3");
  EXPECT_EQ(component_->messageFileArgument(), "ORDERS.txm EXTRA.txm");
  // The file set reads back; the table's other write-only names do not.
  ASSERT_EQ(VuvRtQueryObjectAttributeValue(part, "MSGFILE", VUV_STRING, &text), 0);
  EXPECT_STREQ(text, "EXTRA.txm");
  std::uint32_t number = 0;
  EXPECT_EQ(VuvRtQueryObjectAttributeValue(part, "MSGFILE", VUV_ULONG, &number), 28);
  EXPECT_EQ(VuvRtQueryObjectAttributeValue(part, "MSGDATA", VUV_STRING, &text), 2);
  EXPECT_EQ(VuvRtQueryObjectAttributeValue(part, "ALARM", VUV_ULONG, &number), 2);
}

TEST_F(MessageTexts, DefinedBoxesOutsideTheirListsAreRefused) {
  std::uint32_t result = 77;
  int shown = 0;
  setMessageBoxAnswer([&](const IMessageBoxRequest&) { return ++shown, IMessageBox::ok; });
  // Box 9's buttons (9) and box 10's modality (4) have no entry: nothing is
  // shown (box 10's later definition is not heard).
  EXPECT_EQ(VuvRtProcessMessageBox(handle_, 9, nullptr, 0, 0, &result, 0, nullptr), 35);
  EXPECT_EQ(VuvRtProcessMessageBox(handle_, 10, nullptr, 0, 0, &result, 0, nullptr), 35);
  // A text "*MSG" and its number names the box, in any case and with
  // blanks around; "*MSG0" names no box and leaves no text.
  EXPECT_EQ(VuvRtProcessMessageBox(handle_, 0, " *msg9 ", 0, 0, &result, 0, nullptr), 35);
  EXPECT_EQ(VuvRtProcessMessageBoxWithTitle(handle_, 0, "*MSG0010", 0, 0, &result, 0, nullptr, "T"), 35);
  EXPECT_EQ(VuvRtProcessMessageBox(handle_, 0, "*MSG0", 0, 0, &result, 0, nullptr), 30);
  EXPECT_EQ(VuvRtProcessMessageBox(handle_, 0, "*MSG9", 0, 0, nullptr, 0, nullptr), 16);
  EXPECT_EQ(result, 77u);
  EXPECT_EQ(shown, 0);
  setMessageBoxAnswer({});
}

// The boxes parts show: buttons 0 OK, 1 Cancel, any other both; answers 0
// OK, 1 Cancel, 3 anything else; the header above the text; a message by
// number with its inserts. The component part's message-ID switch, set by
// any value but 0, marks a defined box with its number.
TEST_F(MessageTexts, PartsBoxesTakeButtonsHeaderAndAnswer) {
  clearExitRequest();  // a close of an earlier test would end the boxes at once
  std::vector<IMessageBoxRequest> asked;
  IMessageBox::Response reply = IMessageBox::ok;
  setMessageBoxAnswer([&](const IMessageBoxRequest& request) {
    asked.push_back(request);
    return reply;
  });
  partrun::ComponentObject& parts = *component_;
  using R = IMessageBox::Response;
  struct Case {
    char buttons;
    R pressed;
    std::vector<R> shown;
    char result;
  };
  const Case cases[] = {
      {0, IMessageBox::ok, {IMessageBox::ok}, 0},
      {1, IMessageBox::cancel, {IMessageBox::cancel}, 1},
      {2, IMessageBox::cancel, {IMessageBox::ok, IMessageBox::cancel}, 1},
      {7, IMessageBox::ok, {IMessageBox::ok, IMessageBox::cancel}, 0},
      {2, IMessageBox::yes, {IMessageBox::ok, IMessageBox::cancel}, 3},  // ended without a button
  };
  for (const Case& k : cases) {
    asked.clear();
    reply = k.pressed;
    char result = 9;
    parts.showMessage("Stock is low", k.buttons, &result);
    ASSERT_EQ(asked.size(), 1u) << int(k.buttons);
    EXPECT_EQ(asked[0].buttons, k.shown) << int(k.buttons);
    EXPECT_EQ(asked[0].icon, IMessageBox::informationIcon);
    EXPECT_EQ(std::string(asked[0].text), "Stock is low");
    EXPECT_EQ(result, k.result) << int(k.buttons);
  }
  parts.setMessageHeader("Orders");
  asked.clear();
  reply = IMessageBox::ok;
  char result = 9;
  parts.showMessageById(300, 0, &result, "EXTRA.txm", {"A", "B", "C"});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(std::string(asked[0].text), "Orders\n\nFrom A to B of C");
  EXPECT_EQ(result, 0);

  void* part = nullptr;
  ASSERT_EQ(VuvRtQueryObjectHandleFromName(handle_, nullptr, "*COMPONENT", &part), 0);
  for (std::uint32_t value : {0u, 5u}) {
    ASSERT_EQ(VuvRtSetObjectAttributeValue(part, "SHOWMSGID", VUV_ULONG, &value), 0);
    asked.clear();
    std::uint32_t answer = 0;
    ASSERT_EQ(VuvRtProcessMessageBox(handle_, 12, nullptr, 0, 0, &answer, 0, nullptr), 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(std::string(asked[0].text), value ? "MSG0012 :\rTwelve" : "Twelve") << value;
  }
  setMessageBoxAnswer({});
}

// A plug-in call takes its words and the rest after one blank; a library
// that cannot be called shows in the answers, never in the set.
TEST_F(MessageTexts, PluginCallsAnswerThroughTheComponentPart) {
  void* part = nullptr;
  ASSERT_EQ(VuvRtQueryObjectHandleFromName(handle_, nullptr, "*COMPONENT", &part), 0);
  auto answers = [part] {
    std::uint32_t rc = 0;
    const char* result = nullptr;
    EXPECT_EQ(VuvRtQueryObjectAttributeValue(part, "PLUGRC", VUV_ULONG, &rc), 0);
    EXPECT_EQ(VuvRtQueryObjectAttributeValue(part, "PLUGRESULT", VUV_STRING, &result), 0);
    return std::to_string(rc) + " " + result;
  };
  ASSERT_EQ(VuvRtSetObjectAttributeValue(part, "PLUGDLL", VUV_STRING, "NOSUCH.DLL"), 0);
  ASSERT_EQ(VuvRtSetObjectAttributeValue(part, "PLUGCMD", VUV_STRING, "run fast rest"), 0);
  EXPECT_EQ(answers(), "4 ");
  ASSERT_EQ(VuvRtSetObjectAttributeValue(part, "PLUGDLL", VUV_STRING, "C:\\elsewhere\\ORDERS.DLL"), 0);
  ASSERT_EQ(VuvRtSetObjectAttributeValue(part, "PLUGID", VUV_STRING, "id7"), 0);
  ASSERT_EQ(VuvRtSetObjectAttributeValue(part, "PLUGCMD", VUV_STRING, "  run  fast the  rest"), 0);
  EXPECT_EQ(answers(), "7 id7|run|fast|the  rest");
  ASSERT_EQ(VuvRtSetObjectAttributeValue(part, "PLUGCMD", VUV_STRING, "run"), 0);
  EXPECT_EQ(answers(), "7 id7|run||");
}

// A component's help is NAME.HLP beside its definitions: "HELPWINDOW"
// shows a panel in the help window, 0 the contents, whose links show their
// panels; without the file there is no help and nothing is shown. The
// numbers that have help are those string resource 1 of the component's
// resource library (NAME.res beside the definitions) lists, whatever panels
// the help holds.
TEST_F(MessageTexts, HelpComesFromTheComponentsHelpLibrary) {
  // The same component opened again, now with its help and resource
  // libraries beside it.
  write("ORDERS.HLP", ".panel 2 Names\n<p>Type a name.</p>\n.panel 5 Cities\n<p>Pick a city.</p>\n");
  plat::writeResourceFile((dir_.path() / "ORDERS.res").string(),
                          plat::compileResourceScript("STRINGTABLE {\n  1 \"3 17 5\"\n}\n", "ORDERS.rc", dir_.path()));
  void* handle = nullptr;
  ASSERT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "B", &handle, nullptr, 0), 0);
  auto* helped = static_cast<apprun::Component*>(handle);
  ASSERT_NE(helped->helpWindow(), nullptr);
  EXPECT_EQ(std::string(helped->helpFileName()), (dir_.path() / "ORDERS.HLP").string());
  EXPECT_EQ(helped->resourceLibrary(), (dir_.path() / "ORDERS.res").string());
  for (std::uint32_t listed : {3u, 5u, 17u}) EXPECT_TRUE(helped->isListedNumber(listed)) << listed;
  for (std::uint32_t unlisted : {0u, 2u, 4u}) EXPECT_FALSE(helped->isListedNumber(unlisted)) << unlisted;
  void* part = nullptr;
  ASSERT_EQ(VuvRtQueryObjectHandleFromName(handle, nullptr, "*COMPONENT", &part), 0);
  IHTMLHelpWindow& help = *helped->helpWindow();
  for (std::uint32_t panel : {5u, 3u})
    EXPECT_EQ(VuvRtSetObjectAttributeValue(part, "HELPWINDOW", VUV_ULONG, &panel), 0);
  EXPECT_EQ(help.shownPanel(), 5u);  // 3 is no panel
  EXPECT_TRUE(help.isVisible());
  help.hide();
  std::uint32_t contents = 0;
  EXPECT_EQ(VuvRtSetObjectAttributeValue(part, "HELPWINDOW", VUV_ULONG, &contents), 0);
  EXPECT_TRUE(help.isVisible());
  EXPECT_EQ(help.shownPanel(), 0u);
  EXPECT_EQ(std::string(help.window().text()), "ORDERS - Contents");
  auto* browser = help.window().impl().widget->findChild<QTextBrowser*>();
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->toPlainText().toStdString(), "Contents\nNames\nCities");
  emit browser->anchorClicked(QUrl("panel:5"));
  EXPECT_EQ(help.shownPanel(), 5u);
  emit browser->anchorClicked(QUrl("panel:3"));  // no such panel: it stays
  EXPECT_EQ(help.shownPanel(), 5u);
  const char* folder = nullptr;
  ASSERT_EQ(VuvRtQueryObjectAttributeValue(part, "DIRNAME", VUV_STRING, &folder), 0);
  EXPECT_EQ(std::string(folder), dir_.path().string());

  EXPECT_EQ(component_->helpWindow(), nullptr);
  EXPECT_EQ(std::string(component_->helpFileName()), "");
  EXPECT_FALSE(component_->isListedNumber(5));
  ASSERT_EQ(VuvRtQueryObjectHandleFromName(handle_, nullptr, "*COMPONENT", &part), 0);
  std::uint32_t panel = 5;
  EXPECT_EQ(VuvRtSetObjectAttributeValue(part, "HELPWINDOW", VUV_ULONG, &panel), 0);
  EXPECT_EQ(VuvRtQueryObjectAttributeValue(part, "DIRNAME", VUV_STRING, &folder), 98);
}

// A message box is owned by the frame above the window with the focus.
TEST_F(MessageTexts, BoxesAreOwnedByTheFrameOfTheFocusWindow) {
  EXPECT_EQ(component_->activeFrame(), nullptr);  // nothing has the focus
  IFrameWindow frame(IString("Orders"), 9);
  IEntryField field(10, &frame, &frame, IRectangle(IPoint(10, 10), ISize(100, 24)));
  frame.show();
  QApplication::setActiveWindow(frame.impl().widget->window());
  field.setFocus();
  IApplication::current().dispatchEventsFromQueue();
  ASSERT_EQ(IWindow::focusWindow(), &field);
  EXPECT_EQ(component_->activeFrame(), &frame);
}
