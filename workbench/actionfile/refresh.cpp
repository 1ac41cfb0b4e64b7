// Bringing a user's actions and types files up to the installed release:
// the shipped file is read, the user's own and changed actions are merged
// into it, and the result replaces the user's file.
#include "workbench/actionfile/actionfile.h"
#include "workbench/actionfile/internal.h"
#include "workbench/itemhelpers/safefile.h"

using namespace actionfile;

namespace {

// The shipped file that a user's file is refreshed from, by the name its
// path contains; empty when it contains none.
IString shippedNameFor(const IString& path) {
  static const char* const names[] = {kLocalActionsFile,      kMemberActionsFile,
                                      kObjectActionsFile,     kPlxProjectActionsFile,
                                      kPlxGroupActionsFile,   kPlxPartActionsFile,
                                      kProjectActionsFile,    kTypesFile};
  for (const char* name : names)
    if (path.includes(name)) return IString(name);
  if (path.includes(kLocalActionsFileOldName)) return IString(kLocalActionsFile);
  return IString();
}

void writeLog(ofstream* log, const IString& line) {
  if (log && log->good()) *log << line.str() << '\n';
}

bool logUsable(ofstream* log) { return log && log->good(); }

IString notUpdated(const char* what, const IString& name) {
  return IString(what) + " \"" + name + "\" not updated.";
}

}  // namespace

void ActionsCollection::log(const IString& line) { writeLog(updateLog_, line); }

void TypesCollection::log(const IString& line) { writeLog(updateLog_, line); }

int ActionsCollection::updateAction(ActionsListItem action, IString version) {
  if (version == kActionFileLevelV3) {
    IString command = action.getCommand();
    return command.upperCase().includes("ZOL") ? 0 : 1;
  }
  return action.getVantrelShipped() && !action.getChanged() ? 0 : 1;
}

namespace {

// The frame of both refreshes: read the shipped and the user's file, merge,
// write the result under the user's name. `read` reads a collection, `merge`
// folds the user's entries into the shipped collection.
template <class Collection, class Read, class Merge>
int refreshFromShipped(Collection& user, ofstream* updateLog, Read read, Merge merge) {
  const IString shippedName = shippedNameFor(user.getName());
  if (shippedName.empty()) return 0;
  // The whole read-merge-write holds the lock, so an editor saving the same
  // file meanwhile is neither lost nor mixed in half.
  wbfile::UpdateLock lock(user.getName().str());
  Collection shipped(shippedPath(shippedName));
  const int shippedRc = read(shipped);
  const int userRc = read(user);
  const IString userPath = user.getName();
  if (shippedRc != kActionFileOk) {
    writeLog(updateLog, "Error reading in " + shipped.getName() + ".");
    return 0;
  }
  if (userRc != kActionFileOk) {
    if (logUsable(updateLog)) {
      writeLog(updateLog, "Error reading in " + userPath + ".");
      shipped.setName(userPath);
      if (shipped.writeOut() != kActionFileOk) writeLog(updateLog, "Error writing out to " + userPath);
    }
    return 0;
  }
  merge(shipped);
  shipped.setName(userPath);
  if (shipped.writeOut() != kActionFileOk) {
    writeLog(updateLog, "Error writing out to " + userPath);
    return 0;
  }
  return 1;
}

}  // namespace

int ActionsCollection::updateActionFile() {
  return refreshFromShipped(*this, updateLog_, [](ActionsCollection& c) { return c.readIn(); },
                            [this](ActionsCollection& shipped) {
    const IString userVersion = version_;
    for (ActionsListItem* action = first(); action; action = next()) {
      if (!shipped.isInCollection(*action)) {
        if (shipped.addAction(*action, 0) == 0) log("Error adding new action " + action->getName());
      } else {
        const int keep = updateAction(*action, userVersion);
        if (shipped.addAction(*action, keep) == 0) log(notUpdated("Action", action->getName()));
      }
    }
  });
}

int TypesCollection::updateType(TypesListItem, IString) { return 1; }

int TypesCollection::updateTypeFile() {
  return refreshFromShipped(*this, updateLog_, [](TypesCollection& c) { return c.readIn(0); },
                            [this](TypesCollection& shipped) {
    // The change-management project and group lists come from the shipped
    // file alone.
    for (TypesList section : {LocalTypes, MemberTypes, ObjectTypes, PlxPrtTypes}) {
      for (TypesListItem* type = first(section); type; type = next(section)) {
        if (!shipped.isInCollection(*type, section)) {
          if (shipped.addType(*type, 0, section) == 0)
            log("Error adding new action " + type->getName());
        } else if (shipped.addType(*type, updateType(*type, version_), section) == 0) {
          log(notUpdated("Type", type->getName()));
        }
      }
    }
  });
}
