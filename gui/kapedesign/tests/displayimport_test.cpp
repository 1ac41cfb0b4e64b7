// The display-file import over the stand-in host's display-file programs: a
// record with constants, a numeric and a reference field, a subfile with its
// control record and a window become part-definition text and a design;
// replies cut short or pointing past their end are refused; the host path
// through the daemon gives the same design.
#include "gui/kapedesign/base/iconview.h"
#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/import/displayimport.h"
#include "gui/kapedesign/import/importdialog.h"
#include "gui/kapedesign/mainids.h"

#include "standins/host/displayfiles.h"
#include "standins/host/hostprograms.h"
#include "standins/host/tests/servedhost.h"
#include "standins/host/userspaces.h"

#include "comm/recordlink/recordlink.h"
#include "gui/partmodel/iguidomanager.h"
#include "gui/partmodel/tests/documentfixtures.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ifiledlg.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/codepage/codepage.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/process.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <QApplication>
#include <QKeyEvent>

#include <QCoreApplication>

#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using kapedesign::DisplayFileImporter;

namespace {

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void putFixture(const fs::path& root) {
  hostsim::HostLibrary library(root);
  library.putMemberText("APPLIB", "QDDSSRC", "ORDDSP", "DSPF", readText(fs::path(HOST_TEST_DATA) / "ORDDSP.dds"));
  library.putMemberText("APPLIB", "QDDSSRC", "ORDERS", "PF", readText(fs::path(HOST_TEST_DATA) / "ORDERS.dds"));
}

// The host programs called in the test's process; `damage` may change a
// reply before the importer sees it.
class ProgramHost : public kapedesign::ImportHost {
public:
  explicit ProgramHost(fs::path root) : root_(std::move(root)) {}
  void setServer(const std::string&) override {}
  int serverCcsid(const std::string&, std::uint16_t& ccsid) override {
    ccsid = 37;
    return 0;
  }
  int describeFile(unsigned char* receiver, const char*, unsigned char*) override {
    const std::uint32_t size = descriptionSize;
    for (int i = 0; i < 4; ++i) receiver[472 + i] = static_cast<unsigned char>(size >> (24 - 8 * i));
    return 0;
  }
  int runServerProgram(const std::string&, std::uint16_t* descriptor, unsigned char* buffer) override {
    std::string header(reinterpret_cast<char*>(buffer), 356);
    std::string data(reinterpret_cast<char*>(buffer) + 356, descriptor[6]);
    hostsim::describeDisplayFile(root_, 37, header, data);
    const int request = header[1];
    dataSizes.push_back(descriptor[6]);
    if (damage) damage(request, data);
    std::memcpy(buffer, header.data(), 356);
    std::memcpy(buffer + 356, data.data(), std::min<std::size_t>(data.size(), descriptor[6]));
    return 0;
  }
  int addProductLibraryList() override { return 0; }
  void deleteFieldSpace() override { ++spacesDeleted; }
  void beep(int code) override { beeps.push_back(code); }
  std::string text(unsigned long id) override { throw std::runtime_error("no texts"); }

  std::uint32_t descriptionSize = 0;
  std::function<void(int, std::string&)> damage;
  std::vector<int> beeps;
  std::vector<std::uint32_t> dataSizes;
  int spacesDeleted = 0;

private:
  fs::path root_;
};

// Unnamed constants are named from the clock: the text with their names
// made "STX?".
std::string withoutClock(const std::string& text) {
  return std::regex_replace(text, std::regex("STX[0-9]+\x1F*"), "STX?");
}

class DisplayImport : public ::testing::Test {
protected:
  void SetUp() override { putFixture(root_.path()); }
  int convert(const std::string& entry, std::string& text) {
    DisplayFileImporter importer(host_);
    return importer.convertToText("ORDHOST", "applib", "orddsp", entry, 1, text);
  }
  testsupport::TempDir root_{"importhost"};
  testsupport::TempDir install_{"importinstall"};
  ProgramHost host_{root_.path()};
};

// The expected texts: one per record entry, each ending with "----";
// "~" stands for the blank mark 0x1F.
std::vector<std::string> expectedTexts() {
  std::string all = readText(fs::path(IMPORT_TEST_DATA) / "orddsp-import.txt");
  std::vector<std::string> texts;
  for (std::size_t at = 0, end; (end = all.find("----\n", at)) != std::string::npos; at = end + 5)
    texts.push_back(all.substr(at, end - at));
  return texts;
}

std::string readable(std::string text) {
  text = withoutClock(text);
  for (char& c : text)
    if (c == '\x1F') c = '~';
  return text;
}

// A plain record (constants, DATE, a numeric and a reference field, a CA
// key, the file's CA03, PRINT); the subfile with its control record; a
// positioned window.
const char* const kEntries[] = {"ORDHDR    RORDSFL    S", "ORDSFL    SORDCTL    C", "CONFIRM   W          "};

TEST_F(DisplayImport, RecordsBecomePartDefinitionText) {
  const auto& entries = kEntries;
  const std::vector<std::string> expected = expectedTexts();
  ASSERT_EQ(expected.size(), std::size(entries));
  for (std::size_t k = 0; k < std::size(entries); ++k) {
    SCOPED_TRACE(entries[k]);
    std::string text;
    ASSERT_EQ(convert(entries[k], text), 0);
    EXPECT_EQ(readable(text), expected[k]);
  }
  // Each import starts afresh: the same entry gives the same text again.
  std::string first, again;
  ASSERT_EQ(convert(entries[0], first), 0);
  ASSERT_EQ(convert(entries[0], again), 0);
  EXPECT_EQ(readable(first), readable(again));
}

// Each record carries exactly the items its class reads from the text.
void expectItemsOfTheClasses(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string mark, className;
    words >> mark >> className;
    if (mark != "W" && mark != "P") continue;
    SCOPED_TRACE(line);
    int items = 0;
    for (std::string w; words >> w; ++items)
      if (w == "V") words >> w;
    EXPECT_EQ(static_cast<std::size_t>(items) * 2, storetest::defaults(className.c_str()).size());
  }
}

TEST_F(DisplayImport, EveryRecordHasTheItemsOfItsClass) {
  for (const char* entry : kEntries) {
    SCOPED_TRACE(entry);
    std::string text;
    ASSERT_EQ(convert(entry, text), 0);
    expectItemsOfTheClasses(text);
  }
}

TEST_F(DisplayImport, UnnamedConstantsGetNamesOfTheirOwn) {
  std::string text;
  ASSERT_EQ(convert("ORDHDR    R          ", text), 0);
  std::set<std::string> names;
  int count = 0;
  const std::regex name("V (STX[0-9]+\x1F*) ");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it, ++count) {
    EXPECT_EQ((*it)[1].str().size(), 10u);
    names.insert((*it)[1].str());
  }
  EXPECT_EQ(count, 2);
  EXPECT_EQ(names.size(), 2u);
}

TEST_F(DisplayImport, ReplySizesFollowTheDescription) {
  struct Case {
    std::uint32_t description;
    int result;
    std::vector<std::uint32_t> sizes;  // data areas of the calls, in order
  } cases[] = {
      // No size: 10240 assumed; a tenth for file and record, a third for fields.
      {0, 0, {1024, 1024, 3413}},
      // The record does not fit in 300: once more with the whole 3000.
      {3000, 0, {300, 300, 3000, 1000}},
      // Still too small after the one retry.
      {400, kapedesign::kImportStillTooSmall, {40, 400, 40, 400}},
      {1000000, 0, {28316, 28316, 28316}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    host_.descriptionSize = c.description;
    host_.dataSizes.clear();
    host_.spacesDeleted = 0;
    std::string text;
    DisplayFileImporter importer(host_);
    EXPECT_EQ(importer.convertToText("ORDHOST", "APPLIB", "ORDDSP", "CONFIRM   W          ", 1, text), c.result);
    EXPECT_EQ(host_.dataSizes, c.sizes);
    EXPECT_EQ(host_.spacesDeleted, c.result == 0 ? 1 : 0);
  }
}

TEST_F(DisplayImport, DamagedRepliesAreRefused) {
  auto put16 = [](std::string& d, std::size_t at, std::uint32_t v) {
    d[at] = static_cast<char>(v >> 8);
    d[at + 1] = static_cast<char>(v);
  };
  auto put32 = [&](std::string& d, std::size_t at, std::uint32_t v) {
    put16(d, at, v >> 16);
    put16(d, at + 2, v & 0xFFFF);
  };
  struct Case {
    const char* what;
    int request;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"record section past the end", 3, [&](std::string& d) { put32(d, 116, 0xFFFFFF00); }},
      {"keyword count past the end", 3, [&](std::string& d) { put16(d, 2, 0xFFFF); }},
      {"title longer than the reply", 3, [&](std::string& d) {
         const std::uint32_t s = std::uint32_t(static_cast<unsigned char>(d[118])) << 8 | static_cast<unsigned char>(d[119]);
         d[s] = 0;
         put16(d, s + 9, 0xFFFF);
       }},
      {"field count past the end", 4, [&](std::string& d) { put16(d, 0, 0x7FFF); }},
      {"field entries past the end", 4, [&](std::string& d) { put32(d, 124, static_cast<std::uint32_t>(d.size()) - 10); }},
      {"detail index past the list", 4, [&](std::string& d) {
         const std::uint32_t e = std::uint32_t(static_cast<unsigned char>(d[126])) << 8 | static_cast<unsigned char>(d[127]);
         put16(d, e + 8, 0x7000);
       }},
      {"list item longer than the reply", 4, [&](std::string& d) {
         const std::uint32_t l = std::uint32_t(static_cast<unsigned char>(d[118])) << 8 | static_cast<unsigned char>(d[119]);
         put16(d, l, 0xFFF0);
       }},
      {"sub-record past its detail record", 4, [&](std::string& d) {
         const std::uint32_t l = std::uint32_t(static_cast<unsigned char>(d[118])) << 8 | static_cast<unsigned char>(d[119]);
         put16(d, l + 2 + 10, 0x0100);  // the constant's first sub-record
       }},
      {"cut short", 4, [&](std::string& d) { d.resize(100); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_.damage = [&](int request, std::string& data) {
      if (request == c.request) c.damage(data);
    };
    const fs::path ctrl = install_.path() / "CTRL";
    DisplayFileImporter importer(host_);
    EXPECT_EQ(importer.importRecords("ORDHOST", "APPLIB", "ORDDSP", "CONFIRM   W          ", "CONF0000.ODF",
                                     install_.path().string(), 1),
              kapedesign::kImportDamagedReply);
    EXPECT_FALSE(fs::exists(ctrl / "CONF0000.ODF"));
  }
}

// Fields with choices, in a field reply made here: push buttons join the
// button row (an empty text shows asterisks, a mnemonic marks its letter),
// check boxes stand side by side in the parts, each as wide as its text.
TEST_F(DisplayImport, ChoicesBecomeButtonsAndCheckBoxes) {
  auto be = [](std::uint32_t v, int width) {
    std::string b;
    for (int i = width - 1; i >= 0; --i) b += static_cast<char>(v >> (8 * i));
    return b;
  };
  auto detail = [&](std::uint8_t usage, std::uint8_t flags2, std::uint8_t flags3) {
    std::string d(38, '\0');
    d[4] = static_cast<char>(usage);
    d[14] = static_cast<char>(0xFF);
    d.replace(18, 2, be(20, 2));
    d.replace(24, 2, be(30, 2));
    d[32] = static_cast<char>(flags2);
    d[33] = static_cast<char>(flags3);
    return d;
  };
  std::string pulldownName = "          ";
  auto choice = [&](const std::string& text, int mnemonic) {
    return be(static_cast<std::uint32_t>(text.size() + 16), 2) + be(mnemonic, 2) + std::string(4, '\0') +
           codepage::toHost(pulldownName, 37) + codepage::toHost(text, 37);
  };
  // Items: 0 the push-button detail, 1 and 2 its choices, 3 the check-box
  // detail, 4 and 5 its choices.
  auto items = [&] {
    return std::vector<std::string>{detail(5, 0, 0x04), choice("Yes", 1), choice("", 0),
                                    detail(5, 0x04, 0), choice("Opt", 2), choice("Longer", 0)};
  };
  auto entry = [&](const char* name, int detailIndex, int firstChoice, int row, int column) {
    std::string e(78, '\0');
    e.replace(8, 2, be(detailIndex, 2));
    e.replace(20, 2, be(2, 2));
    e.replace(22, 2, be(firstChoice, 2));
    e.replace(26, 2, be(1, 2));
    std::string n = name;
    n.resize(10, ' ');
    e.replace(32, 10, codepage::toHost(n, 37));
    e[42] = static_cast<char>(row);
    e[43] = static_cast<char>(column);
    e[44] = e[45] = 0x20;
    return e;
  };
  auto makeReply = [&] {
    std::string list;
    for (const std::string& item : items()) list += be(static_cast<std::uint32_t>(item.size()), 2) + item;
    std::string r(140, '\0');
    r.replace(0, 2, be(2, 2));
    r.replace(116, 4, be(140, 4));
    r.replace(124, 4, be(static_cast<std::uint32_t>(140 + list.size()), 4));
    return r + list + entry("ANSWER", 0, 1, 3, 9) + entry("OPTIONS", 3, 4, 5, 4);
  };
  std::string reply = makeReply();
  host_.damage = [&](int request, std::string& data) {
    if (request == 4) data.replace(0, reply.size(), reply);
  };
  std::string text;
  ASSERT_EQ(convert("ORDHDR    R          ", text), 0);
  const std::string shown = readable(text);
  // The record's own CA05 and CF03 come first: the choices follow at 130, 190.
  EXPECT_NE(shown.find(" P KAPESPushButton V 50 V 28 V 130 V 475 D D V 1 V 1 D V 0 V 00FF00 V 0 V FFFFD6 D D D "
                       "V &Yes D D D D  \n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find(" P KAPESPushButton V 50 V 28 V 190 V 475 D D V 1 V 1 D V 0 V 00FF00 V 0 V FFFFD6 D D D "
                       "V ******** D D D D  \n"),
            std::string::npos)
      << shown;
  // Check boxes on the field's row, from the column after its attribute byte.
  EXPECT_NE(shown.find("   P KAPESCheckBox V 60 V 20  V 60 V 100 D D V 1 V 1 D V 0 V 00FF00 D D D D D V O&pt D D D D  \n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("   P KAPESCheckBox V 96 V 20  V 140 V 100 "), std::string::npos) << shown;
  // Fields with choices make no part of their own.
  EXPECT_EQ(shown.find("ANSWER"), std::string::npos);
  expectItemsOfTheClasses(text);

  // As a menu bar: each choice an item with its pull-down (here CONFIRM,
  // whose fields are the same) as a submenu; no buttons.
  pulldownName = "CONFIRM   ";
  reply = makeReply();
  ASSERT_EQ(convert("ORDHDR    B          ", text), 0);
  const std::string menu = readable(text);
  EXPECT_EQ(menu.find("KAPESPushButton"), std::string::npos) << menu;
  // The bar takes the colours of its last field, made after a submenu.
  EXPECT_NE(menu.find(" W KAPESMenuBar D D D D D D V 1 V 1 V ORDHDR     V 0 V 505050 V 0 V E3FFFF D D D V ORDHDR     "
                      "D D D\n"),
            std::string::npos)
      << menu;
  EXPECT_NE(menu.find("  W KAPESMenuItem D D D D D D V 1 V 1 V ORDHDR     D D D D D D D V &Yes D D D D D \n"
                      "   W KAPESSubmenu "),
            std::string::npos)
      << menu;
  expectItemsOfTheClasses(text);
}

// Replies with random bytes changed end in a result, never in a read past
// the reply (the sanitizer build shows any).
TEST_F(DisplayImport, ScrambledRepliesEndInAResult) {
  std::uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  host_.damage = [&](int request, std::string& data) {
    if (request == 2) return;
    for (int k = 0; k < 6; ++k) data[next() % std::min<std::size_t>(data.size(), 1200)] = static_cast<char>(next());
  };
  for (int round = 0; round < 60; ++round) {
    std::string text;
    const int rc = convert(round % 2 ? "ORDSFL    SORDCTL    C" : "CONFIRM   W          ", text);
    EXPECT_TRUE(rc == 0 || rc >= 20) << rc;
  }
}

TEST_F(DisplayImport, TheDesignIsBuiltAndTheTextRemoved) {
  DisplayFileImporter importer(host_);
  ASSERT_EQ(importer.importRecords("ORDHOST", "APPLIB", "ORDDSP", "CONFIRM   W          ", "CONF0000.ODF",
                                   install_.path().string(), 1),
            0);
  EXPECT_EQ(host_.beeps, (std::vector<int>{4, 3}));
  const fs::path design = install_.path() / "CTRL" / "CONF0000.ODF";
  ASSERT_TRUE(fs::exists(design));
  EXPECT_TRUE(fs::is_empty(install_.path() / "TMP"));
  IGUIDOManager restored(design.string().c_str());
  EXPECT_EQ(restored.getNumberOfMainWindows_E(), 1);
  // The design as the store's dump shows it: the window's parts in order.
  plat::ProcessOptions options;
  options.redirectOutput = true;
  plat::Process dump = plat::Process::start(DESIGNDOC, {"dump", design.string()}, options);
  const std::string tree = dump.output().readAll();
  EXPECT_EQ(dump.wait(), 0);
  std::string classes;
  std::istringstream lines(tree);
  for (std::string line; std::getline(lines, line);)
    if (line.find('=') == std::string::npos) classes += line + "\n";
  EXPECT_EQ(classes, "KAPESFrameWindow\n  KAPESCanvas\n    KAPESStaticText\n    KAPESPushButton\n"
                     "    KAPESPushButton\n")
      << tree;
  EXPECT_NE(tree.find("PartName=CONFIRM"), std::string::npos) << tree;

  // No part path: refused before the host is asked.
  host_.beeps.clear();
  EXPECT_EQ(importer.importRecords("ORDHOST", "APPLIB", "ORDDSP", "CONFIRM   W          ", "",
                                   install_.path().string(), 1),
            kapedesign::kImportNoPartPath);
  EXPECT_TRUE(host_.beeps.empty());
  // A record the file does not have: the host's code, no design.
  EXPECT_EQ(importer.importRecords("ORDHOST", "APPLIB", "ORDDSP", "NOSUCH    R          ", "NOSU0000.ODF",
                                   install_.path().string(), 1),
            24);
  EXPECT_FALSE(fs::exists(install_.path() / "CTRL" / "NOSU0000.ODF"));
}

TEST_F(DisplayImport, WithoutAnInstallDirectoryTheConfigurationFolderHoldsIt) {
  testsupport::ScopedEnv config{"OSTRIN_CONFIG_DIR", install_.path().string()};
  const std::string directory = DisplayFileImporter::importDirectory("");
  DisplayFileImporter importer(host_);
  ASSERT_EQ(importer.importRecords("ORDHOST", "APPLIB", "ORDDSP", "ORDHDR    R          ", "ORDH0000.ODF", "", 1), 0);
  EXPECT_TRUE(fs::exists(fs::path(directory) / "CTRL" / "ORDH0000.ODF"));
  IGUIDOManager restored((fs::path(directory) / "CTRL" / "ORDH0000.ODF").string().c_str());
  // A plain record: its parts and buttons are the design's windows.
  EXPECT_EQ(restored.getNumberOfMainWindows_E(), 7);
}

// The same import through the daemon and the stand-in host's servers.
class DisplayImportOnHost : public hosttest::ServedHostTest {
protected:
  DisplayImportOnHost() : ServedHostTest("ORDHOST", "importserved") {}
  void SetUp() override {
    ServedHostTest::SetUp();
    ASSERT_EQ(NylConnectXCB(server_), 0);
    ASSERT_EQ(signon(server_), 0);
  }
  void TearDown() override {
    Signoff("localhost");
    ServedHostTest::TearDown();
  }
  testsupport::TempDir install_{"importserved-install"};
};

TEST_F(DisplayImportOnHost, TheServedHostGivesTheSameText) {
  putFixture(hostRoot_.path());
  kapedesign::ImportHost host;
  DisplayFileImporter importer(host);
  std::string text;
  ASSERT_EQ(importer.convertToText("localhost", "APPLIB", "ORDDSP", "ORDSFL    SORDCTL    C", 1, text), 0);
  EXPECT_EQ(readable(text), expectedTexts()[1]);
  ASSERT_EQ(importer.importRecords("localhost", "APPLIB", "ORDDSP", "CONFIRM   W          ", "CONF0000.ODF",
                                   install_.path().string(), 1),
            0);
  EXPECT_TRUE(fs::exists(install_.path() / "CTRL" / "CONF0000.ODF"));
  // The field reply's user space is gone.
  EXPECT_FALSE(hostsim::readUserSpace("QUSER", "QNYLFLRJ"));
  // No such display file: the host's code 10 (qualifier 2 of the dialog).
  EXPECT_EQ(importer.convertToText("localhost", "APPLIB", "NOFILE", "A         R          ", 1, text),
            kapedesign::kImportNoDescription);
}

// The dialog over the served host: the host tree's lists, the record
// formats of the display file, the selection rules and an import into the
// catalog.
class Catalog : public kapedesign::ImportCatalog {
public:
  bool containsPart(const std::string& name) const override {
    return std::any_of(parts.begin(), parts.end(), [&](const auto& p) { return p.first.name == name; });
  }
  void addEntry(const kapedesign::ImportedPart& part, bool palette) override { parts.emplace_back(part, palette); }
  std::vector<std::pair<kapedesign::ImportedPart, bool>> parts;
};

TEST_F(DisplayImportOnHost, TheDialogListsSelectsAndImports) {
  // The designer's module code: its texts and install variable.
  static char program[] = "/opt/bin/kapedesign";
  static char* argv[] = {program, nullptr};
  IApplication::current().setArgs(1, argv);
  putFixture(hostRoot_.path());
  testsupport::ScopedEnv install{getProductDirVariableName().c_str(), install_.path().string()};
  std::vector<std::string> messages;
  setMessageBoxAnswer([&](const IMessageBoxRequest& r) {
    messages.push_back(r.text.str());
    return IMessageBox::ok;
  });
  Catalog catalog;
  {
    ImportDialog dialog(nullptr, &catalog);
    dialog.goToPath("localhost>APPLIB/ORDDSP");
    // One column of names, each with its kind's icon from the part model's
    // pictures or the standard file icon, filling the list's inside.
    std::vector<std::string> names;
    std::vector<unsigned long> icons;
    std::vector<bool> ownPicture;
    for (IContainerObject* o : dialog.recordList().allObjects()) {
      names.push_back(o->iconText().str());
      icons.push_back(o->iconId());
      ownPicture.push_back(!o->iconPicture().isNull());
      if (o->iconId()) {
        EXPECT_EQ(o->iconLibrary()->fileName().str(), "kapectrr");
      }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ORDHDR", "ORDSFL", "ORDCTL", "CONFIRM"}));
    EXPECT_EQ(icons, (std::vector<unsigned long>{1006, 1029, 0, 1008}));  // RECORD, SFL, SFLCTL, WINDOW
    EXPECT_EQ(ownPicture, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(dialog.recordList().numberOfColumns(), 0u);
    EXPECT_GE(long(dialog.recordList().columnWidth(0)), dialog.recordList().size().width() - 4);
    EXPECT_EQ(dialog.recordList().font().name().str(), "Helv");
    EXPECT_EQ(dialog.recordList().font().pointSize(), 8u);
    // The dialog itself shows the designer's font.
    QWidget nice;
    NylGlobal::setNiceFont(&nice);
    EXPECT_EQ(dialog.impl().widget->font(), nice.font());
    EXPECT_TRUE(dialog.impl().widget->testAttribute(Qt::WA_SetFont)) << "set on the dialog, not inherited";
    EXPECT_EQ(kapedesign::recordKindIcon("MNUBAR"), 1015u);
    // The server's libraries and the library's display files in the tree.
    std::vector<std::string> tree;
    for (IContainerObject* o : dialog.tree().allObjects()) tree.push_back(o->iconText().str());
    EXPECT_EQ(tree, (std::vector<std::string>{"localhost", "APPLIB", "ORDDSP"}));

    auto pick = [&](int index) {
      IContainerObject* o = dialog.recordList().allObjects().at(index);
      dialog.recordList().deselectAll();
      dialog.recordList().setCursor(o);
      dialog.recordList().setSelected(o);
    };
    auto& partName = dynamic_cast<IEntryField&>(*dialog.windowWithId(ImportDialog::kPartNameId));
    auto* importButton = dialog.windowWithId(ImportDialog::kImportId);
    pick(2);  // a control record is not imported on its own
    EXPECT_EQ(partName.text().str(), " ");
    EXPECT_FALSE(importButton->isEnabled());
    pick(3);
    EXPECT_EQ(partName.text().str(), "CONFIRM");
    EXPECT_TRUE(importButton->isEnabled());
    EXPECT_EQ(dialog.pathField().text().str(), "localhost>APPLIB/ORDDSP/CONFIRM");
    saveWindowAsPng(dialog, (fs::path(IMPORT_PICTURES_DIR) / "import-dialog.png").string().c_str());

    dialog.importSelected();
    EXPECT_EQ(dialog.partFilePath(), (install_.path() / "CTRL" / "CONFIRM0.ODF").string());
    EXPECT_TRUE(fs::exists(dialog.partFilePath()));
    ASSERT_EQ(catalog.parts.size(), 1u);
    EXPECT_EQ(catalog.parts[0].first.name, "CONFIRM");
    EXPECT_EQ(catalog.parts[0].first.partFilePath, dialog.partFilePath());
    EXPECT_TRUE(catalog.parts[0].first.allFrameWindows);
    EXPECT_TRUE(catalog.parts[0].second);  // and on the palette
    EXPECT_TRUE(messages.empty()) << messages.front();
    const std::string picture = (fs::path(IMPORT_PICTURES_DIR) / "import-dialog-imported.png").string();
    saveWindowAsPng(dialog, picture.c_str());

    // The same name again: refused before the host is asked.
    dialog.importSelected();
    EXPECT_EQ(catalog.parts.size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The catalog has an entry of this name already.");
    // A display file the host does not have: its message.
    dialog.goToPath("localhost>APPLIB/NOFILE");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(dialog.recordList().allObjects().empty());
    dialog.pathField().setText("localhost>APPLIB");
    dialog.close();
    QCoreApplication::processEvents();
  }
  // The next dialog starts with the path of the last one.
  {
    ImportDialog again(nullptr, &catalog);
    EXPECT_EQ(again.pathField().text().str(), "localhost>APPLIB");
  }
  setMessageBoxAnswer(nullptr);
}


// The icon button opens the catalog forms' Browse: icon files that exist,
// listed under their description, a name typed without extension taken as
// an ".ico"; the icon view shows the file confirmed.
TEST_F(DisplayImportOnHost, TheIconButtonBrowsesForAnIconFileThatExists) {
  IApplication::current().setUserResourceLibrary("KAPERC");
  static char program[] = "/opt/bin/kapedesign";
  static char* argv[] = {program, nullptr};
  IApplication::current().setArgs(1, argv);
  const fs::path picture = install_.path() / "part.ico";
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(picture.string()), "PNG"));
  Catalog catalog;
  ImportDialog dialog(nullptr, &catalog);
  const struct {
    std::string typed, iconFile;
  } cases[] = {{"part", picture.string()}, {"missing", picture.string()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string filter, startName, title;
    std::vector<std::string> messages;
    setMessageBoxAnswer([&](const IMessageBoxRequest& r) {
      messages.push_back(r.text.str());
      return IMessageBox::ok;
    });
    setModalAnswer([&](IFrameWindow& w) {
      auto* files = dynamic_cast<IFileDialog*>(&w);
      if (!files) return;
      title = files->text().str();
      filter = files->windowWithId(IFileDialog::kFilterList)->text().str();
      startName = files->windowWithId(IFileDialog::kNameField)->text().str();
      files->windowWithId(IFileDialog::kNameField)->setText(IString((install_.path() / c.typed).string()));
      dynamic_cast<IPushButton*>(files->windowWithId(IFileDialog::kOK))->click();
      files->dismiss(2);
    });
    dialog.chooseIconFile();
    setModalAnswer({});
    setMessageBoxAnswer(nullptr);
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(filter, "Icon files(*.ico)");
    EXPECT_EQ(fs::path(startName).filename(), "*.ICO");
    EXPECT_EQ(dialog.iconView().iconFile().str(), c.iconFile);
    // A name no file has is refused in the file dialog.
    EXPECT_EQ(messages.size(), c.typed == "missing" ? 1u : 0u);
  }
}

// Help asked for (F1) on the host tree or the record list shows the panel
// whose id is that container's; the path field has no such help.
TEST_F(DisplayImportOnHost, HelpOnEachContainerShowsItsOwnPanel) {
  IApplication::current().setUserResourceLibrary("KAPERC");
  const fs::path library = install_.path() / "designerhelp.hlp";
  std::ofstream(library) << ".panel 24005 Hosts\n<p>The host tree.</p>\n.panel 24006 Records\n<p>The records.</p>\n";
  IFrameWindow designer(IString("designer"), 5);
  IHTMLHelpWindow help(&designer);
  help.addLibraries(library.string().c_str());
  NylGlobal::pNylHelp = &help;
  Catalog catalog;
  {
    ImportDialog dialog(nullptr, &catalog);
    const struct {
      IWindow* control;
      unsigned long shown;
    } cases[] = {{&dialog.pathField(), 0},
                 {&dialog.tree(), kapetext::kServersTheirLibrariesTheirDisplayFiles},
                 {&dialog.recordList(), kapetext::kRecordFormatsDisplayFileMarkOnes}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.shown);
      QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
      QApplication::sendEvent(c.control->impl().widget, &f1);
      EXPECT_EQ(help.shownPanel(), c.shown);
    }
  }
  NylGlobal::pNylHelp = nullptr;
  help.hide();
}
}  // namespace
