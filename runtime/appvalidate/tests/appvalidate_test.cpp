// The build-time validation: the header lines and part entry lines of the
// definitions, the registration table, and the VuvBt questions over a real
// component whose parts the part library restores.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <limits>
#include <regex>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include "gui/controlkit/parttypes.h"
#include "platform/testsupport/testsupport.h"
#include "runtime/appvalidate/component.h"
#include "runtime/appvalidate/definitions.h"
#include "runtime/appvalidate/vuvbt.h"

namespace {

namespace fs = std::filesystem;
using namespace appvalidate;

// A project folder the test works in: the build looks there first for the
// definitions and the registration table.
class ProjectFolder {
public:
  ProjectFolder() : dir_("appvalidate"), was_(fs::current_path()) { fs::current_path(dir_.path()); }
  ~ProjectFolder() {
    VuvBtTerminate();
    fs::current_path(was_);
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_.path() / name) << text; }
  const fs::path& path() const { return dir_.path(); }

private:
  testsupport::TempDir dir_;
  fs::path was_;
};

const char* kTable =
    "# the parts of the fixture\n"
    "KAPESFrameWindow partrun CPP\n"
    "#include \"more.tbl\"\n"
    "KAPESGroupBox partrun CPP x\n";
const char* kMore = "KAPESCheckBox partrun CPP\nKAPESRadioButton partrun CPP\nKAPESComboBox partrun CPP\n";

// FORM.DUV of the run time's tests with the part that has an action link
// named in its header.
std::string formDefinitions() {
  std::string text = testsupport::readFile(fs::path(APPRUN_FIXTURES) / "FORM.DUV");
  text.replace(text.find("PartDefinitions"), 15, "ActionLinkParts 1 2\nPartDefinitions");
  return text;
}

TEST(AppValidateHeader, LinesAreCheckedAndKept) {
  ProjectFolder project;
  project.write("kapnctrl.tbl", "KAPESCheckBox partrun CPP\n");
  duvInitialize();
  struct Case {
    std::vector<std::string> lines;
    bool accepted;
  };
  const Case cases[] = {
      {{"NoMessageID"}, true},
      {{"MessageFile"}, false},
      {{"MessageFile QRPGLESRC"}, true},
      {{"VersionNumber 4 0 0"}, true},
      {{"VersionNumber 4 256 0"}, false},
      {{"VersionNumber 4 65536 0"}, true},
      {{"VersionNumber 400 0 0", "MessageBox 1 7 1 2 3 4 5"}, true},
      {{"VersionNumber 400 0 0", "MessageBox 1 7 1 2 3 4 5 6"}, false},
      {{"VersionNumber 200 0 0", "MessageBox 1 7 1 2 3 4 5 6"}, true},
      {{"VersionNumber 200 0 0", "MessageBox 1 7 1 2 3 4 5"}, false},
      {{"MessageBox 2 7 1 2 3 4 5 6"}, true},
      {{"MessageBox 3 7 1 2 3 4 5 6"}, false},
      {{"MessageReference 1 7 5 %&Hello&%"}, true},
      {{"MessageReference 1 7 4 %&Hello&%"}, false},
      {{"MessageReference 1 7 5x %&Hello&%"}, false},
      {{"MessageReference 1 7 99999999999999999999 %&Hello&%"}, false},
      {{"ActionLinkParts 2 12 13"}, true},
      {{"ActionLinkParts 2 12"}, false},
      {{"ActionLinkParts 2 12 0"}, false},
      {{"Unknown 1"}, false},
  };
  for (const Case& c : cases) {
    GUIDOManagerBT parts(*vendorControlManager());
    bool accepted = true;
    try {
      for (const std::string& line : c.lines) parts.parseHeaderLine(line);
    } catch (const DuvExBadODF&) {
      accepted = false;
    }
    EXPECT_EQ(accepted, c.accepted) << c.lines.back();
  }
  GUIDOManagerBT parts(*vendorControlManager());
  parts.parseHeaderLine("VersionNumber 4 0 0");
  EXPECT_EQ(parts.versionNumbers()[3], 170u);
  parts.parseHeaderLine("MessageReference 1 7 5 %&Hello&%");
  EXPECT_EQ(parts.messageReferences().back().text, "Hello");
  EXPECT_THROW(parts.parseHeaderLine("ActionLinkParts 2 12 0"), DuvExBadODF);
  EXPECT_EQ(parts.numberOfActionLinkParts(), 1u);  // 12 stays

  // Part entry lines: the child count decides the number of words.
  EXPECT_NO_THROW(DuvPartEntry("KAPESCheckBox x 3 1 0"));
  EXPECT_THROW(DuvPartEntry("KAPESCheckBox x 3 1 2 4"), DuvExBadODF);
  EXPECT_THROW(DuvPartEntry(""), DuvExBadODF);
  EXPECT_EQ(DuvPartEntry("KAPESCheckBox x 3 1 zz").numberOfChildren(), 0u);

  // Numbers beyond 32 bits saturate as a 32-bit strtol/strtoul reads them.
  const DuvPartEntry wide("KAPESCheckBox x 3000000000 -3000000000 1 99999999999999999999");
  EXPECT_EQ(wide.id(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(wide.parentId(), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(wide.childIdAt(1), std::numeric_limits<std::int32_t>::max());
  parts.parseHeaderLine("VersionNumber 5000000000 0 -2 -5000000000");
  const std::array<std::uint32_t, 4> saturated = {0xFFFFFFFFu, 0u, 0xFFFFFFFEu, 0xFFFFFFFFu};
  EXPECT_EQ(parts.versionNumbers(), saturated);
  duvTerminate();
}

TEST(AppValidateRegistry, TablesIncludesAndTheirErrors) {
  ProjectFolder project;
  project.write("more.tbl", kMore);
  struct Case {
    const char* name;
    const char* table;
    bool good;
  };
  const Case cases[] = {
      {"quoted include between entries", kTable, true},
      {"bare include", "KAPESFrameWindow partrun CPP\n#include more.tbl\n", true},
      {"empty line", "KAPESFrameWindow partrun CPP\n\nKAPESGroupBox partrun CPP\n", false},
      {"two words", "KAPESFrameWindow partrun\n", false},
      {"include alone", "#include\n", false},
      {"include of three words", "#include more.tbl x\n", false},
      {"comments", "# a comment\n#includes are not this\n#\nKAPESFrameWindow partrun CPP\n", true},
      {"include cycle", "KAPESFrameWindow partrun CPP\n#include kapnctrl.tbl\n", false},
  };
  for (const Case& c : cases) {
    project.write("kapnctrl.tbl", c.table);
    bool good = true;
    try {
      VendorRegistry registry("kapnctrl.tbl");
    } catch (const DuvExBadRegTable&) {
      good = false;
    }
    EXPECT_EQ(good, c.good) << c.name;
  }
  project.write("kapnctrl.tbl", std::string(kTable) + "KAPESCheckBox other CPP\n");
  VendorRegistry registry("kapnctrl.tbl");
  ASSERT_EQ(registry.entries().size(), 6u);
  EXPECT_EQ(registry.entries()[1].className, "KAPESCheckBox");  // the include's entries stand in its place
  EXPECT_STREQ(registry.queryLibraryName("KAPESCheckBox"), "partrun");  // the first entry decides
  EXPECT_STREQ(registry.queryLibraryName("AGREE KAPESCheckBox"), "partrun");
  EXPECT_EQ(registry.queryLibraryName("kapescheckbox"), nullptr);
}

// Includes nest as deep as the tables go: only a cycle ends the reading.
TEST(AppValidateRegistry, IncludesNestWithoutADepthLimit) {
  ProjectFolder project;
  const int depth = 24;
  for (int i = 0; i < depth; ++i)
    project.write("t" + std::to_string(i) + ".tbl", "#include t" + std::to_string(i + 1) + ".tbl\n");
  project.write("t" + std::to_string(depth) + ".tbl", "KAPESCheckBox partrun CPP\n");
  VendorRegistry registry("t0.tbl");
  EXPECT_STREQ(registry.queryLibraryName("KAPESCheckBox"), "partrun");
}

// A library that loads but lacks one of the part entries is a bad type for
// every class it serves, each time it is asked; a lookup by name answers
// null for an entry the library does not have.
TEST(AppValidateLibraries, AMissingEntryIsABadType) {
  ProjectFolder project;
  project.write("kapnctrl.tbl", "KAPESCheckBox partinterface CPP\nKAPESRadioButton partrun CPP\n");
  VendorControlManager manager;
  for (int i = 0; i < 2; ++i) EXPECT_THROW(manager.partLibrary("KAPESCheckBox"), DuvExBadVendorType);
  EXPECT_EQ(manager.libraryCount(), 0u);
  VendorPartLibrary& good = manager.partLibrary("KAPESRadioButton");
  EXPECT_NE(good.entryPoint("createStaticControl"), nullptr);
  EXPECT_EQ(good.entryPoint("noSuchEntry"), nullptr);
  EXPECT_THROW(good.entryPoint(nullptr), DuvExBadVendorDLLProcName);
  // A dynamic part without its part object is a type the library refuses.
  EXPECT_THROW(good.createDControl("KAPESRadioButton", {}), DuvExBadVendorType);
  EXPECT_EQ(good.destroyDControl(nullptr), 0);
}

// One question to the open component: its code, and what it answered as
// text (empty where only the code matters).
struct Question {
  const char* what;
  std::function<int()> ask;
  int code;
  std::function<std::string()> answer = {};
  std::string expected = {};
};

void expectAnswers(const std::vector<Question>& questions) {
  for (const Question& q : questions) {
    EXPECT_EQ(q.ask(), q.code) << q.what;
    if (q.answer) {
      EXPECT_EQ(q.answer(), q.expected) << q.what;
    }
  }
}

std::string text(const char* value) { return value ? value : "(null)"; }

TEST(AppValidateInterface, AComponentAnswersTheCompiler) {
  ProjectFolder project;
  project.write("kapnctrl.tbl", kTable);
  project.write("more.tbl", kMore);
  project.write("FORM.DUV", formDefinitions());
  int valid = -1;
  EXPECT_EQ(VuvBtIsObjectNameValid("FORM", "AGREE", &valid), VUVBT_NOT_INITIALIZED);
  EXPECT_EQ(VuvBtInitialize(nullptr), VUVBT_NO_COMPONENT_NAME);
  ASSERT_EQ(VuvBtInitialize("form.duv"), VUVBT_OK);
  EXPECT_EQ(VuvBtInitialize("OTHER"), VUVBT_ALREADY_OPEN);

  char type = -1, access = -1;
  const char* value = nullptr;
  char *name = nullptr, *window = nullptr, *part = nullptr, *event = nullptr;
  int immediate = -1, number = 0;
  const int pointer = 1;
  const auto isValid = [&] { return std::to_string(valid); };
  const auto typeIs = [&] { return std::to_string(int(type)); };
  const auto nameIs = [&] { return text(name); };
  const auto numberIs = [&] { return std::to_string(number); };
  expectAnswers({
      {"the component's own name", [&] { return VuvBtIsComponentNameValid("FORM", &valid); }, VUVBT_OK, isValid, "1"},
      {"a component name in another case", [&] { return VuvBtIsComponentNameValid("form", &valid); }, VUVBT_OK, isValid,
       "0"},
      {"a window of itself, any case", [&] { return VuvBtIsObjectNameValid(nullptr, "form", &valid); }, VUVBT_OK,
       isValid, "1"},
      {"a part, any case", [&] { return VuvBtIsObjectNameValid("FORM", "agree", &valid); }, VUVBT_OK, isValid, "1"},
      {"no such part", [&] { return VuvBtIsObjectNameValid("FORM", "NOSUCH", &valid); }, VUVBT_OK, isValid, "0"},

      {"an attribute's type", [&] { return VuvBtQueryObjectAttributeType("FORM", "AGREE", "LABEL", &type); }, VUVBT_OK,
       typeIs, "3"},
      {"an unknown attribute", [&] { return VuvBtQueryObjectAttributeType("FORM", "AGREE", "NOSUCH", &type); },
       VUVBT_UNKNOWN_ATTRIBUTE, typeIs, "0"},
      {"no type pointer", [&] { return VuvBtQueryObjectAttributeType("FORM", "AGREE", "LABEL", nullptr); },
       VUVBT_NO_TYPE_POINTER},
      {"no result pointer", [&] { return VuvBtIsObjectAttributeValid("FORM", "AGREE", "LABEL", nullptr); },
       VUVBT_NO_RESULT_POINTER},
      {"an unknown part's attribute", [&] { return VuvBtQueryObjectAttributeType("FORM", "NOSUCH", "LABEL", &type); },
       VUVBT_UNKNOWN_PART},

      {"a stored text", [&] { return VuvBtQueryObjectAttributeValue("FORM", "AGREE", "PARTNAME", 3, &value); },
       VUVBT_OK, [&] { return text(value); }, "AGREE"},
      {"a stored value without its window",
       [&] { return VuvBtQueryObjectAttributeValue(nullptr, "AGREE", "PARTNAME", 3, &value); }, VUVBT_NO_WINDOW_NAME},
      {"a stored value of no type", [&] { return VuvBtQueryObjectAttributeValue("FORM", "AGREE", "PARTNAME", 0, &value); },
       VUVBT_WRONG_TYPE},
      {"a stored value of no part", [&] { return VuvBtQueryObjectAttributeValue("FORM", "NOSUCH", "PARTNAME", 0, &value); },
       VUVBT_UNKNOWN_PART},
      {"a stored value of the component",
       [&] { return VuvBtQueryObjectAttributeValue("FORM", "*COMPONENT", "DSPWIDTH", 1, &value); },
       VUVBT_UNKNOWN_ATTRIBUTE},

      // The windows, then the component itself.
      {"the first window", [&] { return VuvBtQueryParentNameList(0, &name, &immediate); }, VUVBT_OK, nameIs, "FORM"},
      {"the component after the windows", [&] { return VuvBtQueryParentNameList(1, &name, &immediate); }, VUVBT_OK,
       [&] { return text(name) + " " + std::to_string(immediate); }, "*COMPONENT 0"},
      {"beyond the windows", [&] { return VuvBtQueryParentNameList(2, &name, &immediate); }, VUVBT_BEYOND_LIST},
      {"the parts of a window in order, any case, then the end",
       [&] { return VuvBtQueryObjectNameList("form", 5, &name); }, VUVBT_BEYOND_LIST,
       [&] {
         std::string parts;
         for (unsigned k = 0; VuvBtQueryObjectNameList("form", k, &name) == VUVBT_OK; ++k) parts += text(name) + " ";
         return parts;
       },
       "COPY AGREE BOX PLAN COLOR "},
      {"the component as a window", [&] { return VuvBtQueryObjectNameList("*component", 0, &name); }, VUVBT_OK},
      {"beyond the component", [&] { return VuvBtQueryObjectNameList("*COMPONENT", 1, &name); }, VUVBT_BEYOND_LIST},
      {"the parts of no window", [&] { return VuvBtQueryObjectNameList("NOSUCH", 0, &name); }, VUVBT_NO_WINDOW_NAME},

      // The action subroutine of the linked event, numbered, with its link.
      {"a subroutine's number", [&] { return VuvBtQueryActionSubroutineIndex("AGREESEL", &number); }, VUVBT_OK,
       numberIs, "1"},
      {"a subroutine's name in another case", [&] { return VuvBtQueryActionSubroutineIndex("agreesel", &number); },
       VUVBT_UNKNOWN_SUBROUTINE, numberIs, "-1"},
      {"the first subroutine", [&] { return VuvBtQueryActionSubroutineListEntry(0, &name, &number); }, VUVBT_OK, nameIs,
       "AGREESEL"},
      {"beyond the subroutines", [&] { return VuvBtQueryActionSubroutineListEntry(1, &name, &number); },
       VUVBT_BEYOND_LIST},
      {"a subroutine's link",
       [&] { return VuvBtQueryActionSubroutineEventListEntry("AGREESEL", 0, &window, &part, &event); }, VUVBT_OK,
       [&] { return text(window) + " " + text(part) + " " + text(event); }, "FORM AGREE SELECT"},
      {"beyond its links", [&] { return VuvBtQueryActionSubroutineEventListEntry("AGREESEL", 1, &window, &part, &event); },
       VUVBT_BEYOND_LIST},

      // System attributes.
      {"a system attribute's access", [&] { return VuvBtIsSystemAttributeValid("DSPWIDTH", &access); }, VUVBT_OK,
       [&] { return std::to_string(int(access)); }, "1"},
      {"a system attribute's type", [&] { return VuvBtQuerySystemAttributeType("SHDATA", &type); }, VUVBT_OK, typeIs,
       "3"},
      {"a system attribute in another case", [&] { return VuvBtQuerySystemAttributeType("shdata", &type); }, VUVBT_OK,
       typeIs, "0"},
      {"a system value of no type", [&] { return VuvBtIsSystemAttributeValueValid("DSPWIDTH", 0, &pointer, &valid); },
       VUVBT_NO_TYPE_POINTER},
      {"a system value without its value",
       [&] { return VuvBtIsSystemAttributeValueValid("DSPWIDTH", 1, nullptr, &valid); }, VUVBT_NO_VALUE_POINTER},
      {"a system value", [&] { return VuvBtIsSystemAttributeValueValid("MOUSEPOINTER", 1, &pointer, &valid); },
       VUVBT_OK, isValid, "1"},
  });

  int first = 0, second = 0;
  EXPECT_EQ(VuvBtQueryComponentVersion(&first, &second), VUVBT_OK);
  EXPECT_EQ(first, 300);
  EXPECT_EQ(VuvBtTerminate(), VUVBT_OK);
  EXPECT_EQ(VuvBtQueryComponentVersion(&first, &second), VUVBT_NOT_INITIALIZED);
  // Open again: a new manager of the part libraries.
  EXPECT_EQ(VuvBtInitialize("FORM"), VUVBT_OK);
}

// The codes' table of the docs page names each code of the enumeration with
// its number, and no other.
TEST(AppValidateInterface, TheDocsTableOfCodesIsTheEnumeration) {
  const std::string header = testsupport::readFile(CODES_HEADER);
  const std::string page = testsupport::readFile(CODES_PAGE);
  std::set<std::pair<int, std::string>> declared, documented;
  const std::regex member(R"((VUVBT_[A-Z_]+) = (\d+),)"), row(R"(\| (\d+) \| `(VUVBT_[A-Z_]+)` \|)");
  for (auto it = std::sregex_iterator(header.begin(), header.end(), member); it != std::sregex_iterator(); ++it)
    declared.insert({std::stoi((*it)[2]), (*it)[1]});
  for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator(); ++it)
    documented.insert({std::stoi((*it)[1]), (*it)[2]});
  EXPECT_GT(declared.size(), 20u);
  EXPECT_EQ(documented, declared);
}

TEST(AppValidateInterface, DamagedTablesAndDefinitionsAreCodes) {
  ProjectFolder project;
  project.write("FORM.DUV", formDefinitions());
  project.write("kapnctrl.tbl", "KAPESFrameWindow partrun CPP\n\n");
  EXPECT_EQ(VuvBtInitialize("FORM"), VUVBT_DAMAGED_TABLE);
  project.write("kapnctrl.tbl", "KAPESFrameWindow partrun CPP\nKAPESCheckBox partrun CPP\n");
  project.write("BAD.DUV", "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\nKAPESCheckBox x 3 1 0\n");
  EXPECT_EQ(VuvBtInitialize("BAD"), 4);  // a part without its record line, before any window
  EXPECT_EQ(VuvBtInitialize("NOSUCH"), 4);
  // A part type the table does not name: 35 for the questions about it.
  ASSERT_EQ(VuvBtInitialize("FORM"), 0);
  char type = 0;
  EXPECT_EQ(VuvBtQueryObjectAttributeType("FORM", "AGREE", "LABEL", &type), 0);
  EXPECT_EQ(VuvBtQueryObjectAttributeType("FORM", "BOX", "LABEL", &type), 29);  // its window lists it, its type is unknown
}

// Classes of the other kind go through the outside part interface, whose
// stand-in serves a class as the built-in class its interface text names
// (its parts report that class, which the table names too, as the
// installation's table names every built-in class).
TEST(AppValidateInterface, ClassesOfTheInterfaceKindAreServedThroughThePartInterface) {
  ProjectFolder project;
  std::string definitions = formDefinitions();
  definitions.replace(definitions.find("KAPESCheckBox x 3 1 0"), 13, "VendorCheck");
  definitions.replace(definitions.find("KAPESRadioButton x 4"), 16, "VendorRadio");
  definitions.replace(definitions.find("KAPESGroupBox x 5"), 13, "VendorBox");
  definitions.replace(definitions.find("KAPESComboBox x 6"), 13, "VendorCombo");
  project.write("FORM.DUV", definitions);
  project.write("kapnctrl.tbl",
                "KAPESFrameWindow partrun CPP\nKAPESCheckBox partrun CPP\nKAPESRadioButton partrun CPP\n"
                "KAPESGroupBox partrun CPP\nKAPESComboBox partrun CPP\nVendorCheck checklib QPX x CheckBox\n"
                "VendorRadio radiolib QPX x RadioButton\nVendorBox boxlib QPX x GroupBox\n"
                // No class to be served as.
                "VendorCombo combolib QPX\n");
  ASSERT_EQ(VuvBtInitialize("FORM"), 0);
  char type = 0;
  EXPECT_EQ(VuvBtQueryObjectAttributeType("FORM", "COPY", "LABEL", &type), 0);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(VuvBtQueryObjectAttributeType("FORM", "COPY", "NOSUCH", &type), 2);
  EXPECT_EQ(VuvBtQueryObjectAttributeType("FORM", "PLAN", "LABEL", &type), 0);
  EXPECT_EQ(VuvBtQueryObjectAttributeType("FORM", "BOX", "LABEL", &type), 0);
  EXPECT_EQ(VuvBtQueryObjectAttributeType("FORM", "COLOR", "LABEL", &type), 29);
  EXPECT_EQ(VuvBtQueryObjectAttributeType("FORM", "AGREE", "LABEL", &type), 0);
}

}  // namespace

namespace {

// Links without numbers are numbered by their subroutines' names; the links
// of one subroutine are read from the tables once while it stays the one asked.
TEST(AppValidateEvents, SubroutinesAreNumberedByNameAndTheirLinksKept) {
  ProjectFolder project;
  project.write("kapnctrl.tbl", kTable);
  project.write("more.tbl", kMore);
  std::string text = formDefinitions();
  text.replace(text.find("1 1 SELECT 2 AGREESEL -1"), 24, "1 3 SELECT 2 MIDDLE -1 CHANGE 2 ALPHA -1 CLICK 7 MIDDLE -1");
  project.write("FORM.DUV", text);
  duvInitialize();
  {
    ComponentBT component("FORM");
    StaticEventTableManager& events = component.staticEvents();
    ASSERT_EQ(events.numberOfRecords(), 3u);
    EXPECT_EQ(events.recordAt(1)->subroutineNumber, 2u);
    EXPECT_EQ(events.recordAt(2)->subroutineNumber, 1u);
    EXPECT_EQ(events.recordAt(3)->subroutineNumber, 2u);
    EXPECT_EQ(events.recordAt(3)->linkNumber, 7u);
    EXPECT_EQ(events.recordAt(4), nullptr);

    // The window list counts a window's parts as the part name list walks them.
    WindowList windows;
    ASSERT_EQ(windows.build(component.parts()), 0);
    std::size_t listed = 0;
    for (const char* part = nullptr; windows.queryObjectName("FORM", listed, &part) == 0;) ++listed;
    EXPECT_GT(listed, 1u);
    EXPECT_EQ(windows.partCount("FORM"), listed);
    EXPECT_EQ(windows.partCount("form"), 0u);  // window names are matched exactly
    EXPECT_EQ(windows.partCount("NOSUCH"), 0u);
    windows.clear();
    EXPECT_EQ(windows.partCount("FORM"), 0u);

    std::string name;
    int number = 0;
    ASSERT_EQ(component.queryActionSubroutineListEntry(0, &name, &number), 0);
    EXPECT_EQ(name, "ALPHA");
    EXPECT_EQ(number, 1);
    ASSERT_EQ(component.queryActionSubroutineListEntry(1, &name, &number), 0);
    EXPECT_EQ(name, "MIDDLE");
    EXPECT_EQ(component.queryActionSubroutineListEntry(2, &name, &number), 3);
    EXPECT_EQ(name, "");

    EventLinkEntry link;
    ASSERT_EQ(component.queryActionSubroutineEventListEntry("MIDDLE", 1, &link), 0);
    EXPECT_EQ(link.eventName, "CLICK");
    EXPECT_EQ(component.queryActionSubroutineEventListEntry("MIDDLE", 0, &link), 0);
    EXPECT_EQ(events.walks(), 1u);  // the same subroutine again: no new walk
    EXPECT_EQ(component.queryActionSubroutineEventListEntry("ALPHA", 1, &link), 3);
    EXPECT_EQ(events.walks(), 2u);

    // Cursors the tables do not hold.
    StaticEventTableManager::Cursor* cursor = events.newCursor("NONE");
    EXPECT_FALSE(events.nextRecord(cursor));
    EXPECT_EQ(events.recordAtCursor(cursor), nullptr);
    EXPECT_EQ(events.deleteCursor(cursor), 1);
    EXPECT_EQ(events.deleteCursor(cursor), 0);
    EXPECT_THROW(events.recordAtCursor(cursor), StaticEventTableManager::ExInvalidCursor);
    // The error says where it was raised, through the base class.
    try {
      events.recordAtCursor(cursor);
    } catch (const StaticEventTableManager::Exception& e) {
      EXPECT_STREQ(e.location(), "evtblmgs");
      EXPECT_GT(e.number(), 0);
    }
  }  // the component goes before the part libraries' manager
  duvTerminate();
}

}  // namespace

namespace {

// Every definitions file the run time's tests open is one the build reads:
// its header, its parts in their trees, every part restored from its record.
TEST(AppValidateDefinitions, EveryFixtureReadsAndItsPartsRestore) {
  ProjectFolder project;
  std::string table;
  for (const auto& type : controlkit::kPartTypes) table += std::string(type.className) + " partrun CPP\n";
  project.write("kapnctrl.tbl", table);
  duvInitialize();
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(APPRUN_FIXTURES)) {
    if (entry.path().extension() != ".DUV") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    DuvManager reader;
    if (entry.path().filename() == "PRINTS.DUV") {
      // Its eight-word message box stands before its version line: the
      // run time takes it, the build judges it by the rules below level 300.
      EXPECT_THROW(reader.load(entry.path().string()), DuvExBadODF);
      continue;
    }
    ASSERT_NO_THROW(reader.load(entry.path().string()));
    GUIDOManagerBT& parts = reader.parts();
    parts.buildTrees();
    ASSERT_GE(parts.numberOfWindows(), 1u);
    for (std::size_t w = 1; w <= parts.numberOfWindows(); ++w) {
      PersistentPartNode* window = parts.windowAt(w);
      try {
        const std::string names = parts.partNamesOfWindow(window->control()->partName());
        EXPECT_EQ(names.empty(), window->numberOfChildren() == 0) << names;
      } catch (...) {
        ADD_FAILURE() << "window " << w << " does not restore";
      }
    }
  }
  EXPECT_GE(files, 10u);
  duvTerminate();
}

// The tree as a persistent part sees it: through the part libraries' tree
// interface, the parent and the children of each part by position, the
// errors in the interface's own kinds.
TEST(AppValidateDefinitions, PersistentPartsReachTheirRelativesThroughTheTree) {
  ProjectFolder project;
  std::string table;
  for (const auto& type : controlkit::kPartTypes) table += std::string(type.className) + " partrun CPP\n";
  project.write("kapnctrl.tbl", table);
  duvInitialize();
  {
    DuvManager reader;
    ASSERT_NO_THROW(reader.load((fs::path(APPRUN_FIXTURES) / "ORDERS.DUV").string()));
    reader.parts().buildTrees();
    partrun::PControlTree& tree = reader.parts();
    PersistentPartNode* window = reader.parts().windowAt(1);
    partrun::PControl* main = window->control();
    EXPECT_EQ(tree.queryParent(main), nullptr);
    ASSERT_EQ(tree.queryNumberOfChildren(main), 4u);
    std::string names;
    for (std::size_t i = 1; i <= 4; ++i) {
      partrun::PControl* child = tree.queryChild(main, i);
      ASSERT_NE(child, nullptr);
      names += std::string(child->partName()) + " ";
      EXPECT_EQ(tree.queryParent(child), main);
      EXPECT_EQ(tree.queryNumberOfChildren(child), 0u);
      EXPECT_EQ(tree.queryChild(child, 1), nullptr);
    }
    EXPECT_EQ(names, "NAME CITY OK LABEL ");
    EXPECT_EQ(tree.queryChild(main, 5), nullptr);
    EXPECT_EQ(tree.queryChild(main, 0), nullptr);
    // No part of the tree.
    partrun::PControl* stranger = nullptr;
    EXPECT_THROW(tree.queryParent(stranger), partrun::PControlTree::ExBadInput);
    EXPECT_THROW(tree.queryNumberOfChildren(stranger), partrun::PControlTree::ExBadInput);
    EXPECT_THROW(tree.queryChild(stranger, 1), partrun::PControlTree::ExBadInput);
  }
  duvTerminate();
}

}  // namespace

namespace {

// One window of a container, a media panel, a graph and a subfile whose
// second column's field name does not fit its slot.
const char* const kChecksDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 4 2 3 4 5\n"
    "MAIN MAIN 1 0 0 10 10 640 460 0 1 1 %&Checks&% 1 0\n"
    "KAPESContainerControl x 2 1 0\n"
    "BOX MAIN 2 0 393216 10 240 400 220 0 0 0 0 0 1 1 0 0 %&Customers&% 1 0 1 0 1 %&&% 0 0 9 0 0 0 0 0 0 5 3 1 "
    "1 %&1 Name 140 0 0&% 0\n"
    "KAPESMediaPanel x 3 1 0\n"
    "PANEL MAIN 3 0 393216 10 200 280 110 0 0 0 0 1 1 1 0 %&&% 1 1 1 255 0\n"
    "KAPESGraph x 4 1 0\n"
    "GRAPH MAIN 4 0 0 240 260 300 250 1 0 65280 0 0 256 %&Sales&% %&Month&% %&Units&% 0\n"
    "KAPESSubfile x 5 1 2 6 7\n"
    "ORDERS MAIN 5 0 0 10 80 600 360 0 1 1 %&&% 0 0 1 0 0\n"
    "KAPESSubfileEntryField x 6 5 0\n"
    "NUM ORDERS 6 0 65536 0 5 0 0 %&&% 0 %&&% %&&% %&&% %&&% 0 0 %&&% %&&% %&&% NUM %&Number&% 0 1 0 0\n"
    "KAPESSubfileEntryField x 7 5 0\n"
    "CITY ORDERS 7 0 65536 1 8 0 0 %&&% 0 %&&% %&&% %&&% %&&% 0 0 %&&% %&&% %&&% CITYOFORIGIN %&City&% 0 0 0 0\n";

std::string partTable() {
  std::string table;
  for (const auto& type : controlkit::kPartTypes) table += std::string(type.className) + " partrun CPP\n";
  return table;
}

// The compiler's value checks: an arrangement only 1, a view and a panel
// action 1 to 4; a colour index of any number.
TEST(AppValidateInterface, ValueChecksOfArrangementViewPanelActionAndColourIndex) {
  ProjectFolder project;
  project.write("kapnctrl.tbl", partTable());
  project.write("CHECKS.DUV", kChecksDefinitions);
  ASSERT_EQ(VuvBtInitialize("CHECKS"), VUVBT_OK);
  struct Case {
    const char* part;
    const char* attribute;
    int type;
    std::int32_t number;
    int valid;
  };
  const Case cases[] = {
      {"BOX", "ARRANGE", 2, 1, 1},       {"BOX", "ARRANGE", 2, 2, 0},      {"BOX", "ARRANGE", 2, 0, 0},
      {"BOX", "VIEW", 2, 4, 1},          {"BOX", "VIEW", 2, 5, 0},         {"BOX", "VIEW", 2, 0, 0},
      {"PANEL", "PANELMODE", 2, 1, 1},   {"PANEL", "PANELMODE", 2, 0, 0},  {"PANEL", "PANELMODE", 2, 5, 0},
      {"GRAPH", "COLORINDEX", 1, 15, 1}, {"GRAPH", "COLORINDEX", 1, 16, 1}, {"GRAPH", "COLORINDEX", 1, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.part) + " " + c.attribute + " " + std::to_string(c.number));
    int valid = -1;
    EXPECT_EQ(VuvBtIsObjectAttributeValueValid("MAIN", c.part, c.attribute, c.type, &c.number, &valid), VUVBT_OK);
    EXPECT_EQ(valid, c.valid);
  }
}

// A subfile whose column does not fit its column table: the part the build
// keeps answers what its record holds, with no column table.
TEST(AppValidateInterface, ASubfileWithABadColumnKeepsItsRecordsValues) {
  ProjectFolder project;
  project.write("kapnctrl.tbl", partTable());
  project.write("CHECKS.DUV", kChecksDefinitions);
  ASSERT_EQ(VuvBtInitialize("CHECKS"), VUVBT_OK);
  std::int32_t width = 0;
  ASSERT_EQ(VuvBtQueryObjectAttributeValue("MAIN", "ORDERS", "WIDTH", 1, &width), VUVBT_OK);
  EXPECT_EQ(width, 600);
  std::uint32_t headings = 0;
  ASSERT_EQ(VuvBtQueryObjectAttributeValue("MAIN", "ORDERS", "COLUMNHEAD", 2, &headings), VUVBT_OK);
  EXPECT_EQ(headings, 1u);
  const char* table = nullptr;
  ASSERT_EQ(VuvBtQueryObjectAttributeValue("MAIN", "ORDERS", "SUBFILEFLD", 3, &table), VUVBT_OK);
  EXPECT_STREQ(table, "");
}

}  // namespace
