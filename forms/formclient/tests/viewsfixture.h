// A design loaded from the corpus with the designer's resources, the window
// library and the stand-in properties notebook library at hand.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/formclient/containers/room.h"
#include "forms/formclient/details/room.h"
#include "forms/formclient/views/room.h"
#include "forms/formmodel/tests/designfixture.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/iclipboard.h"

class ViewsTest : public DesignTest {
 protected:
  void SetUp() override {
    IApplication::current().setUserResourceLibrary("formmessages");
    // The notebook library is found by name in the test's own folder.
    setenv("LD_LIBRARY_PATH", SHEETPAGES_DIR, 1);
    // Ahead of the installed library of that name.
    setenv("OSTRIN_LIBRARY_PATH", SHEETPAGES_DIR, 1);
    setMessageBoxAnswer([this](const IMessageBoxRequest& box) {
      boxes.push_back(box.text.str());
      return IMessageBox::ok;
    });
    refusals = 0;
    // What an earlier test copied stays on the process's clipboard.
    IClipboard(IWindowHandle()).empty();
    ClientServices::refuse = [this] { ++refusals; };
    ClientServices::showProperties = [this](anynode* node, int) { shownNodes.push_back(node); };
  }
  void TearDown() override {
    ClientServices::refuse = nullptr;
    ClientServices::showProperties = nullptr;
    setMessageBoxAnswer(nullptr);
    DesignTest::TearDown();
  }
  static void pump() { IApplication::current().dispatchEventsFromQueue(); }
  // Keeps a picture of a window for a person to look at.
  void picture(const IWindow& window, const std::string& name) {
    const std::filesystem::path png = dir.path() / name;
    EXPECT_TRUE(saveWindowAsPng(window, png.string().c_str()));
    if (const char* keep = std::getenv("FORMS_PNG_DIR"))
      std::filesystem::copy_file(png, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
  }
  // The workbook turned to the group's tab; its design page.
  template <class Book>
  static auto& turnToGroup(Book& book, const ND_Group* group) {
    const long tab = book.tabOfGroup(group);
    EXPECT_GE(tab, 0);
    book.turnToPage(static_cast<unsigned long>(tab));
    pump();
    return *book.designPage();
  }
  // The names of a record's listed fields in model order.
  std::vector<std::string> fieldNames(const char* recordName) {
    std::vector<std::string> out;
    for (void* f = QryFirst(record(recordName), NT_FIELD); f; f = QryNxt(f))
      if (FieldNode(static_cast<ND_Field*>(f)).isShowable()) out.push_back(FieldNode(static_cast<ND_Field*>(f)).name().str());
    return out;
  }

  std::vector<std::string> boxes;
  std::vector<anynode*> shownNodes;
  int refusals = 0;
};

// Every change that reaches it, with the changed node and the extra data.
struct ChangeTrail : AnynodeObserver {
  struct Seen {
    unsigned id;
    anynode* node;
    void* extra;
  };
  std::vector<Seen> seen;
  int fullUpdates = 0;
  int answer = 1;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override {
    seen.push_back({id, data ? data->node : nullptr, data ? data->data : nullptr});
    return answer;
  }
  void update() override { ++fullUpdates; }
  std::vector<unsigned> ids() const {
    std::vector<unsigned> out;
    for (const Seen& s : seen) out.push_back(s.id);
    return out;
  }
};
