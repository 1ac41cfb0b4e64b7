// The actions offered on the details view's rows and on the project: one
// actions file per list level, the project's actions file and the types
// file, each brought up to the shipped level when it is read; which actions
// apply to a row; the actions common to a selection.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "workbench/projectdesk/projectmodel.h"

// The most actions a pop-up menu of rows offers, and of the project.
constexpr int kMaxRowActions = 40;
constexpr int kMaxProjectActions = 39;

// The actions file of a row kind; null for kinds without one.
const char* levelActionsFileOf(FilterType kind);

// Whether `action` is offered for `row`, by the action's type lists in
// `types` (the named lists of the row's level).
bool isActionApplicable(const projDetailsObject& row, ActionsListItem& action, TypesCollection& types);

class LevelActions {
public:
  // A read that failed: the message number, the file and the line.
  using Reporter = std::function<void(int rc, const IString& file, int line)>;

  // The files in `settingsDirectory`; reads the types file and the
  // project's actions file now, as the window does when it is built.
  LevelActions(const IString& settingsDirectory, Reporter report);
  ~LevelActions();

  // Before a listing of `kind` is shown: its actions file, when it was
  // never read.
  void prepareForListing(FilterType kind);
  // The actions that apply to every row of `rows` (at most 40, in file
  // order), the files read again when they changed; empty when a read
  // failed or the rows have no actions file.
  std::vector<ActionsListItem*> actionsFor(const std::vector<projDetailsObject*>& rows);
  // The project's actions (at most 39) for the pop-up menu of the empty
  // area: the file read again when it changed, errors not reported.
  std::vector<ActionsListItem*> projectActionsForPopup();
  // The project actions submenu is about to show: true when the file was
  // read again and the submenu is to be filled anew.
  bool projectActionsChanged();
  std::vector<ActionsListItem*> projectActions();

  ActionsCollection& projectCollection() { return project_; }
  TypesCollection& types() { return types_; }
  ActionsCollection* levelCollection(FilterType kind);

  // The update log's path: UPDWPJA.LOG in MERROWTMPDIR.
  static std::string updateLogPath();

private:
  void checkShippedLevel(ActionsCollection& actions, std::ofstream* log);
  void checkShippedLevel(TypesCollection& types, std::ofstream* log);
  void report(int rc, const IString& file, int line);

  IString directory_;
  Reporter report_;
  TypesCollection types_;
  ActionsCollection project_;
  std::vector<std::unique_ptr<ActionsCollection>> levels_;
};
