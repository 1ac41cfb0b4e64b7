#include "standins/optionlibs/optionlibs.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/toolbase.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/iexception.h"
#include "workbench/optionnotebook/optionnotebook.h"
#include "standins/optionlibs/optionlibtexts.h"

namespace {

constexpr const char* kTexts = "ZOLOPTLB.DLL";
constexpr const char* kSourceName = "optionlibs";
constexpr unsigned char kNothingToStore = 0x02;  // bit 1 of byte 0

// The texts of ZOLOPTLB.
using namespace optlibtext;
// Page ids, apart from the notebook's push buttons.
constexpr unsigned long kObjectPage = 7101, kSourcePage = 7102, kOptionsPage = 7103;
constexpr uint32_t kTableParameterIds = 7200;

// ---- value lists -----------------------------------------------------------

// Names of what a member compiles to, and of the object a bind or an update
// works on (the source of those commands names the object).
const char* const kFromMember[] = {"&L/&M", "*CURLIB/&M", nullptr};
const char* const kFromObject[] = {"&L/&F", "*CURLIB/&F", nullptr};
const char* const kSourceFile[] = {"&L/&F", nullptr};
const char* const kSourceMember[] = {"&M", nullptr};
const char* const kProgramModules[] = {"*PGM", nullptr};
const char* const kServiceModules[] = {"*SRVPGM", nullptr};
const char* const kAllModules[] = {"*ALL", nullptr};
const char* const kProject[] = {"&P", nullptr};
const char* const kGroup[] = {"&G", nullptr};
const char* const kPartType[] = {"&T", nullptr};
const char* const kPart[] = {"&M", nullptr};
const char* const kProcessingProgram[] = {"*LIBL/&M", "&L/&M", nullptr};
const char* const kPathName[] = {"'&I'", nullptr};
const char* const kTexts80[] = {"*CMDDFT", "*SRCMBRTXT", "*BLANK", "*USRDEF", nullptr};
const char* const kDebugViews[] = {"*CMDDFT", "*STMT", "*SOURCE", "*LIST", "*ALL", "*NONE", nullptr};
const char* const kExports[] = {"*CMDDFT", "*SRCFILE", "*ALL", nullptr};
const char* const kSqlObjectTypes[] = {"*CMDDFT", "*PGM", "*MODULE", "*SRVPGM", nullptr};

// ---- the create commands ---------------------------------------------------

// A parameter of the command's table: written always (a name the command
// needs, its first value the default) or, among the options, only when the
// user chose a value.
struct Parameter {
  const char* keyword;
  unsigned long label;
  const char* const* values;
};

struct CreateCommand {
  const char* library;
  const char* verb;
  int languageBit;  // of the generator's language kinds; -1: none
  const char* title;
  std::vector<Parameter> names;  // the object page's names, always written
  bool objectTexts;              // TEXT and REPLACE
  bool source;                   // SRCFILE and SRCMBR
  bool events;                   // OPTION with the events file for the error list
  bool debugView;                // DBGVIEW
  std::vector<Parameter> options;
};

const Parameter kModuleName{"MODULE", kModuleLabel, kFromMember};
const Parameter kProgramName{"PGM", kProgramLabel, kFromMember};
const Parameter kFileName{"FILE", kFileLabel, kFromMember};
const Parameter kSqlObject{"OBJ", kObjectLabel, kFromMember};
const Parameter kSqlType{"OBJTYPE", kObjectTypeLabel, kSqlObjectTypes};

// Language bits of the generator's table.
enum : int {
  kNoBit = -1, kIleBound = 2, kIleModule = 3, kSqlIle = 4, kBind = 5, kService = 6, kUpdateProgram = 7,
  kUpdateService = 8, kCobol = 9, kSql = 10, kCl = 11, kIleCModule = 12, kIleCBound = 13, kChangeBuild = 14,
  kReport = 15, kCommand = 16, kDisplay = 17, kPrinter = 18, kPhysical = 19, kLogical = 20, kCommunication = 21,
  kJavaProgram = 22, kPanel = 23
};

const std::vector<CreateCommand>& commands() {
  static const std::vector<CreateCommand> rows = {
      // ILE RPG
      {"ZOLRICBD", "CRTRPGMOD", kIleModule, "ILE RPG Module Options (CRTRPGMOD)", {kModuleName}, true, true, true,
       true, {}},
      {"ZOLRICBD", "CRTBNDRPG", kIleBound, "Bound ILE RPG Program Options (CRTBNDRPG)", {kProgramName}, true, true,
       true, true, {}},
      // RPG and COBOL programs, COBOL modules
      {"ZOLR4MRW", "CRTRPGPGM", kNoBit, "RPG Program Options (CRTRPGPGM)", {kProgramName}, true, true, true, false,
       {}},
      {"ZOLB4MRW", "CRTCBLPGM", kCobol, "COBOL Program Options (CRTCBLPGM)", {kProgramName}, true, true, true,
       false, {}},
      {"ZOLB4MRW", "CRTCBLMOD", kIleModule, "ILE COBOL Module Options (CRTCBLMOD)", {kModuleName}, true, true,
       true, true, {}},
      {"ZOLB4MRW", "CRTBNDCBL", kIleBound, "Bound ILE COBOL Program Options (CRTBNDCBL)", {kProgramName}, true,
       true, true, true, {}},
      // Binding and updating programs: the source names the object.
      {"ZOLRIBND", "CRTPGM", kBind, "Program Options (CRTPGM)",
       {{"PGM", kProgramLabel, kFromObject}, {"MODULE", kModulesLabel, kProgramModules}}, true, false, false,
       false, {}},
      {"ZOLRIBND", "CRTSRVPGM", kService, "Service Program Options (CRTSRVPGM)",
       {{"SRVPGM", kServiceLabel, kFromObject}, {"MODULE", kModulesLabel, kServiceModules}}, true, false, false,
       false, {{"EXPORT", kExportLabel, kExports}}},
      {"ZOLRIUPD", "UPDPGM", kUpdateProgram, "Update Program Options (UPDPGM)",
       {{"PGM", kProgramLabel, kFromObject}, {"MODULE", kModulesLabel, kAllModules}}, false, false, false, false,
       {}},
      {"ZOLRIUPD", "UPDSRVPGM", kUpdateService, "Update Service Program Options (UPDSRVPGM)",
       {{"SRVPGM", kServiceLabel, kFromObject}, {"MODULE", kModulesLabel, kAllModules}}, false, false, false,
       false, {{"EXPORT", kExportLabel, kExports}}},
      // The change-management build of a part.
      {"ZOLM4UOD", "BLDPART", kChangeBuild, "Build Part Options (BLDPART)",
       {{"PRJ", kProjectLabel, kProject},
        {"GRP", kGroupLabel, kGroup},
        {"TYPE", kPartTypeLabel, kPartType},
        {"PART", kPartLabel, kPart}},
       false, false, false, false, {}},
      // The DDS files.
      {"ZOLSLX", "CRTDSPF", kDisplay, "Display File Options (CRTDSPF)", {kFileName}, true, true, true, false, {}},
      {"ZOLSLX", "CRTPRTF", kPrinter, "Printer File Options (CRTPRTF)", {kFileName}, true, true, true, false, {}},
      {"ZOLSLX", "CRTPF", kPhysical, "Physical File Options (CRTPF)", {kFileName}, true, true, true, false, {}},
      {"ZOLSLX", "CRTLF", kLogical, "Logical File Options (CRTLF)", {kFileName}, true, true, true, false, {}},
      {"ZOLSLX", "CRTICFF", kCommunication, "Communication File Options (CRTICFF)", {kFileName}, true, true, true,
       false, {}},
      // The languages of the user-defined notebook.
      {"ZOLLUSRD", "CRTCLPGM", kNoBit, "CL Program Options (CRTCLPGM)", {kProgramName}, true, true, false, false,
       {}},
      {"ZOLLUSRD", "CRTSQLRPGI", kSqlIle, "SQL ILE RPG Options (CRTSQLRPGI)", {kSqlObject}, true, true, true, true,
       {kSqlType}},
      {"ZOLLUSRD", "CRTSQLCBLI", kSqlIle, "SQL ILE COBOL Options (CRTSQLCBLI)", {kSqlObject}, true, true, true,
       true, {kSqlType}},
      {"ZOLLUSRD", "CRTSQLCI", kSqlIle, "SQL ILE C Options (CRTSQLCI)", {kSqlObject}, true, true, true, true,
       {kSqlType}},
      {"ZOLLUSRD", "CRTSQLCPPI", kSqlIle, "SQL ILE C++ Options (CRTSQLCPPI)", {kSqlObject}, true, true, true, true,
       {kSqlType}},
      {"ZOLLUSRD", "CRTSQLRPG", kSql, "SQL RPG Options (CRTSQLRPG)", {kProgramName}, true, true, true, false, {}},
      {"ZOLLUSRD", "CRTSQLCBL", kSql, "SQL COBOL Options (CRTSQLCBL)", {kProgramName}, true, true, true, false,
       {}},
      {"ZOLLUSRD", "CRTRPTPGM", kReport, "Report Program Options (CRTRPTPGM)", {kProgramName}, true, true, true,
       false, {}},
      {"ZOLLUSRD", "CRTCMOD", kIleCModule, "C Module Options (CRTCMOD)", {kModuleName}, true, true, true, true, {}},
      {"ZOLLUSRD", "CRTBNDC", kIleCBound, "Bound C Program Options (CRTBNDC)", {kProgramName}, true, true, true,
       true, {}},
      {"ZOLLUSRD", "CRTCMD", kCommand, "Command Options (CRTCMD)",
       {{"CMD", kCommandLabel, kFromMember}, {"PGM", kProcessingLabel, kProcessingProgram}}, true, true, false,
       false, {}},
      {"ZOLLUSRD", "CRTPNLGRP", kPanel, "Panel Group Options (CRTPNLGRP)", {{"PNLGRP", kPanelLabel, kFromMember}},
       true, true, true, false, {}},
      // Java on the host: the source is a path of its file system.
      {"MRWJAVA", "CRTJVAPGM", kJavaProgram, "Java Program Options (CRTJVAPGM)",
       {{"CLSF", kClassFileLabel, kPathName}}, false, false, false, false, {}},
      {"MRWJAVA", "RUNJVA", kNoBit, "Run Java Options (RUNJVA)", {{"CLASS", kClassLabel, kPathName}}, false,
       false, false, false, {}},
  };
  return rows;
}

bool flagSet(const unsigned char* flags, int bit) {
  return flags && bit >= 0 && (flags[bit / 8] & (1u << (bit % 8)));
}

// The library's notebook for the command; by the language bit when the
// command is none of the library's.
const CreateCommand* findCommand(const char* library, const std::string& verb, const unsigned char* flags) {
  for (const CreateCommand& c : commands())
    if (std::strcmp(c.library, library) == 0 && verb == c.verb) return &c;
  for (const CreateCommand& c : commands())
    if (std::strcmp(c.library, library) == 0 && flagSet(flags, c.languageBit)) return &c;
  return nullptr;
}

// ---- controls --------------------------------------------------------------

// A parameter the command needs: always written, never empty. Its values
// are the generator's variables, so one option set serves every source.
class NeededValue : public MrwLabelComboBox {
public:
  using MrwLabelComboBox::MrwLabelComboBox;
  int isDefault() override { return 0; }
  IString parmValue() override { return text(); }
  int isValid() override {
    if (!text().empty()) return 1;
    IString message;
    try {
      message = notebook()->mriDll()->loadString(kValueMissing);
    } catch (const IException&) {
      message = "E The %1 field needs a value.";
    }
    IString name = nameText();
    name.stripTrailing(':');
    MsgInfo("EXC", 100, kSourceName, __LINE__, 0x10001, message, name).show(notebook(), "", 0, kErrorLogFile);
    return 0;
  }
};

// OPTION: the events file that the error list reads is asked for unless
// the user says otherwise.
class EventsOption : public MrwNLabel3StateCheckBox {
public:
  using MrwNLabel3StateCheckBox::MrwNLabel3StateCheckBox;
  void setDefault() override {
    MrwNLabel3StateCheckBox::setDefault();
    for (int i = 0; i < itemCount(); ++i)
      if (isEventf(itemSelectedValue(i))) {
        setItemState(i, MrwLabel3StateCheckBox::selected);
        setItemValueText(i, "*EVENTF");
      }
  }
};

const MRWMULTILINEEDIT_DESC kTextDesc = {181, "TEXT", kTextLabel, kTexts80, 50};
const MRWLABEL3STATECHECKBOX_DESC kReplaceDesc = {6619, "REPLACE", kReplaceLabel, "*YES", "*NO"};
const MRWNLABEL3STATECHECKBOX_DESC kOptionDesc = {
    6709, "OPTION", 3,
    {{kEventsItem, "*EVENTF", "*NOEVENTF"}, {kXrefItem, "*XREF", "*NOXREF"},
     {kSecondLevelItem, "*SECLVL", "*NOSECLVL"}},
    1, 0, {}};
const MRWLABELCOMBOBOX_DESC kDebugViewDesc = {6979, "DBGVIEW", kDebugViewLabel, 7, kDebugViews};

// The descriptor records of a command's table parameters live as long as
// the notebook that reads them.
struct Descriptors {
  std::vector<MRWLABELCOMBOBOX_DESC> rows;
  const MRWLABELCOMBOBOX_DESC* make(const Parameter& p) {
    rows.push_back({kTableParameterIds + uint32_t(rows.size()), p.keyword, static_cast<uint32_t>(p.label), 40, p.values});
    return &rows.back();
  }
};

void objectPage(OptionPage& page, const CreateCommand& c, Descriptors& descriptors) {
  int n = 0;
  for (const Parameter& p : c.names) page.add<NeededValue>(descriptors.make(p)), ++n;
  if (c.objectTexts) {
    page.add<MrwMultiLineEdit>(&kTextDesc);
    page.add<MrwLabel3StateCheckBox>(&kReplaceDesc);
    n += 2;
  }
  page.group(0, 0, n - 1);
}

void sourcePage(OptionPage& page, Descriptors& descriptors) {
  page.add<NeededValue>(descriptors.make({"SRCFILE", kSourceFileLabel, kSourceFile}));
  page.add<NeededValue>(descriptors.make({"SRCMBR", kSourceMemberLabel, kSourceMember}));
  page.group(0, 0, 1);
}

void optionsPage(OptionPage& page, const CreateCommand& c, Descriptors& descriptors) {
  int n = 0;
  if (c.events) page.add<EventsOption>(&kOptionDesc, 0), ++n;
  if (c.debugView) page.add<MrwLabelComboBox>(&kDebugViewDesc), ++n;
  for (const Parameter& p : c.options) page.add<MrwLabelComboBox>(descriptors.make(p)), ++n;
  page.group(kListingGroup, 0, n - 1);
}

bool hasOptionsPage(const CreateCommand& c) { return c.events || c.debugView || !c.options.empty(); }

IResourceLibrary& texts() {
  static IResourceLibrary library(kTexts);
  return library;
}

// The parameters behind the command word when the text is a whole command
// of that word; nothing otherwise.
bool parametersOfCommand(const IString& text, const std::string& verb, IString& parameters) {
  const std::string t = trimmedCopy(text).c_str();
  if (t.compare(0, verb.size(), verb) != 0 || (t.size() > verb.size() && t[verb.size()] != ' ')) return false;
  parameters = IString(t.substr(verb.size()).c_str()).strip();
  return true;
}

}  // namespace

void showLibraryOptions(const char* library, IWindow* owner, const IString& command, unsigned char* flags,
                        IRectangle& rect, IString& opt, IString& ops) {
  IApplication::current().setUserResourceLibrary(kTexts);
  std::string verb = trimmedCopy(command).c_str();
  for (char& ch : verb) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  const CreateCommand* c = findCommand(library, verb, flags);
  // A notebook chosen by the language keeps the caller's command word.
  const std::string word = verb.empty() ? c ? c->verb : "" : verb;
  if (!c) {
    if (flags) flags[0] |= kNothingToStore;
    return;
  }
  // The descriptors are declared before the notebook, whose controls keep
  // pointers to them; reserved so that none moves.
  Descriptors descriptors;
  descriptors.rows.reserve(c->names.size() + c->options.size() + 2);
  CommandProfile profile{c->title, 0, 0, 0, 6555, ISize(440, 380), 0, "", {{kObjectPage, kObjectTab}}};
  if (c->source) profile.pages.push_back({kSourcePage, kSourceTab});
  if (hasOptionsPage(*c)) profile.pages.push_back({kOptionsPage, kOptionsTab});
  OptionNotebook notebook(profile, owner, c->verb, &texts(), [&](unsigned long pageId) -> PageBuilder {
    switch (pageId) {
      case kObjectPage: return [&](OptionPage& p) { objectPage(p, *c, descriptors); };
      case kSourcePage: return [&](OptionPage& p) { sourcePage(p, descriptors); };
      case kOptionsPage: return [&](OptionPage& p) { optionsPage(p, *c, descriptors); };
      default: return nullptr;
    }
  });
  IString first = opt, second = ops, parameters;
  if (parametersOfCommand(ops, word, parameters)) first = parameters, second = IString();
  notebook.showNotebook(first, second, rect, notebookMode(flags));
  if (!notebook.pressedOk()) {
    if (flags) flags[0] |= kNothingToStore;
    return;
  }
  opt = first;
  ops = IString(word.c_str());
  for (const IString& part : {trimmedCopy(first), trimmedCopy(second)})
    if (!part.empty()) ops += " " + part;
  rect = notebook.rect();
}
