#include "workbench/pgmgenerator/langtable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "workbench/pgmgenerator/cmdtext.h"
#include "workbench/pgmgenerator/generatorids.h"

namespace {

constexpr const char* kLanguageProfile = "PG Language Settings";
constexpr const char* kHostOptions = "PG Host Compile Options";
constexpr const char* kLocalOptions = "PG Local Compile Options";
constexpr const char* kBatchOptions = "PG Batch Compile Options";
constexpr const char* kLastAction = "PG File - Last Action";
constexpr const char* kOlderLevel = "V3R2M1";
constexpr char kStoredNul = ' ';
constexpr unsigned long kMsgNotCreated = gentext::kNotCreated, kMsgBatchNotSaved = gentext::kBatchNotSaved;

// One row of the language table; a null kind writes no LANGTYPE.
struct LanguageRowData {
  const char* sourceType;
  const char* description;
  const char* sysType;
  const char* languageKind;
  const char* optionLibrary;
  const char* action;
};

constexpr LanguageRowData kBaseRows[] = {
    {"DFT400", "User defined", "400", "OPM", "ZOLLUSRD", "CRTCLPGM"},
    {"RPG400", "RPG/Tarsin", "400", "OPM", "ZOLR4MRW", "CRTRPGPGM"},
    {"RPGLE400", "ILE RPG Compile", "400", "ILE_C", "ZOLRICBD", "CRTRPGMOD"},
    {"RPGLE400C", "ILE RPG Compile/Bind", "400", "ILE_B", "ZOLRICBD", "CRTBNDRPG"},
    {"RPG4SQL", "SQL RPG/Tarsin", "400", "SQL", "ZOLLUSRD", "CRTSQLRPG"},
    {"RPGLESQL", "SQL ILE RPG/Tarsin", "400", "SQL_ILE", "ZOLLUSRD", "CRTSQLRPGI"},
    {"RPT400", "AutoReport RPG/Tarsin", "400", "RPT", "ZOLLUSRD", "CRTRPTPGM"},
    {"BIND400", "ILE Bind", "400", "ILE_BIND", "ZOLRIBND", "CRTPGM"},
    {"SRV400", "ILE Service Program", "400", "ILE_SRV", "ZOLRIBND", "CRTSRVPGM"},
    {"UPDPGM", "ILE Update Program", "400", "ILE_UPDPGM", "ZOLRIUPD", "UPDPGM"},
    {"UPDSRVPGM", "ILE Update Service Program", "400", "ILE_UPDSRV", "ZOLRIUPD", "UPDSRVPGM"},
    {"CBL400", "COBOL/Tarsin", "400", "CBL_OPM", "ZOLB4MRW", "CRTCBLPGM"},
    {"CBL4SQL", "SQL COBOL/Tarsin", "400", "SQL", "ZOLLUSRD", "CRTSQLCBL"},
    {"CBLLE400", "ILE COBOL Compile", "400", "ILE_C", "ZOLB4MRW", "CRTCBLMOD"},
    {"CBLLE400C", "ILE COBOL Compile/Bind", "400", "ILE_B", "ZOLB4MRW", "CRTBNDCBL"},
    {"CBLLESQL", "SQL ILE COBOL/Tarsin", "400", "SQL_ILE", "ZOLLUSRD", "CRTSQLCBLI"},
    {"C400", "ILE C Compile", "400", "ILEC_C", "ZOLLUSRD", "CRTCMOD"},
    {"C400C", "ILE C Compile/Bind", "400", "ILEC_B", "ZOLLUSRD", "CRTBNDC"},
    {"C400SQL", "SQL ILE C/Tarsin", "400", "SQL_ILE", "ZOLLUSRD", "CRTSQLCI"},
    {"CLP400", "CLP/Tarsin", "400", "CL_OPM", "cloptions", "CRTCLPGM"},
    {"CLLE400", "ILE CLP Compile", "400", "ILE_C", "cloptions", "CRTCLMOD"},
    {"CLLE400C", "ILE CLP Compile/Bind", "400", "ILE_B", "cloptions", "CRTBNDCL"},
    {"CMD400", "CMD/Tarsin", "400", "CMD", "ZOLLUSRD", "CRTCMD"},
    {"PLX400", "Fenwold Manager/Tarsin", "400", "PLX", "ZOLM4UOD", "BLDPART"},
    {"DSPF400", "DSPF/Tarsin", "400", "DSPF", "ZOLSLX", "CRTDSPF"},
    {"PRTF400", "PRTF/Tarsin", "400", "PRTF", "ZOLSLX", "CRTPRTF"},
    {"PF400", "PF/Tarsin", "400", "PF", "ZOLSLX", "CRTPF"},
    {"LF400", "LF/Tarsin", "400", "LF", "ZOLSLX", "CRTLF"},
    {"ICFF400", "ICFF/Tarsin", "400", "ICFF", "ZOLSLX", "CRTICFF"},
    {"DFTLOCAL", "User defined", "WIN", nullptr, "ZOLLUSRD", "SAMPLE_LABEL"},
};

constexpr LanguageRowData kCppRows[] = {
    {"C400", "ILE C Compile", "400", "ILEC_C", "cppoptions", "CRTCMOD"},
    {"C400C", "ILE C Compile/Bind", "400", "ILEC_B", "cppoptions", "CRTBNDC"},
    {"CPPLE400", "ILE C++ Compile", "400", "ILECPP_C", "cppoptions", "CRTCPPMOD"},
    {"CPPLE400C", "ILE C++ Compile/Bind", "400", "ILECPP_B", "cppoptions", "CRTBNDCPP"},
    {"CPPLE400SQL", "SQL ILE C++/Tarsin", "400", "SQL_ILE", "ZOLLUSRD", "CRTSQLCPPI"},
};

constexpr LanguageRowData kPanelJavaRows[] = {
    {"UIM400", "Create Panel Group", "400", "UIM", "ZOLLUSRD", "CRTPNLGRP"},
    {"JAVATARSIN", "Java Compile", "WIN", "JAVA", "ZOLLUSRD", "JAVAC"},
    {"JAVATARSINC", "Create Java Program", "400", "CRTJVAPGM", "MRWJAVA", "CRTJVAPGM"},
    {"JAVATARSINR", "Run Java", "400", "RUNJVA", "MRWJAVA", "RUNJVA"},
    {"C400L", "C Compile", "WIN", "C", "ZOLLUSRD", "ICC"},
};

// Shipped option sets: label, language description, and the command when
// it is not the label.
struct ShippedSet {
  const char* label;
  const char* language;
  const char* command = nullptr;
};

constexpr ShippedSet kHostBaseSets[] = {
    {"CRTRPGPGM", "RPG/Tarsin"},
    {"CRTCBLPGM", "COBOL/Tarsin"},
    {"CRTCLPGM", "CLP/Tarsin"},
    {"BLDPART", "Fenwold Manager/Tarsin"},
    {"CRTBNDRPG", "ILE RPG Compile/Bind"},
    {"CRTRPGMOD", "ILE RPG Compile"},
    {"CRTCLMOD", "ILE CLP Compile"},
    {"CRTBNDCL", "ILE CLP Compile/Bind"},
    {"CRTCBLMOD", "ILE COBOL Compile"},
    {"CRTBNDCBL", "ILE COBOL Compile/Bind"},
    {"CRTCMOD", "ILE C Compile"},
    {"CRTBNDC", "ILE C Compile/Bind"},
    {"CRTPGM", "ILE Bind"},
    {"CRTSRVPGM", "ILE Service Program"},
    {"UPDPGM", "ILE Update Program"},
    {"UPDSRVPGM", "ILE Update Service Program"},
    {"CRTSQLRPG", "SQL RPG/Tarsin"},
    {"CRTSQLRPGI", "SQL ILE RPG/Tarsin"},
    {"CRTSQLCBL", "SQL COBOL/Tarsin"},
    {"CRTSQLCBLI", "SQL ILE COBOL/Tarsin"},
    {"CRTSQLCI", "SQL ILE C/Tarsin"},
    {"CRTRPTPGM", "AutoReport RPG/Tarsin"},
    {"CRTCMD", "CMD/Tarsin"},
    {"CRTDSPF", "DSPF/Tarsin"},
    {"CRTPRTF", "PRTF/Tarsin"},
    {"CRTPF", "PF/Tarsin"},
    {"CRTLF", "LF/Tarsin"},
    {"CRTICFF", "ICFF/Tarsin"},
};
constexpr ShippedSet kHostPanelJavaSets[] = {
    {"CRTPNLGRP", "Create Panel Group"}, {"CRTJVAPGM", "Create Java Program"}, {"RUNJVA", "Run Java"}};
constexpr ShippedSet kHostCppSets[] = {
    {"CRTCPPMOD", "ILE C++ Compile"}, {"CRTBNDCPP", "ILE C++ Compile/Bind"}, {"CRTSQLCPPI", "SQL ILE C++/Tarsin"}};
constexpr ShippedSet kLocalBaseSets[] = {{"SAMPLE_LABEL", "User defined", "DIR"}};
constexpr ShippedSet kLocalPanelJavaSets[] = {{"JAVAC", "Java Compile"}, {"ICC", "C Compile"}};

template <std::size_t N>
void writeRows(IProfile& p, const LanguageRowData (&rows)[N]) {
  for (const LanguageRowData& r : rows) {
    p.addOrReplaceElementWithKey("DESCRIPTION", IString(r.description), r.sourceType);
    p.addOrReplaceElementWithKey("SYSTYPE", IString(r.sysType), r.sourceType);
    if (r.languageKind) p.addOrReplaceElementWithKey("LANGTYPE", IString(r.languageKind), r.sourceType);
    p.addOrReplaceElementWithKey("MRW DLL", IString(r.optionLibrary), r.sourceType);
    p.addOrReplaceElementWithKey("ACTION", IString(r.action), r.sourceType);
  }
}

template <std::size_t N>
void writeSets(IProfile& p, const ShippedSet (&sets)[N]) {
  for (const ShippedSet& s : sets) addOptionSet(p, s.label, s.command ? s.command : s.label, s.language, true);
}

std::string levelOf(const char* setting) {
  char buffer[16] = {};
  if (UtilGetEnv(setting, buffer, sizeof buffer) != 0) return std::string();
  return buffer;
}

// Fills an empty sub-profile, then brings it from its recorded level.
void bringToLevel(IProfile& p, const char* levelSetting, const char* failure,
                  const std::function<void()>& writeBase, const std::function<void()>& writeFirstUpgrade,
                  const std::function<void()>& writeCppUpgrade) {
  if (p.numberOfApplications() == 0) {
    try {
      writeBase();
    } catch (const IException&) {
      pgMessage(kMsgNotCreated, nullptr);
      throw IException(failure);
    }
  }
  const std::string level = levelOf(levelSetting);
  if (level.empty()) {
    writeFirstUpgrade();
    writeCppUpgrade();
    UtilSetEnv(levelSetting, kPgCurrentLevel);
  } else if (level == kOlderLevel) {
    writeCppUpgrade();
    UtilSetEnv(levelSetting, kPgCurrentLevel);
  }
}

std::string keyText(IProfile& p, const std::string& section, const char* key) {
  if (!p.containsKeyName(key, section.c_str())) return std::string();
  return p.elementWithKey(key, section.c_str()).c_str();
}

std::vector<std::string> sections(IProfile& p) {
  std::vector<std::string> names;
  IProfile::Cursor cursor(p);
  for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext())
    names.emplace_back(p.applicationOrKeyAt(cursor).c_str());
  return names;
}

const char* sysTypeOf(int kind) {
  if (kind == kHostSystem) return "400";
  if (kind == kLocalSystem) return "WIN";
  return nullptr;
}

// The first section whose SYSTYPE and DESCRIPTION fit; empty when none.
std::string languageSection(IProfile& p, int kind, const std::string& description) {
  const char* type = sysTypeOf(kind);
  if (!type) return std::string();
  for (const std::string& s : sections(p)) {
    if (!p.containsKeyName("SYSTYPE", s.c_str()) || !p.containsKeyName("DESCRIPTION", s.c_str())) continue;
    if (keyText(p, s, "SYSTYPE") == type && keyText(p, s, "DESCRIPTION") == description) return s;
  }
  return std::string();
}

}  // namespace

PgLanguageProfile::PgLanguageProfile() : MerrowProfile(kLanguageProfile, kPgIniFile) {
  bringToLevel(*this, "PGLANGPROFILE", "PG Language Profile was not created successfully",
               [this] { writeRows(*this, kBaseRows); }, [this] { writeRows(*this, kPanelJavaRows); },
               [this] { writeRows(*this, kCppRows); });
}

PgCompileOptionsProfile::PgCompileOptionsProfile(bool host)
    : MerrowProfile(host ? kHostOptions : kLocalOptions, kPgIniFile) {
  const char* failure = "PG System Profile was not created successfully";
  if (host)
    bringToLevel(*this, "PGHOSTLABELS", failure, [this] { writeSets(*this, kHostBaseSets); },
                 [this] { writeSets(*this, kHostPanelJavaSets); }, [this] { writeSets(*this, kHostCppSets); });
  else
    bringToLevel(*this, "PGLOCALLABELS", failure, [this] { writeSets(*this, kLocalBaseSets); },
                 [this] { writeSets(*this, kLocalPanelJavaSets); }, [] {});
}

PgBatchProfile::PgBatchProfile() : MerrowProfile(kBatchOptions, kPgIniFile) {}
PgLastActionProfile::PgLastActionProfile() : MerrowProfile(kLastAction, kPgIniFile) {}

bool findLanguageRow(PgLanguageProfile& profile, int kind, const std::string& description, LanguageRow& row) {
  const std::string s = languageSection(profile, kind, description);
  if (s.empty()) return false;
  row.optionLibrary = keyText(profile, s, "MRW DLL");
  row.languageKind = keyText(profile, s, "LANGTYPE");
  const char* keys[] = {"LEFT", "BOTTOM", "RIGHT", "TOP"};
  for (const char* k : keys)
    if (!profile.containsKeyName(k, s.c_str())) return true;
  row.notebook = IRectangle(profile.integerWithKey("LEFT", s.c_str()), profile.integerWithKey("BOTTOM", s.c_str()),
                            profile.integerWithKey("RIGHT", s.c_str()), profile.integerWithKey("TOP", s.c_str()));
  return true;
}

bool saveNotebookRectangle(PgLanguageProfile& profile, int kind, const std::string& description,
                           const IRectangle& rect) {
  try {
    const std::string s = languageSection(profile, kind, description);
    if (s.empty()) return false;
    profile.addOrReplaceElementWithKey("LEFT", static_cast<long long>(rect.minX()), s.c_str());
    profile.addOrReplaceElementWithKey("BOTTOM", static_cast<long long>(rect.minY()), s.c_str());
    profile.addOrReplaceElementWithKey("RIGHT", static_cast<long long>(rect.maxX()), s.c_str());
    profile.addOrReplaceElementWithKey("TOP", static_cast<long long>(rect.maxY()), s.c_str());
    return true;
  } catch (const IException&) {
    return false;
  }
}

std::string defaultActionForLanguage(PgLanguageProfile& profile, int kind, const std::string& key) {
  const char* type = sysTypeOf(kind);
  if (!type || key.empty() || !profile.containsApplication(key.c_str())) return std::string();
  for (const std::string& s : sections(profile))
    if (s == key && keyText(profile, s, "SYSTYPE") == type) return keyText(profile, s, "ACTION");
  return std::string();
}

bool readOptionSet(IProfile& profile, const std::string& label, OptionSet& set) {
  set = OptionSet{};
  for (const std::string& s : sections(profile)) {
    if (s != label) continue;
    set.cmd = keyText(profile, s, "CMD");
    set.lng = keyText(profile, s, "LNG");
    set.ops = keyText(profile, s, "OPS");
    set.opt = keyText(profile, s, "OPT");
    set.shipped = keyText(profile, s, "ST_TYPE") == "FIXED";
    return true;
  }
  return false;
}

void addOptionSet(IProfile& profile, const std::string& label, const std::string& cmd, const std::string& lng,
                  bool fixed) {
  if (label.empty() || cmd.empty() || lng.empty()) return;
  profile.addOrReplaceElementWithKey("CMD", IString(cmd), label.c_str());
  profile.addOrReplaceElementWithKey("LNG", IString(lng), label.c_str());
  if (fixed) profile.addOrReplaceElementWithKey("ST_TYPE", IString("FIXED"), label.c_str());
}

void deleteOptionSet(IProfile& profile, const std::string& label) {
  if (label.empty()) return;
  try {
    profile.deleteElementWithApplication(label.c_str());
  } catch (const IException&) {
  }
}

bool saveOptionText(IProfile& profile, const std::string& label, const std::string& opt, const std::string& ops) {
  if (label.empty()) return true;
  try {
    profile.addOrReplaceElementWithKey("OPT", IString(opt), label.c_str());
    profile.addOrReplaceElementWithKey("OPS", IString(ops), label.c_str());
    return true;
  } catch (const IException&) {
    return false;
  }
}

std::vector<OptionLabel> optionSetLabels(IProfile& profile) {
  std::vector<OptionLabel> labels;
  for (const std::string& s : sections(profile)) labels.push_back({s, keyText(profile, s, "ST_TYPE") == "FIXED"});
  return labels;
}

void readBatchSettings(IProfile& profile, const std::string& system, std::string& opt, std::string& ops) {
  opt.clear();
  ops.clear();
  if (system.empty()) return;
  opt = keyText(profile, system, "OPT");
  ops = keyText(profile, system, "OPS");
}

void saveBatchSettings(IProfile& profile, const std::string& system, const std::string& opt,
                       const std::string& ops) {
  if (system.empty()) return;
  try {
    // The store keeps texts up to a NUL: the record's NULs go as blanks.
    std::string stored = opt;
    std::replace(stored.begin(), stored.end(), '\0', kStoredNul);
    profile.addOrReplaceElementWithKey("OPT", IString(stored), system.c_str());
    profile.addOrReplaceElementWithKey("OPS", IString(ops), system.c_str());
  } catch (const IException&) {
    pgMessage(kMsgBatchNotSaved, nullptr);
  }
}

std::string refreshSubmitCommand(IProfile& profile, const std::string& system, const std::string& opt) {
  BatchRecord record;
  if (!parseBatchRecord(opt, record)) record = defaultBatchRecord();
  char bits[5] = {};
  const bool notify = UtilGetEnv(kPgDefaultsSetting, bits, sizeof bits) != 0 || (std::atoi(bits) & 4);
  const std::string submit = makeSubmitCommand(record, notify);
  saveBatchSettings(profile, system, batchRecordText(record), submit);
  return submit;
}

std::string fileKeyOf(const std::string& source) {
  if (isMemberForm(source)) {
    const SourceParts p = splitSource(source);
    if (p.file.empty() || p.member.empty()) return std::string();
    return p.file + "(" + p.member + ")";
  }
  if (isPartForm(source)) {
    const SourceParts p = splitSource(source);
    return p.type + "/" + p.member;
  }
  return std::string();
}

std::string objectNameOf(const std::string& source) {
  if (source.empty()) return source;
  if (isMemberForm(source)) {
    const std::size_t open = source.find('('), close = source.find(')');
    return close > open ? source.substr(open + 1, close - open - 1) : std::string();
  }
  if (IString(source).isLike("*/*")) return source.substr(source.rfind('/') + 1);
  return source.substr(source.rfind('\\') == std::string::npos ? 0 : source.rfind('\\') + 1);
}

LastActions readLastActions(IProfile& store, const std::string& source) {
  LastActions a;
  const std::string s = objectNameOf(source);
  if (s.empty() || !store.containsApplication(s.c_str())) return a;
  a.program = keyText(store, s, "Program");
  a.create = keyText(store, s, "Create");
  a.update = keyText(store, s, "Update");
  return a;
}

std::string readLastCompileAction(IProfile& store, const std::string& source) {
  const std::string object = objectNameOf(source), file = fileKeyOf(source);
  if (!object.empty() && store.containsKeyName("Compile", object.c_str())) {
    const std::string label = keyText(store, object, "Compile");
    // The next run records it under the file key.
    if (!file.empty()) store.deleteElementWithKey("Compile", object.c_str());
    return label;
  }
  return file.empty() ? std::string() : keyText(store, file, "Compile");
}

bool saveLastAction(IProfile& store, const std::string& source, const std::string& program,
                    const std::string& compile, const std::string& create, const std::string& update) {
  std::string section = fileKeyOf(source);
  if (section.empty() || !program.empty() || !create.empty() || !update.empty()) section = objectNameOf(source);
  if (section.empty()) return true;
  try {
    const std::pair<const char*, const std::string*> values[] = {
        {"Program", &program}, {"Compile", &compile}, {"Create", &create}, {"Update", &update}};
    for (const auto& [key, value] : values)
      if (!value->empty()) store.addOrReplaceElementWithKey(key, IString(*value), section.c_str());
    return true;
  } catch (const IException&) {
    return false;
  }
}

void setLanguageKindBit(LanguageKindFlags& flags, const std::string& languageKind) {
  // Bits 2 to 27 in order.
  static const char* const kWords[] = {"ILE_B",    "ILE_C", "SQL_ILE", "ILE_BIND", "ILE_SRV",   "ILE_UPDPGM",
                                       "ILE_UPDSRV", "CBL_OPM", "SQL",     "CL_OPM",   "ILEC_C",    "ILEC_B",
                                       "PLX",      "RPT",   "CMD",     "DSPF",     "PRTF",      "PF",
                                       "LF",       "ICFF",  "CRTJVAPGM", "UIM",    "JAVA",      "C",
                                       "ILECPP_C", "ILECPP_B"};
  for (int i = 0; i < int(std::size(kWords)); ++i)
    if (languageKind == kWords[i]) {
      flags.set(i + 2);
      return;
    }
}

int pgMessage(unsigned long id, IWindow* owner, unsigned long style, const IString& insert1, const char* sourceName,
              unsigned long line) {
  MsgInfo message(MsgInfo::resourceLibrary, kGeneratorLibrary, "ZOL", id, 0, sourceName, line, style, insert1);
  message.show(owner, "ZOLLMSG.IDM", 43000 + id, kErrorLogFile);
  return message.response();
}
