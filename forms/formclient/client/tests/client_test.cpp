// The designer's client on designs of the corpus, headless: the workbook's
// tabs per group, the command dispatcher's routing, and the design page's
// drawing, selection, moves and alignment. (The designs are the corpus of
// DDS_CORPUS; SHEETPAGES_DIR holds the notebook library.)
#include <memory>

#include "platform/classlib/gui/imenu.h"
#include "forms/formclient/client/room.h"
#include "forms/formclient/tests/viewsfixture.h"
#include "forms/formshell/undostack.h"
#include "platform/classlib/gui/iframe.h"

namespace {

constexpr uint8_t kDisplay = 0, kPrinter = 1;

class ClientTest : public ViewsTest {
 protected:
  void TearDown() override {
    client.reset();
    frame.reset();
    ViewsTest::TearDown();
  }
  FrameClient& open(const std::string& corpus, uint8_t kind) {
    loadCorpus(corpus, kind);
    frame = std::make_unique<IFrameWindow>(IString("Designer"), 0x1000);
    frame->sizeTo(ISize(1100, 800));
    client = std::make_unique<FrameClient>(frame.get());
    frame->setClient(client.get());
    frame->show();
    pump();
    return *client;
  }
  // A new group of the named records (blank-separated), as the user makes one.
  ND_Group* makeGroup(const std::string& records) {
    GroupNode group(nullptr);
    size_t start = 0;
    while (start < records.size()) {
      size_t end = records.find(' ', start);
      if (end == std::string::npos) end = records.size();
      group.addRecord(record(records.substr(start, end - start).c_str()), 0);
      start = end + 1;
    }
    pump();
    return group;
  }
  std::string tabs() {
    std::string out;
    for (unsigned long i = 0; i < client->rightUpper()->totalPages(); ++i)
      out += (out.empty() ? "" : " ") + client->rightUpper()->tabText(i).str();
    return out;
  }
  // The design page showing the group's tab.
  DesignPage& showGroup(ND_Group* group) {
    Workbook& book = *client->rightUpper();
    const long tab = book.tabOfGroup(group);
    EXPECT_GE(tab, 0);
    book.turnToPage(static_cast<unsigned long>(tab));
    pump();
    return *book.designPage();
  }
  // "NAME row,col len" of every drawn field and constant of the record, in
  // drawing order; sample instances as "~row,col".
  std::string drawn(DesignArea& area, const char* recordName) {
    std::string out;
    for (const auto& g : area.graphics()) {
      if (g->record != record(recordName) || g->kind == DesignGraphic::windowBorder) continue;
      std::string name = g->kind == DesignGraphic::sample ? "~" : "";
      if (g->item) name += FieldNode(static_cast<ND_Field*>(g->item)).name().str();
      out += (out.empty() ? "" : "; ") + name + " " + std::to_string(g->row) + "," + std::to_string(g->col);
    }
    return out;
  }
  DesignGraphic* graphicOf(DesignArea& area, const char* recordName, const char* fieldName) {
    return area.graphicOf(field(recordName, fieldName));
  }
  std::unique_ptr<IFrameWindow> frame;
  std::unique_ptr<FrameClient> client;
};

TEST_F(ClientTest, TheWorkbookHasATabPerGroupInFileOrderAndFollowsTheModel) {
  open("dspf/WINSEL.dds", kDisplay);
  EXPECT_EQ(tabs(), "Details Source Listing");
  EXPECT_EQ(client->rightUpper()->designPage(), nullptr);
  EXPECT_EQ(client->rightLower()->totalPages(), 4u);

  // Groups made while the design is open get their tabs, after the others.
  ND_Group* list = makeGroup("WHSSFL WHSCTL WHSFTR");
  ND_Group* dummy = makeGroup("DUMMY");
  const std::string first = GroupNode(list).name().str(), second = GroupNode(dummy).name().str();
  EXPECT_EQ(tabs(), "Details " + first + " " + second + " Source Listing");
  ASSERT_NE(client->rightUpper()->designPage(), nullptr);
  EXPECT_EQ(static_cast<ND_Group*>(client->rightUpper()->modelOf(1)->groupNode()), list);

  // Deleting one of two groups keeps the shared design page; the last takes it.
  FileNode(file).deleteGroup(dummy);
  pump();
  EXPECT_EQ(tabs(), "Details " + first + " Source Listing");
  EXPECT_NE(client->rightUpper()->designPage(), nullptr);
  FileNode(file).deleteGroup(list);
  pump();
  EXPECT_EQ(tabs(), "Details Source Listing");
  EXPECT_EQ(client->rightUpper()->designPage(), nullptr);
}

}  // namespace
