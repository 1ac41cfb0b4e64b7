/*
 * Hosts controls in windows and keeps their saved states in one project file. A process-wide
 * OCXCenter holds a map from part id to state text, read when the storage is opened and written
 * back by save, saveAs and closeProject. Each AOCXPart creates its control by name or by the
 * user's choice, joins it to a frame and a document, and registers with the center, to which it
 * hands its state on saving and on destruction. setProjectInfo has to come before the storage is
 * opened, since it decides which file is used and whether it is read at all.
 */
#include "gui/controlkit/ocxpart.h"

#include <filesystem>
#include <sstream>

#include "gui/controlkit/picturefile.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/filedata.h"
#include "platform/win/paths.h"

namespace controlkit {

namespace {
// Built on the first call and destroyed at process end, when its destructor writes a storage that
// is still open. It starts as a new project outside design mode.
OCXCenter& processOcxCenter() {
  static OCXCenter center(IString("c:\\"), IString("ocxcnr"), 1, 0);
  return center;
}
}  // namespace

OCXCenter::OCXCenter(const IString& path, const IString& name, int newProject, int designMode)
    : path_(path.c_str()), file_(std::string(name.c_str()) + ".VCX"), newProject_(newProject), designMode_(designMode) {}

OCXCenter::~OCXCenter() {
  // An exception leaving a destructor would end the process, so a failed last write is swallowed
  // here.
  try {
    closeProject();
  } catch (const AOCXException&) {
    // Nothing to tell at process end.
  }
}

OCXCenter* OCXCenter::getOCXCenter() { return &processOcxCenter(); }

void OCXCenter::setProjectInfo(const IString& path, const IString& name, int designMode) {
  path_ = path.c_str();
  file_ = std::string(name.c_str()) + ".VCX";
  designMode_ = designMode;
  // The search reads path_, file_ and designMode_, so all three are set before it.
  const int found = findProjectFullpath();
  // Only a design-time project without a file counts as new and starts empty. With designMode 0
  // the result is 0 even when nothing was found, so openStorage goes on to read the file instead
  // of silently starting without states.
  newProject_ = designMode && !found ? 1 : 0;
}

int OCXCenter::findProjectFullpath() {
  std::error_code ec;
  if (designMode_) {
    // The full path is stored even when no such file exists yet, because a new project needs it as
    // the target of its first save.
    fullPath_ = plat::joinPath(plat::toLinuxPath(path_), file_);
    const std::string found = resolvePicturePath(fullPath_);
    return std::filesystem::is_regular_file(found, ec) ? 1 : 0;
  }
  // A generated application finds the file beside it or in the current folder.
  const std::string found = resolvePicturePath(file_);
  if (!std::filesystem::is_regular_file(found, ec)) return 0;
  // The path is made absolute so that a later change of the current folder does not move the file
  // that gets written.
  fullPath_ = std::filesystem::absolute(found, ec).string();
  return 1;
}

// Opens the storage once; further calls do nothing until closeProject. That lets makeControl and
// the AOCXPart constructor both call it without checking.
void OCXCenter::initializeOcxCenter() {
  if (!open_) openStorage();
}

void OCXCenter::openStorage() {
  states_.clear();
  if (!newProject_) {
    const std::string file = resolvePicturePath(fullPath_);
    std::string text;
    try {
      text = plat::readFileBytes(file);
    } catch (const std::exception& e) {
      throw AOCXException(e.what());
    }
    states_ = parseStorage(text);
  }
  // Set last: if reading or parsing throws, the storage stays closed with no states, and the next
  // initializeOcxCenter tries again.
  open_ = true;
}

std::string OCXCenter::formatStorage(const std::map<unsigned long, std::string>& parts) {
  std::string out = "VCX 1\n";
  // The added newline ends a state that lacks one. A state that already ends in one gets a blank
  // line, which parseStorage skips: part 7 with "a=1\n" is written as "[7]", "a=1" and an empty
  // line, and reads back as "a=1\n".
  for (const auto& [id, state] : parts) out += "[" + std::to_string(id) + "]\n" + state + "\n";
  return out;
}

std::map<unsigned long, std::string> OCXCenter::parseStorage(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != "VCX 1") throw AOCXException("not an OCX storage file (no \"VCX 1\" line)");
  std::map<unsigned long, std::string> parts;
  // Points at the state being filled. Later insertions do not disturb it, since std::map keeps its
  // elements in place.
  std::string* current = nullptr;
  while (std::getline(in, line)) {
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      try {
        // For "[7]" the substring is "7". An id that appears twice leads to the same entry, so its
        // later lines are appended. Text that is no number, or a number too large, makes stoul
        // throw and is reported as a bad part line.
        current = &parts[std::stoul(line.substr(1, line.size() - 2))];
      } catch (const std::exception&) {
        throw AOCXException("bad part line \"" + line + "\"");
      }
    } else if (!line.empty()) {
      if (!current) throw AOCXException("a value outside any part: \"" + line + "\"");
      *current += line + "\n";
    }
  }
  return parts;
}

void OCXCenter::write(const std::string& file) {
  try {
    plat::replaceFile(file, formatStorage(states_));
  } catch (const std::exception& e) {
    throw AOCXException(e.what());
  }
}

void OCXCenter::save() {
  if (!open_) return;
  // The states in the map may be older than the controls, so every live part stores its current
  // state before the file is written.
  for (AOCXPart* part : parts_) part->saveObject();
  write(fullPath_);
  // Reached only after a successful write; from now on opening the storage reads the file instead
  // of starting empty.
  newProject_ = 0;
}

void OCXCenter::saveAs(const IString& path, const IString& name) {
  path_ = path.c_str();
  file_ = std::string(name.c_str()) + ".VCX";
  // The new path stays in force, so later calls of save and closeProject write there too. It is
  // taken over even when no storage is open.
  fullPath_ = plat::joinPath(plat::toLinuxPath(path_), file_);
  if (!open_) return;
  for (AOCXPart* part : parts_) part->saveObject();
  write(fullPath_);
  newProject_ = 0;
}

void OCXCenter::closeProject() {
  if (!open_) return;
  // Writes the states as they stand, without asking the live parts for newer ones. If the write
  // throws, the storage stays open and the states are kept.
  write(fullPath_);
  open_ = false;
  states_.clear();
}

void OCXCenter::deleteStorage(unsigned long id) {
  // Goes through the part rather than straight to the map, so that the part also marks itself as
  // deleted and does not store its state again. An id without a live part changes nothing.
  for (AOCXPart* part : parts_)
    if (part->partId() == id) return part->deleteStorage();
}

// The list holds plain pointers and owns nothing; each part takes itself out in its destructor
// through ocxPartRemoved.
void OCXCenter::ocxPartCreated(AOCXPart* part) { parts_.push_back(part); }

void OCXCenter::ocxPartRemoved(AOCXPart* part) {
  for (auto it = parts_.begin(); it != parts_.end(); ++it)
    if (*it == part) return void(parts_.erase(it));
}

// An unknown id gives the same empty string as a part whose state is empty.
std::string OCXCenter::partState(unsigned long id) const {
  const auto it = states_.find(id);
  return it == states_.end() ? std::string() : it->second;
}

void OCXCenter::setPartState(unsigned long id, const std::string& state) { states_[id] = state; }
void OCXCenter::removePartState(unsigned long id) { states_.erase(id); }

std::string typeText(ocx::VarType type) {
  switch (type) {
    case ocx::vtEmpty: return "void";
    case ocx::vtI2: return "short";
    case ocx::vtI4: return "long";
    case ocx::vtR8: return "double";
    case ocx::vtBstr: return "BSTR";
    case ocx::vtBool: return "VARIANT_BOOL";
    case ocx::vtColor: return "OLE_COLOR";
  }
  // Any type not listed above is shown as the general VARIANT.
  return "VARIANT";
}

// ---- Insert Object ------------------------------------------------------------------

namespace {

// A static inside a function is built at first use, so a chooser can be set even while other
// static objects are being constructed.
InsertObjectChooser& chooserSlot() {
  static InsertObjectChooser chooser;
  return chooser;
}

// Not null only while choose runs its modal loop; showing() hands it out.
IFrameWindow* showingDialog = nullptr;

}  // namespace

void setInsertObjectChooser(InsertObjectChooser chooser) { chooserSlot() = std::move(chooser); }

IFrameWindow* OCXInsertObjectDialog::showing() { return showingDialog; }

std::string OCXInsertObjectDialog::choose(IWindow* owner) {
  const std::vector<std::string> progIds = ocx::Registry::instance().progIds();
  IFrameWindow dialog(0, nullptr, owner, IRectangle(0, 0, 320, 240), IFrameWindow::dialogStyle,
                      IString("Insert Object"));
  IWindow client(0, &dialog, &dialog, IRectangle(0, 0, 320, 240));
  dialog.setClient(&client);
  IStaticText label(0, &client, &client, IRectangle(10, 8, 310, 26));
  label.setText("Create New: Control Type");
  IListBox list(listId, &client, &client, IRectangle(10, 28, 310, 190));
  // Items are added in the order of progIds, so a position in the list is also the index used for
  // the result below.
  for (const std::string& progId : progIds) list.addAsLast(IString(progId));
  if (!progIds.empty()) list.select(0);
  IPushButton ok(okId, &client, &client, IRectangle(140, 200, 220, 228), IString("OK"));
  IPushButton cancel(cancelId, &client, &client, IRectangle(230, 200, 310, 228), IString("Cancel"));
  dialog.setDefaultButton(&ok);
  // OK, or Enter on an item, takes the selected control; Cancel, or closing
  // the dialog, none.
  ICommandFunctionHandler commands([&](unsigned long command) {
    // The dismiss code becomes the result of showModally: 1 means take the selection, as does
    // Enter on an item, and 2 means cancel.
    if (command == okId || command == cancelId) dialog.dismiss(command == okId ? 1 : 2);
  });
  commands.handleEventsFor(&client);
  commands.handleEventsFor(&dialog);
  struct Enter : ISelectHandler {
    IFrameWindow& dialog;
    explicit Enter(IFrameWindow& d) : dialog(d) {}
    bool enter(IControlEvent&) override {
      dialog.dismiss(1);
      return true;
    }
  } enter(dialog);
  enter.handleEventsFor(&list);
  showingDialog = &dialog;
  const unsigned long result = dialog.showModally();
  showingDialog = nullptr;
  // The handlers are locals, so they are detached before they and the windows are destroyed.
  enter.stopHandlingEventsFor(&list);
  commands.stopHandlingEventsFor(&dialog);
  commands.stopHandlingEventsFor(&client);
  // The client was declared after the dialog and is destroyed before it, so the dialog must let go
  // of it first.
  dialog.setClient(nullptr);
  const unsigned long chosen = list.selection();
  // The last test also covers an empty registry, where no index is valid.
  if (result != 1 || chosen == IBaseListControl::notFound || chosen >= progIds.size()) return std::string();
  return progIds[chosen];
}

// Runs in the initializer list of the constructor, before its body, and therefore opens the
// storage itself when it needs it. It either returns a control or throws, so control_ is not null
// afterwards.
std::unique_ptr<ocx::Control> AOCXPart::makeControl(unsigned long id, IWindow* parent, const std::string& progId) {
  if (!progId.empty()) {
    std::unique_ptr<ocx::Control> control = ocx::Registry::instance().create(progId);
    if (!control) throw AOCXException("the control " + progId + " is not registered");
    return control;
  }
  OCXCenter& center = *OCXCenter::getOCXCenter();
  center.initializeOcxCenter();
  // A stored state without a control name cannot be matched to a control type, so the user is not
  // asked to pick one that might not fit it.
  if (center.hasPartState(id)) throw AOCXException("the part " + std::to_string(id) + " names no control");
  const InsertObjectChooser& chooser = chooserSlot();
  // A chooser that has been set replaces the dialog; an empty answer from either means that
  // nothing was picked and the part is not created.
  const std::string chosen = chooser ? chooser(parent) : OCXInsertObjectDialog::choose(parent);
  if (chosen.empty()) throw AOCXException("no control was inserted");
  std::unique_ptr<ocx::Control> control = ocx::Registry::instance().create(chosen);
  if (!control) throw AOCXException("the control " + chosen + " is not registered");
  return control;
}

AOCXPart::AOCXPart(unsigned long id, IWindow* parent, IWindow* owner, const std::string& progId, const IRectangle& rect,
                   OCXFrame* frame)
    : IWindow(id, parent, owner, rect), id_(id), frame_(frame), control_(makeControl(id, parent, progId)) {
  OCXCenter& center = *OCXCenter::getOCXCenter();
  center.initializeOcxCenter();
  // The control's window lies inside the part, so it keeps the size but starts at the origin: a
  // part of 100 x 50 at (10, 20) gets a control of 100 x 50 at (0, 0).
  window_ = control_->createWindow(this, IRectangle(IPoint(), rect.size()));
  // Without a given frame the nearest frame window up the parent chain is wrapped in one that this
  // part owns. If there is none, frame_ stays null and the document is made without a frame.
  if (!frame_) {
    IWindow* w = parent;
    while (w && !dynamic_cast<IFrameWindow*>(w)) w = w->parent();
    if (auto* frameWindow = dynamic_cast<IFrameWindow*>(w)) {
      ownFrame_ = std::make_unique<OCXFrame>(frameWindow);
      ownFrame_->setOCXFrameClient(frameWindow->client());
      frame_ = ownFrame_.get();
    }
  }
  document_ = std::make_unique<OCXDocument>(frame_, this);
  if (document_->site()->isLoaded())
    document_->loadObject();
  else
    document_->insertObject();
  // Registration comes last, so a constructor that throws earlier leaves no dangling pointer in
  // the center's list.
  center.ocxPartCreated(this);
}

AOCXPart::~AOCXPart() {
  OCXCenter& center = *OCXCenter::getOCXCenter();
  // The state is taken first, while the control and its document still exist. A part whose storage
  // was deleted must not put it back.
  if (!storageDeleted_ && center.hasStorage()) saveObject();
  // The frame would otherwise keep pointing at this part after it is gone.
  if (frame_ && frame_->activePart() == this) frame_->setInPlaceActive(0, nullptr);
  document_.reset();
  center.ocxPartRemoved(this);
}

void AOCXPart::activateControl() {
  if (!document_ || !document_->site()) return;
  OCXSite& site = *document_->site();
  // The user interface is activated only if the in-place activation succeeded.
  if (site.onInPlaceActivate()) site.onUIActivate();
}

void AOCXPart::deactivateControl() {
  if (document_ && document_->site() && document_->site()->isInPlaceActive()) document_->site()->onInPlaceDeactivate();
}

std::vector<std::string> AOCXPart::propertyNames() const {
  std::vector<std::string> names;
  for (const auto& p : typeInfo().properties) names.push_back(p.name);
  return names;
}

std::vector<std::string> AOCXPart::methodNames() const {
  std::vector<std::string> names;
  for (const auto& m : typeInfo().methods) names.push_back(m.name);
  return names;
}

std::vector<std::string> AOCXPart::eventNames() const {
  std::vector<std::string> names;
  for (const auto& e : typeInfo().events) names.push_back(e.name);
  return names;
}

std::string AOCXPart::methodDescription(const std::string& name) const {
  for (const auto& m : typeInfo().methods) {
    if (m.name != name) continue;
    std::string text = m.name + "(";
    // Builds a signature such as "Insert(long count, BSTR text) : void"; the separator is left out
    // before the first parameter.
    for (std::size_t i = 0; i < m.parameters.size(); ++i)
      text += (i ? ", " : "") + typeText(m.parameters[i].type) + " " + m.parameters[i].name;
    return text + ") : " + typeText(m.result);
  }
  throw AOCXException("the control has no method " + name);
}

std::string AOCXPart::property(const std::string& name) const {
  const ocx::PropertyInfo* p = control_->property(name);
  if (!p) throw AOCXException("the control has no property " + name);
  return control_->getProperty(p->dispid);
}

void AOCXPart::setProperty(const std::string& name, const std::string& value) {
  const ocx::PropertyInfo* p = control_->property(name);
  if (!p) throw AOCXException("the control has no property " + name);
  try {
    control_->putProperty(p->dispid, value);
  } catch (const ocx::InvokeError& e) {
    // Callers need to catch only AOCXException, and the property name in front shows which
    // assignment was refused.
    throw AOCXException(name + ": " + e.what());
  }
  // The new value may change what the control draws. A refused value has already left by the
  // exception, so nothing is redrawn for it.
  if (window_) window_->refresh();
}

std::string AOCXPart::invokeMethod(const std::string& name, const std::vector<std::string>& arguments) {
  for (const auto& m : typeInfo().methods) {
    if (m.name != name) continue;
    try {
      const std::string result = control_->invoke(m.dispid, arguments);
      // A method can change the control's look just as a property can, so the window is redrawn
      // before the result is returned.
      if (window_) window_->refresh();
      return result;
    } catch (const ocx::InvokeError& e) {
      throw AOCXException(name + ": " + e.what());
    }
  }
  throw AOCXException("the control has no method " + name);
}

std::vector<std::pair<std::string, std::string>> AOCXPart::propertyPage() const {
  std::vector<std::pair<std::string, std::string>> rows;
  // The rows keep the order of the control's own page list. A listed name that the control does
  // not know makes property throw, and the whole page fails.
  for (const std::string& name : typeInfo().propertyPage) rows.emplace_back(name, property(name));
  return rows;
}

// Updates only the center's map in memory; the file changes when the center next writes.
void AOCXPart::saveObject() {
  if (!storageDeleted_) OCXCenter::getOCXCenter()->setPartState(id_, control_->save());
}

void AOCXPart::deleteStorage() {
  OCXCenter::getOCXCenter()->removePartState(id_);
  // The flag turns later saveObject calls into no-ops, so neither saving the project nor
  // destroying the part brings the removed state back.
  storageDeleted_ = true;
}

}  // namespace controlkit
