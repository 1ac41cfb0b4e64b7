// A design with a part of every type, each stored attribute of each part
// given a value other than its default, saved, its executable definitions
// written and opened by the run time: every attribute the live part answers
// through the run time's C interface is the value the design gave it, and
// the design saved a second time is the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gui/controlkit/parttypes.h"
#include "gui/kapecg/kapecg.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/pwindow.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/buildpath.h"
#include "platform/testsupport/scriptrun.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"
#include "runtime/apprun/context.h"
#include "runtime/apprun/definitions.h"
#include "runtime/apprun/partfactory.h"
#include "runtime/apprun/vuvrt.h"
#include "runtime/partrun/partlibrary.h"

namespace fs = std::filesystem;

namespace {

// One object of the design's keyword text: its class, its attributes by
// keyword (the first line of a keyword that comes more than once).
struct StoredPart {
  std::string className;
  std::map<std::string, std::string> values;
};

std::string keywordOf(const std::string& line, std::string& value) {
  const std::size_t start = line.find_first_not_of(' ');
  const std::size_t equals = line.find('=');
  if (start == std::string::npos || equals == std::string::npos) return "";
  value = line.substr(equals + 1);
  while (!value.empty() && value.back() == '\r') value.pop_back();
  return line.substr(start, equals - start);
}

std::string hex8(unsigned long v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lX", v);
  return text;
}

unsigned long hexValue(const std::string& text) { return std::strtoul(text.c_str(), nullptr, 16); }

// The part's colour areas: distinct colours, none the default.
std::string colourAreas(int part) {
  std::string words;
  for (int area = 0; area < 20; ++area) words += (area ? " " : "") + hex8(0x102030ul + 0x010101ul * area + 0x040000ul * part);
  return words;
}

// The non-default value of every stored attribute by its keyword: from its
// stored value and the part's number in the file. Keywords that name the
// part's place in the file (its version, identifier, children and list
// counts) and its event links, which need a program, keep their values.
using Change = std::function<std::string(const std::string& old, int part)>;
const std::map<std::string, Change>& changes() {
  auto fixed = [](const char* v) { return Change([v](const std::string&, int) { return std::string(v); }); };
  auto numbered = [](const char* prefix) {
    return Change([prefix](const std::string&, int part) { return std::string(prefix) + std::to_string(part); });
  };
  auto plus = [](long n) { return Change([n](const std::string& old, int) { return std::to_string(std::stol(old) + n); }); };
  auto flipped = [](unsigned long bits) {
    return Change([bits](const std::string& old, int) { return hex8(hexValue(old) ^ bits); });
  };
  static const std::map<std::string, Change> table = {
      {"Width", plus(9)}, {"Height", plus(7)}, {"Left", plus(5)}, {"Bottom", plus(3)},
      {"[Styles]", flipped(0x4)}, {"[ExtStyles]", flipped(0x400)},
      // Disabled, links allowed, drag and drop enabled; no client area (a
      // client area takes its frame's place).
      {"[TolqaStyles]", Change([](const std::string& old, int) {
         return hex8((hexValue(old) ^ (0x1 | 0x40 | 0x400 | 0x800)) & ~0x80ul);
       })},
      // Names in capitals, as the run time looks them up.
      {"PartName", Change([](const std::string& old, int part) {
         std::string name = part == 0 ? std::string("EVERYPART") : "N" + old;
         for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         return name;
       })},
      {"ColorAreas", Change([](const std::string&, int part) { return colourAreas(part); })},
      {"[ShortcutKey]", fixed("65")}, {"[LinkName]", fixed("EVERYPART")}, {"[TooltipText]", numbered("Tip of ")},
      {"Text", numbered("Text & no ")}, {"FontName", fixed("Courier")}, {"[FontFlags]", fixed("00000001")},
      {"FontSize", fixed("12")}, {"FileName", numbered("picture")}, {"[IconFilePath]", fixed("main.ico")},
      {"[DBRefName]", fixed("CUSTFILE")}, {"[ItemKey]", fixed(":")}, {"FieldLength", fixed("30")},
      {"DBFieldLength", fixed("31")}, {"Delimiter", fixed(",")}, {"HSpacing", fixed("9")},
      {"[Attributes]", flipped(0x30)}, {"Item", fixed("PRICE")}, {"AppName", fixed("SHOP")}, {"Topic", fixed("STOCK")},
      {"DataType", fixed("2")}, {"[DataLength]", fixed("7")}, {"[DecimalPlaces]", fixed("2")},
      {"[DBDataType]", fixed("1")}, {"[DBDataLength]", fixed("5")}, {"[DBDecimalPlaces]", fixed("1")},
      {"[Edit]", fixed("1")}, {"[EditCode]", fixed("J")}, {"[EditCodeParm]", fixed("3")}, {"[DBEdit]", fixed("2")},
      {"[DBEditCode]", fixed("K")}, {"[DBEditCodeParm]", fixed("2")}, {"[CurrencySymbol]", fixed("EUR")},
      {"[EditWord]", fixed("0  .  ")}, {"[DBEditWord]", fixed("0 . ")}, {"[DecimalSymbol]", fixed(",")},
      {"[ThousandSeparator]", fixed(".")}, {"[OutputCurrencySymbol]", fixed("E")}, {"[ValidityCheck]", fixed("1")},
      {"[CompareOp]", fixed("4")}, {"[DBCompareOp]", fixed("3")}, {"[CompareValue]", fixed("10")},
      {"[DBCompareValue]", fixed("11")}, {"[RangeMin]", fixed("1")}, {"[DBRangeMin]", fixed("2")},
      {"[RangeMax]", fixed("99")}, {"[DBRangeMax]", fixed("98")}, {"[ValidationMsg]", fixed("Out of range")},
      {"[Flags]", flipped(0x1)}, {"Flags", flipped(0x1)}, {"[Item]", fixed("First item")}, {"[MPButtons]", fixed("7")},
      {"Volume", fixed("0")}, {"[PositionIndicator]", fixed("0")}, {"_ul_MaxBytes", fixed("500")},
      {"[NumOfIncrements]", fixed("20")}, {"[IncrementSpacing]", fixed("6")}, {"Maximum", fixed("90")},
      {"Minimum", fixed("5")}, {"[TickNumberLabel]", fixed("Ticks")}, {"[ColumnWidth]", fixed("40")},
      {"SubfileStyles", flipped(0x2)}, {"FirstRecTipText", fixed("First")}, {"PageUpTipText", fixed("Up")},
      {"PrevRecTipText", fixed("Back")}, {"NextRecTipText", fixed("On")}, {"PageDownTipText", fixed("Down")},
      {"LastRecTipText", fixed("Last")}, {"Interval", fixed("250")}, {"Multiplier", fixed("3")},
      {"CompName", fixed("ORDERS")}, {"[CompInstan]", fixed("SECOND")}, {"RefPart", fixed("PRICE")},
      {"RefParent", fixed("MAIN")}, {"RefAttr", fixed("TEXT")}, {"AttrValue", fixed("1")}, {"NotScrWin", fixed("MAIN")},
      {"NotScrPart", fixed("PRICE")}, {"NotScrEvt", fixed("CHANGE")}, {"GraphStyles", flipped(0x100)},
      {"[XAxisLabel]", fixed("Months")}, {"[YAxisLabel]", fixed("Units")}, {"CalendarStyles", fixed("02904010")},
      {"Range", fixed("60")}, {"StepSize", fixed("5")}, {"Pane1", fixed("100")}, {"Pane2", fixed("200")},
      {"Pane3", fixed("300")}, {"Pane4", fixed("400")}, {"Pane5", fixed("500")}, {"VisibleItems", fixed("15")},
      {"[JarName]", fixed("bean.jar")}};
  return table;
}

const std::set<std::string>& keptKeywords() {
  static const std::set<std::string> kept = {"[MinorVersion]", "MinorVersion", "[FileVersion]", "[PWindowID]",
                                             "[Count]",        "Count",        "[ID]",          "BEGIN_OBJECT",
                                             "END_OBJECT",     "[EventNames]", "[ActionSubroutineNames]"};
  return kept;
}

// The design's keyword text with every attribute changed; the parts as
// changed, by name. A keyword the table doesn't know is returned in
// `unknown`.
std::string changedDesign(const std::string& text, std::map<std::string, StoredPart>& parts, std::string& unknown) {
  std::istringstream in(text);
  std::string out;
  int number = -1;
  std::vector<StoredPart> current;
  for (std::string line; std::getline(in, line);) {
    std::string value;
    const std::string keyword = keywordOf(line, value);
    if (keyword == "BEGIN_OBJECT") {
      current.push_back(StoredPart{value, {}});
      if (value.rfind("KAPES", 0) == 0) ++number;
    } else if (keyword == "END_OBJECT" && !current.empty()) {
      StoredPart done = current.back();
      current.pop_back();
      if (done.values.count("PartName")) parts[done.values["PartName"]] = done;
    } else if (!current.empty() && current.back().className.rfind("KAPES", 0) == 0 && !keptKeywords().count(keyword)) {
      const auto rule = changes().find(keyword);
      if (rule == changes().end()) {
        unknown += keyword + " ";
      } else {
        const std::string changed = rule->second(value, number);
        line = line.substr(0, line.find('=') + 1) + changed + (line.back() == '\r' ? "\r" : "");
        value = changed;
      }
    }
    if (!current.empty() && !current.back().values.count(keyword)) current.back().values[keyword] = value;
    out += line + "\n";
  }
  return out;
}

// The design file but the count of its saves, which every save advances.
std::string withoutSaveCount(std::string text) {
  const std::size_t at = text.find("[FileVersion]=");
  if (at != std::string::npos) text.erase(at, text.find('\n', at) - at);
  return text;
}

// What the run time answers for an attribute, as text: rc and value.
std::string answer(void* part, const char* name) {
  VUV_ATTR_TYPE type{};
  if (VuvRtQueryObjectAttributeType(part, name, &type) != 0) return "";
  if (type == VUV_STRING) {
    const char* text = nullptr;
    const std::int32_t rc = VuvRtQueryObjectAttributeValue(part, name, type, &text);
    return rc == 0 ? std::string(text ? text : "") : "rc " + std::to_string(rc);
  }
  std::int32_t number = 0;
  const std::int32_t rc = VuvRtQueryObjectAttributeValue(part, name, type, &number);
  return rc == 0 ? std::to_string(number) : "rc " + std::to_string(rc);
}

// The run time's attributes and the stored attribute each answers; the
// part types that answer it otherwise are named with the reason. Only the
// attributes a part's class stores are compared.
struct Expectation {
  const char* attribute;
  const char* keyword;      // the stored attribute, or null for `value`
  const char* value;        // what the run time answers for the design's change
  std::set<std::string> otherwise;
};

std::string stored(const StoredPart& p, const char* keyword) {
  const auto it = p.values.find(keyword);
  return it == p.values.end() ? "" : it->second;
}

const std::vector<Expectation>& expectations() {
  // The canvas, and the notebook on its frame, take the frame's client
  // area from its corner; a non-visual part without a picture of its own
  // stands at (0, 0) unseen; a window and a pop-up menu show when they are
  // opened; a list box keeps whole items; a page's record holds no enabled
  // state and a spin button's text is its value; a menu's record carries no
  // font.
  static const std::vector<Expectation> table = {
      {"LEFT", "Left", nullptr,
       {"KAPESCanvas", "KAPESNotebook", "KAPESDDEClient", "KAPESODBCInterface", "KAPESVComponentReference"}},
      {"WIDTH", "Width", nullptr, {"KAPESCanvas", "KAPESNotebook", "KAPESODBCInterface"}},
      {"HEIGHT", "Height", nullptr, {"KAPESCanvas", "KAPESNotebook", "KAPESODBCInterface", "KAPESListBox"}},
      {"ENABLED", "[TolqaStyles]", "0", {"KAPESNotebookPage", "KAPESNotebookPageCanvas"}},
      {"VISIBLE", "[TolqaStyles]", "1",
       {"KAPESDDEClient", "KAPESODBCInterface", "KAPESVComponentReference", "KAPESFrameWindowCanvas", "KAPESPopUpMenu"}},
      {"TEXT", "Text", nullptr, {"KAPESSpinButton"}},
      {"LABEL", "Text", nullptr, {}},
      {"TIPTEXT", "[TooltipText]", nullptr, {}},
      {"ALLOWLINK", "[TolqaStyles]", "1", {}},
      {"DRAGENABLE", "[TolqaStyles]", "1", {}},
      {"DROPENABLE", "[TolqaStyles]", "1", {}},
      {"FONTNAME", "FontName", nullptr, {"KAPESMenuBar", "KAPESPopUpMenu"}},
      {"FONTSIZE", "FontSize", nullptr, {"KAPESMenuBar", "KAPESPopUpMenu"}},
      {"FONTBOLD", "[FontFlags]", "1", {"KAPESMenuBar", "KAPESPopUpMenu"}},
      {"FILENAME", "FileName", nullptr, {}},
      {"TITLE", "Text", nullptr, {}},
      {"XAXISLABEL", "[XAxisLabel]", nullptr, {}},
      {"YAXISLABEL", "[YAxisLabel]", nullptr, {}},
      {"MTHYRFMT", "Text", nullptr, {}},
      {"TABLABEL", "Text", nullptr, {}},
      {"INTERVAL", "Interval", nullptr, {}},
      {"MAXIMUM", "Maximum", nullptr, {}},
      {"MINIMUM", "Minimum", nullptr, {}},
      {"RANGE", "Range", nullptr, {}},
      {"PAGESIZE", "VisibleItems", nullptr, {}},
      {"TEXTLIMIT", "_ul_MaxBytes", nullptr, {}},
      {"TEXTLIMIT", "[DataLength]", nullptr, {}},
      {"NUMINCRS", "[NumOfIncrements]", nullptr, {}},
      {"INCRSPACE", "[IncrementSpacing]", nullptr, {}},
      {"APPNAME", "AppName", nullptr, {}},
      {"TOPIC", "Topic", nullptr, {}},
      {"ITEM", "Item", nullptr, {}},
      {"VALUE", "Minimum", nullptr, {}},
      {"ADDLINK", "[LinkName]", nullptr, {}},
      {"DATATYPE", "DataType", nullptr, {}},
      {"DATALENGTH", "[DataLength]", nullptr, {}},
      {"DATALENGTH", "FieldLength", nullptr, {}},
      {"DECIMALS", "[DecimalPlaces]", nullptr, {}},
      {"EDIT", "[Edit]", nullptr, {}},
      {"EDITCODE", "[EditCode]", nullptr, {}},
      {"EDITPARM", "[EditCodeParm]", nullptr, {}},
      {"EDITWORD", "[EditWord]", nullptr, {}},
      {"CURRENCYSY", "[CurrencySymbol]", nullptr, {}},
      {"DECIMALSY", "[DecimalSymbol]", nullptr, {}},
      {"THOUSANDSY", "[ThousandSeparator]", nullptr, {}},
      {"VALIDCHECK", "[ValidityCheck]", nullptr, {}},
      {"COMPAREOP", "[CompareOp]", nullptr, {}},
      {"COMPVAL", "[CompareValue]", nullptr, {}},
      {"RANGEMIN", "[RangeMin]", nullptr, {}},
      {"RANGEMAX", "[RangeMax]", nullptr, {}},
  };
  return table;
}

// What a persistent part answers for an attribute, as text; none when it
// answers nothing of that name.
std::optional<std::string> persistentAnswer(partrun::PControl& part, const char* name) {
  try {
    return std::string(part.queryStringAttribute(name, 1));
  } catch (const partrun::PControl::Exception&) {
  }
  try {
    return std::to_string(part.queryULongAttribute(name, 1));
  } catch (const partrun::PControl::Exception&) {
  }
  try {
    return std::to_string(part.queryLongAttribute(name, 1));
  } catch (const partrun::PControl::Exception&) {
  }
  return std::nullopt;
}

// The value the run time answers for a stored text. An entry field's live
// part answers its value in stored form: the design's text is no number of
// its numeric field, so the query shows the run time's message and answers 39.
std::string expectedValue(const Expectation& e, const StoredPart& part, bool live) {
  if (e.value) return e.value;
  if (live && part.className == "KAPESEntryField" && std::string(e.attribute) == "TEXT") return "rc 39";
  return stored(part, e.keyword);
}

TEST(CodeLibrary, EveryAttributeOfEveryPartTypeReachesTheRunTime) {
  testsupport::FreshAccount account("kapecg");
  // The run time's messages are answered, and counted.
  std::vector<std::string> boxes;
  setMessageBoxAnswer([&](const IMessageBoxRequest& box) {
    boxes.push_back(box.text.str());
    return IMessageBox::ok;
  });
  // The part library's pictures are those of the install tree.
  testsupport::ScopedEnv home("OSTRIN_HOME", testsupport::buildPath("stage"));
  fs::copy_file(fs::path(PARTMODEL_FIXTURES) / "everypart.def", account.work() / "everypart.def");
  const std::string designdoc = testsupport::buildPath("tests/designdoc");
  ASSERT_EQ(testsupport::runScript(account.start(designdoc, {"convert", "everypart.def", "DEFAULT.ODF", "--text"}), "")
                .status,
            0);

  // Every stored attribute of every part changed.
  std::map<std::string, StoredPart> parts;
  std::string unknown;
  const std::string design = changedDesign(plat::readFileBytes(account.work() / "DEFAULT.ODF"), parts, unknown);
  EXPECT_EQ(unknown, "") << "keywords without a changed value";
  std::set<std::string> types;
  for (const auto& [name, part] : parts) types.insert(part.className);
  EXPECT_EQ(types.size(), 43u);
  plat::replaceFile(account.work() / "EVERY.ODF", design);

  // Read by the designer's model and saved; saved once more, the same file.
  const fs::path duv = account.work() / "EVERY.DUV";
  try {
    {
      ODFManager first((account.work() / "EVERY.ODF").string().c_str(), 0);
      first.saveObject_E();
      kapecg::writeExecutableDefinitions(*first.getGUIDOMgrObject(), duv);
    }
    const std::string saved = withoutSaveCount(plat::readFileBytes(account.work() / "EVERY.ODF"));
    {
      ODFManager second((account.work() / "EVERY.ODF").string().c_str(), 0);
      second.saveObject_E();
    }
    EXPECT_EQ(withoutSaveCount(plat::readFileBytes(account.work() / "EVERY.ODF")), saved);
  } catch (const MgrException& e) {
    FAIL() << "design: " << e.errorNumber();
  }
  ormel::ormelExceptionFree(ormel::ormelGetGlobalEnvironment());

  // The run time opens the component with the part library; the OLE
  // control and the JavaBean need their outside products for a live part
  // and are read as persistent parts only.
  std::string table;
  for (const auto& type : controlkit::kPartTypes) table += std::string(type.className) + " partrun CPP\n";
  std::ofstream(account.work() / "kapnctrl.tbl") << table;
  fs::create_symlink(fs::path(LANGDOUBLE_DIR) / "liborders.so", account.work() / "libevery.so");
  std::string definitions = plat::readFileBytes(duv);
  std::vector<std::pair<std::string, std::string>> records;  // class, record
  {
    std::istringstream in(definitions);
    std::string kept;
    for (std::string line; std::getline(in, line);) {
      std::string record;
      if (line.rfind("KAPES", 0) == 0 && std::getline(in, record)) {
        const std::string className = line.substr(0, line.find(' '));
        records.emplace_back(className, record);
        if (className == "KAPESOCX" || className == "KAPESJavaBean") continue;
        kept += line + "\n" + record + "\n";
      } else {
        kept += line + "\n";
      }
    }
    plat::replaceFile(duv, kept);
  }
  ASSERT_EQ(records.size(), 43u);
  ASSERT_EQ(VuvRtInitialize(), 0);
  auto& folders = apprun::context()->folders;
  folders.insert(folders.begin(), {account.work(), testsupport::buildPath("stage/lib")});
  apprun::context()->factory = std::make_unique<apprun::PartFactory>(folders);
  void* component = nullptr;
  ASSERT_EQ(VuvRtOpenComponent(nullptr, "EVERY", "A", &component, nullptr, 0), 0);
  std::string wrong, wrongStored;
  std::set<std::string> answered;
  for (const auto& [className, record] : records) {
    const std::string name = record.substr(0, record.find(' '));
    const auto found = parts.find(name);
    ASSERT_NE(found, parts.end()) << name;
    if (className == "KAPESOCX" || className == "KAPESJavaBean") {
      partrun::PControl* made = nullptr;
      ASSERT_EQ(apprun::context()->factory->createPersistent(className, &made), 0);
      std::unique_ptr<partrun::PControl> persistent(made);
      EXPECT_NO_THROW(persistent->restore(record.c_str())) << record;
      EXPECT_EQ(persistent->queryLongAttribute("WIDTH", 0), std::stol(stored(found->second, "Width")));
      continue;
    }
    // The part's record as its persistent part reads it.
    {
      partrun::PControl* made = nullptr;
      ASSERT_EQ(apprun::context()->factory->createPersistent(className, &made), 0) << className;
      std::unique_ptr<partrun::PControl> persistent(made);
      ASSERT_NO_THROW(persistent->restore(record.c_str())) << record;
      for (const Expectation& e : expectations()) {
        if (e.otherwise.count(className) || !found->second.values.count(e.keyword)) continue;
        const std::optional<std::string> got = persistentAnswer(*persistent, e.attribute);
        if (!got) continue;
        const std::string want = expectedValue(e, found->second, false);
        if (*got != want)
          wrongStored += className + " " + e.attribute + " '" + *got + "' not '" + want + "' " + record + "\n";
      }
    }
    void* part = nullptr;
    ASSERT_EQ(VuvRtQueryObjectHandleFromName(component, "EVERYPART", name.c_str(), &part), 0) << name;
    for (const Expectation& e : expectations()) {
      if (e.otherwise.count(className) || !found->second.values.count(e.keyword)) continue;
      const std::string got = answer(part, e.attribute);
      if (got.empty() || got.rfind("rc 38", 0) == 0) continue;  // not answered, or set only
      answered.insert(className);
      const std::string want = expectedValue(e, found->second, true);
      if (got != want) wrong += className + " " + e.attribute + " '" + got + "' not '" + want + "' " + record + "\n";
    }
  }
  EXPECT_EQ(wrong, "");
  EXPECT_EQ(wrongStored, "") << "as the persistent parts read them";
  // Every live part answers some of them but the menus, the component
  // reference and the database interface, whose stored attributes no query
  // gives back as stored.
  std::string silent;
  for (const auto& [className, record] : records)
    if (!answered.count(className) && className != "KAPESOCX" && className != "KAPESJavaBean") silent += className + " ";
  EXPECT_EQ(silent, "KAPESMenuBar KAPESSubmenu KAPESPopUpMenu KAPESVComponentReference KAPESODBCInterface ");
  EXPECT_EQ(boxes.size(), 1u);  // the entry field's invalid value
  VuvRtTerminate();
  setMessageBoxAnswer({});
}

}  // namespace

namespace {

// The part records of a definitions file that the part library cannot
// restore, by class name and part name.
std::string unreadableParts(const fs::path& file, apprun::PartFactory& factory) {
  apprun::Definitions definitions;
  apprun::DefinitionsReader reader(definitions);
  if (reader.readHeader(file.string()) != 0 || reader.readParts() != 0) return "the file ";
  std::string unreadable;
  for (const auto& part : definitions.parts) {
    partrun::PControl* made = nullptr;
    if (factory.createPersistent(part.className, &made) != 0 || !made) {
      unreadable += part.className + " ";
      continue;
    }
    std::unique_ptr<partrun::PControl> persistent(made);
    try {
      persistent->restore(part.record.c_str());
    } catch (...) {
      unreadable += part.className + " " + part.name + " ";
    }
  }
  return unreadable;
}

// The stored definitions of the run time's tests, and those the code
// library writes from the stored designs and part-definition texts, are
// read whole by the part library.
TEST(CodeLibrary, StoredDesignsAndDefinitionsStayReadable) {
  testsupport::FreshAccount account("kapecg");
  apprun::PartFactory factory({account.work(), testsupport::buildPath("stage/lib")});
  for (const auto& entry : fs::directory_iterator(APPRUN_FIXTURES))
    if (entry.path().extension() == ".DUV") {
      SCOPED_TRACE(entry.path().string());
      EXPECT_EQ(unreadableParts(entry.path(), factory), "");
    }
  const std::string designdoc = testsupport::buildPath("tests/designdoc");
  const fs::path designs[] = {fs::path(PARTMODEL_FIXTURES) / "everypart.def",
                              fs::path(PARTMODEL_FIXTURES) / "controls.odf",
                              fs::path(PARTMODEL_FIXTURES) / "oldsubfile.odf",
                              fs::path(PARTMODEL_FIXTURES) / "oldsubfile-text.odf",
                              fs::path(PARTCANVAS_FIXTURES) / "ORDERS.ODF",
                              fs::path(PARTCANVAS_FIXTURES) / "RULES.ODF"};
  int number = 0;
  for (const fs::path& design : designs) {
    SCOPED_TRACE(design.string());
    // A part-definition text becomes a design file first.
    const fs::path file = account.work() / ("STORED" + std::to_string(++number) + ".ODF");
    if (design.extension() == ".def") {
      fs::copy_file(design, account.work() / design.filename(), fs::copy_options::overwrite_existing);
      ASSERT_EQ(testsupport::runScript(
                    account.start(designdoc, {"convert", design.filename().string(), file.filename().string(), "--binary"}),
                    "")
                    .status,
                0);
    } else {
      fs::copy_file(design, file);
    }
    const fs::path duv = account.work() / ("STORED" + std::to_string(number) + ".DUV");
    try {
      ODFManager manager(file.string().c_str(), 0);
      GUIDOManager& parts = *manager.getGUIDOMgrObject();
      // A window's name is one word in the records, as a part's is.
      for (PWindow* w = parts.getNextMainWindow_E(0); w; w = parts.getNextMainWindow_E(1)) {
        std::string name = w->_get_s_Name(parts.environment());
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        w->_set_s_Name(parts.environment(), name.c_str());
      }
      kapecg::writeExecutableDefinitions(parts, duv);
    } catch (const MgrException& e) {
      ADD_FAILURE() << "design: " << e.errorNumber();
      continue;
    }
    ormel::ormelExceptionFree(ormel::ormelGetGlobalEnvironment());
    EXPECT_EQ(unreadableParts(duv, factory), "");
  }
}

}  // namespace

namespace {

// Where two files part, with a little of each from there; empty when the
// same.
std::string firstDifference(const std::string& got, const std::string& want) {
  if (got == want) return "";
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  const std::size_t from = at < 40 ? 0 : at - 40;
  return "byte " + std::to_string(at) + " of " + std::to_string(got.size()) + "/" + std::to_string(want.size()) +
         ": '" + got.substr(from, 80) + "' not '" + want.substr(from, 80) + "'";
}

// What the model writes of a stored design and what the code library writes
// from it, byte for byte: a design of every part type with every attribute
// changed, the part-definition text of every type in both design forms, and
// every stored design of the tests. Each is opened, saved and its
// executable definitions written; the saved design, the definitions and the
// model's description of its parts equal the files kept in fixtures/written (KAPECG_WRITE_EXPECTED names a
// folder to write them into instead), and the saved design saved again is
// the same.
TEST(CodeLibrary, StoredDesignsAndDefinitionsWriteTheSameBytes) {
  testsupport::FreshAccount account("kapecg");
  testsupport::ScopedEnv home("OSTRIN_HOME", testsupport::buildPath("stage"));
  const std::string designdoc = testsupport::buildPath("tests/designdoc");
  fs::copy_file(fs::path(PARTMODEL_FIXTURES) / "everypart.def", account.work() / "everypart.def");
  for (const char* form : {"--binary", "--text"}) {
    const std::string out = std::string("EVERYPART") + (form[2] == 'b' ? "B" : "T") + ".ODF";
    ASSERT_EQ(testsupport::runScript(account.start(designdoc, {"convert", "everypart.def", out, form}), "").status, 0);
  }
  std::map<std::string, StoredPart> parts;
  std::string unknown;
  plat::replaceFile(account.work() / "EVERY.ODF",
                    changedDesign(plat::readFileBytes(account.work() / "EVERYPARTT.ODF"), parts, unknown));
  const std::pair<fs::path, const char*> stored[] = {
      {fs::path(PARTMODEL_FIXTURES) / "controls.odf", "CONTROLS"},
      {fs::path(PARTMODEL_FIXTURES) / "oldsubfile.odf", "OLDSUBFILE"},
      {fs::path(PARTMODEL_FIXTURES) / "oldsubfile-text.odf", "OLDSUBFILET"},
      {fs::path(PARTCANVAS_FIXTURES) / "ORDERS.ODF", "ORDERS"},
      {fs::path(PARTCANVAS_FIXTURES) / "RULES.ODF", "RULES"}};
  for (const auto& [from, name] : stored) fs::copy_file(from, account.work() / (std::string(name) + ".ODF"));

  const char* expectedFolder = std::getenv("KAPECG_WRITE_EXPECTED");
  const fs::path expected = fs::path(KAPECG_FIXTURES) / "written";
  for (const char* name : {"EVERYPARTB", "EVERYPARTT", "EVERY", "CONTROLS", "OLDSUBFILE", "OLDSUBFILET", "ORDERS",
                           "RULES"}) {
    SCOPED_TRACE(name);
    const fs::path design = account.work() / (std::string(name) + ".ODF");
    const fs::path duv = account.work() / (std::string(name) + ".DUV");
    std::string saved;
    try {
      {
        ODFManager first(design.string().c_str(), 0);
        first.saveObject_E();
        kapecg::writeExecutableDefinitions(*first.getGUIDOMgrObject(), duv);
      }
      saved = withoutSaveCount(plat::readFileBytes(design));
      {
        ODFManager second(design.string().c_str(), 0);
        second.saveObject_E();
      }
    } catch (const MgrException& e) {
      ADD_FAILURE() << "design: " << e.errorNumber();
      continue;
    }
    ormel::ormelExceptionFree(ormel::ormelGetGlobalEnvironment());
    // A binary design counts its saves in a field of its own.
    if (saved.rfind("B ", 0) != 0) {
      EXPECT_EQ(firstDifference(withoutSaveCount(plat::readFileBytes(design)), saved), "") << "saved twice";
    }
    const std::string definitions = plat::readFileBytes(duv);
    // The parts as the model describes them, every attribute by name.
    const testsupport::ScriptRun dump = testsupport::runScript(account.start(designdoc, {"dump", design.string()}), "");
    EXPECT_EQ(dump.status, 0) << dump.err;
    const fs::path listing = design.stem().string() + ".dump";
    if (expectedFolder) {
      plat::replaceFile(fs::path(expectedFolder) / design.filename(), saved);
      plat::replaceFile(fs::path(expectedFolder) / duv.filename(), definitions);
      plat::replaceFile(fs::path(expectedFolder) / listing, dump.out);
      continue;
    }
    EXPECT_EQ(firstDifference(dump.out, plat::readFileBytes(expected / listing)), "") << "the description";
    EXPECT_EQ(firstDifference(saved, plat::readFileBytes(expected / design.filename())), "") << "the saved design";
    EXPECT_EQ(firstDifference(definitions, plat::readFileBytes(expected / duv.filename())), "")
        << "the executable definitions";
  }
}

}  // namespace
