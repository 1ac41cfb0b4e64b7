// The program generator's settings: the language table with its upgrade
// levels, the option sets of the host and the local side, the batch
// settings per system and the option set last used per source, each a
// sub-profile of the workbench settings profile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/toolbase.h"

class PgLanguageProfile : public MerrowProfile {
public:
  // Brings the table to its current level; IException when the base rows
  // cannot be written.
  PgLanguageProfile();
};

class PgCompileOptionsProfile : public MerrowProfile {
public:
  explicit PgCompileOptionsProfile(bool host);
};

class PgBatchProfile : public MerrowProfile {
public:
  PgBatchProfile();
};

class PgLastActionProfile : public MerrowProfile {
public:
  PgLastActionProfile();
};

// The settings file name the profiles are opened with (not used as a file).
inline constexpr const char* kPgIniFile = "ZOLCMERROW.INI";
// The window's run defaults: 1 interactive, 2 compile and bind, 4 notify.
inline constexpr const char* kPgDefaultsSetting = "MERROWPGDEFAULTS";

// The level every shipped table is brought to.
inline constexpr const char* kPgCurrentLevel = "V3R2M3";

// Options of the language entry that matches a description and a kind.
struct LanguageRow {
  std::string languageKind;   // LANGTYPE
  std::string optionLibrary;  // MRW DLL
  IRectangle notebook;        // LEFT, BOTTOM, RIGHT, TOP when all four exist
};
bool findLanguageRow(PgLanguageProfile& profile, int kind, const std::string& description, LanguageRow& row);
bool saveNotebookRectangle(PgLanguageProfile& profile, int kind, const std::string& description,
                           const IRectangle& rect);
// ACTION of the section `key` whose SYSTYPE fits the kind; empty when none.
std::string defaultActionForLanguage(PgLanguageProfile& profile, int kind, const std::string& key);

// One option set.
struct OptionSet {
  std::string cmd, lng, ops, opt;
  bool shipped = false;  // ST_TYPE "FIXED"
};
// Nothing changes the outputs but a section of exactly that label.
bool readOptionSet(IProfile& profile, const std::string& label, OptionSet& set);
void addOptionSet(IProfile& profile, const std::string& label, const std::string& cmd, const std::string& lng,
                  bool fixed);
void deleteOptionSet(IProfile& profile, const std::string& label);
bool saveOptionText(IProfile& profile, const std::string& label, const std::string& opt, const std::string& ops);
// The labels in the profile's order, each with its shipped mark.
struct OptionLabel {
  std::string label;
  bool shipped;
};
std::vector<OptionLabel> optionSetLabels(IProfile& profile);

void readBatchSettings(IProfile& profile, const std::string& system, std::string& opt, std::string& ops);
// Reports message 6017 when the settings cannot be written.
void saveBatchSettings(IProfile& profile, const std::string& system, const std::string& opt,
                       const std::string& ops);
// Rebuilds and stores a system's submit command from its batch record `opt`
// as read (the defaults when it is none) and the notification bit of the run
// defaults (set when they are missing); the new command.
std::string refreshSubmitCommand(IProfile& profile, const std::string& system, const std::string& opt);

// Keys of the last-action store.
std::string fileKeyOf(const std::string& source);
std::string objectNameOf(const std::string& source);
struct LastActions {
  std::string program, create, update;
};
LastActions readLastActions(IProfile& store, const std::string& source);
std::string readLastCompileAction(IProfile& store, const std::string& source);
bool saveLastAction(IProfile& store, const std::string& source, const std::string& program,
                    const std::string& compile, const std::string& create, const std::string& update);

// The flag record handed to an option library: bit n is bit n % 8 of byte
// n / 8. Bit 0: opened by a run or a language change; bit 1: the library
// asks that nothing be stored; the others name the language kind.
struct LanguageKindFlags {
  unsigned char bytes[4] = {0, 0, 0, 0};
  void set(int bit) { bytes[bit / 8] |= static_cast<unsigned char>(1u << (bit % 8)); }
  bool test(int bit) const { return bytes[bit / 8] & (1u << (bit % 8)); }
};
inline constexpr int kFlagCaller = 0, kFlagNothingToStore = 1;
// Sets the bit of the first language kind word equal to the text.
void setLanguageKindBit(LanguageKindFlags& flags, const std::string& languageKind);

// Messages of the program generator's resource library.
inline constexpr const char* kGeneratorLibrary = "ZOLLSRC";
// Shows message `id` of the generator's library (help panel 43000 + id, the
// error log); the answer of the box.
int pgMessage(unsigned long id, IWindow* owner, unsigned long style = 0x200029, const IString& insert1 = IString(),
              const char* sourceName = "zollgen", unsigned long line = 0);
