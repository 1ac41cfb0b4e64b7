// The staged designer against what a hostile or unlucky account gives it:
// an autosave folder planted ahead of it (a link, another user's folder),
// a run-time folder that is not the user's own, and kills in the middle of
// its saves.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "gui/kapedesign/project/autosave.h"
#include "platform/testsupport/fulloutputs.h"
#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;
using testsupport::FreshAccount;
using testsupport::ScriptRun;
using testsupport::ScriptStart;

namespace {

class SaveAccount : public FreshAccount {
public:
  SaveAccount() : FreshAccount("kapedesign-save") {}

  fs::path profile() const { return home() / ".config" / "ostrin" / "designer.ini"; }
  // The designer on a desktop of its own (a run-time folder of its own), so
  // that designers of one account run side by side.
  ScriptStart designer(const std::string& desktop, std::vector<std::string> arguments = {}) const {
    ScriptStart s = startOnSmallestScreen(KAPEDESIGN, std::move(arguments));
    s.folder = path() / desktop;
    fs::create_directories(s.folder);
    s.workingDirectory = work();
    s.timeoutSeconds = 200;
    const fs::path runtime = path() / (desktop + "-run");
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    for (auto& [name, value] : s.environment)
      if (name == "XDG_RUNTIME_DIR") value = runtime.string();
    return s;
  }
  std::string command(const std::string& desktop, std::vector<std::string> arguments) const {
    ScriptStart s = designer(desktop + "-cmd");
    s.program = DESIGNCMD;
    s.arguments = std::move(arguments);
    // A designer killed under the command never answers it.
    s.timeoutSeconds = 20;
    for (auto& [name, value] : s.environment)
      if (name == "XDG_RUNTIME_DIR") value = (path() / (desktop + "-run")).string();
    const ScriptRun run = testsupport::runScript(s, "");
    return run.status == 0 ? run.out : "";
  }
  bool waitForDesigner(const std::string& desktop) const {
    for (int i = 0; i < 150; ++i) {
      if (!command(desktop, {"project", "get", "projectfilename"}).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
  }
  // Ends the account's designers at once, as a crash would: those of every
  // desktop, found by the account's home.
  void killDesigners() const {
    const std::string mine = "HOME=" + home().string();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
      const std::string cmdline = testsupport::readFile(entry.path() / "cmdline");
      if (fs::path(cmdline.substr(0, cmdline.find('\0'))).filename() != "kapedesign") continue;
      const std::string env = '\0' + testsupport::readFile(entry.path() / "environ");
      if (env.find('\0' + mine + '\0') != std::string::npos) ::kill(std::stoi(entry.path().filename()), SIGKILL);
    }
  }
};

// Kills the account's designers when it goes: declared after the runs it
// ends, so that a test stopped by a failed check never waits for them.
struct KillDesignersAtEnd {
  const SaveAccount& account;
  ~KillDesignersAtEnd() { account.killDesigners(); }
};

std::future<ScriptRun> runInBackground(const ScriptStart& start, const std::string& script) {
  return std::async(std::launch::async, [start, script] { return testsupport::runScript(start, script); });
}

std::string picture(const std::string& name) { return (fs::path(PICTURES_DIR) / name).string(); }

mode_t modeOf(const fs::path& file) {
  struct stat st {};
  return ::lstat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// What the script of a designer whose autosave a minute on is refused does:
// the message, then the options dialog, which it leaves.
std::string refusedAutosaveScript(const std::string& shot, const std::string& reason) {
  std::string script;
  for (int i = 0; i < 6; ++i) script += "wait 10000\n";
  return script + "wait 5000\nexpect cannot be made; autosave stops.\nexpect " + reason + "\nshot " + picture(shot) +
         "\nclick OK\nwait 1000\ndump\nclick Cancel\n";
}

// The frame windows a file names: their part names, in a design document
// or in the part definitions written beside it.
std::set<std::string> framesOf(const fs::path& file) {
  static const std::regex name("FRAMEWINDOWCANVAS[0-9A-F]{7}");
  const std::string text = testsupport::readFile(file);
  std::set<std::string> frames;
  for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) frames.insert(it->str());
  return frames;
}

// The names of the folder's entries.
std::set<std::string> entriesOf(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

}  // namespace

// Saves killed at random moments, thirty times: after each kill the design
// and its part definitions name the same frames (both old or both new),
// unless the save's journal says it was putting them in place; the next
// start finishes that, opens the project, and the two agree again. A save
// that runs to its end leaves no temporary file.
TEST(KapedesignSaveRoad, AKilledSaveLeavesTheProjectsFilesAllOldOrAllNew) {
  SaveAccount account;
  const std::string app = (account.work() / "app.ivg").string();
  const fs::path design = account.work() / "APP.ODF", definitions = account.work() / "APP.DUV";
  const fs::path journal = account.work() / "APP.$SV";
  std::mt19937 random(20261230);
  std::uniform_int_distribution<int> delay(0, 60);
  int journaled = 0, mixedIfUnjournaled = 0;
  for (int round = 0; round < 30; ++round) {
    auto run = runInBackground(account.designer("d", round == 0 ? std::vector<std::string>{} : std::vector{app}), "");
    const KillDesignersAtEnd killAtEnd{account};
    ASSERT_TRUE(account.waitForDesigner("d")) << round;
    if (round == 0) {
      ASSERT_EQ(account.command("d", {"project", "saveas", app}), "0\n1\n");
    } else {
      // The start finished what the last kill left, and reopened the project.
      EXPECT_FALSE(fs::exists(journal)) << round;
      EXPECT_EQ(account.command("d", {"project", "get", "projectfilename"}), "0\n" + app + "\n") << round;
      EXPECT_EQ(framesOf(design), framesOf(definitions)) << round;
      // A save to its end, then one more change.
      ASSERT_EQ(account.command("d", {"project", "save"}), "0\n1\n") << round;
      for (const std::string& name : entriesOf(account.work()))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
    const std::string made = account.command("d", {"part", "createframe"});
    ASSERT_EQ(made.substr(0, 2), "0\n") << made;
    auto save = std::async(std::launch::async, [&] { return account.command("d", {"project", "save"}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
    account.killDesigners();
    save.get();
    run.get();
    if (fs::exists(journal)) {
      ++journaled;
      continue;
    }
    const std::set<std::string> inDesign = framesOf(design), inDefinitions = framesOf(definitions);
    EXPECT_EQ(inDesign, inDefinitions) << "round " << round;
    if (inDesign != inDefinitions) ++mixedIfUnjournaled;
  }
  std::printf("kills with the journal in place: %d of 30; mixed files: %d\n", journaled, mixedIfUnjournaled);
  // The last kill's leftovers go with the next start and save.
  auto last = runInBackground(account.designer("d", {app}), "");
  const KillDesignersAtEnd killAtEnd{account};
  ASSERT_TRUE(account.waitForDesigner("d"));
  EXPECT_EQ(account.command("d", {"project", "save"}), "0\n1\n");
  EXPECT_EQ(framesOf(design), framesOf(definitions));
  for (const std::string& name : entriesOf(account.work())) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  EXPECT_FALSE(fs::exists(journal));
  account.killDesigners();
  last.get();
}

// A Save As into a folder on a full disk fails with the message of the
// copy that failed and leaves that folder as it was: nothing of the
// project, no temporary file, no lock.
TEST(KapedesignSaveRoad, ASaveAsOntoAFullDiskLeavesTheTargetFolderAsItWas) {
  SaveAccount account;
  const std::string app = (account.work() / "app.ivg").string();
  {
    auto made = runInBackground(account.designer("made"), "");
    const KillDesignersAtEnd killAtEnd{account};
    ASSERT_TRUE(account.waitForDesigner("made"));
    ASSERT_EQ(account.command("made", {"project", "saveas", app}), "0\n1\n");
    ASSERT_EQ(account.command("made", {"part", "createframe"}).substr(0, 2), "0\n");
    ASSERT_EQ(account.command("made", {"project", "save"}), "0\n1\n");
    account.killDesigners();
    made.get();
  }
  const fs::path full = account.path() / "full";
  fs::create_directories(full);
  const fs::path found = account.path() / "found.txt";
  const std::string target = (full / "copy.ivg").string();
  const int rc = testsupport::inSmallFileSystem(full, 256, [&] {
    if (!testsupport::fillFileSystem(full)) return 2;
    // Room for a side file or two, not for the whole project.
    std::error_code ec;
    fs::resize_file(full / "filler", fs::file_size(full / "filler") - 8192, ec);
    const ScriptRun run = testsupport::runScript(
        account.designer("saveas", {app}),
        "expect app.ivg\nmenu Project > Save as...\nexpect Save Project As\nkey Ctrl+A\ntype " + target +
            "\nkey Enter\nexpect cannot be\nshot " + picture("kapedesign-saveas-full.png") +
            "\nclick OK\nwait 500\nexpect app.ivg\nmenu Project > Exit\n");
    std::string listing = "status " + std::to_string(run.status) + "\n" + run.err + "\n---\n";
    for (const std::string& name : entriesOf(full)) listing += name + "\n";
    std::ofstream(found) << listing;
    return 0;
  });
  if (rc == testsupport::kNoFileSystem) GTEST_SKIP() << "no file system of its own for the test";
  ASSERT_EQ(rc, 0);
  const std::string listing = testsupport::readFile(found);
  EXPECT_NE(listing.find("status 0\n"), std::string::npos) << listing;
  EXPECT_EQ(listing.substr(listing.find("---\n")), "---\nfiller\n") << listing;
  // The project it had stays open and whole.
  EXPECT_EQ(framesOf(account.work() / "APP.ODF"), framesOf(account.work() / "APP.DUV"));
}

// Three designers of one account autosave side by side, a minute after
// their start: one into its own folder, which an earlier run left open to
// others; one whose folder's name is taken by a link into another folder;
// one whose folder belongs to another user. The first's folder and copies
// become the user's alone; the other two are refused with the reason and
// write nothing, least of all through the link.
TEST(KapedesignSaveRoad, AnAutosaveFolderThatIsNotTheUsersOwnIsRefusedAndTheCopiesArePrivate) {
  SaveAccount account;
  const fs::path autosave = account.path() / "autosave";
  fs::create_directories(account.profile().parent_path());
  std::ofstream(account.profile()) << "Autosave\\Time=1\nAutosave\\Location=" << autosave.string() << "\n";
  fs::create_directories(autosave);

  struct Desktop {
    std::string name, stub, plant, reason;
  };
  const std::vector<Desktop> desktops = {{"own", "OWN", "open", ""},
                                         {"link", "LINK", "link", "is a symbolic link, not a directory of its own"},
                                         {"other", "OTHER", "other", "belongs to another user"}};
  const fs::path victim = account.path() / "victim";
  fs::create_directories(victim);
  std::ofstream(victim / "LINK.ivg") << "the victim's file\n";
  fs::permissions(victim / "LINK.ivg", fs::perms(0644), fs::perm_options::replace);

  std::vector<std::future<ScriptRun>> runs;
  const KillDesignersAtEnd killAtEnd{account};
  for (const Desktop& d : desktops) {
    const std::string project = (account.work() / (d.name + ".ivg")).string();
    const fs::path folder = autosave / kapedesign::autosaveFolderName(d.stub, project);
    if (d.plant == "open") {
      // An earlier run's folder and copy, readable by others.
      fs::create_directories(folder);
      fs::permissions(folder, fs::perms(0755), fs::perm_options::replace);
      std::ofstream(folder / "OWN.ivg") << "earlier\n";
      fs::permissions(folder / "OWN.ivg", fs::perms(0644), fs::perm_options::replace);
    } else if (d.plant == "link") {
      fs::create_directory_symlink(victim, folder);
    } else {
      if (::geteuid() != 0) GTEST_SKIP() << "another user's folder needs the superuser";
      fs::create_directories(folder);
      ASSERT_EQ(::chown(folder.c_str(), 4242, 4242), 0);
    }
    // The first designer is ended at the end of the test, the others end
    // themselves after the refusal.
    runs.push_back(runInBackground(account.designer(d.name),
                                   d.plant == "open" ? "" : refusedAutosaveScript("kapedesign-autosave-" + d.name + ".png", d.reason)));
    ASSERT_TRUE(account.waitForDesigner(d.name)) << d.name;
    ASSERT_EQ(account.command(d.name, {"project", "saveas", project}), "0\n1\n") << d.name;
    const std::string made = account.command(d.name, {"part", "createframe"});
    ASSERT_EQ(made.substr(0, 2), "0\n") << made;
  }

  // The first designer's copies, a minute on.
  const fs::path own = autosave / kapedesign::autosaveFolderName("OWN", (account.work() / "own.ivg").string());
  for (int i = 0; i < 100 && !fs::exists(own / "OWN.ODF"); ++i) std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(fs::exists(own / "OWN.ODF")) << "no autosave within 100 s";
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(modeOf(own), 0700u);
  for (const auto& entry : fs::directory_iterator(own)) EXPECT_EQ(modeOf(entry.path()), 0600u) << entry.path();
  EXPECT_EQ(testsupport::readFile(own / "OWN.ivg"), testsupport::readFile(account.work() / "own.ivg"));

  // The refused ones' options dialogs, after their messages.
  for (std::size_t i = 1; i < desktops.size(); ++i)
    for (int n = 0; n < 300; ++n) {
      const std::string out = testsupport::readFile(account.path() / desktops[i].name / "ui.out");
      if (out.find("autosaveoptions") != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  account.killDesigners();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const ScriptRun run = runs[i].get();
    EXPECT_EQ(run.err.find("ui-script:"), std::string::npos) << desktops[i].name << run.err;
    if (i > 0) {
      EXPECT_NE(run.out.find("autosaveoptions"), std::string::npos) << desktops[i].name << run.out;
    }
  }
  // Nothing went through the link, which is still a link; nothing into the
  // other user's folder.
  const fs::path linked = autosave / kapedesign::autosaveFolderName("LINK", (account.work() / "link.ivg").string());
  EXPECT_TRUE(fs::is_symlink(linked));
  EXPECT_EQ(testsupport::readFile(victim / "LINK.ivg"), "the victim's file\n");
  EXPECT_EQ(modeOf(victim / "LINK.ivg"), 0644u);
  EXPECT_EQ(std::distance(fs::directory_iterator(victim), fs::directory_iterator()), 1);
  const fs::path other = autosave / kapedesign::autosaveFolderName("OTHER", (account.work() / "other.ivg").string());
  EXPECT_TRUE(fs::is_empty(other));
}

// A run-time folder that is a link, or that belongs to another user, stops
// the designer at its start with the reason on standard error and status 1,
// as it stops the builder the designer starts.
TEST(KapedesignSaveRoad, ARunTimeFolderThatIsNotTheUsersOwnStopsTheDesignerWithItsReason) {
  SaveAccount account;
  const fs::path real = account.path() / "real-run";
  fs::create_directories(real);
  fs::permissions(real, fs::perms::owner_all, fs::perm_options::replace);
  const fs::path link = account.path() / "linked-run";
  fs::create_directory_symlink(real, link);
  const fs::path foreign = account.path() / "foreign-run";
  fs::create_directories(foreign);
  fs::permissions(foreign, fs::perms::owner_all, fs::perm_options::replace);
  const bool root = ::geteuid() == 0 && ::chown(foreign.c_str(), 4242, 4242) == 0;

  const struct {
    fs::path dir;
    std::string reason;
  } cases[] = {{link, "is a symbolic link, not a directory of its own"}, {foreign, "belongs to another user"}};
  const struct {
    std::string program, name;
    std::vector<std::string> arguments;
  } programs[] = {{KAPEDESIGN, "kapedesign", {}}, {APPBUILDER, "appbuilder", {"app.ivg", "/B"}}};
  for (const auto& c : cases) {
    if (c.dir == foreign && !root) continue;
    for (const auto& p : programs) {
      SCOPED_TRACE(p.name + " " + c.dir.string());
      ScriptStart s = account.designer("start", p.arguments);
      s.program = p.program;
      s.environment.emplace_back("OSTRIN_RUNTIME_DIR", c.dir.string());
      s.timeoutSeconds = 30;
      const ScriptRun run = testsupport::runScript(s, "quit\n");
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_NE(run.err.find(p.name + ": " + c.dir.string() + " " + c.reason + "\n"), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("terminate called"), std::string::npos) << run.err;
    }
  }
  EXPECT_TRUE(fs::is_empty(real));
}
