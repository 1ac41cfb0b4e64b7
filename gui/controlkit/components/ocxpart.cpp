/*
 * Hosts automation controls in part windows and keeps their saved states in one storage file for
 * the project. The process-wide OCXCenter reads that file into a map by part number; a part makes
 * its control from the class given, stored or chosen, then loads it through its document and site.
 * Parts register with the center, which asks them for their state before it writes. Design mode
 * runs through everything: there the control has no window and is painted by the part, and the
 * file is written by an explicit save alone. Errors reach callers as AOCXException.
 */
#include "gui/controlkit/components/ocxpart.h"

#include <QPainter>

#include <filesystem>
#include <memory>
#include <sstream>

#include "gui/controlkit/media/picturefile.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/filedata.h"
#include "platform/win/paths.h"

namespace controlkit {

namespace {
// Made on first use and destroyed at process end, where the destructor closes the project. The
// values here stand until setProjectInfo replaces them; as a new project, it opens without reading
// a file.
OCXCenter& processOcxCenter() {
  static OCXCenter center(IString("c:\\"), IString("ocxcnr"), 1, 0);
  return center;
}
}  // namespace

OCXCenter::OCXCenter(const IString& path, const IString& name, int newProject, int designMode)
    : path_(path.c_str()), file_(std::string(name.c_str()) + ".VCX"), newProject_(newProject), designMode_(designMode) {}

OCXCenter::~OCXCenter() {
  try {
    // closeProject may throw when the file cannot be written, and an exception leaving a
    // destructor would end the process.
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
  // The search reads path_, file_ and designMode_, so all three must be set before it.
  const int found = findProjectFullpath();
  // Only the designer may start without a file. For an application newProject_ stays 0, so
  // openStorage tries to read and reports a file that cannot be read.
  newProject_ = designMode && !found ? 1 : 0;
}

// Answers 1 when the storage file exists. In design mode fullPath_ is set even if it does not, so
// that a later save knows where to write; in an application it changes only when a file is found.
int OCXCenter::findProjectFullpath() {
  std::error_code ec;
  if (designMode_) {
    fullPath_ = plat::joinPath(plat::toLinuxPath(path_), file_);
    const std::string found = resolvePicturePath(fullPath_);
    return std::filesystem::is_regular_file(found, ec) ? 1 : 0;
  }
  // A generated application finds the file in its own folders (the
  // program's first), then in the current folder; names match without case.
  for (const std::filesystem::path& folder : searchFolders_)
    if (const auto found = plat::findFileNoCase(folder, file_); found && std::filesystem::is_regular_file(*found, ec)) {
      fullPath_ = std::filesystem::absolute(*found, ec).string();
      return 1;
    }
  const std::string found = resolvePicturePath(file_);
  if (!std::filesystem::is_regular_file(found, ec)) return 0;
  fullPath_ = std::filesystem::absolute(found, ec).string();
  return 1;
}

// May be called any number of times; the file is read at the first call only, until closeProject.
// Both makeControl and the part's constructor rely on this.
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
  // Set last: if reading or parsing throws, the storage stays closed and the next
  // initializeOcxCenter tries again.
  open_ = true;
}

// Part 12 of class Lib.Gauge with the state "Value=5" and a line end becomes the line "[12]
// Lib.Gauge", the line "Value=5" and a blank line. The map is ordered by number, so equal states
// give equal text, which closeProject needs for its comparison.
std::string OCXCenter::formatStorage(const std::map<unsigned long, StoredPart>& parts) {
  std::string out = "VCX 2\n";
  for (const auto& [id, part] : parts) {
    out += "[" + std::to_string(id) + "]";
    if (!part.progId.empty()) out += " " + part.progId;
    out += "\n" + part.state + "\n";
  }
  return out;
}

namespace {
// A ProgID or class id as a section line holds it: one word, no brackets.
bool isControlClass(const std::string& text) {
  return !text.empty() && text.find_first_of(" \t[]") == std::string::npos;
}
}  // namespace

// Reads what formatStorage writes, and the older form without classes. Any line that starts with a
// bracketed text is taken as a part line, so a control's state must not contain such lines.
std::map<unsigned long, OCXCenter::StoredPart> OCXCenter::parseStorage(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || (line != "VCX 1" && line != "VCX 2"))
    throw AOCXException("not an OCX storage file (no \"VCX 1\" or \"VCX 2\" line)");
  const bool keepsClass = line == "VCX 2";
  std::map<unsigned long, StoredPart> parts;
  StoredPart* current = nullptr;
  while (std::getline(in, line)) {
    const std::size_t close = line.find(']');
    // For "[12] Lib.Gauge" close is 3 and the number is the two characters before it. "[]" has no
    // number and is treated as a value line.
    if (line.size() > 2 && line.front() == '[' && close != std::string::npos && close > 1) {
      // "[id]", and in the second version "[id] ProgID".
      const std::string rest = line.substr(close + 1);
      std::string progId;
      if (!rest.empty()) {
        // Text after the bracket must be one blank and one word, and is accepted in the second
        // version only.
        if (!keepsClass || rest.front() != ' ' || !isControlClass(rest.substr(1)))
          throw AOCXException("bad part line \"" + line + "\"");
        progId = rest.substr(1);
      }
      const std::string number = line.substr(1, close - 1);
      if (number.find_first_not_of("0123456789") != std::string::npos || number.size() > 10)
        throw AOCXException("bad part line \"" + line + "\"");
      // A number that appears twice leads to the same entry: the later lines are added to its
      // state and the later class replaces the earlier one.
      current = &parts[std::stoul(number)];
      current->progId = progId;
    } else if (!line.empty()) {
      // Blank lines separate parts and are dropped, so they never become part of a state. The line
      // end that getline removed is put back.
      if (!current) throw AOCXException("a value outside any part: \"" + line + "\"");
      current->state += line + "\n";
    }
  }
  return parts;
}

void OCXCenter::write(const std::string& file) {
  try {
    // Whatever goes wrong while writing is passed on as AOCXException, the one type that callers
    // such as the destructor catch.
    plat::replaceFile(file, formatStorage(states_));
  } catch (const std::exception& e) {
    throw AOCXException(e.what());
  }
}

void OCXCenter::save() {
  if (!open_) return;
  // Each living part first puts its current state into states_; without this the file would get
  // the states of the last save. Parts that are gone keep what they stored when they ended.
  for (AOCXPart* part : parts_) part->saveObject();
  write(fullPath_);
  newProject_ = 0;
}

void OCXCenter::saveAs(const IString& path, const IString& name) {
  path_ = path.c_str();
  file_ = std::string(name.c_str()) + ".VCX";
  // The new path is kept even when no storage is open, so a storage opened later uses it.
  fullPath_ = plat::joinPath(plat::toLinuxPath(path_), file_);
  if (!open_) return;
  for (AOCXPart* part : parts_) part->saveObject();
  write(fullPath_);
  newProject_ = 0;
}

// Ends the use of the storage; the next initializeOcxCenter reads the file again.
void OCXCenter::closeProject() {
  if (!open_) return;
  // In the designer the storage reaches its file by Save and Save As alone,
  // as the design does: a project left unsaved (a part deleted, then "Do
  // not save") keeps the states its design file's parts were saved with.
  if (designMode_) {
    open_ = false;
    states_.clear();
    return;
  }
  // A generated application writes its project's storage back only when a
  // part's state changed: the file it read stays as it was otherwise.
  std::string current;
  try {
    current = plat::readFileBytes(resolvePicturePath(fullPath_));
  } catch (const std::exception&) {
    // A missing or unreadable file counts as different, so the storage is written.
    current.clear();
  }
  const std::string text = formatStorage(states_);
  bool same = false;
  try {
    // The file is parsed and formatted again before the comparison, so differences in blank lines,
    // part order or storage version alone do not cause a write. A file that does not parse is
    // replaced.
    same = !current.empty() && formatStorage(parseStorage(current)) == text;
  } catch (const AOCXException&) {
    same = false;
  }
  if (!same) write(fullPath_);
  // Reached only after a successful write: if write throws, the storage stays open with its
  // states.
  open_ = false;
  states_.clear();
}

// A living part ends itself, which also removes its state and marks it as deleted. It stays in
// parts_ until its destructor runs, so the loop is not disturbed.
void OCXCenter::deleteStorage(unsigned long id) {
  for (AOCXPart* part : parts_)
    if (part->partId() == id) return part->deleteStorage();
  // The designer's editor takes a deleted part's window, and the control in
  // it, before the part itself goes: its stored state goes by its number.
  if (designMode_) removePartState(id);
}

// parts_ does not own the parts. A part enters at the end of its constructor and leaves in its
// destructor, so save never meets one half built.
void OCXCenter::ocxPartCreated(AOCXPart* part) { parts_.push_back(part); }

void OCXCenter::ocxPartRemoved(AOCXPart* part) {
  for (auto it = parts_.begin(); it != parts_.end(); ++it)
    if (*it == part) return void(parts_.erase(it));
}

// An unknown part and a part with an empty state both answer an empty text; callers that must tell
// them apart ask hasPartState.
std::string OCXCenter::partState(unsigned long id) const {
  const auto it = states_.find(id);
  return it == states_.end() ? std::string() : it->second.state;
}

std::string OCXCenter::partClass(unsigned long id) const {
  const auto it = states_.find(id);
  return it == states_.end() ? std::string() : it->second.progId;
}

void OCXCenter::setPartState(unsigned long id, const std::string& state, const std::string& progId) {
  // Creates the entry when the part is stored for the first time.
  StoredPart& part = states_[id];
  part.state = state;
  // A part saved without knowing its class keeps the one it was stored with.
  if (!progId.empty()) part.progId = progId;
}
void OCXCenter::removePartState(unsigned long id) { states_.erase(id); }

// The C++ style names used by methodDescription; a type not listed is shown as VARIANT.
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
  return "VARIANT";
}

// ---- Insert Object ------------------------------------------------------------------

namespace {

// A static inside a function, so a chooser can be set before the globals of this file are
// initialized.
InsertObjectChooser& chooserSlot() {
  static InsertObjectChooser chooser;
  return chooser;
}

// The two dialogs while they are on the screen, null otherwise. showDialog sets and clears them
// through its reference parameter.
IFrameWindow* showingDialog = nullptr;
IFrameWindow* showingPropertyFrame = nullptr;

// Shows a dialog of the container modally, its commands handled, and
// answers the result; showing names the dialog while it is up.
unsigned long showDialog(IFrameWindow& dialog, IWindow& client, IHandler& commands, IFrameWindow*& showing) {
  commands.handleEventsFor(&client);
  commands.handleEventsFor(&dialog);
  showing = &dialog;
  const unsigned long result = dialog.showModally();
  showing = nullptr;
  commands.stopHandlingEventsFor(&dialog);
  commands.stopHandlingEventsFor(&client);
  // The client is a local of the caller declared after the dialog, so it is destroyed first; the
  // dialog must let go of it before that.
  dialog.setClient(nullptr);
  return result;
}

}  // namespace

// An empty chooser brings the built-in dialog back, as makeControl tests it before calling.
void setInsertObjectChooser(InsertObjectChooser chooser) { chooserSlot() = std::move(chooser); }

IFrameWindow* OCXInsertObjectDialog::showing() { return showingDialog; }

// Answers the chosen ProgID, or an empty text when the user chose nothing.
std::string OCXInsertObjectDialog::choose(IWindow* owner) {
  const std::vector<std::string> progIds = ocx::Registry::instance().progIds();
  IFrameWindow dialog(0, nullptr, owner, IRectangle(0, 0, 320, 240), IFrameWindow::dialogStyle,
                      IString("Insert Object"));
  IWindow client(0, &dialog, &dialog, IRectangle(0, 0, 320, 240));
  dialog.setClient(&client);
  IStaticText label(0, &client, &client, IRectangle(10, 8, 310, 26));
  label.setText("Create New: Control Type");
  IListBox list(listId, &client, &client, IRectangle(10, 28, 310, 190));
  // Items are added in the order of progIds, so the list position serves as the index into it at
  // the end. This holds only as long as the list is not sorted.
  for (const std::string& progId : progIds) list.addAsLast(IString(progId));
  // A first selection lets OK work at once; with no registered controls the list stays empty and
  // OK gives an empty text.
  if (!progIds.empty()) list.select(0);
  IPushButton ok(okId, &client, &client, IRectangle(140, 200, 220, 228), IString("OK"));
  IPushButton cancel(cancelId, &client, &client, IRectangle(230, 200, 310, 228), IString("Cancel"));
  dialog.setDefaultButton(&ok);
  // OK, or Enter on an item, takes the selected control; Cancel, or closing
  // the dialog, none.
  ICommandFunctionHandler commands([&](unsigned long command) {
    // 1 stands for OK and 2 for Cancel; the code below accepts 1 alone.
    if (command == okId || command == cancelId) dialog.dismiss(command == okId ? 1 : 2);
  });
  // A local class cannot capture variables as the lambda does, so it gets the dialog by reference.
  struct Enter : ISelectHandler {
    IFrameWindow& dialog;
    explicit Enter(IFrameWindow& d) : dialog(d) {}
    bool enter(IControlEvent&) override {
      dialog.dismiss(1);
      return true;
    }
  } enter(dialog);
  enter.handleEventsFor(&list);
  const unsigned long result = showDialog(dialog, client, commands, showingDialog);
  enter.stopHandlingEventsFor(&list);
  // Read while the list still exists; it is destroyed on return.
  const unsigned long chosen = list.selection();
  if (result != 1 || chosen == IBaseListControl::notFound || chosen >= progIds.size()) return std::string();
  return progIds[chosen];
}

// ---- property pages ----------------------------------------------------------------

namespace {

// Row i starts at 34 + 28 * i. With three rows the rows end at 118, the dialog is 194 high, and
// the buttons start at 154.
constexpr long kWidth = 340, kRow = 28, kTop = 34, kLabelWidth = 100;

// The control's short name: "Gauge" for "Plenvo.Gauge".
std::string shortName(const std::string& progId) {
  // Cut at the first dot, so "Lib.Gauge.1" gives "Gauge.1"; a name without a dot stays whole.
  const std::size_t dot = progId.find('.');
  return dot == std::string::npos ? progId : progId.substr(dot + 1);
}

}  // namespace

IFrameWindow* OCXPropertyFrame::showing() { return showingPropertyFrame; }

// Shows one entry field for each property of the page and answers 1 for OK, 0 otherwise. What
// Apply has written stays in the control even if Cancel follows.
int OCXPropertyFrame::show(AOCXPart& part) {
  const std::vector<std::pair<std::string, std::string>> rows = part.propertyPage();
  const long rowsBottom = kTop + kRow * static_cast<long>(rows.size());
  const long height = rowsBottom + 76;
  IFrameWindow dialog(0, nullptr, nullptr, IRectangle(10, 10, 10 + kWidth, 10 + height), IFrameWindow::dialogStyle,
                      IString(shortName(part.typeInfo().progId) + " Properties"));
  IWindow client(0, &dialog, &dialog, IRectangle(0, 0, kWidth, height));
  dialog.setClient(&client);
  IStaticText page(0, &client, &client, IRectangle(10, 8, kWidth - 10, 26));
  page.setText("General");
  // Declared after the client, so the labels and fields are destroyed before the window they stand
  // in.
  std::vector<std::unique_ptr<IStaticText>> labels;
  std::vector<std::unique_ptr<IEntryField>> fields;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const long y = kTop + kRow * static_cast<long>(i);
    labels.push_back(std::make_unique<IStaticText>(0, &client, &client, IRectangle(10, y + 2, 10 + kLabelWidth, y + 22)));
    labels.back()->setText(IString(rows[i].first));
    // Field i has the identifier firstFieldId + i and belongs to rows[i]; applyValues relies on
    // the same positions.
    fields.push_back(std::make_unique<IEntryField>(firstFieldId + i, &client, &client,
                                                   IRectangle(15 + kLabelWidth, y, kWidth - 10, y + 24)));
    fields.back()->setText(IString(rows[i].second));
  }
  IStaticText message(messageId, &client, &client, IRectangle(10, rowsBottom + 6, kWidth - 10, rowsBottom + 26));
  const long buttons = rowsBottom + 36;
  IPushButton ok(okId, &client, &client, IRectangle(kWidth - 250, buttons, kWidth - 170, buttons + 28), IString("OK"));
  IPushButton cancel(cancelId, &client, &client, IRectangle(kWidth - 170, buttons, kWidth - 90, buttons + 28),
                     IString("Cancel"));
  IPushButton apply(applyId, &client, &client, IRectangle(kWidth - 85, buttons, kWidth - 10, buttons + 28),
                    IString("Apply"));
  dialog.setDefaultButton(&ok);

  // Writes the values that changed; a refused one is named and focused.
  const auto applyValues = [&]() -> bool {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string value = fields[i]->text().str();
      try {
        // The comparison is with the control's present value, not with the one first shown, so a
        // second Apply does not write again what the control already holds. Rows before a refused
        // one stay written.
        if (part.property(rows[i].first) != value) part.setProperty(rows[i].first, value);
      } catch (const AOCXException& e) {
        message.setText(IString(e.what()));
        fields[i]->setFocus();
        return false;
      }
    }
    message.setText(IString());
    return true;
  };
  ICommandFunctionHandler commands([&](unsigned long command) {
    if (command == cancelId) dialog.dismiss(2);
    if (command == applyId) applyValues();
    // A refused value keeps the dialog open, with the reason shown and the field focused.
    if (command == okId && applyValues()) dialog.dismiss(1);
  });
  return showDialog(dialog, client, commands, showingPropertyFrame) == 1 ? 1 : 0;
}

// Finds the class in three steps: the ProgID given, the class stored for this part number, then
// the user's choice. It runs while the part is being constructed, so an exception here means that
// no part comes into being.
std::unique_ptr<ocx::Control> AOCXPart::makeControl(unsigned long id, IWindow* parent, const std::string& progId) {
  if (!progId.empty()) {
    std::unique_ptr<ocx::Control> control = ocx::Registry::instance().create(progId);
    if (!control) throw AOCXException("the control " + progId + " is not registered");
    return control;
  }
  OCXCenter& center = *OCXCenter::getOCXCenter();
  // The storage must be open before hasPartState can answer for parts of an existing project.
  center.initializeOcxCenter();
  if (center.hasPartState(id)) {
    // A stored part names its control; storage of the first version does not.
    const std::string stored = center.partClass(id);
    if (stored.empty()) throw AOCXException("the part " + std::to_string(id) + " names no control");
    std::unique_ptr<ocx::Control> control = ocx::Registry::instance().create(stored);
    if (!control) throw AOCXException("the control " + stored + " is not registered");
    return control;
  }
  const InsertObjectChooser& chooser = chooserSlot();
  const std::string chosen = chooser ? chooser(parent) : OCXInsertObjectDialog::choose(parent);
  // Cancelling the dialog ends in an exception as well, since a part cannot exist without a
  // control.
  if (chosen.empty()) throw AOCXException("no control was inserted");
  std::unique_ptr<ocx::Control> control = ocx::Registry::instance().create(chosen);
  if (!control) throw AOCXException("the control " + chosen + " is not registered");
  return control;
}

namespace {
// A double click of button 1 shows the control; every click goes on.
class OCXPartMouse : public IMouseHandler {
public:
  explicit OCXPartMouse(AOCXPart& part) : part_(part) {}

protected:
  bool mouseClicked(IMouseClickEvent& event) override {
    if (event.mouseButton() == IMouseClickEvent::button1 && event.mouseAction() == IMouseClickEvent::doubleClick)
      part_.activateControl();
    // false passes the click on to other handlers and the window's own treatment.
    return false;
  }

private:
  AOCXPart& part_;
};

// In the designer: the control's picture, drawn by its container.
class OCXPartPaint : public IPaintHandler {
public:
  explicit OCXPartPaint(AOCXPart& part) : part_(part) {}

protected:
  bool paintWindow(IPaintEvent& event) override {
    QPainter* painter = event.painter();
    // After unloadControl there is no document, and the window paints itself as usual.
    if (!painter || !part_.document()) return false;
    IGraphicContext gc(*painter);
    return part_.document()->PaintDoc(gc);
  }

private:
  AOCXPart& part_;
};

// The control's extent follows the part's size, in both modes.
class OCXPartResize : public IResizeHandler {
public:
  explicit OCXPartResize(AOCXPart& part) : part_(part) {}

protected:
  bool windowResize(IResizeEvent& event) override {
    OCXDocument* document = part_.document();
    if (!document) return false;
    const ISize size = event.newSize();
    // The control always starts at the part's upper left corner, so only the size is passed on.
    document->lResizeDoc(IRectangle(0, 0, size.width(), size.height()));
    return true;
  }

private:
  AOCXPart& part_;
};
}  // namespace

AOCXPart::AOCXPart(unsigned long id, IWindow* parent, IWindow* owner, const std::string& progId, const IRectangle& rect,
                   OCXFrame* frame)
    : IWindow(id, parent, owner, rect), id_(id), frame_(frame), control_(makeControl(id, parent, progId)),
      rect_(rect) {
  // openObject reads the ProgID from library_ after the control is gone, to make a new one of the
  // same class. The type library must therefore outlive the control it came from.
  library_ = &control_->typeLibrary();
  OCXCenter& center = *OCXCenter::getOCXCenter();
  center.initializeOcxCenter();
  makeControlWindow();
  if (!frame_) {
    // Climbs from the parent to the nearest frame window. If there is none, frame_ stays null and
    // unloadControl leaves the frame out.
    IWindow* w = parent;
    while (w && !dynamic_cast<IFrameWindow*>(w)) w = w->parent();
    if (auto* frameWindow = dynamic_cast<IFrameWindow*>(w)) {
      ownFrame_ = std::make_unique<OCXFrame>(frameWindow);
      ownFrame_->setOCXFrameClient(frameWindow->client());
      frame_ = ownFrame_.get();
    }
  }
  // Clicks activate the control only in an application; the painter is needed only in the
  // designer, where the control has no window to draw itself.
  if (!center.designMode()) {
    mouseHandler_ = std::make_unique<OCXPartMouse>(*this);
    mouseHandler_->handleEventsFor(this);
  } else {
    paintHandler_ = std::make_unique<OCXPartPaint>(*this);
    paintHandler_->handleEventsFor(this);
  }
  resizeHandler_ = std::make_unique<OCXPartResize>(*this);
  resizeHandler_->handleEventsFor(this);
  openObject();
  // Registered last: if a step above throws, the center holds no pointer to a part that was never
  // finished.
  center.ocxPartCreated(this);
}

AOCXPart::~AOCXPart() {
  OCXCenter& center = *OCXCenter::getOCXCenter();
  // Saves the state into the center before the control goes, unless the part was deleted, as its
  // state would then come back into the project.
  if (!storageDeleted_ && center.hasStorage()) terminate();
  stopHandlingClicks();
  if (paintHandler_) paintHandler_->stopHandlingEventsFor(this);
  resizeHandler_->stopHandlingEventsFor(this);
  // After terminate the pointers are already empty and this does nothing more; it matters when
  // terminate was left out.
  unloadControl();
  // Until here the center could still reach the part; from now on a save passes it over.
  center.ocxPartRemoved(this);
}

void AOCXPart::makeControlWindow() {
  // In the designer the control has no window: the part draws its picture.
  if (!OCXCenter::getOCXCenter()->designMode())
    window_ = control_->createWindow(this, IRectangle(IPoint(), rect_.size()));
  // The dispatch belongs to this one control, so it is made anew each time a control is created
  // and dropped in unloadControl.
  dispatch_ = ocx::makeDispatch(*control_);
}

// Without a window of its own the control is part of this window's picture, so the part is
// refreshed instead.
void AOCXPart::repaintControl() {
  if (window_)
    window_->refresh();
  else
    refresh();
}

void AOCXPart::createDoc(int) {
  // The old document is destroyed before the new one is built; assigning directly would have both
  // alive for a moment, with two sites for one control.
  document_.reset();
  document_ = std::make_unique<OCXDocument>(frame_, this);
}

// Serves the first opening and a reopening after unloadControl. The control and its window must
// exist before the document loads or inserts the object.
void AOCXPart::openObject() {
  if (!document_) createDoc(0);
  if (!document_->site()) throw AOCXException("the part " + std::to_string(id_) + " has no site for its control");
  // A control unloaded before comes back as a new one of its class.
  if (!control_) {
    control_ = ocx::Registry::instance().create(library_->progId);
    if (!control_) throw AOCXException("the control " + library_->progId + " is not registered");
    // A new control knows nothing of the earlier sink; the part keeps a copy in sink_ for this
    // case.
    if (sink_) control_->setEventSink(sink_);
    makeControlWindow();
  }
  if (document_->site()->isLoaded())
    document_->loadObject();
  else
    document_->InsertObject();
}

// Kept even without a control; openObject hands it to the next one.
void AOCXPart::setEventSink(ocx::Control::EventSink sink) {
  sink_ = std::move(sink);
  if (control_) control_->setEventSink(sink_);
}

void AOCXPart::unloadControl() {
  // The document goes first: its site ends the control's activation.
  document_.reset();
  // The frame must forget this part before its control is gone, or it would keep naming it as the
  // active one.
  if (frame_ && frame_->activePart() == this) frame_->setInPlaceActive(0, nullptr);
  hasPages_ = 0;
  // The window and the dispatch were made from the control, so they go before it.
  window_.reset();
  dispatch_.reset();
  control_.reset();
}

// The state is saved while the control still exists. Called again, it changes nothing: saveObject
// does nothing without a control.
void AOCXPart::terminate() {
  saveObject();
  stopHandlingClicks();
  unloadControl();
}

void AOCXPart::stopHandlingClicks() {
  if (mouseHandler_) mouseHandler_->stopHandlingEventsFor(this);
  // The handler is detached before it is destroyed, and destroying it keeps later double clicks
  // from activating the control.
  mouseHandler_.reset();
}

// The window is shown before the activation, and the user interface follows only if the control
// became active in place.
void AOCXPart::activateControl() {
  if (!document_ || !document_->site() || !control_) return;
  OCXSite& site = *document_->site();
  if (window_) window_->show();
  if (site.onInPlaceActivate()) site.onUIActivate();
}

void AOCXPart::deactivateControl() {
  if (document_ && document_->site() && document_->site()->isInPlaceActive()) document_->site()->onInPlaceDeactivate();
}

// Activates the control in place but leaves its user interface alone, unlike activateControl.
void AOCXPart::selectObject(IEvent&) {
  if (!document_ || !document_->site() || !control_) return;
  if (window_) window_->show();
  document_->site()->onInPlaceActivate();
}

// Undoes the activation in reverse: the user interface first, then the in-place state, and the
// window is hidden last.
void AOCXPart::hideObject(IEvent&) {
  if (!document_ || !document_->site() || !control_) return;
  OCXSite& site = *document_->site();
  site.onUIDeactivate();
  if (site.isInPlaceActive()) site.onInPlaceDeactivate();
  if (window_) window_->hide();
}

// true means the control used the key; the repaint shows what the key may have changed.
bool AOCXPart::translateAccelerator(const IKeyboardEvent& key) {
  if (!control_ || !control_->translateAccelerator(key)) return false;
  repaintControl();
  return true;
}

void AOCXPart::contextSensitiveHelp(bool on) {
  if (!control_) return;
  control_->contextSensitiveHelp(on);
  repaintControl();
}

void AOCXPart::checkPropertyPages() {
  // There are pages only while a control is loaded and its type library lists at least one
  // property for them; unloadControl sets this back to 0.
  hasPages_ = document_ && document_->site() && control_ && !library_->propertyPage.empty() ? 1 : 0;
}

int AOCXPart::showPropertyPages() { return hasPropertyPages() ? OCXPropertyFrame::show(*this) : 0; }

namespace {
// A part without a document has no information; the functions below then answer null or 0 instead
// of failing.
OCXInfo* infoOf(const OCXDocument* document) { return document ? document->info() : nullptr; }
}  // namespace

OCXEventInfo* const* AOCXPart::getEventList() const {
  const OCXInfo* info = infoOf(document_.get());
  return info ? info->getEventList() : nullptr;
}
OCXMethodInfo* const* AOCXPart::getMethodList() const {
  const OCXInfo* info = infoOf(document_.get());
  return info ? info->getMethodList() : nullptr;
}
OCXPropertyInfo* const* AOCXPart::getPropertyList() const {
  const OCXInfo* info = infoOf(document_.get());
  return info ? info->getPropertyList() : nullptr;
}
unsigned AOCXPart::numOfEvents() const {
  const OCXInfo* info = infoOf(document_.get());
  return info ? info->numOfEvents() : 0;
}
unsigned AOCXPart::numOfMethods() const {
  const OCXInfo* info = infoOf(document_.get());
  return info ? info->numOfMethods() : 0;
}
unsigned AOCXPart::numOfProperties() const {
  const OCXInfo* info = infoOf(document_.get());
  return info ? info->numOfProperties() : 0;
}
OCXPropertyInfo* AOCXPart::getOCXPropertyInfo(IString name) const {
  const OCXInfo* info = infoOf(document_.get());
  return info ? info->getOCXPropertyInfo(std::move(name)) : nullptr;
}
OCXMethodInfo* AOCXPart::getOCXMethodInfo(IString name) const {
  const OCXInfo* info = infoOf(document_.get());
  return info ? info->getOCXMethodInfo(std::move(name)) : nullptr;
}

std::string AOCXPart::getEventsClassId() const {
  // An unloaded part throws here, so that it is not mistaken for a control without events, which
  // answers the zero identifier.
  if (!document_) throw AOCXException("the part " + std::to_string(id_) + " has no control");
  const OCXInfo* info = document_->info();
  return info ? info->getEventsClassId() : OCXInfo::zeroClassId;
}

// "Move, 3, 4" becomes the pieces "Move", "3" and "4", each stripped of blanks. A comma always
// separates, so an argument cannot contain one.
IString AOCXPart::invokeMethod(IString call) {
  // The arguments follow the name, one after each comma.
  const std::string& text = call.str();
  std::vector<IString> pieces;
  std::size_t from = 0;
  for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', from)) {
    pieces.push_back(IString::strip(IString(text.substr(from, comma - from))));
    from = comma + 1;
  }
  // The text after the last comma, or the whole text when there is none. "Refresh" is one piece
  // and fits a method without parameters, while "Refresh," has an empty argument.
  pieces.push_back(IString::strip(IString(text.substr(from))));
  OCXMethodInfo* method = getOCXMethodInfo(pieces.front());
  // When the name or the number of arguments does not fit, nothing is called and the result of the
  // last call is answered again.
  if (!method || method->numOfParameters() != pieces.size() - 1) return methodResult_;
  methodResult_ = method->invoke(std::vector<IString>(pieces.begin() + 1, pieces.end()));
  repaintControl();
  return methodResult_;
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

// Gives a text such as "Move(long x, long y) : void", with the type names of typeText above rather
// than those of OCXInfo.
std::string AOCXPart::methodDescription(const std::string& name) const {
  for (const auto& m : typeInfo().methods) {
    if (m.name != name) continue;
    std::string text = m.name + "(";
    for (std::size_t i = 0; i < m.parameters.size(); ++i)
      text += (i ? ", " : "") + typeText(m.parameters[i].type) + " " + m.parameters[i].name;
    return text + ") : " + typeText(m.result);
  }
  throw AOCXException("the control has no method " + name);
}

namespace {
// After terminate or deleteStorage a part has no control; this turns such a call into a readable
// error.
void needControl(const std::unique_ptr<ocx::Control>& control, unsigned long id) {
  if (!control) throw AOCXException("the part " + std::to_string(id) + " has no control");
}
}  // namespace

// The value comes straight from the control by its identifier, not through the dispatch and
// OCXInfo.
std::string AOCXPart::property(const std::string& name) const {
  needControl(control_, id_);
  const ocx::PropertyInfo* p = control_->property(name);
  if (!p) throw AOCXException("the control has no property " + name);
  return control_->getProperty(p->dispid);
}

void AOCXPart::setProperty(const std::string& name, const std::string& value) {
  needControl(control_, id_);
  const ocx::PropertyInfo* p = control_->property(name);
  if (!p) throw AOCXException("the control has no property " + name);
  try {
    control_->putProperty(p->dispid, value);
  } catch (const ocx::InvokeError& e) {
    // The property's name is put in front, as the property frame shows this text as its message.
    throw AOCXException(name + ": " + e.what());
  }
  // Skipped when the control refuses the value.
  repaintControl();
}

// Unlike the version with one text, this one calls the control directly and reports an unknown
// name or a failed call by an exception. The number of arguments is left for the control to check.
std::string AOCXPart::invokeMethod(const std::string& name, const std::vector<std::string>& arguments) {
  needControl(control_, id_);
  for (const auto& m : typeInfo().methods) {
    if (m.name != name) continue;
    try {
      const std::string result = control_->invoke(m.dispid, arguments);
      repaintControl();
      return result;
    } catch (const ocx::InvokeError& e) {
      throw AOCXException(name + ": " + e.what());
    }
  }
  throw AOCXException("the control has no method " + name);
}

// The rows keep the order of the type library's page list, each with the present value. A listed
// name that the control does not know as a property makes the whole call throw.
std::vector<std::pair<std::string, std::string>> AOCXPart::propertyPage() const {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const std::string& name : typeInfo().propertyPage) rows.emplace_back(name, property(name));
  return rows;
}

void AOCXPart::saveObject() {
  // The class is stored with the state, because makeControl needs it to build the control again
  // from the file. Nothing is stored for a deleted or unloaded part.
  if (!storageDeleted_ && control_) OCXCenter::getOCXCenter()->setPartState(id_, control_->save(), library_->progId);
}

void AOCXPart::deleteStorage() {
  // terminate saves the state once more, so the stored entry must be removed after it. The flag
  // then keeps the destructor and later saves from putting it back.
  terminate();
  storageDeleted_ = true;
  OCXCenter::getOCXCenter()->removePartState(id_);
}

}  // namespace controlkit
