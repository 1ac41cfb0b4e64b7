// The project organizer's model without its windows: item kinds, the
// project's filters, the listings of the details view and their rows, and
// the project's options.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "workbench/actionfile/actionfile.h"
#include "workbench/listdialogs/listdialogs.h"

// Item kinds, in the order of the project file's kind names.
constexpr FilterType kFilterUnk = 0;
constexpr FilterType kFilterLoc = 1;
constexpr FilterType kFilterLib = 2;
constexpr FilterType kFilterObj = 3;
constexpr FilterType kFilterMbr = 4;
constexpr FilterType kFilterRec = 5;
constexpr FilterType kFilterFld = 6;
constexpr FilterType kFilterPrj = 7;
constexpr FilterType kFilterGrp = 8;
constexpr FilterType kFilterPrt = 9;
constexpr FilterType kFilterPrl = 10;
constexpr FilterType kFilterNew = 11;
constexpr FilterType kFilterKinds = 12;

// "UNK" ... "NEW"; empty for a value out of range.
const char* filterKindName(FilterType kind);
// The kind a project file names (UNK is not a file kind): true when known.
bool filterKindOf(const std::string& name, FilterType& kind);

// The icon a tree item or row of `kind` shows, an icon id of the program's
// resource library; 0 for none (REC, NEW and kinds out of range).
unsigned long kindIconId(FilterType kind);
// The icon of a NEW item, chosen by its text among the resource library's
// texts of the new-parts tree (`textOf` gives a text by id).
unsigned long newItemIconId(const IString& text, const std::function<IString(unsigned long)>& textOf);
// The shown text of a tree item nested at `level` (a decimal text): the name
// after the first "/" that follows the first ">" indented by 2 x (level - 1)
// "-"; the text as it is when it has no such "/" or the level is not above 1.
IString levelIndented(const IString& text, const std::string& level);
// Change-management part rows held by this server's user, or by another.
constexpr unsigned long kIconPartOwn = 2;
constexpr unsigned long kIconPartOther = 3;

// Writes every default of the project options except the collected-names
// file (`further`), which belongs to the window.
void resetProjectOptions(ProjectOptions& options);

// The build scope as the change-management commands name it; empty for a
// value out of range.
const char* buildScopeWord(unsigned scope);

class projDetailsObject;
struct ActionContext;
enum class CommandTarget;

// One listing of the details view, keyed by its host item text.
class detailsListObject : public ByStringLinkedClass {
public:
  detailsListObject(const IString& key, FilterType kind, const IString& hostText)
      : ByStringLinkedClass(key), hostText(hostText), kind(kind) {}

  IString hostText;
  IString extra;
  FilterType kind;
  int flag = 0;
  int hasParent = 0;
  detailsListObject* parent = nullptr;
};

// A row of the details view: one object, member, field, change-management
// item or local file of a listing.
class projDetailsObject {
public:
  projDetailsObject(detailsListObject* list, const IString& name, const IString& iconText,
                    const IString& type, const IString& description, const IString& attribute,
                    const IString& changed);
  virtual ~projDetailsObject();

  FilterType kind() const { return list ? list->kind : kFilterUnk; }
  virtual IString qualifiedName() const;
  IString uniqueKey() const;
  virtual IString hostNameOf() const;
  IString infoText() const { return uniqueKey(); }
  virtual IString partList() const;
  virtual IString displayName() const;
  virtual void setDisplayName(const IString& text);
  virtual IString objectName() const;

  IString hostName;
  detailsListObject* list;
  IString name;
  IString type;
  IString attribute;
  IString description;
  IString changed;
  IString columns[8];
  // The icon the row shows (0: none).
  unsigned long iconId = 0;
  // Change-management groups: the group's text and nesting level, and the
  // group's library.
  IString groupText;
  int groupLevel = 1;
  IString groupLibrary;
  // Change-management parts: where the part's host source lives
  // ("LIB/FILE"), its second field, and its host type and attribute.
  IString partHostLocation;
  IString partField2;
  IString partHostType;
  IString partHostAttribute;

  // The action command with the row's values put in for its target.
  IString substituteVariables(const IString& command, const ActionContext& context,
                              CommandTarget target) const;

protected:
  IString iconText_;
};

// The values the window gives an action's substitution.
struct ActionContext {
  ProjectOptions options;
  IString settingsDirectory;   // the MERROWINIDIR directory of the window
  IString collectFile;         // the collected-names file of a run
  IString projectServer;       // the project's server, without error reports
  IString actionName;          // project-level actions: the action's name
};

// Where a substituted command goes: the host's command syntax or the
// workstation's interpreter.
enum class CommandTarget { host, local };

// A project-level action's command with the project's values put in.
IString substituteProjectVariables(const IString& command, const ActionContext& context,
                                   CommandTarget target);

// A value as it may stand in a host command: a name or special value as it
// is, anything else as a quoted string with its apostrophes doubled.
std::string hostCommandValue(const std::string& value);
// A value as one argument of the workstation's interpreter.
std::string shellArgument(const std::string& value);
