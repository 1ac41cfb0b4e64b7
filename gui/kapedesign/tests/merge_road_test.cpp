// The staged designer merging the windows of another project into its
// own, as a project browser's drop asks for it, on a fresh account: the
// results window, then the merged project kept and saved, or the backup
// put back.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;
using testsupport::FreshAccount;
using testsupport::ScriptRun;
using testsupport::ScriptStart;

namespace {

class MergeAccount : public FreshAccount {
public:
  MergeAccount() : FreshAccount("kapedesign-merge") { fs::create_directories(product()); }
  fs::path product() const { return path() / "product"; }

  ScriptStart designer(const std::string& run, std::vector<std::string> arguments = {}) const {
    ScriptStart s = startOnSmallestScreen(KAPEDESIGN, std::move(arguments));
    return prepared(s, run);
  }
  ScriptStart prepared(ScriptStart s, const std::string& run) const {
    s.folder = path() / run;
    fs::create_directories(s.folder);
    s.workingDirectory = work();
    s.timeoutSeconds = 150;
    s.environment.emplace_back("TOLQADIR", product().string());
    return s;
  }
  std::string command(std::vector<std::string> arguments) const {
    const ScriptRun run = testsupport::runScript(prepared(start(DESIGNCMD, std::move(arguments)), "cmd"), "");
    return run.status == 0 ? run.out : "";
  }
  int merge(std::vector<std::string> arguments) const {
    return testsupport::runScript(prepared(start(DESIGNMERGE, std::move(arguments)), "merge"), "").status;
  }
  bool waitForDesigner() const {
    for (int i = 0; i < 150; ++i) {
      if (!command({"project", "get", "projectfilename"}).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
  }
  // A project of the account made by the designer: a new one (one frame
  // window) saved under the name.
  void makeProject(const std::string& name) const {
    auto maker = std::async(std::launch::async, [&] {
      return testsupport::runScript(designer("make-" + name), "expect " + name + ".ivg\nwait 300\nquit\n");
    });
    ASSERT_TRUE(waitForDesigner());
    ASSERT_EQ(command({"project", "saveas", (work() / (name + ".ivg")).string()}), "0\n1\n");
    const ScriptRun made = maker.get();
    ASSERT_EQ(made.status, 0) << made.err;
  }
};

std::string picture(const char* name) { return (fs::path(PICTURES_DIR) / name).string(); }

// The frame windows a dump of the parts list shows.
std::size_t framesListed(const std::string& dump) {
  std::size_t n = 0;
  for (std::size_t at = dump.find(" FrameWindowCanvas\" row"); at != std::string::npos;
       at = dump.find(" FrameWindowCanvas\" row", at + 1))
    ++n;
  return n;
}

std::size_t filesBelow(const fs::path& dir) {
  std::size_t n = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file()) ++n;
  return n;
}

TEST(KapedesignMergeRoad, WindowsOfAnotherProjectAreMergedAndKeptOrPutBack) {
  MergeAccount account;
  account.makeProject("other");
  account.makeProject("shop");
  const std::string otherDesign = (account.work() / "OTHER.ODF").string();
  const std::string shopBefore = testsupport::readFile(account.work() / "SHOP.ODF");

  // Stop: the backup goes back over the project, which has its one window.
  {
    auto stopped = std::async(std::launch::async, [&] {
      return testsupport::runScript(account.designer("stop", {"shop.ivg"}),
                                    "expect shop.ivg\nexpect Code Merge Results\nexpect Windows copied\n"
                                    "shot " + picture("kapedesign-merge-results.png") +
                                        "\nhover Stop\nexpect Put the project back as it was before the merge\nwait 1500\nclick Stop\nwait 500\nquit\n");
    });
    ASSERT_TRUE(account.waitForDesigner());
    EXPECT_EQ(account.merge({otherDesign, "WIN000000B.WIN000000B"}), 0);
    // While the results window is open the backup stands in the project's
    // own folder below the product directory.
    fs::path backup;
    for (int i = 0; i < 50 && backup.empty(); ++i) {
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(account.product() / "mergeTmp", ec))
        if (entry.path().filename().string().rfind("SHOP.", 0) == 0 && fs::exists(entry.path() / "SHOP.ODF"))
          backup = entry.path();
      if (backup.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(backup.empty());
    EXPECT_EQ(testsupport::readFile(backup / "SHOP.ODF"), shopBefore);
    const ScriptRun run = stopped.get();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testsupport::readFile(account.work() / "SHOP.ODF"), shopBefore);
    EXPECT_FALSE(fs::exists(account.work() / "SHOP.WZN"));
    EXPECT_EQ(filesBelow(account.product() / "mergeTmp"), 0u);
  }

  // Go on: the project is saved with the copied window beside its own.
  std::error_code gone;
  fs::remove(picture("kapedesign-merged.png"), gone);
  auto kept = std::async(std::launch::async, [&] {
    return testsupport::runScript(account.designer("go-on", {"shop.ivg"}),
                                  "expect shop.ivg\nexpect Code Merge Results\nclick Go on\n"
                                  "expect FrameWindowCanvas\nwait 500\ndump\nshot " +
                                      picture("kapedesign-merged.png") +
                                      "\nexpect cannot be saved under the new name\nclick OK\nwait 300\nquit\n");
  });
  ASSERT_TRUE(account.waitForDesigner());
  EXPECT_EQ(account.merge({otherDesign}), 0);
  // Once the merged project is saved: a save as whose design cannot be
  // written leaves the project's own text files where they are.
  for (int i = 0; i < 150 && !fs::exists(picture("kapedesign-merged.png")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(fs::exists(account.work() / "SHOP.ipm"));
  fs::create_directories(account.work() / "NEW.ODF" / "in-the-way");
  EXPECT_EQ(account.command({"project", "saveas", (account.work() / "new.ivg").string()}), "0\n0\n");
  EXPECT_TRUE(fs::exists(account.work() / "SHOP.ipm"));
  const ScriptRun run = kept.get();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(framesListed(run.out), 2u) << run.out;
  EXPECT_NE(testsupport::readFile(account.work() / "SHOP.ODF"), shopBefore);
  EXPECT_NE(testsupport::readFile(account.work() / "SHOP.MRG").find("Windows copied"), std::string::npos);
  EXPECT_EQ(filesBelow(account.product() / "mergeTmp"), 0u);

  // A request without a designer, or one that is no request, is refused.
  EXPECT_EQ(account.merge({otherDesign}), 1);
}

// The other project's button has its PRESS linked to an action subroutine,
// but its program source is gone: the designer tells that in a message box
// and copies the windows all the same.
TEST(KapedesignMergeRoad, AnOtherProjectWithoutItsProgramSourceIsToldAndItsWindowsAreCopied) {
  MergeAccount account;
  account.makeProject("other");
  {
    auto linking = std::async(std::launch::async, [&] {
      return testsupport::runScript(account.designer("link", {"other.ivg"}),
                                    "expect other.ivg\nexpect OKBUTTON PushButton\npopup OKBUTTON PushButton\n"
                                    "expect Events\nmenu Events > PRESS\nexpect OKBUTTON      BEGACT    PRESS\n"
                                    "click OKBUTTON PushButton\nmenu Project > Save\nexpect The project was saved\n"
                                    "wait 300\nquit\n");
    });
    ASSERT_TRUE(account.waitForDesigner());
    ASSERT_EQ(account.command({"part", "children", "11"}), "0\n11.12\n");
    ASSERT_EQ(account.command({"part", "createchild", "11.12 KAPESPushButton"}), "0\n11.12.13\n");
    EXPECT_EQ(account.command({"part", "setname", "11 orders"}), "0\n1\n");
    EXPECT_EQ(account.command({"part", "setname", "11.12.13 OkButton"}), "0\n1\n");
    const ScriptRun linked = linking.get();
    ASSERT_EQ(linked.status, 0) << linked.err << linked.out;
  }
  ASSERT_TRUE(fs::exists(account.work() / "OTHER.WZN"));
  fs::remove(account.work() / "OTHER.WZN");
  account.makeProject("shop");
  const std::string shopBefore = testsupport::readFile(account.work() / "SHOP.ODF");

  auto merging = std::async(std::launch::async, [&] {
    return testsupport::runScript(account.designer("nosource", {"shop.ivg"}),
                                  "expect shop.ivg\nexpect The program source of the other project cannot be read\n"
                                  "shot " + picture("kapedesign-merge-nosource.png") +
                                      "\nclick OK\nexpect Code Merge Results\nclick Go on\n"
                                      "wait 1500\ndump\nquit\n");
  });
  ASSERT_TRUE(account.waitForDesigner());
  EXPECT_EQ(account.merge({(account.work() / "OTHER.ODF").string()}), 0);
  const ScriptRun run = merging.get();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(framesListed(run.out), 2u) << run.out;
  const std::string merged = testsupport::readFile(account.work() / "SHOP.ODF");
  EXPECT_NE(merged, shopBefore);
  EXPECT_NE(merged.find("OKBUTTON"), std::string::npos);
  EXPECT_NE(testsupport::readFile(account.work() / "SHOP.MRG").find("The source cannot be opened  "),
            std::string::npos);
}

TEST(KapedesignMergeRoad, ABackupThatCannotBeMadeIsToldAndNothingIsMerged) {
  MergeAccount account;
  account.makeProject("other");
  account.makeProject("shop");
  const std::string shopBefore = testsupport::readFile(account.work() / "SHOP.ODF");
  // The merge directory cannot be made: a file stands in its place.
  std::ofstream(account.product() / "mergeTmp") << "in the way";
  auto refused = std::async(std::launch::async, [&] {
    return testsupport::runScript(account.designer("refused", {"shop.ivg"}),
                                  "expect shop.ivg\nexpect cannot be backed up\nshot " +
                                      picture("kapedesign-merge-nobackup.png") +
                                      "\nclick OK\nexpect-not Code Merge Results\nquit\n");
  });
  ASSERT_TRUE(account.waitForDesigner());
  EXPECT_EQ(account.merge({(account.work() / "OTHER.ODF").string()}), 0);
  const ScriptRun run = refused.get();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testsupport::readFile(account.work() / "SHOP.ODF"), shopBefore);
  EXPECT_FALSE(fs::exists(account.work() / "SHOP.MRG"));
}

TEST(KapedesignMergeRoad, SaveAsSaysWhenTheHelpSourceCannotBeCopiedAndGoesOn) {
  MergeAccount account;
  account.makeProject("shop");
  std::ofstream(account.work() / "SHOP.wzf") << ":h1 res=1.Help\n";
  // The program source as the editor link names it, in capitals.
  std::ofstream(account.work() / "SHOP.WZN") << "     C     PRESS1        BEGACT\n";
  // The help source cannot be written under the new name.
  fs::create_directories(account.work() / "NEW.wzf" / "in-the-way");
  auto saving = std::async(std::launch::async, [&] {
    return testsupport::runScript(account.designer("saveas", {"shop.ivg"}),
                                  "expect shop.ivg\nexpect cannot be copied\nshot " +
                                      picture("kapedesign-wzf-failed.png") + "\nclick OK\nexpect new.ivg\nquit\n");
  });
  ASSERT_TRUE(account.waitForDesigner());
  EXPECT_EQ(account.command({"project", "saveas", (account.work() / "new.ivg").string()}), "0\n1\n");
  const ScriptRun run = saving.get();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(account.work() / "NEW.ODF"));
  EXPECT_EQ(testsupport::readFile(account.work() / "NEW.WZN"), "     C     PRESS1        BEGACT\n");
}

TEST(KapedesignMergeRoad, AChangedProjectIsSavedFirstOrNothingIsMerged) {
  MergeAccount account;
  account.makeProject("other");
  account.makeProject("shop");
  const std::string shopBefore = testsupport::readFile(account.work() / "SHOP.ODF");
  const std::string otherDesign = (account.work() / "OTHER.ODF").string();
  // Declined: no merge, and the change is still there to be saved or not.
  {
    auto declined = std::async(std::launch::async, [&] {
      return testsupport::runScript(account.designer("declined", {"shop.ivg"}),
                                    "expect shop.ivg\nexpect Save it now?\nshot " +
                                        picture("kapedesign-merge-save-first.png") +
                                        "\nclick No\nexpect-not Code Merge Results\n"
                                        "click WIN000000B FrameWindowCanvas\nmenu Project > Exit\nexpect Save the changes\nclick Do not save\n");
    });
    ASSERT_TRUE(account.waitForDesigner());
    ASSERT_EQ(account.command({"part", "createframe"}).substr(0, 2), "0\n");
    EXPECT_EQ(account.merge({otherDesign}), 0);
    const ScriptRun run = declined.get();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testsupport::readFile(account.work() / "SHOP.ODF"), shopBefore);
  }
  // Saved first: Stop then puts back the saved project, with both its windows.
  auto saved = std::async(std::launch::async, [&] {
    return testsupport::runScript(account.designer("saved", {"shop.ivg"}),
                                  "expect shop.ivg\nexpect Save it now?\nclick Yes\nexpect Code Merge Results\n"
                                  "key Escape\nexpect-not Code Merge Results\nwait 500\n"
                                  "click WIN000000B FrameWindowCanvas\ndump\nquit\n");
  });
  ASSERT_TRUE(account.waitForDesigner());
  ASSERT_EQ(account.command({"part", "createframe"}).substr(0, 2), "0\n");
  EXPECT_EQ(account.merge({otherDesign}), 0);
  const ScriptRun run = saved.get();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(framesListed(run.out), 2u) << run.out;
  EXPECT_NE(testsupport::readFile(account.work() / "SHOP.ODF"), shopBefore);
}

// A project browser's drag item, as another program's drag brings it: the
// other project's design file as the source name, its windows (each with
// its class after the last dot) as the target name.
fs::path browserItem(const fs::path& file, const std::string& design, const std::string& windows) {
  std::ofstream(file) << "process=1\noperation=0\nrenderings=V4R2_BrowserItem\nname=" << windows
                      << "\nsource=" << design << "\n";
  return file;
}

TEST(KapedesignMergeRoad, AProjectBrowsersItemDroppedOnTheListsEmptyAreaMergesItsWindows) {
  MergeAccount account;
  account.makeProject("other");
  account.makeProject("shop");
  const std::string otherDesign = (account.work() / "OTHER.ODF").string();
  const std::string shopBefore = testsupport::readFile(account.work() / "SHOP.ODF");

  // A class that is no window has no place on the empty area: refused,
  // nothing merged.
  const fs::path button = browserItem(account.path() / "button.item", otherDesign, "PushButton1.KAPESPushButton");
  const ScriptRun refused = testsupport::runScript(
      account.designer("refused", {"shop.ivg"}),
      "expect shop.ivg\nwait 1500\ndrop " + button.string() + " on partslist AT 300 300\n");
  EXPECT_EQ(refused.status, 3);
  EXPECT_NE(refused.err.find("'partslist' does not take the drop"), std::string::npos) << refused.err;
  EXPECT_EQ(testsupport::readFile(account.work() / "SHOP.ODF"), shopBefore);

  // The other project's window: the results window, and Go on keeps it
  // beside the project's own and saves the project.
  const fs::path window = browserItem(account.path() / "window.item", otherDesign,
                                      "WIN000000B.KAPESFrameWindowCanvas");
  const std::string shot = picture("kapedesign-browser-drop.png");
  const ScriptRun merged = testsupport::runScript(
      account.designer("dropped", {"shop.ivg"}),
      "expect shop.ivg\nwait 1500\ndrop " + window.string() +
          " on partslist AT 300 300\nexpect Code Merge Results\nexpect Windows copied\nclick Go on\n"
          "expect-not Code Merge Results\nwait 500\nclick WIN000000B FrameWindowCanvas\ndump\nshot " +
          shot + "\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(merged, 0), "") << merged.out;
  EXPECT_EQ(framesListed(merged.out), 2u) << merged.out;
  EXPECT_NE(testsupport::readFile(account.work() / "SHOP.ODF"), shopBefore);
  EXPECT_NE(testsupport::readFile(account.work() / "SHOP.MRG").find("Windows copied"), std::string::npos);
  EXPECT_EQ(filesBelow(account.product() / "mergeTmp"), 0u);
}

// Two design windows open, the merged one active: a push button dropped
// on the client area's item of the other window is made in that window.
TEST(KapedesignMergeRoad, APaletteDropOnAnItemOfTheInactiveDesignWindowIsMadeThere) {
  MergeAccount account;
  account.makeProject("other");
  account.makeProject("shop");
  const fs::path window = browserItem(account.path() / "window.item", (account.work() / "OTHER.ODF").string(),
                                      "WIN000000B.KAPESFrameWindowCanvas");
  const std::string shot = picture("kapedesign-inactive-drop.png");
  const std::string listShop = "click WIN000000B FrameWindowCanvas\n";
  const ScriptRun run = testsupport::runScript(
      account.designer("two-windows", {"shop.ivg"}),
      "expect shop.ivg\nwait 1500\ndrop " + window.string() +
          " on partslist AT 300 300\nexpect Code Merge Results\nclick Go on\nexpect-not Code Merge Results\n"
          "wait 500\n" + listShop + "menu Windows > WIN000000B - FrameWindowCanvas\nwait 300\n" +
          listShop + "menu Windows > WIN0089383 - FrameWindowCanvas\nwait 300\n" +
          // The project's own window's item opened; the palette's push
          // button (its fourteenth row) dropped on its client area's item.
          "click AT 10 9 IN partslist\nwait 300\nclick AT 30 244 IN palette\n"
          "drag palette to partslist AT 60 27\nwait 500\nclick AT 30 27 IN partslist\nwait 300\n" +
          listShop + "dump\nshot " + shot + "\nmenu Project > Save\nwait 500\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.out;
  // The button lies below the client area of the project's own window.
  EXPECT_NE(run.out.find("- item \"CNV000000C\" row 0 column 0 level 1\n      - item \"PSB"),
            std::string::npos)
      << run.out;
  EXPECT_NE(testsupport::readFile(account.work() / "SHOP.ODF").find("KAPESPushButton"), std::string::npos);
}

}  // namespace
