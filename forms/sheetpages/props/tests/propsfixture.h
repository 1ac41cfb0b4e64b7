// A design of the corpus loaded as the designer loads one, with the
// properties notebook library bound by name as the client binds it: the
// entries that show the window and a page, and the six page-set factories.
#pragma once

#include <string>
#include <vector>

#include "forms/formclient/client/room.h"
#include "forms/formclient/tests/viewsfixture.h"
#include "forms/sheetpages/props/pages.h"
#include "forms/sheetpages/sets/pagesets.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/win/library.h"

constexpr uint8_t kDisplay = 0, kPrinter = 1, kPhysical = 4;
using Ids = std::vector<unsigned long>;

class PropsTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    library = std::make_unique<plat::Library>("sheetpages.dll");
    showWindow = library->proc<void (*)(anynode*, int)>("showPropertiesWindow");
    showPage = library->proc<void (*)(unsigned)>("showNotebookPage");
    // The views open the notebook through the client's binding.
    ClientServices::showProperties = [this](anynode* node, int flag) { showWindow(node, flag); };
  }
  void TearDown() override {
    closeWindow();
    ViewsTest::TearDown();
  }
  // Closes the window and drops the shown viewer, which observes a node of
  // the design and so goes before the design.
  void closeWindow() {
    if (PropertiesWindow* w = PropertiesWindow::propWindow()) {
      w->close();
      pump();
      pump();
    }
    if (showWindow) showWindow(nullptr, 1);
  }
  PropertiesWindow& window() {
    PropertiesWindow* w = PropertiesWindow::propWindow();
    EXPECT_NE(w, nullptr);
    return *w;
  }
  std::vector<unsigned long> tabs() { return window().notebook().tabIds(); }
  template <class Page>
  Page* page(unsigned long id) {
    window().notebook().turnToPage(id);
    pump();
    return dynamic_cast<Page*>(window().notebook().pageOf(id));
  }
  // The window shown for the node, turned to the page.
  template <class Page>
  Page* pageFor(void* node, unsigned long id) {
    showWindow(static_cast<anynode*>(node), 0);
    pump();
    return page<Page>(id);
  }
  // A control left the way a user leaves it: the focus goes elsewhere.
  static void leave(IWindow& control) {
    control.sendEvent(IMessageId::killFocus, IEventData(static_cast<unsigned short>(control.id()), 0), 0);
  }
  static void pressEnter(IWindow& control) { control.sendEvent(IMessageId::keyDown, IKeyboardEvent::newLine, 0); }

  std::unique_ptr<plat::Library> library;
  void (*showWindow)(anynode*, int) = nullptr;
  void (*showPage)(unsigned) = nullptr;
};

// The same in the designer's frame with its client.
class DesignerWindowTest : public PropsTest {
 protected:
  void TearDown() override {
    closeWindow();
    client.reset();
    CommonView::setFrame(nullptr);
    frame.reset();
    PropsTest::TearDown();
  }
  void open(const std::string& corpus, uint8_t kind = kDisplay) {
    loadCorpus(corpus, kind);
    openFrame();
  }
  // The design of the given lines in the designer's frame.
  void openText(const std::string& text, uint8_t kind = kDisplay) {
    loadText(text, kind);
    openFrame();
  }
  void openFrame() {
    frame = std::make_unique<IFrameWindow>(IString("Designer"), 0x1000);
    frame->sizeTo(ISize(1100, 800));
    CommonView::setFrame(frame.get());
    client = std::make_unique<FrameClient>(frame.get());
    frame->setClient(client.get());
    frame->show();
    pump();
  }
  // The design page of a new group of one record, on top of the workbook.
  DesignPage& designPageOf(const char* recordName) {
    GroupNode group(nullptr);
    group.addRecord(record(recordName), 0);
    pump();
    return turnToGroup(*client->rightUpper(), group);
  }
  std::unique_ptr<IFrameWindow> frame;
  std::unique_ptr<FrameClient> client;
};
