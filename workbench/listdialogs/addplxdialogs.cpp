// The Add dialogs for projects, groups, parts and part lists of the
// change-management product.
#include "base/toolbase.h"
#include "workbench/listdialogs/internal.h"
#include "workbench/listdialogs/listdialogs.h"
#include "workbench/listdialogs/plmids.h"

using namespace listdialogs;

namespace {

constexpr unsigned long kFieldGrid = 3015;
constexpr unsigned long kProjectLabel = plmtext::kAddDialogsProject, kGroupLabel = plmtext::kAddDialogsGroup,
                        kTypeLabel = plmtext::kAddDialogsType, kPartLabel = plmtext::kPart,
                        kPartListLabel = plmtext::kAddDialogsPartList;
// Ids for the dialogs of projects, groups and parts. The part list dialog has its own set below,
// because its fields are plain entry fields and not combo boxes.
constexpr unsigned long kProject = 3162, kGroup = 3167, kType = 3172, kPart = 3174,
                        kPartList = 3178;
constexpr unsigned long kListProject = 3181, kListGroup = 3182, kListType = 3183,
                        kListName = 3184;
constexpr unsigned long kOptionsGroup = plmtext::kOptions, kSourceOnly = plmtext::kSourcePartsOnly,
                        kScan = plmtext::kScanGroupsPath, kPartListNote = plmtext::kPartListNote;
constexpr unsigned long kGenericGroupText = plmtext::kGroupGenericUseGroupNameGroup;
constexpr unsigned long kScanGenericGroupQuestion = plmtext::kAttribute;

// The title id is used with 1 added in change mode, so the text that follows titleAdd must be the
// title for changing.
struct Layout {
  unsigned long dialogId;
  unsigned long titleAdd;
  unsigned long icon;
};

// Called in the constructor's initializer list, so it must depend on nothing but the kind. Part
// lists are the default case.
Layout layoutOf(FilterType kind) {
  switch (kind) {
    case kindPlxProject:
      return {plmid::addPlxProjectDialog::kPage, plmtext::kAddChangeManagementProject, kIconAddPlxProject};
    case kindPlxGroup:
      return {plmid::addPlxGroupDialog::kPage, plmtext::kAddChangeManagementGroup, kIconAddPlxGroup};
    case kindPlxPart:
      return {plmid::addPlxPartsDialog::kPage, plmtext::kAddChangeManagementParts, kIconAddPlxPart};
    default:
      return {plmid::addPartListDialog::kPage, plmtext::kAddPartList, kIconAddPartList};
  }
}

// Makes an empty field count as generic, so the tests for an asterisk in handleList and
// handleList2 cover both cases at once.
IString orAll(const IString& text) { return text.empty() ? IString("*") : text; }

// The text between the first "(" after `keyword` and the next ")".
bool optionValue(const IString& options, const char* keyword, IString& value) {
  const unsigned at = options.indexOf(keyword);
  if (!at) return false;
  const unsigned start = at + IString(keyword).length();
  const unsigned close = options.indexOf(')', start);
  value = close ? options.subString(start, close - start) : options.subString(start);
  return true;
}

}  // namespace

// Which pointers are set depends on the kind, and null means that the dialog lacks the control.
// The project is there in all kinds, the group in all but the project dialog, type and part for
// parts and part lists, the check boxes for parts, and partList for groups and parts. The base
// type IControl lets the same code read combo boxes and entry fields.
struct AddChangeManagementDialog::Fields {
  IControl* project = nullptr;
  IControl* group = nullptr;
  IControl* type = nullptr;
  IControl* part = nullptr;  // the part, or the part list's name
  ICheckBox* scan = nullptr;
  ICheckBox* sourceOnly = nullptr;
  IComboBox* partList = nullptr;
};

// Builds one of four dialogs from the kind. The fields make up a path "project/group/type/part",
// of which each kind shows as much as it needs; groups and parts add options that follow the path
// as keywords. preFill reads such a text into the fields and handleOK writes it, so a change of
// syntax has to be made in both.
AddChangeManagementDialog::AddChangeManagementDialog(FilterType kind, ListWindow* owner,
                                                     IFont* font, const IString filter,
                                                     const int changeMode,
                                                     ProjDialogHandler* handler)
    : PLMDialogBase(layoutOf(kind).dialogId, owner, font, filter,
                    layoutOf(kind).titleAdd + (changeMode ? 1 : 0), handler),
      kind_(kind),
      f_(std::make_unique<Fields>()) {
  setFrameIcon(this, layoutOf(kind).icon);
  fillServerField(true, true);
  serverField_->show();
  client_->addToCell(serverField_, 2, 2);

  auto* grid = new PLMRowCanvas(kFieldGrid, this, client_);
  own(grid);
  // The lambdas below share this counter by reference: label uses the current row, while combo and
  // entry move it on by 2 after placing their field.
  unsigned long row = 1;
  // The id does double duty, as the window id of the label and as the id of its text.
  auto label = [&](IMultiCellCanvas* canvas, unsigned long id, unsigned long column) {
    auto* l = new IStaticText(id, canvas, canvas, IRectangle(), dialogString(id));
    own(l);
    canvas->addToCell(l, column, row);
  };
  auto combo = [&](unsigned long labelId, unsigned long id, unsigned long limit,
                   std::vector<const char*> entries, const char* initial) {
    label(grid, labelId, 1);
    auto* box = new IComboBox(id, grid, grid);
    own(box);
    box->setLimit(limit);
    for (const char* e : entries) box->addAsLast(e);
    box->setText(initial);
    grid->addToCell(box, 3, row);
    row += 2;
    return box;
  };
  auto entry = [&](unsigned long labelId, unsigned long id, unsigned long limit) {
    label(grid, labelId, 1);
    auto* e = new IEntryField(id, grid, grid);
    own(e);
    e->setLimit(limit);
    e->setMinimumSize(ISize(160, e->minimumSize().height()));
    grid->addToCell(e, 3, row);
    row += 2;
    return e;
  };
  if (kind_ == kindPlxPartList) {
    f_->project = entry(kProjectLabel, kListProject, 32);
    f_->group = entry(kGroupLabel, kListGroup, 32);
    auto* type = entry(kTypeLabel, kListType, 10);
    type->setText("PARTL");
    // The type of a part list is fixed. The field is there for show: handleOK leaves the type out
    // of a part list filter, and handleList uses the constant "PARTL".
    type->setReadOnly();
    type->setBackgroundColor(pageColour());
    f_->type = type;
    f_->part = entry(kPartLabel, kListName, 10);
  } else {
    // The project dialog may list all projects and starts with "*". The others start empty, and
    // since takeField refuses an empty text the user has to name a project.
    f_->project = combo(kProjectLabel, kProject, 32, {"*"}, kind_ == kindPlxProject ? "*" : "");
    if (kind_ != kindPlxProject) f_->group = combo(kGroupLabel, kGroup, 32, {"*"}, "*");
    if (kind_ == kindPlxPart) {
      f_->type = combo(kTypeLabel, kType, 10, std::vector<const char*>(std::begin(kPartTypes),
                                                                       std::end(kPartTypes)),
                       "*");
      f_->part = combo(kPartLabel, kPart, 10, {"*"}, "*");
    }
  }
  grid->setColumnWidth(2, 8);
  client_->addToCell(grid, 2, 4, 2, 1);

  // The part-list options of groups and parts, in a titled group.
  if (kind_ == kindPlxGroup || kind_ == kindPlxPart) {
    auto* options = new PLMRowCanvas(kOptionsGroup, this, client_);
    own(options);
    auto* title = new IStaticText(0, options, options, IRectangle(), dialogString(kOptionsGroup));
    own(title);
    // The font is copied, made bold and set again, so just this title changes.
    IFont bold = title->font();
    bold.setBold();
    title->setFont(bold);
    options->addToCell(title, 1, 1, 5, 1);
    // Starts the shared counter again, now for the options canvas, below the title in row 1. A
    // group dialog has its part list in row 3. For parts the check boxes take rows 3 and 4 and the
    // note row 6, and the part list ends up in row 8.
    row = 3;
    if (kind_ == kindPlxPart) {
      f_->scan = new ICheckBox(kScan, options, options, IRectangle(), dialogString(kScan));
      own(f_->scan);
      options->addToCell(f_->scan, 1, row, 5, 1);
      f_->sourceOnly =
          new ICheckBox(kSourceOnly, options, options, IRectangle(), dialogString(kSourceOnly));
      own(f_->sourceOnly);
      options->addToCell(f_->sourceOnly, 1, row + 1, 5, 1);
      auto* note = new IStaticText(kPartListNote, options, options, IRectangle(), dialogString(kPartListNote));
      own(note);
      options->addToCell(note, 1, row + 3, 5, 1);
      row += 5;
    }
    label(options, kPartListLabel, 1);
    f_->partList = new IComboBox(kPartList, options, options);
    own(f_->partList);
    f_->partList->setLimit(10);
    f_->partList->addAsLast("*NONE");
    f_->partList->addAsLast("*PRV");
    f_->partList->setText("*NONE");
    options->addToCell(f_->partList, 3, row);
    auto* list2 =
        new IPushButton(kCmdList2, options, options, IRectangle(), dialogString(kCmdList2));
    own(list2);
    options->addToCell(list2, 5, row);
    options->setColumnWidth(2, 8);
    options->setColumnWidth(4, 8);
    client_->addToCell(options, 2, 6, 2, 1);
  }

  // When an existing part or part list is changed, the cursor starts on its name; in all other
  // cases it starts on the project.
  const bool partFirst = changeMode && (kind_ == kindPlxPart || kind_ == kindPlxPartList);
  setFocusControl(partFirst ? f_->part : f_->project);

  if (initialText_.empty()) {
    // A new part filter starts with scanning on. This agrees with preFill, where a text without
    // "SCAN(*NO)" also selects the box.
    if (f_->scan) f_->scan->select();
  } else {
    takeServerPrefix();
    preFill(initialText_);
  }
  finishLayout(false, true);
  // The buttons are in row 8 for all kinds; without an options group row 6 just stays empty.
  client_->addToCell(buttonRow_, 2, 8, 2, 1);
  client_->setColumnWidth(1, 10);
  client_->setColumnWidth(4, 10);
  for (unsigned long r : {1ul, 3ul, 5ul, 7ul, 9ul}) client_->setRowHeight(r, r == 1 || r == 9 ? 10 : 8);
  moveSizeToClient(IRectangle(IPoint(300, 100), client_->minimumSize()));
}

// Defined here and not in the class, because unique_ptr can delete Fields only where its
// definition is known.
AddChangeManagementDialog::~AddChangeManagementDialog() = default;

// Takes a filter text apart: the first word is the path, the rest are options. Pieces missing at
// the end of the path leave their fields with the initial text.
void AddChangeManagementDialog::preFill(IString text) {
  if (kind_ == kindPlxProject) {
    f_->project->setText(text);
    return;
  }
  IString path = text;
  IString options;
  // Part list filters have no options, so their whole text counts as the path.
  if (kind_ != kindPlxPartList && text.numWords() > 1) {
    const unsigned second = text.indexOfWord(2);
    options = text.subString(second);
    path = text.subString(1, second - 1);
  }
  // The path's pieces at its plain slashes; the last field takes the rest.
  std::vector<IControl*> targets = {f_->project, f_->group};
  if (kind_ == kindPlxPart) targets.insert(targets.end(), {f_->type, f_->part});
  // The type is left out here, as the path of a part list has three pieces, "PROJ/GRP/LIST", and
  // the type field already holds its fixed text.
  if (kind_ == kindPlxPartList) targets.push_back(f_->part);
  unsigned start = 1;
  for (size_t i = 0; i < targets.size(); ++i) {
    // "PROJ/GRP/CLP/MAIN" has slashes at 5, 9 and 13. The turns of the loop take "PROJ", "GRP" and
    // "CLP", and start is then 14. For the last target no slash is searched for, so it gets "MAIN"
    // and the loop ends.
    const unsigned slash = i + 1 < targets.size() ? path.indexOf('/', start) : 0;
    if (!slash) {
      targets[i]->setText(path.subString(start));
      break;
    }
    targets[i]->setText(path.subString(start, slash - start));
    start = slash + 1;
  }
  // The two options have opposite defaults: scanning is on unless switched off, source parts only
  // is off unless asked for. handleOK writes an option just when it differs from its default.
  if (f_->scan) f_->scan->select(!options.includes("SCAN(*NO)"));
  if (f_->sourceOnly) f_->sourceOnly->select(options.includes("SRC(*YES)"));
  IString partList;
  if (f_->partList && optionValue(options, "PARTL(", partList)) f_->partList->setText(partList);
}

// Reads a required field. value is always set, even when the field is empty and the message is
// shown; handleOK gives up as soon as the result is false.
bool AddChangeManagementDialog::takeField(IControl* control, IString& value) {
  value = strippedUpper(control->text());
  if (value.empty()) return missingEntryMessage(control);
  return true;
}

// Builds the filter in the order preFill expects. A part with scanning off and part list "*PRV"
// gives "PROJ/GRP/CLP/MAIN SCAN(*NO) PARTL(*PRV)" after the server. The checks on generic groups
// come after that, because the error text quotes the finished filter.
bool AddChangeManagementDialog::handleOK(bool dismiss) {
  filterText_ = serverField_->text();
  IString project, group, type, part, partList;
  if (!takeField(f_->project, project)) return false;
  filterText_ += project;
  if (kind_ != kindPlxProject) {
    if (!takeField(f_->group, group)) return false;
    filterText_ += "/" + group;
  }
  if (kind_ == kindPlxPart) {
    if (!takeField(f_->type, type)) return false;
    filterText_ += "/" + type;
  }
  if (kind_ == kindPlxPart || kind_ == kindPlxPartList) {
    if (!takeField(f_->part, part)) return false;
    filterText_ += "/" + part;
  }
  if (kind_ == kindPlxPart) {
    if (!f_->scan->isSelected()) filterText_ += " SCAN(*NO)";
    if (f_->sourceOnly->isSelected()) filterText_ += " SRC(*YES)";
  }
  if (f_->partList) {
    if (!takeField(f_->partList, partList)) return false;
    // "*NONE" is the initial text of the box, so leaving it out loses nothing when the filter is
    // read back.
    if (partList != "*NONE") filterText_ += " PARTL(" + partList + ")";
  }
  // The question comes up only if scanning is on and the group has an asterisk, which includes the
  // plain "*". If errorMessage returns false the dialog stays open with the filter not accepted.
  if (kind_ == kindPlxPart && f_->scan->isSelected() && group.includes('*') &&
      !errorMessage(f_->group, kScanGenericGroupQuestion, kQuestion))
    return false;
  // In the group dialog "*" alone is allowed, but a partly generic name such as "AB*" is an error.
  // "&1" in the message is replaced by the filter built above, and the return keeps closeWith from
  // being reached.
  if (kind_ == kindPlxGroup && group != "*" && group.includes('*')) {
    IString text = dialogString(kGenericGroupText);
    text.change("&1", filterText_);
    return errorMessage(f_->group, text, kErrorStyle);
  }
  if (dismiss) closeWith(kCmdOK);
  return true;
}

// The settings that both list buttons have in common; the callers add the start name.
void AddChangeManagementDialog::startList(IFileTarsinDialog::Settings& settings) {
  settings.listMembers(IString(), 0).setListOptions().setChangeManagementOptions();
}

// Runs the list and takes the chosen path apart into the fields. The start name is set only when
// project and group are both definite.
bool AddChangeManagementDialog::handleList() {
  auto settings = std::make_unique<IFileTarsinDialog::Settings>();
  startList(*settings);
  const IString project = orAll(strippedUpper(f_->project->text()));
  // The project dialog has no group field, so the pointer must be tested before use.
  const IString group = f_->group ? orAll(strippedUpper(f_->group->text())) : IString("*");
  const IString type = kind_ == kindPlxPart ? orAll(strippedUpper(f_->type->text())) : IString("PARTL");
  if (kind_ != kindPlxProject && !project.includes('*') && !group.includes('*')) {
    const IString tail = kind_ == kindPlxGroup ? IString("*/*") : type + "/*";
    settings->startName(project + "/" + group + "/" + tail);
  }
  // The pointer is valid only while settings lives, so it is cleared straight after the call. The
  // base class has to be named: a plain handleList() would call this method again.
  listSettings_ = settings.get();
  PLMDialogBase::handleList();
  listSettings_ = nullptr;

  const IString chosen = listSelection_;
  if (chosen.empty()) return true;
  // A piece that is not a valid name of its kind is dropped, and the field keeps its text.
  auto take = [](IControl* field, IString value, PLXType kind) {
    if (isValidPLXName(value, kind)) field->setText(value);
  };
  const unsigned p1 = hostIndexOf(chosen, "/", 1);
  if (kind_ == kindPlxProject) {
    if (!p1) take(f_->project, chosen, PLXType::project);
    else if (p1 > 1) take(f_->project, chosen.subString(1, p1 - 1), PLXType::project);
    return true;
  }
  // "PROJ/GRP/CLP/MAIN" gives p1 = 5 and p2 = 9, so the project is "PROJ" and the group "GRP".
  // What follows p2 is "CLP/MAIN", where p3 = 4 separates type and part. Without a second slash p2
  // is 0 and just the project is taken.
  const unsigned p2 = p1 ? hostIndexOf(chosen, "/", p1 + 1) : 0;
  if (p1 > 1) take(f_->project, chosen.subString(1, p1 - 1), PLXType::project);
  if (p1 > 0 && p1 + 1 < p2) take(f_->group, chosen.subString(p1 + 1, p2 - p1 - 1), PLXType::group);
  if (p2 > 0 && (kind_ == kindPlxPart || kind_ == kindPlxPartList)) {
    const IString rest = chosen.subString(p2 + 1);
    const unsigned p3 = hostIndexOf(rest, "/", 1);
    // In the part list dialog the type is skipped, since that field is fixed.
    if (kind_ == kindPlxPart && p3 > 1) take(f_->type, rest.subString(1, p3 - 1), PLXType::partType);
    if (p3 > 0) take(f_->part, rest.subString(p3 + 1), PLXType::part);
  }
  return true;
}

// Picks a part list for the options of a group or part filter. Dialogs without that box return at
// once; those that have it also have a group field, so f_->group needs no test here.
bool AddChangeManagementDialog::handleList2() {
  if (!f_->partList) return true;
  auto settings = std::make_unique<IFileTarsinDialog::Settings>();
  startList(*settings);
  const IString project = orAll(strippedUpper(f_->project->text()));
  const IString group = orAll(strippedUpper(f_->group->text()));
  if (!project.includes('*') && !group.includes('*'))
    settings->startName(project + "/" + group + "/PARTL/*");
  listSettings_ = settings.get();
  PLMDialogBase::handleList();
  listSettings_ = nullptr;
  if (!listSelection_.empty())
    f_->partList->setText(listSelection_.subString(listSelection_.lastIndexOf('/') + 1));
  // The focus goes to the part list box whether or not something was chosen.
  f_->partList->setFocus();
  return true;
}

// The four constructors from here on differ just in the kind they hand over; the shared class
// derives all the rest from it.
AddProjectDialog::AddProjectDialog(ListWindow* owner, IFont* font, const IString filter,
                                   const int changeMode, ProjDialogHandler* handler)
    : AddChangeManagementDialog(kindPlxProject, owner, font, filter, changeMode, handler) {}
AddGroupDialog::AddGroupDialog(ListWindow* owner, IFont* font, const IString filter,
                               const int changeMode, ProjDialogHandler* handler)
    : AddChangeManagementDialog(kindPlxGroup, owner, font, filter, changeMode, handler) {}
AddPartDialog::AddPartDialog(ListWindow* owner, IFont* font, const IString filter,
                             const int changeMode, ProjDialogHandler* handler)
    : AddChangeManagementDialog(kindPlxPart, owner, font, filter, changeMode, handler) {}
AddPartListDialog::AddPartListDialog(ListWindow* owner, IFont* font, const IString filter,
                                     const int changeMode, ProjDialogHandler* handler)
    : AddChangeManagementDialog(kindPlxPartList, owner, font, filter, changeMode, handler) {}
