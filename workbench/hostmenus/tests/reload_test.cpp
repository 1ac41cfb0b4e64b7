// The reload of a document through the editor with the real extension: read
// again from its file in place, or closed and opened again under another
// source type, with the question about unsaved changes.
#include "workbench/hostmenus/tests/menusfixture.h"

#include "comm/hostquery/tests/daemonserver.h"

namespace {

class HostMenusReload : public ::testing::Test, public menustest::EditorSide {
protected:
  hosttest::DaemonStop daemonStop_;
  void SetUp() override { start(); }
  void TearDown() override { stop(); }
  std::string write(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dirs.path() / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  void answer(IMessageBox::Response response) {
    setMessageBoxAnswer([this, response](const IMessageBoxRequest& r) {
      boxes.push_back(r.text.str());
      asked.push_back(r);
      return response;
    });
  }
  std::vector<IMessageBoxRequest> asked;
  static std::string sourceType() { return ed().query(view(), nullptr, "DOCVAR.MERROWSOURCETYPE"); }
};

const std::vector<std::string> kOnDisk = {"     C                   EVAL      X = 1", "     C                   RETURN",
                                          "     C                   EVAL      Y = 2"};

TEST_F(HostMenusReload, TheSameTypeReadsTheFileAgainInPlace) {
  const std::string file = write("pay.rpgle", "     C                   RETURN\n");
  ASSERT_GE(ed().command("MERROW L " + file + " /ST RPGLE"), 0) << ed().messageLine();
  editor::View* const opened = view();
  std::ofstream(file, std::ios::binary) << kOnDisk[0] << "\n" << kOnDisk[1] << "\n" << kOnDisk[2] << "\n";

  EXPECT_EQ(ed().command("MERROW \\"), 0) << ed().messageLine();
  EXPECT_EQ(view(), opened);  // the same document, not a new one
  EXPECT_EQ(lines(), kOnDisk);
  EXPECT_TRUE(boxes.empty());  // nothing was changed, nothing to ask
  EXPECT_EQ(sourceType(), "RPGLE");
}

TEST_F(HostMenusReload, UnsavedChangesAreAskedAboutFirst) {
  const std::string file = write("pay.rpgle", "     C                   RETURN\n");
  ASSERT_GE(ed().command("MERROW L " + file + " /ST RPGLE"), 0) << ed().messageLine();
  ASSERT_EQ(ed().userSetText(view(), view()->doc->textLine(1), "     C                   EVAL      Z = 3"), kEditOk);

  answer(IMessageBox::cancel);  // kept: the edit stays
  EXPECT_EQ(ed().command("MERROW \\"), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(lines(), std::vector<std::string>{"     C                   EVAL      Z = 3"});
  EXPECT_EQ(ed().command("MERROW \\ /ST SQLRPGLE"), 0);
  // Both questions carry the message's number in their header.
  ASSERT_EQ(asked.size(), 2u);
  const std::vector<IMessageBox::Response> okCancel{IMessageBox::ok, IMessageBox::cancel};
  const std::vector<IMessageBox::Response> yesNoCancel{IMessageBox::yes, IMessageBox::no, IMessageBox::cancel};
  const struct { const char* id; std::vector<IMessageBox::Response> buttons; } questions[] = {
      {"ZOL1165", okCancel}, {"ZOL1178", yesNoCancel}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(questions[i].id);
    EXPECT_NE((asked[i].title.str() + " " + asked[i].text.str()).find(questions[i].id), std::string::npos)
        << asked[i].title.str() << " / " << asked[i].text.str();
    EXPECT_EQ(asked[i].buttons, questions[i].buttons);
  }
  EXPECT_EQ(sourceType(), "RPGLE");
  EXPECT_EQ(lines(), std::vector<std::string>{"     C                   EVAL      Z = 3"});

  // Saved first, then opened again under the new type.
  answer(IMessageBox::yes);
  EXPECT_GE(ed().command("MERROW \\ /ST SQLRPGLE"), 0) << ed().messageLine();
  EXPECT_EQ(menustest::slurp(file), "     C                   EVAL      Z = 3\n");
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(view()->doc->name, file);
  EXPECT_EQ(sourceType(), "SQLRPGLE");
  EXPECT_EQ(lines(), std::vector<std::string>{"     C                   EVAL      Z = 3"});
  EXPECT_EQ(ed().views().size(), 1u);  // the old document is gone

  // Discarded: the file's text comes back.
  ASSERT_EQ(ed().userSetText(view(), view()->doc->textLine(1), "     C                   RETURN"), kEditOk);
  answer(IMessageBox::ok);
  EXPECT_EQ(ed().command("MERROW \\"), 0) << ed().messageLine();
  EXPECT_EQ(lines(), std::vector<std::string>{"     C                   EVAL      Z = 3"});
}

TEST_F(HostMenusReload, ADocumentWithoutFileOrRecordIsLeftAlone) {
  EXPECT_EQ(ed().command("MERROW \\"), 0);  // no document at all
  ASSERT_GE(ed().command("MERROW L \"\""), 0);
  EXPECT_EQ(ed().command("MERROW \\"), 1);
}

}  // namespace
