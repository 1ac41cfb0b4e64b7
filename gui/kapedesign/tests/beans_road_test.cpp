// Java bean parts in the staged designer on a fresh account: with a Java
// machine on the path and the designer's archive in the product folder,
// the designer starts the bean centre on the product's beans folder; a
// bean part made in the project's window gets a bean of the archive there
// and keeps its archive's name, and Save as and Save store the beans
// beside the project.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "gui/kapedesign/tests/designerstart.h"
#include "platform/testsupport/scriptrun.h"

namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// product/JAVA/plenvo.jar holds the centre's class; product/beans/lamp.jar
// one bean class, demo.Lamp.
void makeProduct(const fs::path& product, const fs::path& work) {
  fs::create_directories(product / "JAVA");
  fs::create_directories(product / "beans");
  fs::copy_file(BEANCENTER_JAR, product / "JAVA" / "plenvo.jar");
  fs::create_directories(work / "src/demo");
  std::ofstream(work / "src/demo/Lamp.java") << "package demo;\n"
                                                "public class Lamp implements java.io.Serializable {\n"
                                                "  private int width, height;\n"
                                                "  public int getWidth() { return width; }\n"
                                                "  public void setWidth(int w) { width = w; }\n"
                                                "  public int getHeight() { return height; }\n"
                                                "  public void setHeight(int h) { height = h; }\n"
                                                "  public void setSize(int w, int h) { width = w; height = h; }\n"
                                                "  private String label = \"\";\n"
                                                "  public String getLabel() { return label; }\n"
                                                "  public void setLabel(String l) { label = l; }\n"
                                                "}\n";
  std::ofstream(work / "manifest.txt") << "Manifest-Version: 1.0\n\nName: demo/Lamp.class\nJava-Bean: True\n";
  const std::string javac = std::string(JAVAC_PROGRAM) + " --release 17 -d " + quoted(work / "classes") + " " +
                            quoted(work / "src/demo/Lamp.java");
  ASSERT_EQ(std::system(javac.c_str()), 0) << javac;
  const std::string jar = std::string(JAR_PROGRAM) + " cfm " + quoted(product / "beans" / "lamp.jar") + " " +
                          quoted(work / "manifest.txt") + " -C " + quoted(work / "classes") + " demo";
  ASSERT_EQ(std::system(jar.c_str()), 0) << jar;
}

std::string designCommand(const testsupport::FreshAccount& account, std::vector<std::string> arguments) {
  testsupport::ScriptStart s = account.start(DESIGNCMD, std::move(arguments));
  s.folder = account.path() / "cmd";
  fs::create_directories(s.folder);
  const testsupport::ScriptRun run = testsupport::runScript(s, "");
  return run.status == 0 ? run.out : "";
}

// The staged designer of the product, started on the arguments.
testsupport::ScriptStart productDesigner(const testsupport::FreshAccount& account, const fs::path& product,
                                         const std::string& run, std::vector<std::string> arguments = {}) {
  testsupport::ScriptStart start = designerStart(account, run, std::move(arguments), 150);
  start.environment.push_back({"TOLQADIR", product.string()});
  return start;
}

// Waits until the designer answers with a project file.
bool designerAnswers(const testsupport::FreshAccount& account) {
  for (int i = 0; i < 150; ++i) {
    if (!designCommand(account, {"project", "get", "projectfilename"}).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return false;
}

// The product made, and the user's project in the work folder with one
// bean part, saved.
void designShopWithABean(const testsupport::FreshAccount& account, const fs::path& product, const fs::path& shop) {
  ASSERT_NO_FATAL_FAILURE(makeProduct(product, account.path() / "lamp"));
  testsupport::ScriptStart start = productDesigner(account, product, "design");
  auto design = std::async(std::launch::async, [&] {
    return testsupport::runScript(start, "expect Untitled\nwait 8000\nclick AT 100 9 IN partslist\n"
                                         "menu Project > Save\nexpect The project was saved\nwait 300\nquit\n");
  });
  ASSERT_TRUE(designerAnswers(account));
  ASSERT_EQ(designCommand(account, {"project", "saveas", shop.string()}), "0\n1\n");
  const std::string made = designCommand(account, {"part", "createchild", "11.12 KAPESJavaBean"});
  ASSERT_EQ(made.substr(0, 2), "0\n") << made;
  const testsupport::ScriptRun run = design.get();
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
}

// The beans stored beside the project, one file each, read together.
std::string storedBeans(const fs::path& folder) {
  std::string stored;
  if (fs::is_directory(folder))
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) stored += testsupport::readFile(entry.path());
  return stored;
}

TEST(KapedesignBeansRoad, ABeanPartGetsItsBeanAndTheProjectKeepsIt) {
  testsupport::FreshAccount account("kapedesign-beans-road");
  const fs::path product = account.path() / "product", shop = account.work() / "shop.ivg";
  ASSERT_NO_FATAL_FAILURE(designShopWithABean(account, product, shop));

  // The part keeps the archive its bean's class came from.
  const testsupport::ScriptRun dumped =
      testsupport::runScript(account.start(DESIGNDOC, {"dump", (account.work() / "SHOP.ODF").string()}), "");
  EXPECT_NE(dumped.out.find((product / "beans" / "lamp.jar").string()), std::string::npos) << dumped.out;
  // The beans are stored beside the project under its stub, not under the
  // centre's default name.
  const fs::path beans = account.work() / "SHOP.beans";
  ASSERT_TRUE(fs::is_directory(beans));
  const std::string stored = storedBeans(beans);
  EXPECT_NE(stored.find("demo.Lamp"), std::string::npos) << stored;
  EXPECT_FALSE(fs::exists(account.work() / "beancnr.beans"));
}

// An unchanged project left for a recent one has its beans saved first:
// the beans' folder, gone while the project was open, is written again.
TEST(KapedesignBeansRoad, AnUnchangedProjectLeftForARecentOneSavesItsBeans) {
  testsupport::FreshAccount account("kapedesign-beans-recent-road");
  const fs::path product = account.path() / "product", shop = account.work() / "shop.ivg";
  ASSERT_NO_FATAL_FAILURE(designShopWithABean(account, product, shop));
  const fs::path beans = account.work() / "SHOP.beans";
  ASSERT_NE(storedBeans(beans).find("demo.Lamp"), std::string::npos);

  testsupport::ScriptStart start = productDesigner(account, product, "recent", {shop.string()});
  auto design = std::async(std::launch::async, [&] {
    return testsupport::runScript(start, "expect shop.ivg\nwait 6000\ndouble WIN000000B FrameWindowCanvas\n"
                                         "wait 2000\nclick AT 100 9 IN partslist\nmenu Project > 1 " +
                                         shop.string() + "\nwait 3000\nquit\n");
  });
  // Once the project is open, its stored beans go.
  const bool answered = designerAnswers(account);
  fs::remove_all(beans);
  const testsupport::ScriptRun run = design.get();
  ASSERT_TRUE(answered);
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  const std::string stored = storedBeans(beans);
  EXPECT_NE(stored.find("demo.Lamp"), std::string::npos) << stored << run.out;
}

// A bean whose stored state was set while the project was closed (as the
// bean's own editor leaves it) keeps that state when the project is opened
// again and saved, and when the designer ends.
TEST(KapedesignBeansRoad, AReopenedProjectKeepsItsStoredBeans) {
  testsupport::FreshAccount account("kapedesign-beans-reopen-road");
  const fs::path product = account.path() / "product", shop = account.work() / "shop.ivg";
  ASSERT_NO_FATAL_FAILURE(designShopWithABean(account, product, shop));
  const fs::path beans = account.work() / "SHOP.beans";
  ASSERT_TRUE(fs::is_directory(beans));
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(beans)) {
    ++files;
    std::string text = testsupport::readFile(entry.path());
    const std::string open = "class=\"demo.Lamp\"", label = "<void property=\"label\"><string>kitchen</string></void>";
    const std::size_t at = text.find(open);
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t end = at + open.size();
    if (text.compare(end, 2, "/>") == 0)
      text.replace(end, 2, ">" + label + "</object>");
    else
      text.insert(end + 1, label);
    std::ofstream(entry.path(), std::ios::trunc) << text;
  }
  ASSERT_EQ(files, 1);

  testsupport::ScriptStart start = productDesigner(account, product, "reopen", {shop.string()});
  // The window opened builds its bean part; the save and the end follow.
  const testsupport::ScriptRun run = testsupport::runScript(
      start, "expect shop.ivg\nwait 6000\ndouble WIN000000B FrameWindowCanvas\nwait 2000\n"
             "click AT 100 9 IN partslist\n"
             "menu Project > Save\nexpect The project was saved\nwait 300\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  const std::string ended = storedBeans(beans);
  EXPECT_NE(ended.find("kitchen"), std::string::npos) << ended;
  EXPECT_NE(ended.find("demo.Lamp"), std::string::npos) << ended;
}

}  // namespace
