// The Add dialogs for host libraries, objects, members and record fields.
#include <cstring>

#include "base/toolbase.h"
#include "workbench/listdialogs/internal.h"
#include "workbench/listdialogs/listdialogs.h"
#include "workbench/listdialogs/plmids.h"

using namespace listdialogs;

namespace {

constexpr unsigned long kFieldGroup = 3015;
// These ids tie the pieces together: specOf gives them to the combo boxes, and field() finds a box
// again by the same id in preFill, handleOK and handleList. kLibrary serves all four dialogs and
// kFile both the member and the field dialog, so one lookup works for several kinds.
constexpr unsigned long kLibrary = 3126, kObject = 3132, kObjectType = 3134,
                        kObjectAttribute = 3136, kFile = 3142, kMember = 3144,
                        kMemberType = 3146, kRecord = 3152, kField = 3154;

// An initializer_list does not own its strings, but at namespace scope its backing array lives as
// long as the program. The type lets the list convert straight into the vector of a FieldSpec.
const std::initializer_list<const char*> kLibraries = {"*LIBL", "*USRLIBL", "*CURLIB", "*ALLUSR",
                                                       "*ALL"};
// The order here is the order in the drop-down list. The leading "*" is also the box's initial
// text, and handleList takes it to mean no limit on the type.
const char* const kObjectTypes[] = {
    "*",       "*BNDDIR", "*CMD",    "*DTAARA", "*DTAQ",   "*EDTD",   "*FILE",   "*JOBD",  "*JOBQ",
    "*MODULE", "*MSGF",   "*MSGQ",   "*OUTQ",   "*PGM",    "*PNLGRP", "*PRDAVL", "*PRDDFN",
    "*PRDLOD", "*SQLPKG", "*SRVPGM", "*STMF",   "*TBL",    "*USRIDX", "*USRPRF", "*USRQ",
    "*USRSPC"};
// Shown in this order. For members "*" stands for any type: handleOK then writes no MBRTYPE at
// all.
const char* const kMemberTypes[] = {
    "*",      "BAS",     "BAS36",  "BAS38",      "BASP",   "BASP38",   "C",      "CBL",
    "CBLLE",  "CBL36",   "CBL38",  "CICSC",      "CICSCBL", "CICSMAP", "CICSSQLCBL", "CLD",
    "CLE",    "CLLE",    "CLP",    "CLP38",      "CMD",    "CMD38",    "DSPF",   "DSPF36",
    "DSPF38", "FTN",     "ICFF",   "LF",         "LF38",   "MENU",     "MNU",    "MNUCMD",
    "MNUDDS", "MNU36",   "MSGF36", "OCL36",      "PAS",    "PF",       "PF38",   "PLI",
    "PLI38",  "PNLGRP",  "PRTF",   "PRTF38",     "QRY38",  "REXX",     "RMC",    "RPG",
    "RPGLE",  "RPG36",   "RPG38",  "RPT",        "RPT36",  "RPT38",    "SAVF",   "SPADCT",
    "SQLC",   "SQLCBL",  "SQLCBLLE", "SQLCLE",   "SQLFTN", "SQLPLI",   "SQLRPG", "SQLRPGLE",
    "TBL",    "TXT",     "UIM"};

// One labelled combo box. The initial text need not be among the entries: an empty one makes the
// user fill the field in, because handleOK refuses an empty required field.
struct FieldSpec {
  unsigned long id;
  unsigned long label;
  std::vector<const char*> entries;
  const char* initial;
};

// What sets one kind of dialog apart from another. The text id after titleAdd must be the title
// for change mode, since the constructor adds 1 to it. The order of the fields is their order on
// the screen, and the first one gets the focus, so the vector must not be empty.
struct HostDialogSpec {
  unsigned long dialogId;
  unsigned long titleAdd;
  unsigned long icon;
  std::vector<FieldSpec> fields;
};

// Turns a fixed array into the vector a FieldSpec wants. Just the pointers are copied; the strings
// stay where they are.
std::vector<const char*> withAll(const char* const* first, const char* const* last) {
  return std::vector<const char*>(first, last);
}

// The specs are function-local statics, built once on the first call, so the returned reference
// stays valid and repeated calls are cheap. The constructor relies on that: it calls this already
// for the arguments of its base class, before any member of the dialog exists. Any kind other than
// library, object or member gets the field dialog.
const HostDialogSpec& specOf(FilterType kind) {
  static const HostDialogSpec library{plmid::addLibraryDialog::kPage,
                                      plmtext::kAddLibraryProject,
                                      kIconAddLibrary,
                                      {{kLibrary, plmtext::kAddDialogsLibrary, kLibraries, "*LIBL"}}};
  static const HostDialogSpec object{
      plmid::addObjectDialog::kPage,
      plmtext::kAddObjectsProject,
      kIconAddObject,
      {{kObject, plmtext::kObject, {"*"}, "*"},
       {kLibrary, plmtext::kLibrary2, kLibraries, ""},
       {kObjectType, plmtext::kObjectType, withAll(std::begin(kObjectTypes), std::end(kObjectTypes)), "*"},
       {kObjectAttribute, plmtext::kObjectAttribute,
        withAll(std::begin(kObjectAttributes), std::end(kObjectAttributes)), "*BLANK"}}};
  static const HostDialogSpec member{
      plmid::addMemberDialog::kPage,
      plmtext::kAddMembersProject,
      kIconAddMember,
      {{kFile, plmtext::kFile, {"*"}, ""},
       {kLibrary, plmtext::kLibrary3, kLibraries, "*LIBL"},
       {kMember, plmtext::kMember, {"*"}, "*"},
       {kMemberType, plmtext::kMemberType, withAll(std::begin(kMemberTypes), std::end(kMemberTypes)), "*"}}};
  static const HostDialogSpec field{plmid::addFieldDialog::kPage,
                                    plmtext::kAddFieldsProject,
                                    kIconAddField,
                                    {{kFile, plmtext::kFile, {"*"}, ""},
                                     {kLibrary, plmtext::kLibrary3, kLibraries, "*LIBL"},
                                     {kRecord, plmtext::kRecordFormat, {"*", "*FIRST"}, "*"},
                                     {kField, plmtext::kField, {"*"}, "*"}}};
  switch (kind) {
    case kindLibrary: return library;
    case kindObject: return object;
    case kindMember: return member;
    default: return field;
  }
}

// A host name keeps its case inside double quotes; anything else is strippedUpper case.
IString hostName(IString text) {
  text.strip();
  if (text.empty() || text[1] != '"') text.upperCase();
  return text;
}

// The value of "KEYWORD(" in a word: up to the first ")" of that word.
bool keywordValue(const IString& word, const char* keyword, IString& value) {
  const unsigned at = word.indexOf(keyword);
  if (!at) return false;
  const unsigned start = at + unsigned(std::strlen(keyword));
  const unsigned close = word.indexOf(')', start);
  value = close ? word.subString(start, close - start) : word.subString(start);
  return true;
}

}  // namespace

// Builds the whole dialog from the spec of its kind: server field, one row for each FieldSpec,
// then the buttons. An existing filter text is spread over the fields by preFill; handleOK later
// does the reverse and joins the fields into filterText_. The two must agree on the syntax, or a
// filter opened for change would not come back as it was saved.
AddHostDialog::AddHostDialog(FilterType kind, ListWindow* owner, IFont* font, const IString filter,
                             const int changeMode, ProjDialogHandler* handler)
    : PLMDialogBase(specOf(kind).dialogId, owner, font, filter,
                    specOf(kind).titleAdd + (changeMode ? 1 : 0), handler),
      kind_(kind) {
  setFrameIcon(this, specOf(kind).icon);
  fillServerField(false, false);
  serverField_->show();
  // The server the names are looked up on, over the fields, as in every
  // Add dialog: no label of its own.
  client_->addToCell(serverField_, 2, 2);

  auto* group = new PLMRowCanvas(kFieldGroup, this, client_);
  own(group);
  // Fields go into the odd rows 1, 3, 5 and so on; the even row below each one is a gap 4 pixels
  // high.
  unsigned long row = 1;
  for (const FieldSpec& f : specOf(kind).fields) {
    auto* label = new IStaticText(f.label, group, group, IRectangle(), dialogString(f.label));
    own(label);
    if (f.id == kLibrary && kind != kindLibrary) widenLabel(label, 3);
    auto* box = new IComboBox(f.id, group, group);
    own(box);
    box->setLimit(10);
    for (const char* entry : f.entries) box->addAsLast(entry);
    // Set after the entries are added, so the box shows the initial text whatever the list holds.
    box->setText(f.initial);
    group->addToCell(label, 1, row);
    group->addToCell(box, 3, row);
    group->setRowHeight(row + 1, 4);
    row += 2;
    // Kept in spec order; field() searches this vector, and its front gets the focus.
    fields_.push_back(box);
  }
  group->setColumnWidth(2, 8);
  client_->addToCell(group, 2, 4, 2, 1);
  setFocusControl(fields_.front());

  if (!initialText_.empty()) {
    // This order matters: preFill parses initialText_ from position 1 and takes what stands before
    // the first slash for the library, so the server has to be dealt with beforehand.
    takeServerPrefix();
    preFill(initialText_);
  }
  finishLayout(false, true);
  client_->addToCell(buttonRow_, 2, 6, 2, 1);
  client_->setColumnWidth(1, 10);
  client_->setColumnWidth(4, 10);
  client_->setRowHeight(1, 10);
  client_->setRowHeight(3, 8);
  client_->setRowHeight(5, 10);
  client_->setRowHeight(7, 10);
  // Comes last because the minimum size depends on the cells, row heights and column widths set
  // above.
  moveSizeToClient(IRectangle(IPoint(300, 100), client_->minimumSize()));
}

AddHostDialog::~AddHostDialog() = default;

// Gives nullptr for an id this kind of dialog does not have. preFill tests for that; handleOK and
// handleList use the result directly, so they may ask just for ids listed in the spec of the
// current kind.
IComboBox* AddHostDialog::field(unsigned long id) const {
  for (IComboBox* box : fields_)
    if (box->id() == id) return box;
  return nullptr;
}

// Splits a filter text into the fields. A piece whose delimiters are missing is skipped, so its
// box keeps the initial text from the spec.
void AddHostDialog::preFill(IString text) {
  auto set = [this](unsigned long id, const IString& value) {
    if (IComboBox* box = field(id)) box->setText(value);
  };
  IString value;
  switch (kind_) {
    case kindLibrary:
      set(kLibrary, text);
      break;
    // "MYLIB/SRC(MAIN) MBRTYPE(C)" has its slash at 6, "(" at 10 and ")" at 15. That gives library
    // 1 to 5 "MYLIB", file 7 to 9 "SRC" and member 11 to 14 "MAIN"; the type "C" comes from the
    // second word.
    case kindMember: {
      const unsigned slash = text.indexOf('/');
      const unsigned open = text.indexOf('(');
      const unsigned close = text.indexOf(')');
      if (slash) set(kLibrary, text.subString(1, slash - 1));
      if (slash && open > slash) set(kFile, text.subString(slash + 1, open - slash - 1));
      if (open && close > open) set(kMember, text.subString(open + 1, close - open - 1));
      if (keywordValue(text.word(2), "MBRTYPE(", value)) set(kMemberType, value);
      break;
    }
    case kindObject:
    // Objects and fields share the form "library/name KEYWORD(x) KEYWORD(y)" and differ in the
    // keywords and in the boxes the values go to. Without a slash the first word is taken as the
    // library alone.
    case kindField: {
      const IString first = text.word(1);
      const unsigned slash = first.indexOf('/');
      const unsigned long nameId = kind_ == kindObject ? kObject : kFile;
      if (slash) {
        set(kLibrary, first.subString(1, slash - 1));
        set(nameId, first.subString(slash + 1));
      } else {
        set(kLibrary, first);
      }
      const char* second = kind_ == kindObject ? "OBJTYPE(" : "RCDNAME(";
      const char* third = kind_ == kindObject ? "OBJATTR(" : "FLDNAME(";
      const unsigned long secondId = kind_ == kindObject ? kObjectType : kRecord;
      const unsigned long thirdId = kind_ == kindObject ? kObjectAttribute : kField;
      if (keywordValue(text.word(2), second, value)) set(secondId, value);
      // The second keyword is also looked for in word 2, so a text that leaves out the first
      // keyword still fills its field.
      if (keywordValue(text.word(2), third, value) || keywordValue(text.word(3), third, value))
        set(thirdId, value);
      break;
    }
    default:
      break;
  }
}

// Builds filterText_ from scratch, server first, and stops at the first empty required field with
// the focus of the message on that box. With dismiss false the text is built and checked but the
// dialog stays open.
bool AddHostDialog::handleOK(bool dismiss) {
  filterText_ = stripped(serverField_->text());
  // Required fields in the order they are tested, each with its separator.
  struct Part {
    unsigned long id;
    bool isHostName;
    const char* before;
    const char* after;
  };
  // For a field filter on file PAYF in MYLIB the parts add up to "MYLIB/PAYF RCDNAME(*)
  // FLDNAME(*)". The separators hold the blanks between words, which preFill needs to find its
  // words again.
  std::vector<Part> parts;
  switch (kind_) {
    case kindLibrary: parts = {{kLibrary, true, "", ""}}; break;
    case kindObject: parts = {{kLibrary, true, "", "/"}, {kObject, true, "", ""}}; break;
    case kindMember:
      parts = {{kLibrary, true, "", "/"}, {kFile, true, "", "("}, {kMember, true, "", ")"}};
      break;
    default:
      parts = {{kLibrary, true, "", "/"},
               {kFile, true, "", ""},
               {kRecord, false, " RCDNAME(", ")"},
               {kField, false, " FLDNAME(", ")"}};
      break;
  }
  for (const Part& part : parts) {
    IComboBox* box = field(part.id);
    // Library, object, file and member names may be quoted and then keep their case; record and
    // field names are put in upper case regardless.
    const IString value = part.isHostName ? hostName(box->text()) : strippedUpper(box->text());
    if (value.empty()) return missingEntryMessage(box);
    filterText_ += IString(part.before) + value + part.after;
  }
  if (kind_ == kindObject) {
    // The type is written even when it is "*". The attribute is left out for "*BLANK", which is
    // the box's initial text, so reading the filter back shows "*BLANK" again.
    filterText_ += " OBJTYPE(" + strippedUpper(field(kObjectType)->text()) + ")";
    const IString attribute = strippedUpper(field(kObjectAttribute)->text());
    if (attribute != "*BLANK") filterText_ += " OBJATTR(" + attribute + ")";
  } else if (kind_ == kindMember) {
    const IString type = strippedUpper(field(kMemberType)->text());
    if (type != "*") filterText_ += " MBRTYPE(" + type + ")";
  }
  if (dismiss) closeWith(kCmdOK);
  return true;
}

// Lets the user pick a name from a list and copies the parts of the choice into the fields. The
// settings are prepared here, the base class runs the list, and the result comes back in
// listSelection_.
bool AddHostDialog::handleList() {
  auto settings = std::make_unique<IFileTarsinDialog::Settings>();
  if (kind_ == kindMember)
    settings->listMembers(IString(), 0);
  else
    settings->listObjects(kind_ == kindField ? "*FILE" : "", IString());
  settings->setListOptions().setHostOptions();

  const unsigned long nameId = kind_ == kindObject ? kObject : kFile;
  IString library = stripped(field(kLibrary)->text());
  IString name = kind_ == kindLibrary ? IString() : stripped(field(nameId)->text());
  if (kind_ == kindField) {
    library.upperCase();
    name.upperCase();
  }
  // An empty library starts the library dialog at "*CURLIB". In the other dialogs it becomes "*",
  // which the test below treats as too general to start from.
  if (library.empty()) library = kind_ == kindLibrary ? "*CURLIB" : "*";
  if (name.empty()) name = "*";
  const bool specialLibrary = library == "*LIBL" || library == "*CURLIB" || library == "*USRLIBL";
  // A start name needs one definite place to begin. "*LIBL", "*CURLIB" and "*USRLIBL" qualify in
  // spite of their asterisk; "*ALL", "*ALLUSR" and generic names such as "AB*" do not, and the
  // list then opens without a start name. Members also need a definite file, as in "MYLIB/SRC(*)".
  bool start = !library.includes('*') || specialLibrary;
  if (kind_ == kindMember && name.includes('*')) start = false;
  if (start) {
    switch (kind_) {
      case kindLibrary: settings->startName(library + "/*"); break;
      case kindObject:
      case kindField: settings->startName(library + "/" + name); break;
      default: settings->startName(library + "/" + name + "(*)"); break;
    }
  }
  if (kind_ == kindObject) {
    const IString type = strippedUpper(field(kObjectType)->text());
    IString attribute = strippedUpper(field(kObjectAttribute)->text());
    // Both values mean that the attribute does not matter, which limitObjects gets as an empty
    // string.
    if (attribute == "*" || attribute == "*BLANK") attribute = IString();
    if (type != "*") settings->limitObjects(type, attribute);
  } else if (kind_ == kindMember) {
    const IString type = stripped(field(kMemberType)->text());
    // A type with an asterisk is not passed on; the call near the top, with an empty type, then
    // stands.
    if (!type.includes('*')) settings->listMembers(type, 0);
  }

  // listSettings_ is a plain pointer to the local object, so it is valid just during the base
  // call. It is set back to null right after, before settings is destroyed at the end of this
  // method.
  listSettings_ = settings.get();
  PLMDialogBase::handleList();
  listSettings_ = nullptr;

  const IString chosen = listSelection_;
  // Nothing was chosen, so the fields keep what the user typed.
  if (chosen.empty()) return true;
  // Sets a field only when the piece is a valid name of its type; otherwise the old text remains.
  auto take = [this](unsigned long id, IString value, NameType type) {
    if (isValidName(value, type)) field(id)->setText(value);
  };
  const unsigned slash = hostIndexOf(chosen, "/", 1);
  if (kind_ == kindLibrary) {
    if (!slash) take(kLibrary, chosen, NameType::library);
    else if (slash >= 2) take(kLibrary, chosen.subString(1, slash - 1), NameType::library);
  } else if (kind_ == kindMember) {
    // Each search starts at the previous delimiter, and 0 carries through when one is missing. The
    // comparisons below then let through pieces of at least one character: in "MYLIB/SRC(MAIN)"
    // the file is taken because "(" at 10 is beyond 6 + 1.
    const unsigned open = slash ? hostIndexOf(chosen, "(", slash) : 0;
    const unsigned close = open ? hostIndexOf(chosen, ")", open) : 0;
    if (slash >= 2) take(kLibrary, chosen.subString(1, slash - 1), NameType::library);
    if (slash && open > slash + 1) take(kFile, chosen.subString(slash + 1, open - slash - 1), NameType::object);
    if (open && close > open + 1) take(kMember, chosen.subString(open + 1, close - open - 1), NameType::object);
  } else {
    if (slash >= 2) take(kLibrary, chosen.subString(1, slash - 1), NameType::library);
    // For the field dialog nameId is the file; the record format and field boxes are not changed
    // by the list.
    if (slash) take(nameId, chosen.subString(slash + 1), NameType::object);
  }
  return true;
}

// This and the three constructors below pass nothing of their own but the kind, which selects the
// spec and the branches in the shared class.
AddLibraryDialog::AddLibraryDialog(ListWindow* owner, IFont* font, const IString filter,
                                   const int changeMode, ProjDialogHandler* handler)
    : AddHostDialog(kindLibrary, owner, font, filter, changeMode, handler) {}
AddObjectDialog::AddObjectDialog(ListWindow* owner, IFont* font, const IString filter,
                                 const int changeMode, ProjDialogHandler* handler)
    : AddHostDialog(kindObject, owner, font, filter, changeMode, handler) {}
AddMemberDialog::AddMemberDialog(ListWindow* owner, IFont* font, const IString filter,
                                 const int changeMode, ProjDialogHandler* handler)
    : AddHostDialog(kindMember, owner, font, filter, changeMode, handler) {}
AddFieldDialog::AddFieldDialog(ListWindow* owner, IFont* font, const IString filter,
                               const int changeMode, ProjDialogHandler* handler)
    : AddHostDialog(kindField, owner, font, filter, changeMode, handler) {}
