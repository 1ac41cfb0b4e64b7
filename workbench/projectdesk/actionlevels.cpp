// The actions files of the list levels and of the project, the types file,
// and which actions a selection of rows is offered.
#include "workbench/projectdesk/actionlevels.h"

#include <cstring>
#include <sstream>

#include "base/toolbase.h"
#include "platform/win/paths.h"

namespace {

// Holds the actions files of the list levels, the project's actions and the types file, and works
// out which actions a selection of rows gets. The constructor reads the types and project files,
// while a level's file waits for prepareForListing or actionsFor. A successful read is followed by
// checkShippedLevel, which updates a file of another version and reads it again. actionsFor then
// tests the actions against the rows through isActionApplicable, which looks up an action's list
// names in the types section of the row's kind. The pointers handed out are the collections' own
// items.
std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string upper(const std::string& text) { return IString::upperCase(IString(text)).str(); }

bool likePattern(const IString& value, const std::string& pattern) {
  return value.isLike(IString(pattern));
}

// One entry of a type list against a row of its level.
bool entryMatches(const projDetailsObject& row, const std::string& entry) {
  // The row's kind decides how an entry reads: a member type pattern, a file extension or name
  // pattern, or an object type with an optional attribute.
  switch (row.kind()) {
    case kFilterMbr:
      return likePattern(row.type, entry);
    case kFilterLoc: {
      // An entry is an extension with its "." (compared as it is, case
      // aside) or a pattern of file names.
      const std::string name = upper(row.displayName().str());
      if (!entry.empty() && entry[0] == '.') {
        // Only the last dot counts: for "a.tar.gz" the part compared is ".GZ", so ".gz" matches
        // and ".tar" does not. A name without a dot is compared whole and so cannot equal an entry
        // that begins with one.
        const size_t dot = name.rfind('.');
        return (dot == std::string::npos ? name : name.substr(dot)) == upper(entry);
      }
      return IString(name).isLike(IString(upper(entry)));
    }
    default: {
      // "*PGM::RPG" splits into type "*PGM" and attribute "RPG"; without "::", or with nothing
      // behind it, any attribute will do.
      const size_t split = entry.find("::");
      const std::string type = entry.substr(0, split);
      const std::string attribute = split == std::string::npos ? std::string() : entry.substr(split + 2);
      const bool part = row.kind() == kFilterPrt || row.kind() == kFilterPrl;
      // Object types are compared exactly, so the star in "*PGM" is a plain character; only part
      // types are treated as patterns.
      const bool typeMatches = part ? likePattern(row.type, type) : row.type.str() == type;
      return typeMatches && (attribute.empty() || likePattern(row.attribute, attribute));
    }
  }
}

LinkedListOfPtrsToStringKeys* sectionOf(FilterType kind, TypesCollection& types) {
  switch (kind) {
    case kFilterLoc: return types.getLocalTypes();
    case kFilterMbr: return types.getMemberTypes();
    case kFilterPrt:
    case kFilterPrl: return types.getPlxPrtTypes();
    default: return types.getObjectTypes();
  }
}

// A log stream that is opened (emptied) on first use.
class LazyLog {
public:
  explicit LazyLog(std::ofstream* given) : log_(given) {}
  // A stream passed in is returned untouched and stays the caller's. Otherwise the first call
  // empties and opens the log file, and later calls return that same stream.
  std::ofstream* get() {
    if (!log_) {
      own_ = std::make_unique<std::ofstream>(LevelActions::updateLogPath(), std::ios::trunc);
      log_ = own_.get();
    }
    return log_;
  }

private:
  std::ofstream* log_;
  std::unique_ptr<std::ofstream> own_;
};

}  // namespace

// Libraries and objects share a file, as do the two part kinds, but the constructor still gives
// each kind its own collection.
const char* levelActionsFileOf(FilterType kind) {
  switch (kind) {
    case kFilterLoc: return kLocalActionsFile;
    case kFilterLib:
    case kFilterObj: return kObjectActionsFile;
    case kFilterMbr: return kMemberActionsFile;
    case kFilterPrj: return kPlxProjectActionsFile;
    case kFilterGrp: return kPlxGroupActionsFile;
    case kFilterPrt:
    case kFilterPrl: return kPlxPartActionsFile;
    default: return nullptr;
  }
}

// Project and group rows accept every action, and so does an action marked for all types.
// Otherwise one matching entry in one of the action's named lists is enough, and an action without
// lists applies to nothing.
bool isActionApplicable(const projDetailsObject& row, ActionsListItem& action, TypesCollection& types) {
  if (row.kind() == kFilterPrj || row.kind() == kFilterGrp) return true;
  if (action.getAllTypes()) return true;
  LinkedListOfPtrsToStringKeys* section = sectionOf(row.kind(), types);
  for (const std::string& name : wordsOf(action.getTypes().str())) {
    auto* list = static_cast<TypesListItem*>(section->find(IString(name)));
    // A name that the row's section does not define is skipped, so an action may name lists that
    // belong to other levels.
    if (!list) continue;
    for (const std::string& entry : wordsOf(list->getTypes().str()))
      if (entryMatches(row, entry)) return true;
  }
  return false;
}

std::string LevelActions::updateLogPath() {
  char buffer[256] = {};
  // With the variable unset, empty or not readable into the buffer, the log goes to the current
  // directory.
  if (UtilGetEnv("MERROWTMPDIR", buffer, sizeof buffer) != 0 || !buffer[0]) std::strcpy(buffer, ".");
  return plat::joinPath(plat::toLinuxPath(buffer), kUpdateLogFile);
}

LevelActions::LevelActions(const IString& settingsDirectory, Reporter report)
    : directory_(settingsDirectory), report_(std::move(report)) {
  auto fileIn = [this](const char* name) { return IString(plat::joinPath(directory_.str(), name)); };
  types_.setName(fileIn(kTypesFile));
  project_.setName(fileIn(kProjectActionsFile));
  // Each pass pushes exactly one entry, a null one for a kind without a file, so that the kind can
  // serve as the index in levelCollection.
  for (FilterType kind = 0; kind < kFilterKinds; ++kind) {
    const char* name = levelActionsFileOf(kind);
    if (!name) {
      levels_.push_back(nullptr);
      continue;
    }
    // Local-file actions may still be kept under their older name.
    IString path = fileIn(name);
    std::error_code ec;
    // The older name is used only when the current one is missing and the older file exists; with
    // neither present the current name stands. The error code form keeps a failed lookup from
    // throwing and counts it as not found.
    if (kind == kFilterLoc && !std::filesystem::exists(path.str(), ec) &&
        std::filesystem::exists(fileIn(kLocalActionsFileOldName).str(), ec))
      path = fileIn(kLocalActionsFileOldName);
    levels_.push_back(std::make_unique<ActionsCollection>(path));
  }
  // A failed read is reported, but construction goes on and the version check still runs.
  if (const int rc = types_.readIn(1)) report(rc, types_.getName(), types_.getErrorLine());
  checkShippedLevel(types_, nullptr);
  if (const int rc = project_.readIn()) report(rc, project_.getName(), project_.getErrorLine());
  checkShippedLevel(project_, nullptr);
}

LevelActions::~LevelActions() = default;

void LevelActions::report(int rc, const IString& file, int line) {
  if (report_) report_(rc, file, line);
}

// Null stands both for a kind out of range and for one without an actions file.
ActionsCollection* LevelActions::levelCollection(FilterType kind) {
  return kind < levels_.size() ? levels_[kind].get() : nullptr;
}

void LevelActions::checkShippedLevel(ActionsCollection& actions, std::ofstream* log) {
  if (actions.getVersion() == kActionFileLevel) return;
  LazyLog updateLog(log);
  actions.setUpdateLog(updateLog.get());
  actions.updateActionFile();
  // The update works on the file, so it is read again to bring the items in memory into line with
  // it.
  actions.readIn();
  // The collection must let go of the log before updateLog is destroyed at the end of this
  // function, or it would keep a dangling pointer.
  actions.setUpdateLog(nullptr);
}

void LevelActions::checkShippedLevel(TypesCollection& types, std::ofstream* log) {
  if (types.getVersion() == kActionFileLevel) return;
  LazyLog updateLog(log);
  types.setUpdateLog(updateLog.get());
  types.updateTypeFile();
  // Read as every other read of it is: named lists inside lists expanded,
  // so the rows' tests see every type they name.
  types.readIn(1);
  types.setUpdateLog(nullptr);
}

void LevelActions::prepareForListing(FilterType kind) {
  ActionsCollection* actions = levelCollection(kind);
  // A collection already read is left alone; later changes to its file are picked up by
  // actionsFor.
  if (!actions || actions->isPopulated()) return;
  if (const int rc = actions->readIn()) report(rc, actions->getName(), actions->getErrorLine());
  checkShippedLevel(*actions, nullptr);
}

std::vector<ActionsListItem*> LevelActions::actionsFor(const std::vector<projDetailsObject*>& rows) {
  std::vector<ActionsListItem*> offered;
  if (rows.empty()) return offered;
  // The first row alone selects the actions file, while each row is later tested under its own
  // kind.
  ActionsCollection* actions = levelCollection(rows.front()->kind());
  if (!actions || rows.front()->kind() == kFilterFld) return offered;
  long rc = 0;
  // The call returns true when it read the file, with rc telling whether that read failed; an
  // unchanged file falls through to the items in memory.
  if (actions->readInIfChanged(&rc) && rc) {
    report(int(rc), actions->getName(), actions->getErrorLine());
    return offered;
  }
  if (types_.readInIfChanged(&rc, 1) && rc) {
    report(int(rc), types_.getName(), types_.getErrorLine());
    return offered;
  }
  {
    // One log for both files, opened only when one of them is brought up
    // to the shipped level, so a pop-up never empties the last update's log.
    std::unique_ptr<std::ofstream> log;
    // Both versions are tested before either update. When the log stays null both checks below
    // return at once; when it is open, the second update writes on behind the first instead of
    // emptying the file.
    if (actions->getVersion() != kActionFileLevel || types_.getVersion() != kActionFileLevel)
      log = std::make_unique<std::ofstream>(updateLogPath(), std::ios::trunc);
    checkShippedLevel(*actions, log.get());
    checkShippedLevel(types_, log.get());
  }
  for (ActionsListItem* action = actions->first(); action; action = actions->next()) {
    // Clears the mark of the previous selection before this action is tested.
    action->clearInPopup();
    bool everyRow = true;
    for (projDetailsObject* row : rows) everyRow = everyRow && isActionApplicable(*row, *action, types_);
    if (!everyRow) continue;
    action->setInPopup(1);
    // The limit applies to the result, not to the mark: of 45 applicable actions all 45 are marked
    // and the first 40 returned.
    if (offered.size() < size_t(kMaxRowActions)) offered.push_back(action);
  }
  return offered;
}

std::vector<ActionsListItem*> LevelActions::projectActions() {
  std::vector<ActionsListItem*> out;
  if (!project_.isPopulated()) return out;
  for (ActionsListItem* action = project_.first(); action && out.size() < size_t(kMaxProjectActions);
       action = project_.next())
    out.push_back(action);
  return out;
}

std::vector<ActionsListItem*> LevelActions::projectActionsForPopup() {
  long rc = 0;
  project_.readInIfChanged(&rc);
  checkShippedLevel(project_, nullptr);
  return projectActions();
}

bool LevelActions::projectActionsChanged() {
  long rc = 0;
  // False covers both an unchanged file and a failed read, so in either case the caller keeps the
  // submenu it has.
  if (!project_.readInIfChanged(&rc)) return false;
  if (rc) {
    report(int(rc), project_.getName(), project_.getErrorLine());
    return false;
  }
  checkShippedLevel(project_, nullptr);
  return true;
}
