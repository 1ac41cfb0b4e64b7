#include "workbench/listdialogs/openhelper.h"

#include <cstring>
#include <functional>
#include <regex>
#include <utility>
#include <vector>

#include "base/text.h"
#include "base/toolbase.h"
#include "comm/hostquery/hostquery.h"

#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"

using Settings = IFileTarsinDialog::Settings;

Settings::Settings() = default;

Settings& Settings::listMembers(const IString& type, unsigned long) {
  listing = members;
  memberType = type;
  return *this;
}
Settings& Settings::listObjects(const IString& type, const IString& attribute) {
  listing = objects;
  objectType = type;
  objectAttribute = attribute;
  return *this;
}
Settings& Settings::limitObjects(const IString& type, const IString& attribute) {
  limitType = type;
  limitAttribute = attribute;
  return *this;
}
Settings& Settings::startName(const IString& pattern) {
  start = pattern;
  return *this;
}
Settings& Settings::titleText(unsigned long stringId, const IResourceLibrary& library) {
  try {
    title = library.loadString(stringId);
  } catch (const IException&) {
    title = IString();
  }
  return *this;
}
Settings& Settings::setListOptions() {
  listOptions = true;
  return *this;
}
Settings& Settings::setHostOptions() {
  hostOptions = true;
  return *this;
}
Settings& Settings::setChangeManagementOptions() {
  changeManagementOptions = true;
  return *this;
}
Settings& Settings::setTitleOptions() {
  titleOptions = true;
  return *this;
}
Settings& Settings::setOpenDialog(const IString& text, unsigned long) {
  mode = open;
  title = text;
  return *this;
}
Settings& Settings::setOpenBrowseDialog(const IString& text, unsigned long) {
  mode = browse;
  title = text;
  return *this;
}
Settings& Settings::setGetDialog(const IString& text, unsigned long) {
  mode = get;
  title = text;
  return *this;
}
Settings& Settings::setSaveAsDialog(const IString& text, unsigned long) {
  mode = saveAs;
  title = text;
  return *this;
}
Settings& Settings::setFileName(const IString& name) {
  fileName = name;
  return *this;
}
Settings& Settings::setPattern(const IString& text) {
  pattern = text;
  return *this;
}
Settings& Settings::setSourceTypes(const IString& types) {
  sourceTypes = types;
  return *this;
}
Settings& Settings::setFilterGroup(const IString& name, const IString& group) {
  filterGroupName = name;
  filterGroup = group;
  return *this;
}
Settings& Settings::withDescription() {
  describe = true;
  return *this;
}

// --- the frame the dialogs share: labelled rows, then OK and Cancel ----------

namespace {

constexpr unsigned long kCanvasId = 100;

}  // namespace

struct BsurFormDialog::Parts {
  std::vector<std::unique_ptr<IWindow>> owned;  // the canvas first: deleted last
  IMultiCellCanvas* canvas = nullptr;
  unsigned long row = 1;
  std::unique_ptr<ICommandHandler> handler;
};

BsurFormDialog::BsurFormDialog(IWindow* owner, const IString& title)
    : IFrameWindow(0, nullptr, owner, IRectangle(), dialogStyle, title), parts_(std::make_unique<Parts>()) {
  parts_->canvas = new IMultiCellCanvas(kCanvasId, this, this);
  parts_->owned.emplace_back(parts_->canvas);
  parts_->canvas->setColumnWidth(1, 10);
  parts_->canvas->setRowHeight(1, 10);
  parts_->canvas->setColumnWidth(3, 8);
  setClient(parts_->canvas);
  parts_->handler = std::make_unique<ICommandFunctionHandler>([this](unsigned long id) {
    if (id == kOK && accept()) {
      ok_ = true;
      dismiss(id);
    } else if (id == kCancel) {
      ok_ = false;
      dismiss(id);
    } else if (id != kOK) {
      otherCommand(id);
    }
  });
  parts_->handler->handleEventsFor(parts_->canvas);
}

BsurFormDialog::~BsurFormDialog() {
  parts_->handler->stopHandlingEventsFor(parts_->canvas);
  while (!parts_->owned.empty()) parts_->owned.pop_back();
}

IMultiCellCanvas* BsurFormDialog::canvas() const { return parts_->canvas; }

unsigned long BsurFormDialog::nextRow() {
  parts_->row += 1;
  return parts_->row;
}

IEntryField* BsurFormDialog::addField(unsigned long id, const IString& label, const IString& text,
                                      unsigned long limit) {
  const unsigned long row = nextRow();
  auto* caption = new IStaticText(id + 1000, canvas(), canvas(), IRectangle(), label);
  auto* field = new IEntryField(id, canvas(), canvas());
  field->setLimit(limit);
  field->setText(text);
  field->setMinimumSize(ISize(limit > 20 ? 300 : 120, field->minimumSize().height()));
  parts_->owned.emplace_back(caption);
  parts_->owned.emplace_back(field);
  canvas()->addToCell(caption, 2, row);
  canvas()->addToCell(field, 4, row, 3, 1);
  return field;
}

IStaticText* BsurFormDialog::addText(unsigned long id, const IString& label, const IString& text) {
  const unsigned long row = nextRow();
  auto* caption = new IStaticText(id + 1000, canvas(), canvas(), IRectangle(), label);
  auto* value = new IStaticText(id, canvas(), canvas(), IRectangle(), text);
  parts_->owned.emplace_back(caption);
  parts_->owned.emplace_back(value);
  canvas()->addToCell(caption, 2, row);
  canvas()->addToCell(value, 4, row, 3, 1);
  return value;
}

ICheckBox* BsurFormDialog::addCheckBox(unsigned long id, const IString& text, bool selected) {
  const unsigned long row = nextRow();
  auto* box = new ICheckBox(id, canvas(), canvas(), IRectangle(), text);
  box->select(selected);
  parts_->owned.emplace_back(box);
  canvas()->addToCell(box, 4, row, 3, 1);
  return box;
}

void BsurFormDialog::finish() {
  canvas()->setRowHeight(nextRow(), 10);
  const unsigned long row = nextRow();
  auto* ok = new IPushButton(kOK, canvas(), canvas(), IRectangle(), "OK");
  auto* cancel = new IPushButton(kCancel, canvas(), canvas(), IRectangle(), "Cancel");
  parts_->owned.emplace_back(ok);
  parts_->owned.emplace_back(cancel);
  canvas()->addToCell(ok, 2, row);
  canvas()->addToCell(cancel, 4, row);
  // The fields' extra width goes to column 6, past the buttons' columns.
  canvas()->setColumnWidth(5, 8);
  canvas()->setColumnWidth(6, 10, true);
  canvas()->setColumnWidth(7, 10);
  canvas()->setRowHeight(nextRow(), 10);
  setDefaultButton(ok);
  moveSizeToClient(IRectangle(IPoint(200, 150), canvas()->minimumSize()));
}

// --- the list dialog and the editor's file dialogs ---------------------------

struct IFileTarsinDialog::Parts {
  std::vector<std::unique_ptr<IWindow>> owned;  // children before their canvas on delete
  IEntryField* name = nullptr;
  IListBox* hostList = nullptr;
  IStaticText* listMessage = nullptr;
  IEntryField* chosen = nullptr;
  std::unique_ptr<ISelectHandler> pick;
  IEntryField* sourceType = nullptr;
  ICheckBox* sequence = nullptr;
  ICheckBox* browse = nullptr;
  IEntryField* description = nullptr;
  std::unique_ptr<ICommandHandler> handler;
};

namespace {

// The fields mode choosing one host object of a type other than *FILE (a
// message file, a table): the library's objects of that type are listed,
// and one of them is the choice.
bool choosesObject(const Settings& s) {
  return s.mode == Settings::fields && s.nameIsChoice && s.listing == Settings::objects && !s.objectType.empty() &&
         IString::upperCase(s.objectType) != IString("*FILE");
}

IString whatIsListed(const Settings& s) {
  switch (s.mode) {
    case Settings::open:
    case Settings::browse: return IString("File to open");
    case Settings::get: return IString("File to insert");
    case Settings::saveAs: return IString("Save as");
    case Settings::fields:
      if (choosesObject(s)) return "Library and object of type " + s.objectType;
      return IString("Library, file and record of the fields");
    case Settings::list: break;
  }
  if (s.listing == Settings::members)
    return s.memberType.empty() ? IString("Members") : "Members of type " + s.memberType;
  if (s.listing == Settings::objects) {
    const IString type = !s.limitType.empty() ? s.limitType : s.objectType;
    return type.empty() ? IString("Libraries and objects") : "Objects of type " + type;
  }
  return IString("Host names");
}

IString titleOf(const Settings* s) {
  if (s && !s->title.empty()) return s->title;
  if (!s) return IString("List");
  switch (s->mode) {
    case Settings::open: return IString("Open");
    case Settings::browse: return IString("Browse");
    case Settings::get: return IString("Get file");
    case Settings::saveAs: return IString("Save As");
    case Settings::fields: return IString("Database Fields");
    case Settings::list: break;
  }
  return IString("List");
}

}  // namespace

IFileTarsinDialog::IFileTarsinDialog(IWindow* owner, Settings* settings, const DialogStyle&, void*)
    : IFrameWindow(0, nullptr, owner, IRectangle(), dialogStyle, titleOf(settings)),
      settings_(settings),
      parts_(std::make_unique<Parts>()) {
  build(owner);
}

IFileTarsinDialog::IFileTarsinDialog(IWindow* owner, IFileTarsinDialogHandler* handler, Settings* settings,
                                     const DialogStyle&, void*)
    : IFrameWindow(0, nullptr, owner, IRectangle(), dialogStyle, titleOf(settings)),
      settings_(settings),
      handler_(handler),
      parts_(std::make_unique<Parts>()) {
  build(owner);
}

namespace {

// One level of the host's names below what the name field holds:
// "<SYS>" or "<SYS>PAT" the libraries, "<SYS>LIB/" or "<SYS>LIB/PAT" its
// files, "<SYS>LIB/FILE(" or "(PAT" the file's members. Each entry is the
// whole name; a library ends in "/" and a file in "(", so that listing
// the entry goes one level down. A name part that is no host name is
// refused before anything is asked. With `fields` a file ends in "/" too:
// "<SYS>LIB/FILE/" lists the file's record formats, "<SYS>LIB/FILE/REC/"
// the record's fields (no ending: a field is chosen, not listed).
// In the list mode the settings choose the listing: a member type lists
// only members of that type, an object type other than "*FILE" asks for
// objects of that type, and a file listed as an object is a choice (no "(").
std::string listHostNames(const std::string& text, std::vector<std::string>& entries, bool fields,
                          const Settings* listing = nullptr) {
  static const std::regex hostName("[A-Z@#$][A-Z0-9@#$_.]{0,9}");
  static const std::regex pattern("([A-Z@#$][A-Z0-9@#$_.]{0,8})?\\*?");
  const std::size_t close = text.find('>');
  if (text.empty() || text[0] != '<' || close == std::string::npos || close == 1)
    return "Type a host system as <SYSTEM> to list its names.";
  const std::string system = IString::upperCase(IString(text.substr(1, close - 1))).str();
  const std::string rest = IString::upperCase(IString(text.substr(close + 1))).str();
  if (system.find('/') != std::string::npos) return "Only libraries, files and members are listed.";
  const std::size_t slash = rest.find('/');
  const std::size_t open = fields ? std::string::npos : rest.find('(');
  const std::size_t second = fields && slash != std::string::npos ? rest.find('/', slash + 1) : std::string::npos;
  const std::size_t third = second != std::string::npos ? rest.find('/', second + 1) : std::string::npos;
  std::string request, prefix, suffix;
  uint32_t flags = 0;
  bool fieldEntries = false;
  constexpr uint32_t kObjectList = 0x0E000009, kMemberList = 0x0A000109, kRecordList = 0x08800008,
                     kFieldList = 0xFFFF0000;
  auto generic = [](std::string part) { return part.empty() ? std::string("*") : part.back() == '*' ? part : part + "*"; };
  if (second != std::string::npos) {
    const std::string lib = rest.substr(0, slash), file = rest.substr(slash + 1, second - slash - 1);
    const std::string record = rest.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
    if (!std::regex_match(lib, hostName)) return "Not a library name: " + lib;
    if (!std::regex_match(file, hostName)) return "Not a file name: " + file;
    if (third == std::string::npos) {
      if (!std::regex_match(record, pattern)) return "Not a record name: " + record;
      request = lib + "/" + file + " RCDNAME(" + generic(record) + ")";
      flags = kRecordList;
      prefix = lib + "/" + file + "/";
      suffix = "/";
    } else {
      const std::string field = rest.substr(third + 1);
      if (!std::regex_match(record, hostName)) return "Not a record name: " + record;
      if (!std::regex_match(field, pattern)) return "Not a field name: " + field;
      request = lib + "/" + file + " RCDNAME(" + record + ") FLDNAME(" + generic(field) + ")";
      flags = kFieldList;
      prefix = lib + "/" + file + "/" + record + "/";
      fieldEntries = true;
    }
  } else if (slash == std::string::npos) {
    if (!std::regex_match(rest, pattern)) return "Not a library name: " + rest;
    request = generic(rest);
    flags = kObjectList;
    suffix = "/";
  } else if (open == std::string::npos) {
    const std::string lib = rest.substr(0, slash), file = rest.substr(slash + 1);
    if (!std::regex_match(lib, hostName)) return "Not a library name: " + lib;
    if (!std::regex_match(file, pattern)) return "Not a file name: " + file;
    std::string type = "*FILE";
    if (listing && listing->listing == Settings::objects) {
      const IString asked = !listing->limitType.empty() ? listing->limitType : listing->objectType;
      if (!asked.empty()) type = IString::upperCase(asked).str();
    }
    if (!std::regex_match(type, std::regex("\\*[A-Z]{1,9}"))) return "Not an object type: " + type;
    request = lib + "/" + generic(file) + " OBJTYPE(" + type + ")";
    flags = kObjectList;
    prefix = lib + "/";
    // An object other than a file is a choice; so is any object in the list mode.
    const bool objectChoice = listing && listing->listing == Settings::objects && (!fields || type != "*FILE");
    suffix = objectChoice ? "" : fields ? "/" : "(";
  } else {
    const std::string lib = rest.substr(0, slash), file = rest.substr(slash + 1, open - slash - 1);
    std::string member = rest.substr(open + 1);
    if (!member.empty() && member.back() == ')') member.pop_back();
    if (!std::regex_match(lib, hostName)) return "Not a library name: " + lib;
    if (!std::regex_match(file, hostName)) return "Not a file name: " + file;
    if (!std::regex_match(member, pattern)) return "Not a member name: " + member;
    request = "LIB(" + lib + ") FILE(" + file + ") MBR(" + generic(member) + ")";
    if (listing && listing->listing == Settings::members && !listing->memberType.empty()) {
      const std::string type = IString::upperCase(listing->memberType).str();
      if (!std::regex_match(type, hostName)) return "Not a member type: " + type;
      request += " MBRTYPE(" + type + ")";
    }
    flags = kMemberList;
    prefix = lib + "/" + file + "(";
    suffix = ")";
  }
  std::vector<char> listText(request.begin(), request.end());
  listText.push_back('\0');
  void* handle = nullptr;
  const int16_t rc = NylOpenList(system.c_str(), listText.data(), flags, &handle);
  constexpr int16_t kEmptyList = 384, kNothingFound = 302;
  if (rc == kEmptyList || rc == kNothingFound) {
    if (handle) NylClose(handle);
    return "Nothing matches.";
  }
  if (rc != 0) {
    if (handle) NylClose(handle);
    char message[256] = {};
    QreRcText(rc, message, sizeof message);
    return message;
  }
  constexpr std::size_t kRecordSize = 350, kEntryLimit = 5000;
  std::vector<char> record(kRecordSize + 1);
  for (std::size_t i = 0; i < kEntryLimit; ++i) {
    std::fill(record.begin(), record.end(), '\0');
    uint16_t length = 0;
    if (NylRead(handle, record.data(), kRecordSize, &length) != 0) break;
    // A field's record starts with its name in ten places, blank-padded;
    // the other entries end their name with a zero.
    const std::size_t size = std::min<std::size_t>(length, kRecordSize);
    const std::string raw = fieldEntries ? std::string(record.data(), std::min<std::size_t>(size, 10))
                                         : std::string(record.data(), strnlen(record.data(), kRecordSize));
    const std::string name = IString::strip(IString(raw)).str();
    if (!name.empty()) entries.push_back("<" + system + ">" + prefix + name + suffix);
  }
  NylClose(handle);
  return entries.empty() ? "Nothing matches." : "";
}

// A confirmed entry of the host list goes to the dialog.
class HostListPick : public ISelectHandler {
public:
  HostListPick(IListBox& list, IFileTarsinDialog& dialog) : list_(list), dialog_(dialog) {}

protected:
  bool enter(IControlEvent&) override {
    const unsigned long at = list_.selection();
    if (at != IBaseListControl::notFound) dialog_.pick(list_.itemText(at));
    return true;
  }

private:
  IListBox& list_;
  IFileTarsinDialog& dialog_;
};

}  // namespace

void IFileTarsinDialog::build(IWindow*) {
  static Settings none;
  if (!settings_) settings_ = &none;
  const Settings::Mode mode = settings_->mode;
  const bool fileDialog = mode != Settings::list;
  auto* client = new IMultiCellCanvas(kCanvasId, this, this);
  parts_->owned.emplace_back(client);
  auto own = [&](IWindow* w) { parts_->owned.emplace_back(w); };
  // A label and its entry field on one row, after a small gap.
  auto entryRow = [&](unsigned long labelId, const char* text, unsigned long fieldId, unsigned long limit,
                      unsigned long& row) {
    auto* caption = new IStaticText(labelId, client, client, IRectangle(), text);
    own(caption);
    auto* field = new IEntryField(fieldId, client, client);
    own(field);
    field->setLimit(limit);
    client->setRowHeight(row++, 4);
    client->addToCell(caption, 2, row);
    client->addToCell(field, 4, row++, 3, 1);
    return field;
  };
  auto* label = new IStaticText(102, client, client, IRectangle(), whatIsListed(*settings_) + ":");
  own(label);
  parts_->name = new IEntryField(kNameField, client, client);
  own(parts_->name);
  parts_->name->setLimit(260);
  parts_->name->setMinimumSize(ISize(320, parts_->name->minimumSize().height()));
  parts_->name->setText(fileDialog ? settings_->fileName : settings_->start);
  client->setColumnWidth(1, 10);
  client->setRowHeight(1, 10);
  client->addToCell(label, 2, 2, 5, 1);
  client->addToCell(parts_->name, 2, 3, 5, 1);
  unsigned long row = 4;
  if (fileDialog) {
    // What the caller offers: its source types and its filter group.
    const std::pair<const char*, IString> offered[] = {{"Source types: ", settings_->sourceTypes},
                                                        {"Filter group: ", settings_->filterGroup}};
    unsigned long id = 114;
    for (const auto& [what, text] : offered) {
      ++id;
      if (text.empty()) continue;
      auto* line = new IStaticText(id - 1, client, client, IRectangle(), IString(what) + text);
      own(line);
      client->addToCell(line, 2, row++, 5, 1);
    }
  }
  {
    // The host's libraries, files and members below the typed name.
    auto* list = new IPushButton(kListButton, client, client, IRectangle(), "List host names");
    own(list);
    parts_->hostList = new IListBox(kHostList, client, client);
    own(parts_->hostList);
    parts_->hostList->setMinimumSize(ISize(320, 120));
    parts_->listMessage = new IStaticText(kListMessage, client, client, IRectangle(), "");
    own(parts_->listMessage);
    client->setRowHeight(row++, 4);
    client->addToCell(list, 2, row++, 3, 1);
    client->addToCell(parts_->hostList, 2, row++, 5, 1);
    client->addToCell(parts_->listMessage, 2, row++, 5, 1);
    parts_->pick = std::make_unique<HostListPick>(*parts_->hostList, *this);
    parts_->pick->handleEventsFor(parts_->hostList);
  }
  if (mode == Settings::fields) {
    // The fields picked in the list, each ended by a blank; an object
    // choice has none.
    if (!choosesObject(*settings_)) {
      auto* chosenLabel = new IStaticText(113, client, client, IRectangle(), "Chosen fields:");
      own(chosenLabel);
      parts_->chosen = new IEntryField(kChosenField, client, client);
      own(parts_->chosen);
      parts_->chosen->setLimit(1000);
      client->setRowHeight(row++, 4);
      client->addToCell(chosenLabel, 2, row++, 5, 1);
      client->addToCell(parts_->chosen, 2, row++, 5, 1);
    }
  } else if (fileDialog) {
    parts_->sourceType = entryRow(107, "Source type:", kSourceTypeField, 10, row);
    parts_->sequence = new ICheckBox(kSequenceBox, client, client, IRectangle(), "Sequence numbers and dates");
    own(parts_->sequence);
    client->addToCell(parts_->sequence, 2, row++, 5, 1);
    if (mode == Settings::open || mode == Settings::browse) {
      parts_->browse = new ICheckBox(kBrowseBox, client, client, IRectangle(), "Open for browsing only");
      own(parts_->browse);
      parts_->browse->select(mode == Settings::browse);
      client->addToCell(parts_->browse, 2, row++, 5, 1);
    }
  }
  if (mode == Settings::saveAs || settings_->describe) {
    parts_->description = entryRow(108, "Description:", kDescriptionField, 50, row);
  }
  client->setRowHeight(row++, 10);
  auto* ok = new IPushButton(kOK, client, client, IRectangle(), "OK");
  auto* cancel = new IPushButton(kCancel, client, client, IRectangle(), "Cancel");
  own(ok);
  own(cancel);
  client->addToCell(ok, 2, row);
  client->setColumnWidth(3, 8);
  client->addToCell(cancel, 4, row++);
  // The fields' extra width goes to column 6, past the buttons' columns.
  client->setColumnWidth(5, 8);
  client->setColumnWidth(6, 10, true);
  client->setColumnWidth(7, 10);
  client->setRowHeight(row, 10);
  setClient(client);
  setDefaultButton(ok);
  parts_->handler = std::make_unique<ICommandFunctionHandler>([this](unsigned long id) {
    if (id == kListButton) {
      listHost();
      return;
    }
    if (id != kOK && id != kCancel) return;
    ok_ = id == kOK;
    if (ok_ && handler_) handlerResult_ = handler_->ok(*this);
    dismiss(id);
  });
  parts_->handler->handleEventsFor(client);
  moveSizeToClient(IRectangle(IPoint(200, 150), client->minimumSize()));
  parts_->name->setFocus();
}

void IFileTarsinDialog::listHost() {
  if (!parts_->hostList) return;
  std::vector<std::string> entries;
  const bool listMode = settings_->mode == Settings::list || choosesObject(*settings_);
  const std::string message = listHostNames(parts_->name->text().str(), entries, settings_->mode == Settings::fields,
                                            listMode ? settings_ : nullptr);
  parts_->hostList->removeAll();
  for (const std::string& e : entries) parts_->hostList->addAsLast(IString(e.c_str()));
  parts_->listMessage->setText(IString(message.c_str()));
}

void IFileTarsinDialog::pick(const IString& entry) {
  const std::string text = entry.str();
  if (settings_->mode == Settings::fields && parts_->chosen && !text.empty() && text.back() != '/') {
    parts_->chosen->setText(parts_->chosen->text() + entry + " ");
    return;
  }
  parts_->name->setText(entry);
  // A library or file picked while browsing lists what it holds.
  const bool level = !text.empty() && (text.back() == '/' || text.back() == '(');
  if (settings_->mode == Settings::fields || (settings_->mode == Settings::list && level)) listHost();
}

IFileTarsinDialog::~IFileTarsinDialog() {
  if (parts_->pick) parts_->pick->stopHandlingEventsFor(parts_->hostList);
  parts_->handler->stopHandlingEventsFor(windowWithId(kCanvasId));
  while (!parts_->owned.empty()) parts_->owned.pop_back();
}

IString IFileTarsinDialog::selection(unsigned long index) const {
  if (index != 0) return IString();
  IString name = parts_->name->text();
  return name.strip();
}

IFileTarsinDialog& IFileTarsinDialog::setFileName(const IString& name) {
  parts_->name->setText(name);
  return *this;
}
IString IFileTarsinDialog::fileName() const {
  // The chosen fields keep the blank that ends each of them.
  if (parts_->chosen) {
    const IString chosen = IString(parts_->chosen->text()).stripLeading();
    if (chosen.length() || !settings_->nameIsChoice) return chosen;
  }
  return selection(0);
}
IFileTarsinDialog& IFileTarsinDialog::setBrowse(bool browse) {
  if (parts_->browse) parts_->browse->select(browse);
  return *this;
}
bool IFileTarsinDialog::isBrowse() const { return parts_->browse && parts_->browse->isSelected(); }
IString IFileTarsinDialog::sourceType() const {
  return parts_->sourceType ? IString(parts_->sourceType->text()).strip().upperCase() : IString();
}
bool IFileTarsinDialog::sequenceNumbers() const { return parts_->sequence && parts_->sequence->isSelected(); }
IFileTarsinDialog& IFileTarsinDialog::setDescription(const IString& text) {
  if (parts_->description) parts_->description->setText(text);
  return *this;
}
IString IFileTarsinDialog::description() const {
  return parts_->description ? parts_->description->text() : IString();
}

// --- new file ------------------------------------------------------------------

BsurNewDialog::BsurNewDialog(IWindow* owner, BsurDialogParms*, const IString& sourceType, unsigned long named)
    : BsurFormDialog(owner, named ? IString("Open Options") : IString("New File")) {
  if (named) file_ = addText(kFileText, "File:", IString());
  type_ = addField(kSourceTypeField, "Source type:", sourceType, 10);
  sequence_ = addCheckBox(kSequenceBox, "Sequence numbers and dates", false);
  finish();
  type_->setFocus();
}

BsurNewDialog& BsurNewDialog::setFileName(const IString& name) {
  if (file_) file_->setText(name);
  return *this;
}
BsurNewDialog& BsurNewDialog::setSequenceNumbers(bool on) {
  sequence_->select(on);
  return *this;
}
BsurNewDialog& BsurNewDialog::enableSequenceNumbers(bool enabled) {
  sequence_->enable(enabled);
  return *this;
}
IString BsurNewDialog::sourceType() const { return IString(type_->text()).strip().upperCase(); }
bool BsurNewDialog::sequenceNumbers() const { return sequence_->isSelected(); }

// --- properties -------------------------------------------------------------

IPropertiesDialog::IPropertiesDialog(IWindow* owner, BsurDialogParms*, const PropDlgParms& properties)
    : BsurFormDialog(owner, "Properties"), properties_(properties) {
  addText(305, "System:", properties.system);
  addText(306, "Name:", properties.name);
  type_ = addField(kSourceTypeField, "Source type:", properties.sourceType, 10);
  description_ = addField(kDescriptionField, "Description:", properties.description, 50);
  recordLength_ = addField(kRecordLengthField, "Record length:",
                           properties.recordLength ? IString(std::to_string(properties.recordLength).c_str()) : IString(),
                           4);
  sequence_ = addCheckBox(kSequenceBox, "Sequence numbers and dates", properties.sequenceNumbers);
  finish();
  description_->setFocus();
}

bool IPropertiesDialog::accept() {
  const std::string length = IString(recordLength_->text()).strip().c_str();
  if (!length.empty() && length.find_first_not_of("0123456789") != std::string::npos) {
    recordLength_->setFocus();
    return false;
  }
  properties_.sourceType = IString(type_->text()).strip().upperCase();
  properties_.description = description_->text();
  properties_.recordLength = static_cast<unsigned short>(length.empty() ? 0 : std::min(std::stoul(length), 65535ul));
  properties_.sequenceNumbers = sequence_->isSelected();
  return true;
}

PropDlgParms IPropertiesDialog::properties() const { return properties_; }

// --- associations -----------------------------------------------------------

namespace {

// A choice in the associations' list shows it in the fields.
class AssociationChoice : public ISelectHandler {
public:
  explicit AssociationChoice(std::function<void()> chosen) : chosen_(std::move(chosen)) {}

protected:
  bool selected(IControlEvent&) override {
    chosen_();
    return false;
  }

private:
  std::function<void()> chosen_;
};

}  // namespace

BsurAssociationsDialog::BsurAssociationsDialog(IWindow* owner, const IString& title, bool filePatterns,
                                               const IString& keyLabel, const IString& valueLabel)
    : BsurFormDialog(owner, title), filePatterns_(filePatterns) {
  const unsigned long row = nextRow();
  list_ = new IListBox(kList, canvas(), canvas());
  list_->setMinimumSize(ISize(300, 140));
  owned_.emplace_back(list_);
  canvas()->addToCell(list_, 2, row, 5, 1);
  key_ = addField(kKeyField, keyLabel, IString(), 64);
  IComboBox* types = nullptr;
  if (filePatterns_) {
    const unsigned long valueRow = nextRow();
    auto* caption = new IStaticText(kValueField + 1000, canvas(), canvas(), IRectangle(), valueLabel);
    types = new IComboBox(kValueField, canvas(), canvas(), IRectangle(), IComboBox::dropDown);
    types->setLimit(10);
    types->setMinimumSize(ISize(120, types->minimumSize().height()));
    owned_.emplace_back(caption);
    owned_.emplace_back(types);
    canvas()->addToCell(caption, 2, valueRow);
    canvas()->addToCell(types, 4, valueRow, 3, 1);
    value_ = types;
  } else {
    value_ = addField(kValueField, valueLabel, IString(), 10);
  }
  try {
    MerrowProfile settings("Application settings");
    if (filePatterns_) {
      settings.loadFilePatternsListBox(list_);
      settings.loadSourceTypesComboBox(types);
    } else {
      settings.loadSourceTypesListBox(list_);
    }
  } catch (const IException&) {
    // An unreadable store lists nothing; OK stores only what was set here.
  }
  const unsigned long buttonRow = nextRow();
  auto* set = new IPushButton(kSet, canvas(), canvas(), IRectangle(), "Set");
  auto* remove = new IPushButton(kRemove, canvas(), canvas(), IRectangle(), "Remove");
  owned_.emplace_back(set);
  owned_.emplace_back(remove);
  canvas()->addToCell(set, 2, buttonRow);
  canvas()->addToCell(remove, 4, buttonRow);
  finish();
  choose_ = std::make_unique<AssociationChoice>([this] { showChosen(); });
  choose_->handleEventsFor(list_);
}

BsurAssociationsDialog::~BsurAssociationsDialog() {
  choose_->stopHandlingEventsFor(list_);
  // Owned here: deleted before the frame's own parts.
  while (!owned_.empty()) owned_.pop_back();
}

BsurAssociationsDialog::Stored BsurAssociationsDialog::stored(MerrowProfile& settings,
                                                              const std::string& shown) const {
  if (!filePatterns_) {
    const char* appl = MerrowProfile::applSourceTypeAssoc;
    return {appl, shown, settings.containsKeyName(shown.c_str(), appl)};
  }
  for (const char* appl : {MerrowProfile::applCendrixPatternAssoc, MerrowProfile::applPLXPatternAssoc})
    if (settings.containsKeyName(shown.c_str(), appl)) return {appl, shown, true};
  // Local patterns are shown with "\" where they may be stored with "/".
  const char* local = MerrowProfile::applLocalPatternAssoc;
  if (settings.containsApplication(local)) {
    IProfile::Cursor c(settings, local);
    for (c.setToFirst(); c.isValid(); c.setToNext()) {
      const std::string key = settings.applicationOrKeyAt(c).str();
      if (toolbase::withBackslashes(key) == shown) return {local, key, true};
    }
  }
  return {local, shown, false};
}

void BsurAssociationsDialog::showChosen() {
  const unsigned long at = list_->selection();
  if (at == IBaseListControl::notFound) return;
  const std::string shown = list_->itemText(at).str();
  key_->setText(IString(shown.c_str()));
  for (auto c = changes_.rbegin(); c != changes_.rend(); ++c)
    if (c->first == shown) {
      value_->setText(IString(c->second.value_or("").c_str()));
      return;
    }
  IString value;
  try {
    MerrowProfile settings("Application settings");
    const Stored s = stored(settings, shown);
    if (s.found) value = settings.elementWithKey(s.key.c_str(), s.application);
  } catch (const IException&) {
    // An unreadable store shows the key without a value.
  }
  value_->setText(value);
}

void BsurAssociationsDialog::otherCommand(unsigned long id) {
  std::string shown;
  std::optional<std::string> value;
  if (id == kSet) {
    shown = IString(key_->text()).strip().str();
    value = IString(value_->text()).strip().upperCase().str();
    if (shown.empty() || value->empty()) return;
    // A new pattern is kept in upper case, as names are matched so, and a
    // local one is shown as the list shows those.
    if (filePatterns_ && list_->locateText(IString(shown.c_str())) == IBaseListControl::notFound) {
      shown = IString::upperCase(IString(shown.c_str())).str();
      try {
        MerrowProfile settings("Application settings");
        if (stored(settings, shown).application == MerrowProfile::applLocalPatternAssoc)
          shown = toolbase::withBackslashes(shown);
      } catch (const IException&) {
        shown = toolbase::withBackslashes(shown);
      }
    }
  } else if (id == kRemove) {
    const unsigned long at = list_->selection();
    if (at == IBaseListControl::notFound) return;
    shown = list_->itemText(at).str();
    list_->remove(at);
    key_->setText(IString());
    value_->setText(IString());
  } else {
    return;
  }
  std::erase_if(changes_, [&](const auto& c) { return c.first == shown; });
  changes_.emplace_back(shown, value);
  if (value) {
    // The key set is the one chosen in the list, added at its end when new.
    unsigned long at = list_->locateText(IString(shown.c_str()));
    if (at == IBaseListControl::notFound) at = list_->addAsLast(IString(shown.c_str()));
    list_->select(at);
  }
}

bool BsurAssociationsDialog::accept() {
  try {
    MerrowProfile settings("Application settings");
    for (const auto& [shown, value] : changes_) {
      const Stored s = stored(settings, shown);
      if (value) settings.addOrReplaceElementWithKey(s.key.c_str(), IString(value->c_str()), s.application);
      else if (s.found) settings.deleteElementWithKey(s.key.c_str(), s.application);
    }
  } catch (const IException&) {
    return false;
  }
  return true;
}

BsurFilePatternsDialog::BsurFilePatternsDialog(IWindow* owner, BsurDialogParms*)
    : BsurAssociationsDialog(owner, "File Patterns", true, "File pattern:", "Source type:") {}

BsurSourceTypesDialog::BsurSourceTypesDialog(IWindow* owner, BsurDialogParms*)
    : BsurAssociationsDialog(owner, "Source Types", false, "Source type:", "Language profile:") {}

// --- the display-file designer's file selection, bound by name -------------

namespace {
// One record of settings per kind of selection (0 open, 1 save as, 2
// database fields, 3 to 6 one database object: a referenced file, a file,
// a message file, a table), kept for the process as the designer keeps its
// dialogs' settings.
constexpr int kSelectionKinds = 7;
Settings& designerSettings(int kind) {
  static Settings kept[kSelectionKinds];
  return kept[kind > 0 && kind < kSelectionKinds ? kind : 0];
}

void copyOut(char* to, unsigned size, const IString& text) {
  if (!to || !size) return;
  std::strncpy(to, text.c_str(), size - 1);
  to[size - 1] = '\0';
}
}  // namespace

extern "C" {

PLAT_EXPORT void* GetDialogSettings(int saveAs, const char* title, const char* fileName, const char* pattern) {
  Settings& s = designerSettings(saveAs);
  if (saveAs >= 2 && saveAs < kSelectionKinds) {
    // The database fields of a host file (kind 2), or one host file, record
    // or field, or one object of the type the caller sets (kinds 3 to 6).
    s.mode = Settings::fields;
    s.nameIsChoice = saveAs >= 3;
    s.title = IString(title ? title : "");
  } else if (saveAs)
    s.setSaveAsDialog(IString(title ? title : ""), 0);
  else
    s.setOpenDialog(IString(title ? title : ""), 0);
  s.setFileName(IString(fileName ? fileName : "")).setPattern(IString(pattern ? pattern : ""));
  return &s;
}

PLAT_EXPORT void SetDialogSourceTypes(void* settings, const char* types) {
  if (settings) static_cast<Settings*>(settings)->setSourceTypes(IString(types ? types : ""));
}

PLAT_EXPORT void SetDialogFilterGroup(void* settings, const char* name, const char* group) {
  if (settings) static_cast<Settings*>(settings)->setFilterGroup(IString(name ? name : ""), IString(group ? group : ""));
}

PLAT_EXPORT void SetDialogObjectType(void* settings, const char* type) {
  if (settings) static_cast<Settings*>(settings)->listObjects(IString(type ? type : ""), IString());
}

PLAT_EXPORT void SetDialogHelp(void* settings, unsigned long helpTable, unsigned long extraStyle) {
  if (!settings) return;
  static_cast<Settings*>(settings)->helpTable = helpTable;
  static_cast<Settings*>(settings)->extraStyle = extraStyle;
}

PLAT_EXPORT unsigned long GetDialogDefaultStyle() { return 0; }

PLAT_EXPORT int GetDialog(IWindow* owner, void* settings, char* name, unsigned nameSize, char* kind,
                          unsigned kindSize) {
  copyOut(name, nameSize, IString());
  copyOut(kind, kindSize, IString());
  if (!settings) return 0;
  IFileTarsinDialog dialog(owner, static_cast<Settings*>(settings), IFileTarsinDialog::defaultStyle(), nullptr);
  dialog.showModally();
  if (!dialog.pressedOK()) return 0;
  copyOut(name, nameSize, dialog.fileName());
  copyOut(kind, kindSize, dialog.sourceType());
  return 1;
}

}  // extern "C"
