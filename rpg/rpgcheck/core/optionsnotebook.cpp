// The verify options notebook over the prompt-control library: its control
// descriptors, the four pages, the controls with their defaults and value
// checks, the dependencies (the listing options follow OUTPUT, RCACHE
// follows UCACHE), and the show-and-parse flow with the notebook's settings
// kept in the workbench profile.
#include "rpg/rpgcheck/core/optionsnotebook.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/optiontexts.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/toolbase.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "comm/hostquery/promptkit.h"
#include "comm/hostquery/verifyhost.h"

namespace rpgcheck {

namespace {

constexpr const char* kResourceLibrary = "ZOLRIPOR";
constexpr const char* kMessageFile = "zolripod.msg";
constexpr const char* kHelpFile = "zolrcocd.hlp";
constexpr const char* kLogFile = "ZOLERROR.LOG";
constexpr unsigned long kMessageStyle = 2162729;
constexpr const char* kProfileSub = "Application settings";
constexpr const char* kProfileFile = "ZOLCMERROW.INI";
constexpr const char* kSettingsKey = "PV_OPTION_K3";
constexpr const char* kSettingsApplication = "PV_OPTION_K4";
constexpr const char* kUnreadSettings = "V4R2";

// Texts of the resource library.
constexpr unsigned long kTitleText = ripotext::kNotebookTitle;
constexpr unsigned long kInitText = ripotext::kVerifyOptions;

// Messages of the value checks, with their help numbers.
constexpr unsigned long kMsgLines = 22, kHelpLines = 16402;
constexpr unsigned long kMsgPath = 23, kHelpPath = 16403;
constexpr unsigned long kMsgFileName = 24, kHelpFileName = 16404;
constexpr unsigned long kMsgIndent = 25, kHelpIndent = 16405;
constexpr unsigned long kMsgSortTable = 28, kHelpSortTable = 16408;
constexpr unsigned long kMsgSortLibrary = 29, kHelpSortLibrary = 16409;
constexpr unsigned long kMsgSortLibraryAlone = 31, kHelpSortLibraryAlone = 16411;
constexpr unsigned long kMsgDefineName = 48, kHelpDefineName = 27890;

// Answers of check_object_name.
constexpr int kNameValid = 65535, kNameInvalid = 16, kNameEmpty = 48;

// The notebook of this run.
struct notebook_state {
  verify_options* options = nullptr;
  std::string system_name;
  std::string temp_dir = ".";
  std::string indent_text;
  std::string langid_text;
};

notebook_state& ns() {
  static notebook_state s;
  return s;
}

std::string trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// ---- Descriptors -----------------------------------------------------------

const char* const kIndentValues[80] = {"*NONE"};
const char* const kDefineValues[80] = {"*NONE"};
const char* const kAlwnullValues[80] = {"*NO", "*INPUTONLY", "*USRCTL", "*YES"};
const char* const kSortValues[80] = {"*HEX", "*JOB", "*JOBRUN", "*LANGIDUNQ", "*LANGIDSHR"};
const char* const kSortLibraries[80] = {"*LIBL", "*CURLIB"};
const char* const kLanguages[80] = {"*JOBRUN",
                                    "*JOB",
                                    "Afrikaans(AFR)",
                                    "Albanian(SQI)",
                                    "Arabic(ARA)",
                                    "Belgian Dutch(NLB)",
                                    "Belgian French(FRB)",
                                    "Belgium English(ENB)",
                                    "Brazilian Portuguese(PTB)",
                                    "Bulgarian(BGR)",
                                    "Byelorussian(BEL)",
                                    "Canadian French(FRC)",
                                    "Catalan(CAT)",
                                    "Croatian(HRV)",
                                    "Czech(CSY)",
                                    "Danish(DAN)",
                                    "Dutch(NLD)",
                                    "English Australian(ENA)",
                                    "English Upper Case(ENP)",
                                    "Estonian(EST)",
                                    "Farsi(FAR)",
                                    "Finnish(FIN)",
                                    "French(FRA)",
                                    "German(DEU)",
                                    "Greek(ELL)",
                                    "Hebrew(HEB)",
                                    "Hungarian(HUN)",
                                    "Icelandic(ISL)",
                                    "Irish Gaelic(GAE)",
                                    "Italian(ITA)",
                                    "Japanese Katakana(JPN)",
                                    "Korean(KOR)",
                                    "Latvian(LVA)",
                                    "Lithuanian(LTU)",
                                    "Macedonian(MKD)",
                                    "Norwegian - Bokmal(NOR)",
                                    "Norwegian - Nynorsk(NON)",
                                    "Polish(PLK)",
                                    "Portuguese(PTG)",
                                    "Rhaeto-Romanic(RMS)",
                                    "Romanian(ROM)",
                                    "Russian(RUS)",
                                    "Serbian(SRB)",
                                    "Serbian Cyrillic(SRB)",
                                    "Serbian Latin(SRL)",
                                    "Simplified Chinese(CHS)",
                                    "Slovakian(SKY)",
                                    "Slovenian(SLO)",
                                    "Spanish(ESP)",
                                    "Swedish(SVE)",
                                    "Swiss French(FRS)",
                                    "Swiss German(DES)",
                                    "Swiss Italian(ITS)",
                                    "Thai(THA)",
                                    "Traditional Chinese(CHT)",
                                    "Turkish(TRK)",
                                    "Ukrainian(UAB)",
                                    "Urdu(PKB)",
                                    "UK English(ENG)",
                                    "US English(ENU)",
                                    "Vietnamese(VNB)"};

const MRWCHECKBOX_DESC kOutputDesc = {6624, "OUTPUT", ripotext::kCreateListing};
const MRWCHECKBOX_DESC kXrefDesc = {6654, "XREF", ripotext::kCrossReference};
const MRWCHECKBOX_DESC kCpyDesc = {6684, "CPY", ripotext::kCopyMembers};
const MRWCHECKBOX_DESC kDdsDesc = {6714, "DDS", ripotext::kExternallyDescribedFiles};
const MRWCHECKBOX_DESC kExtDesc = {6744, "EXT", ripotext::kExternalReferences};
const MRWNUMSPIN_DESC kLppageDesc = {6774, "LPPAGE", ripotext::kLinesPerPage, 3, 1, 120, 0};
const MRWENTRYFIELD_DESC kPathDesc = {6804, "PATH", ripotext::kDirectory, 20, 0};
const MRWENTRYFIELD_DESC kFnameDesc = {6834, "FNAME", ripotext::kFileName, 20, 0};
const MRWCHECKBOX_DESC kEditlistDesc = {6864, "EDITLIST", ripotext::kShowListingAfterVerifying};
const MRWLABELCOMBOBOX_DESC kIndentDesc = {6894, "INDENT", ripotext::kIndentationMark, 5, kIndentValues};
const MRWCOMBOLISTBOX_DESC kDefineDesc = {6924, "DEFINE", ripotext::kName, 50, kDefineValues, 1};
const MRWLABELCOMBOBOX_DESC kAlwnullDesc = {6954, "ALWNULL", ripotext::kAllowNullValues, 10, kAlwnullValues};
const MRWTWOLABELCOMBOBOX_DESC kSrtseqDesc = {
    691, "SRTSEQ", ripotext::kSortSequence, 10, kSortValues, ripotext::kLibrary, 10, kSortLibraries, 1};
const MRWLABELCOMBOBOX_DESC kLangidDesc = {721, "LANGID", ripotext::kLanguageIdentifier, 10, kLanguages};
const MRWCHECKBOX_DESC kDatetimeDesc = {7014, "DATETIME", ripotext::kDateTimeTimestampFields};
const MRWCHECKBOX_DESC kDbcsDesc = {7044, "DBCS", ripotext::kGraphicFields};
const MRWCHECKBOX_DESC kVarlenDesc = {7074, "VARLEN", ripotext::kVariableLengthFields};
const MRWCHECKBOX_DESC kVardbcsDesc = {7104, "VARDBCS", ripotext::kVariableLengthGraphicFields};
const MRWCHECKBOX_DESC kUcacheDesc = {7134, "UCACHE", ripotext::kKeepHostDescriptionsWorkstation};
const MRWCHECKBOX_DESC kRcacheDesc = {7164, "RCACHE", ripotext::kRefreshKeptDescriptions};

constexpr unsigned long kLppageId = 6774, kPathId = 6804, kFnameId = 6834, kIndentId = 6894, kSrtseqId = 691;

// ---- Checks shared by the controls --------------------------------------------

class value_checker {
public:
  virtual ~value_checker() = default;
  virtual int check_indent_mark(const std::string& text) { return rpgcheck::check_indent_mark(text); }
  // The position of the matching drop-down entry, 65535 a valid object name,
  // 16 an invalid one, 48 an empty text.
  virtual int check_object_name(const std::string& text, const std::vector<std::string>& specials, char* name,
                                bool special_values) {
    std::memset(name, 0, 11);
    const std::string t = trim(text).substr(0, 10);
    if (t.empty()) return kNameEmpty;
    std::memcpy(name, t.data(), t.size());
    if (special_values) {
      for (std::size_t i = 0; i < specials.size(); ++i)
        if (specials[i] == t) return static_cast<int>(i);
    }
    short detail = 0;
    if (VfyCdxName(ns().system_name.c_str(), name, 1, &detail) != 0) return kNameInvalid;
    if (name[0] != '"')
      for (std::size_t i = 0; i < t.size(); ++i)
        name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    return kNameValid;
  }
  virtual int check_name_syntax(const std::string& text) { return rpgcheck::check_name_syntax(text); }
  virtual void show_control_message(IWindow* control, unsigned long message, unsigned long help, unsigned long style) {
    try {
      MsgInfo info(MsgInfo::messageFile, kMessageFile, "Zol", message, 0, "ZOLRIPOW", 1533, style);
      info.show(control, kHelpFile, help, kLogFile);
    } catch (...) {
    }
  }
};

// A refused value: the message over the control, its text selected and
// focused.
int refuse(value_checker& checker, UIparm& control, int field, unsigned long message, unsigned long help) {
  checker.show_control_message(&control, message, help, kMessageStyle);
  control.focusField(field);
  return 0;
}

std::vector<std::string> values_of(MrwValueList list) {
  std::vector<std::string> out;
  for (int i = 0; i < 80 && list[i]; ++i) out.emplace_back(list[i]);
  return out;
}

// ---- Controls --------------------------------------------------------------------

// OUTPUT and UCACHE: a master whose item is written whenever it is enabled.
class master_check_box : public MrwCheckBox, public value_checker {
public:
  using MrwCheckBox::MrwCheckBox;
  void setDefault() override { select(false); }
  int isDefault() override { return !isEnabled(); }
  IString parmValue() override { return isDefault() ? IString(" ") : IString(isSelected() ? "*YES" : "*NO"); }
  void setOptions(const IString& value) override { select(upper(trim(value)).compare(0, 4, "*YES") == 0); }
  using MrwCheckBox::setOptions;
  int dependentsDisabled() override { return isSelected() ? 0 : 1; }
};
using output_check_box = master_check_box;
using use_cache_check_box = master_check_box;

// A listing or conversion option: written only when selected.
class options_check_box : public MrwCheckBox, public value_checker {
public:
  using MrwCheckBox::MrwCheckBox;
  void setDefault() override { select(false); }
  int isDefault() override { return !isEnabled() || !isSelected(); }
  IString parmValue() override { return isDefault() ? IString(" ") : IString("*YES"); }
  void setOptions(const IString& value) override { select(upper(trim(value)).compare(0, 4, "*YES") == 0); }
  using MrwCheckBox::setOptions;
};

class refresh_cache_check_box : public options_check_box {
public:
  using options_check_box::options_check_box;
  IString saveOptions() override {
    if (isDefault()) return IString();
    return IString("@") + IString(helpId()) + "%NO%" + IString(isSelected() ? "*YES" : "*NO");
  }
};

// The spin buttons stay within 1 to 120; a number typed outside them stays
// in the field and is refused here.
class lines_spin : public MrwNumSpin, public value_checker {
public:
  using MrwNumSpin::MrwNumSpin;
  void setDefault() override { setValue(60); }
  int isDefault() override { return !isEnabled() || number() == 60; }
  int verifyValue() override {
    if (helpId() != kLppageId) return 1;
    if (!isValid()) return refuse(*this, *this, 0, kMsgLines, kHelpLines);
    return 1;
  }
};

// Whether a file can be made in a directory: a scratch file of a name that
// does not exist there is created and removed again; nothing of the user's
// is touched.
bool directory_takes_files(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::path scratch = dir / "TMP.TST";
  for (int n = 0; std::filesystem::exists(scratch, ec) && n < 1000; ++n)
    scratch = dir / ("TMP" + std::to_string(n) + ".TST");
  if (std::filesystem::exists(scratch, ec)) return false;
  {
    std::fstream f(scratch, std::ios::in | std::ios::out | std::ios::trunc);
    if (!f) return false;
  }
  std::filesystem::remove(scratch, ec);
  return true;
}

long charsWide(long chars) { return long(IFont().avgCharWidth()) * chars; }

// The directory and file name fields are 200 dialog units wide (a dialog
// unit is a quarter of an average character): room for a path, where the
// descriptor's 20 characters would cut it off.
long pathFieldWidth() { return charsWide(200) / 4; }

// A value window as wide as its descriptor's characters (or its longest
// choice), at the left of its line rather than across the page.
void sizeInChars(UIparm& control, int field, unsigned long chars) {
  control.sizeField(field, ISize(charsWide(long(chars)), control.fieldMinimumSize(field).height()));
}

class path_entry : public MrwEntryField, public value_checker {
public:
  path_entry(const MRWENTRYFIELD_DESC* desc, MrwPageNotebook* page, MrwNotebook* notebook)
      : MrwEntryField(desc, page, notebook) {
    setFieldLimit(0, 256);
    sizeField(0, ISize(pathFieldWidth(), fieldMinimumSize(0).height()));
  }
  void setDefault() override { setFieldText(0, ns().temp_dir.c_str()); }
  int isDefault() override { return !isEnabled() || trim(fieldText(0).str()) == ns().temp_dir; }
  IString parmValue() override { return isDefault() ? IString(" ") : IString(trim(fieldText(0).str())); }
  int verifyValue() override {
    if (helpId() != kPathId) return 1;
    std::string dir = trim(fieldText(0).str());
    if (dir.empty()) return 1;
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    if (!directory_takes_files(dir)) return refuse(*this, *this, 0, kMsgPath, kHelpPath);
    return 1;
  }
};

class file_name_entry : public MrwEntryField, public value_checker {
public:
  file_name_entry(const MRWENTRYFIELD_DESC* desc, MrwPageNotebook* page, MrwNotebook* notebook)
      : MrwEntryField(desc, page, notebook) {
    setFieldLimit(0, 256);
    sizeField(0, ISize(pathFieldWidth(), fieldMinimumSize(0).height()));
  }
  void setDefault() override { setFieldText(0, "VERIFY.LST"); }
  int isDefault() override { return !isEnabled() || trim(fieldText(0).str()) == "VERIFY.LST"; }
  IString parmValue() override { return isDefault() ? IString(" ") : IString(trim(fieldText(0).str())); }
  int verifyValue() override {
    if (helpId() != kFnameId) return 1;
    const std::string name = trim(fieldText(0).str());
    if (name.empty()) {
      setFieldText(0, "VERIFY.LST");
      return 1;
    }
    // The name is tried in a directory of its own, where no file of the
    // user's can be in the way.
    std::error_code ec;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path(ec) / ("rpgnb" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(dir, ec);
    bool usable = false;
    if (name.find_first_of("/\\") == std::string::npos && name != "." && name != "..") {
      const std::filesystem::path file = dir / name;
      {
        std::ofstream f(file);
        usable = static_cast<bool>(f);
      }
      std::filesystem::remove(file, ec);
    }
    std::filesystem::remove_all(dir, ec);
    if (!usable) return refuse(*this, *this, 0, kMsgFileName, kHelpFileName);
    return 1;
  }
};

class indent_combo : public MrwLabelComboBox, public value_checker {
public:
  indent_combo(const MRWLABELCOMBOBOX_DESC* desc, MrwPageNotebook* page, MrwNotebook* notebook)
      : MrwLabelComboBox(desc, page, notebook) {
    setFieldLimit(0, 5);
    sizeInChars(*this, 0, desc->maxLength);
  }
  void setDefault() override { setText("*NONE"); }
  int isDefault() override { return !isEnabled() || upper(trim(text().str())) == "*NONE"; }
  int verifyValue() override {
    if (helpId() != kIndentId) return 1;
    std::string t = text().str();
    t.erase(0, std::min(t.find_first_not_of(' '), t.size()));
    ns().indent_text = t;
    if (t.empty() || upper(t).compare(0, 5, "*NONE") == 0) return 1;
    if (!check_indent_mark(t)) return refuse(*this, *this, 0, kMsgIndent, kHelpIndent);
    return 1;
  }
};

class define_list : public MrwComboListBox, public value_checker {
public:
  define_list(const MRWCOMBOLISTBOX_DESC* desc, MrwPageNotebook* page, MrwNotebook* notebook)
      : MrwComboListBox(desc, page, notebook) {
    sizeInChars(*this, 0, desc->maxLength);
  }
  void setDefault() override {
    setComboText("*NONE");
    clearList();
    enableList(false);
    enableButton(1, false);
    enableButton(2, false);
  }
  int isDefault() override { return !isEnabled() || (upper(trim(comboText().str())) == "*NONE" && listCount() == 0); }
  // A new name of the list is checked first.
  void add() override {
    const std::string name = trim(comboText().str());
    if (check_name_syntax(name) != 32) {
      refuse(*this, *this, 0, kMsgDefineName, kHelpDefineName);
      return;
    }
    enableList(true);
    enableButton(1, true);
    enableButton(2, true);
    MrwComboListBox::add();
  }
};

class alwnull_combo : public MrwLabelComboBox, public value_checker {
public:
  alwnull_combo(const MRWLABELCOMBOBOX_DESC* desc, MrwPageNotebook* page, MrwNotebook* notebook)
      : MrwLabelComboBox(desc, page, notebook) {
    sizeInChars(*this, 0, desc->maxLength);
  }
  void setDefault() override { setText("*NO"); }
  int isDefault() override { return !isEnabled() || upper(trim(text().str())) == "*NO"; }
  int verifyValue() override { return 1; }
};

class srtseq_combo : public MrwTwoLabelComboBox, public value_checker {
public:
  srtseq_combo(const MRWTWOLABELCOMBOBOX_DESC* desc, MrwPageNotebook* page, MrwNotebook* notebook)
      : MrwTwoLabelComboBox(desc, page, notebook) {
    sizeInChars(*this, 0, desc->objectMaxLength);
    sizeInChars(*this, 1, desc->libraryMaxLength);
  }
  void setDefault() override {
    setObjectText("*HEX");
    setLibraryText("");
  }
  int isDefault() override {
    return !isEnabled() || (upper(trim(objectText().str())) == "*HEX" && trim(libraryText().str()).empty());
  }
  void setUipFocus() override {}
  int verifyValue() override {
    if (helpId() != kSrtseqId) return 1;
    char name[11];
    const int object = check_object_name(objectText().str(), values_of(kSortValues), name, true);
    if (object == kNameInvalid) return refuse(*this, *this, 0, kMsgSortTable, kHelpSortTable);
    const int library = check_object_name(libraryText().str(), values_of(kSortLibraries), name, true);
    if (library == kNameInvalid) return refuse(*this, *this, 1, kMsgSortLibrary, kHelpSortLibrary);
    if (library != kNameEmpty && object != kNameValid)
      return refuse(*this, *this, 0, kMsgSortLibraryAlone, kHelpSortLibraryAlone);
    return 1;
  }
};

class langid_combo : public MrwLabelComboBox, public value_checker {
public:
  langid_combo(const MRWLABELCOMBOBOX_DESC* desc, MrwPageNotebook* page, MrwNotebook* notebook)
      : MrwLabelComboBox(desc, page, notebook) {
    setFieldLimit(0, 26);
    sizeInChars(*this, 0, desc->maxLength);
  }
  void setDefault() override { setText("*JOBRUN"); }
  int isDefault() override {
    std::string t = text().str();
    t.erase(0, std::min(t.find_first_not_of(' '), t.size()));
    ns().langid_text = t;
    return !isEnabled() || upper(trim(t)) == "*JOBRUN";
  }
  int verifyValue() override { return 1; }
};

// ---- Pages -------------------------------------------------------------------------

struct group {
  unsigned long title;  // 0 untitled
  int first, last;
};

class verify_options_page : public MrwPageNotebook {
public:
  verify_options_page(unsigned long id, IWindow* parent, MrwNotebook* notebook, unsigned long tab)
      : MrwPageNotebook(id, parent, notebook, tab), id_(id) {}
  void fill_page();

private:
  template <class C, class D>
  C* add(const D* desc) {
    C* c = new C(desc, this, notebook());
    control(next_++) = c;
    return c;
  }
  void layout(const std::vector<group>& groups);
  unsigned long id_;
  int next_ = 0;
};

void verify_options_page::layout(const std::vector<group>& groups) {
  for (const group& g : groups) {
    IString title;
    try {
      if (g.title && notebook()->mriDll()) title = notebook()->mriDll()->loadString(g.title);
    } catch (const IException&) {
    }
    groupLayout(title.c_str(), g.first, g.last);
  }
}

void verify_options_page::fill_page() {
  switch (id_) {
    case 6559: {
      auto* output = add<output_check_box>(&kOutputDesc);
      UIparm* dependents[] = {add<options_check_box>(&kXrefDesc),    add<options_check_box>(&kCpyDesc),
                              add<options_check_box>(&kDdsDesc),     add<options_check_box>(&kExtDesc),
                              add<lines_spin>(&kLppageDesc),         add<path_entry>(&kPathDesc),
                              add<file_name_entry>(&kFnameDesc),     add<indent_combo>(&kIndentDesc),
                              add<options_check_box>(&kEditlistDesc)};
      for (UIparm* d : dependents) output->addDepUIparm(d);
      layout({{ripotext::kListingGroup, 0, 0}, {ripotext::kListingContents, 1, 8}, {0, 9, 9}});
      break;
    }
    case 6557:
      add<define_list>(&kDefineDesc);
      layout({{ripotext::kConditionNames, 0, 0}});
      break;
    case 6558:
      add<alwnull_combo>(&kAlwnullDesc);
      add<srtseq_combo>(&kSrtseqDesc);
      add<langid_combo>(&kLangidDesc);
      add<options_check_box>(&kDatetimeDesc);
      add<options_check_box>(&kDbcsDesc);
      add<options_check_box>(&kVarlenDesc);
      add<options_check_box>(&kVardbcsDesc);
      layout({{0, 0, 0}, {ripotext::kSortSequenceLanguage, 1, 2}, {ripotext::kTypeConversions, 3, 6}});
      break;
    case 6556: {
      auto* use = add<use_cache_check_box>(&kUcacheDesc);
      use->addDepUIparm(add<refresh_cache_check_box>(&kRcacheDesc));
      layout({{ripotext::kHostDescriptions, 0, 1}});
      break;
    }
    default:
      break;
  }
  // The stand-in's base controls put themselves at their library default
  // while they are built; ours start at theirs.
  for (int i = 0; i < controlCount(); ++i) controls_[i]->setDefault();
  for (int i = 0; i < controlCount(); ++i) controls_[i]->updateDependents();
  initPageNotebook();
}

class verify_options_notebook : public MrwNotebook {
public:
  using MrwNotebook::MrwNotebook;
  ~verify_options_notebook() override = default;
  IString sourceParameters() override { return IString(); }
  IString commandPlaceholder() override { return IString(); }
};

}  // namespace

int check_indent_mark(const std::string& text) {
  const std::size_t n = text.size();
  if (n > 1 && text.front() == '\'' && text.back() == '\'') {
    int count = 0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
      if (text[i] == '\'') {
        if (i + 2 < n && text[i + 1] == '\'')
          ++i;
        else
          return 0;
      }
      ++count;
    }
    return count <= 2 ? 1 : 0;
  }
  return n <= 2 ? 1 : 0;
}

int check_name_syntax(const std::string& text) {
  const std::string t = upper(trim(text));
  if (t.empty()) return 16;
  const auto national = [](char c) { return c == '$' || c == '@' || c == '#'; };
  if (!(std::isupper(static_cast<unsigned char>(t[0])) || national(t[0]))) return 16;
  for (std::size_t i = 1; i < t.size(); ++i) {
    const char c = t[i];
    if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) && !national(c) &&
        c != '_')
      return 16;
  }
  return 32;
}

int load_notebook_settings(std::string& text) {
  try {
    MerrowProfile profile(kProfileSub, kProfileFile, 0);
    const IString value = profile.elementWithKey(kSettingsKey, kSettingsApplication);
    if (value.empty()) return 1;
    text = value.str();
    return 0;
  } catch (...) {
    return 1;
  }
}

void save_notebook_settings(const std::string& text) {
  try {
    MerrowProfile profile(kProfileSub, kProfileFile, 0);
    profile.addOrReplaceElementWithKey(kSettingsKey, IString(text), kSettingsApplication);
  } catch (...) {
  }
}

int show_verify_options_notebook(IWindow* owner, verify_options& options, const std::string& option_text,
                                 const std::string& system_name) {
  notebook_state& s = ns();
  s.options = &options;
  s.system_name = system_name;
  char temp[257] = {};
  if (UtilGetEnv("MERROWTMPDIR", temp, sizeof temp) != 0 || !temp[0]) std::strcpy(temp, ".");
  s.temp_dir = temp;

  IApplication::current().setUserResourceLibrary(kResourceLibrary);
  auto resources = std::make_unique<IResourceLibrary>(kResourceLibrary);
  std::string settings;
  if (load_notebook_settings(settings) != 0) settings = kUnreadSettings;
  IString title;
  try {
    title = resources->loadString(kTitleText);
  } catch (const IException&) {
  }
  {
    verify_options_notebook notebook(6555, owner, title.c_str(), "PV", resources.get(), ISize(350, 350), 3000,
                                     "ZOLRIPOD.IDM", 0);
    const std::pair<unsigned long, unsigned long> pages[] = {{6559, ripotext::kListingTab},
                                                             {6557, ripotext::kConditionsTab},
                                                             {6558, ripotext::kDataTab},
                                                             {6556, ripotext::kCacheTab}};
    // The pages are the notebook's, which deletes them with its windows.
    for (const auto& [id, tab] : pages) (new verify_options_page(id, notebook.pageArea(), &notebook, tab))->fill_page();
    IString init;
    try {
      init = resources->loadString(kInitText);
    } catch (const IException&) {
    }
    notebook.initMrwNotebook(init, 0);
    // Centred on the desktop, a little larger than the notebook needs.
    const IRectangle own = notebook.rect();
    const ISize size(own.width() + 25, own.height() + 25);
    const IRectangle desk = IWindow::desktopRect();
    const IPoint at(desk.minX() + (desk.width() - size.width()) / 2, desk.minY() + (desk.height() - size.height()) / 2);
    IRectangle rect(at, size);
    // The settings text restores the controls; the option text they give
    // back on OK is what the record is read from, and the next settings.
    IString first(settings == kUnreadSettings ? option_text : settings + " " + option_text);
    IString second;
    notebook.showNotebook(first, second, rect, 1);
    if (notebook.pressedOk()) {
      parse_verify_option_text(first.c_str(), options, s.indent_text.c_str(), s.langid_text.c_str());
      options.verify_after_notebook = 1;
      save_notebook_settings(first.str());
    } else {
      options.verify_after_notebook = 0;
    }
  }
  return 0;
}

}  // namespace rpgcheck

extern "C" int RpgVerifyOptionsNotebook(void* view, rpgcheck::verify_options* options, const char* system_name) {
  if (!options) return 0;
  try {
    const auto handle = static_cast<IWindowHandle::Value>(reinterpret_cast<std::uintptr_t>(view));
    rpgcheck::show_verify_options_notebook(handle ? IWindow::windowWithHandle(handle) : nullptr, *options,
                                           std::string(), system_name ? system_name : "");
  } catch (...) {
    options->verify_after_notebook = 0;
  }
  return 0;
}
