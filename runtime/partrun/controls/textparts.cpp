/*
 * Builds and serves two kinds of part, a multi-line text edit and an outline box, through
 * attributes addressed by name. A query or set first passes the access check, which yields a code,
 * and then runs down a chain of name comparisons; a name that finds no branch goes on to the
 * general window attribute calls. Some attributes only store a number that a later one uses, so a
 * program sets the line number or insert position before the text that depends on it. Whole-text
 * changes of the edit meet in putText, which holds back the change event while it runs.
 */
#include "runtime/partrun/controls/textparts.h"

#include <iterator>
#include <string>
#include <vector>

#include "platform/classlib/gui/ihandler.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {


// The table gives each name its value type and whether it may be queried, set or both. A new name
// also needs a branch in queryAttribute or setAttribute, unless the window attribute calls already
// answer it.
constexpr AttributeEntry kMultiLineEditAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery},   {"PARTTYPE", kTextAttr, kQuery},   {"PARENTNAME", kTextAttr, kQuery}, {"USERDATA", kTextAttr, kBoth},
    {"BACKCOLOR", kLongAttr, kBoth},   {"BACKMIX", kTextAttr, kBoth},     {"FORECOLOR", kLongAttr, kBoth},   {"FOREMIX", kTextAttr, kBoth},
    {"BOTTOM", kLongAttr, kBoth},      {"TOP", kLongAttr, kBoth},         {"LEFT", kLongAttr, kBoth},        {"WIDTH", kLongAttr, kBoth},
    {"HEIGHT", kLongAttr, kBoth},      {"ENABLED", kULongAttr, kBoth},     {"VISIBLE", kULongAttr, kBoth},     {"FOCUS", kULongAttr, kBoth},
    {"HANDLE", kULongAttr, kQuery},     {"DRAGENABLE", kULongAttr, kBoth},  {"DROPENABLE", kULongAttr, kBoth},  {"FONTBOLD", kULongAttr, kBoth},
    {"FONTITALIC", kULongAttr, kBoth},  {"FONTSTRIKE", kULongAttr, kBoth},  {"FONTUNDER", kULongAttr, kBoth},   {"FONTNAME", kTextAttr, kBoth},
    {"FONTSIZE", kULongAttr, kBoth},    {"TIPTEXT", kTextAttr, kSet},      {"SHOWTIPS", kULongAttr, kSet},     {"TEXT", kTextAttr, kBoth},
    {"TEXTLINE", kTextAttr, kQuery},   {"ADDLINE", kTextAttr, kSet},      {"INSERTTEXT", kTextAttr, kSet},   {"INSERTPOS", kULongAttr, kBoth},
    {"LINENUMBER", kULongAttr, kBoth},  {"LINETEXT", kTextAttr, kQuery},   {"LINECOUNT", kULongAttr, kQuery},  {"SELSTART", kULongAttr, kBoth},
    {"SELEND", kULongAttr, kBoth},      {"EDITABLE", kULongAttr, kBoth},    {"REFRESH", kULongAttr, kSet},
    // Lines, the cursor and the edit operations.
    {"PUTLINE", kTextAttr, kSet},          {"ADDTEXT", kTextAttr, kSet},          {"TOPLINE", kULongAttr, kBoth},
    {"CURSORLINE", kULongAttr, kBoth},  {"CURSORPOS", kULongAttr, kBoth},   {"CUT", kULongAttr, kSet},
    {"COPY", kULongAttr, kSet},         {"DELETE", kULongAttr, kSet},       {"PASTE", kULongAttr, kSet},
    {"UNDOABLE", kULongAttr, kQuery},   {"UNDO", kULongAttr, kSet},         {"TEXTLENGTH", kULongAttr, kQuery},
    {"TEXTLIMIT", kULongAttr, kQuery},  {"SELTEXT", kTextAttr, kQuery},
};

// Besides TOP and REFRESH, which setAttribute handles here, and the names queryTopAndHandle
// answers, these are left to the window attribute calls.
constexpr AttributeEntry kOutlineBoxAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery}, {"PARENTNAME", kTextAttr, kQuery}, {"PARTTYPE", kTextAttr, kQuery}, {"USERDATA", kTextAttr, kBoth},
    {"LEFT", kLongAttr, kBoth},      {"TOP", kLongAttr, kBoth},         {"BOTTOM", kLongAttr, kBoth},    {"WIDTH", kLongAttr, kBoth},
    {"HEIGHT", kLongAttr, kBoth},    {"VISIBLE", kULongAttr, kBoth},     {"HANDLE", kULongAttr, kQuery},   {"FORECOLOR", kLongAttr, kBoth},
    {"FOREMIX", kTextAttr, kBoth},   {"REFRESH", kULongAttr, kSet},
};

// Each descriptor takes its table together with the count from std::size, so a row added to a
// table is counted without another edit.
struct TextPartCatalogue {
  TControlBase multiLineEdit{"KAPESMultiLineEdit", kMultiLineEditAttributes, std::size(kMultiLineEditAttributes)};
  TControlBase outlineBox{"KAPESOutlineBox", kOutlineBoxAttributes, std::size(kOutlineBoxAttributes)};
};

// textPartDescriptorOf hands out addresses of members of this object, so it must stay in place as
// long as a descriptor is in use.
TextPartCatalogue gTextParts;

// The lines of a text, cut at line feeds (a carriage return before one
// belongs to the break).
std::vector<std::string> textLinesOf(const std::string& text) {
  // The result always has at least one line: an empty text gives one empty line, and "a\nb\n"
  // gives "a", "b" and an empty third.
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (;;) {
    std::size_t end = text.find('\n', from);
    std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) return lines;
    from = end + 1;
  }
}

// The furthest an insert position may lie past the end of the text.
constexpr std::size_t kMostPadding = 1000000;

// The result says whether the name was one of these two, not whether anything happened: REFRESH
// with a value other than 1 does nothing and still answers true, so the caller does not pass it
// on. TOP keeps the horizontal position.
bool setTextPartTopOrRefresh(IWindow& w, const char* name, std::int32_t value) {
  if (isNamed(name, "TOP")) w.moveTo(IPoint(w.position().x(), value));
  else if (isNamed(name, "REFRESH")) {
    if (value == 1) w.refresh(IWindow::immediate);
  } else return false;
  return true;
}

}  // namespace

// Answers null for a type that has no descriptor here. The pointer refers to the shared catalogue,
// so the caller must not delete it.
TControl* textPartDescriptorOf(controlkit::ClassEnum type) {
  switch (type) {
    case controlkit::ClassEnum::MultiLineEdit: return &gTextParts.multiLineEdit;
    case controlkit::ClassEnum::OutlineBox: return &gTextParts.outlineBox;
    default: return nullptr;
  }
}

// ---- multi-line edit -------------------------------------------------------------------

class MultiLineEditDControl::ChangeHandler : public IHandler {
public:
  explicit ChangeHandler(MultiLineEditDControl& part) : part_(part) {}
  // Routes CHANGE when the edit reports that its content changed, except while putText is setting
  // the text. It answers false in every case, so the event is never marked as handled here.
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != IMessageId::command || part_.settingText_) return false;
    IControlEvent control(event);
    if (control.controlId() == part_.windowIdentifier() && control.notificationCode() == IControlEvent::edit)
      routeNamed(part_, "CHANGE", event);
    return false;
  }

private:
  MultiLineEditDControl& part_;
};

// The handler and the drag and drop helper are built around this part and its edit window. Only
// move and enter or exit events are attached now; CHANGE and the rest wait for
// attachOptionalHandlers.
MultiLineEditDControl::MultiLineEditDControl(const PartSetting& s, const IRectangle& rect)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      edit_(std::make_unique<IMultiLineEdit>(s.id, s.parentWindow, s.ownerWindow, rect)),
      handler_(std::make_unique<ChangeHandler>(*this)), dragDrop_(std::make_unique<PartDragDrop>(router(), *edit_)) {
  edit_->setObjectName(s.partName);
  setOwnWindow(edit_.get());
  attachEventHandler(kMoveEvents | kEnterExitEvents);
}

// The handler is detached and the drag and drop helper released while the edit still exists, since
// both work on that window.
MultiLineEditDControl::~MultiLineEditDControl() {
  handler_->stopHandlingEventsFor(edit_.get());
  dragDrop_.reset();
}

void MultiLineEditDControl::enableDrag() {
  // A drag carries the selected text; without a selection none starts.
  IMultiLineEdit* edit = edit_.get();
  // The lambda holds a plain pointer to the edit and must not run after the edit is gone; the
  // destructor releases dragDrop_ first for this reason.
  dragDrop_->enableDrag([edit] { return edit->hasSelection() ? edit->selectedText() : IString(); });
}

// Since a drop goes through putText, an edit notification that arrives while the text is being set
// routes no CHANGE.
void MultiLineEditDControl::enableDrop() {
  // The dropped text becomes the whole text, cut to the edit's limit.
  dragDrop_->enableDrop([this](const IString& text) { putText(std::string(static_cast<const char*>(text))); });
}

// Until this has run, typing in the edit routes no CHANGE, because the change handler is not yet
// attached to the window.
void MultiLineEditDControl::attachOptionalHandlers() {
  handler_->handleEventsFor(edit_.get());
  attachEventHandler(kFocusEvents | kKeyEvents | kClickEvents | kPopUpEvents);
}

void MultiLineEditDControl::putText(const std::string& given) {
  // The window keeps a line break as one line feed.
  std::string text;
  // Only a carriage return directly before a line feed is dropped: "a\r\nb" becomes "a\nb", while
  // a lone carriage return stays.
  for (std::size_t i = 0; i < given.size(); ++i)
    if (!(given[i] == '\r' && i + 1 < given.size() && given[i + 1] == '\n')) text += given[i];
  // The window cuts the text to its limit, by characters.
  settingText_ = true;
  // The flag must be up during this call, as the window may report the change from within it.
  edit_->setText(IString(text));
  settingText_ = false;
}

// Both ends count from 1 and 0 means not set, so nothing is selected until both are given in
// order. Start 3 and end 5 become the range 2 to 4.
void MultiLineEditDControl::selectRequested() {
  if (selectionStart_ == 0 || selectionEnd_ == 0 || selectionStart_ > selectionEnd_) return;
  edit_->selectRange(selectionStart_ - 1, selectionEnd_ - 1);
}

// With a null value only the access check is made and its code returned, so a caller can test a
// name without fetching anything.
std::int32_t MultiLineEditDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  const std::string text = edit_->text().str();
  auto number = [value](std::uint32_t n) { numberAt(value) = static_cast<std::int32_t>(n); };
  if (isNamed(name, "TEXT")) {
    // Lines are kept apart by carriage return and line feed.
    const std::vector<std::string> lines = textLinesOf(text);
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
    stringAt(value) = IString(out);
  } else if (isNamed(name, "TEXTLINE")) {
    std::string out;
    const std::vector<std::string> lines = textLinesOf(text);
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? " " : "") + lines[i];
    stringAt(value) = IString(out);
  } else if (isNamed(name, "INSERTPOS")) number(insertPosition_);
  else if (isNamed(name, "LINENUMBER")) number(lineNumber_);
  else if (isNamed(name, "LINETEXT")) {
    // Lines are cut at the line feeds of the text, whereas LINECOUNT asks the window for its
    // number. A line number of 0 or past the last line gives an empty text.
    const std::vector<std::string> lines = textLinesOf(text);
    stringAt(value) = lineNumber_ >= 1 && lineNumber_ <= lines.size() ? IString(lines[lineNumber_ - 1]) : IString();
  } else if (isNamed(name, "LINECOUNT")) number(static_cast<std::uint32_t>(edit_->numberOfLines()));
  else if (isNamed(name, "SELSTART") || isNamed(name, "SELEND")) {
    // 0 when nothing is selected, else the first or last selected character from 1.
    const long start = edit_->selectionStart();
    // A negative start means no selection. With a start index of 2 and three characters selected,
    // SELSTART answers 3 and SELEND 2 + 3 = 5.
    if (start < 0) number(0);
    else if (isNamed(name, "SELSTART")) number(static_cast<std::uint32_t>(start + 1));
    else number(static_cast<std::uint32_t>(start + charactersIn(edit_->selectedText().str())));
  } else if (isNamed(name, "EDITABLE")) number(edit_->isReadOnly() ? 0 : 1);
  else if (isNamed(name, "DRAGENABLE")) numberAt(value) = dragDrop_->dragEnabled();
  else if (isNamed(name, "DROPENABLE")) numberAt(value) = dragDrop_->dropEnabled();
  else if (isNamed(name, "TOPLINE") || isNamed(name, "CURSORLINE")) {
    // Lines from 1; the first line index is left as it is without lines.
    const bool top = isNamed(name, "TOPLINE");
    if (!top || edit_->numberOfLines() > 0)
      number(static_cast<std::uint32_t>((top ? edit_->topLine() : edit_->cursorLine()) + 1));
  } else if (isNamed(name, "CURSORPOS")) number(static_cast<std::uint32_t>(edit_->cursorPosition()));
  else if (isNamed(name, "UNDOABLE")) number(edit_->isUndoable() ? 1 : 0);
  else if (isNamed(name, "TEXTLENGTH")) number(static_cast<std::uint32_t>(charactersIn(text)));
  else if (isNamed(name, "TEXTLIMIT")) number(static_cast<std::uint32_t>(edit_->limit()));
  else if (isNamed(name, "SELTEXT")) stringAt(value) = edit_->selectedText();
  else if (!queryTopAndHandle(*edit_, name, value)) {
    return queryWindowAttribute(name, type, value);
  }
  return 0;
}

std::int32_t MultiLineEditDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  // This check has to come first, because the lines below read through type and value.
  std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  // The value is read as text or as number according to its type, and the other form stays empty
  // or 0.
  const bool isText = *type == controlkit::VUV_STRING;
  const std::int32_t v = isText ? 0 : numberAt(value);
  // A negative number turns into a very large position or line number here, so the branches below
  // need only test for 0 and for too large.
  const auto u = static_cast<std::uint32_t>(v);
  const std::string given = isText ? stringAt(value).str() : std::string();
  if (isNamed(name, "TEXT")) putText(given);
  else if (isNamed(name, "ADDLINE")) {
    // The break is put in only when there is text already, so the first added line does not leave
    // an empty line above it.
    const std::string text = edit_->text().str();
    putText(text.empty() ? given : text + "\r\n" + given);
  } else if (isNamed(name, "INSERTTEXT")) {
    std::string text = edit_->text().str();
    // Each line feed gets its carriage return back, so a break counts as two characters, just as
    // in the text a TEXT query gives. In "a\r\nb" the position before b is 4. The search resumes
    // at i + 2 because the line feed has moved to i + 1.
    for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 2)) text.insert(i, "\r");
    // The position counts characters; one past the end pads with blanks,
    // and the padding is bounded.
    const std::size_t at = insertPosition_ ? insertPosition_ - 1 : 0;
    const std::size_t length = charactersIn(text);
    // With "abc" and position 6, at is 5 and the length 3, so two blanks are added before the
    // given text goes in.
    if (at > length) {
      // The refusal comes before anything is written, so the edit keeps its text.
      if (at > kMostPadding) return 39;
      text.append(at - length, ' ');
    }
    putText(text.insert(characterOffset(text, at), given));
  } else if (isNamed(name, "INSERTPOS")) insertPosition_ = u;
  else if (isNamed(name, "LINENUMBER")) lineNumber_ = u;
  else if (isNamed(name, "SELSTART")) {
    // The two ends may be set in either order: the selection is made by whichever set completes a
    // valid pair. An end stored earlier stays in force, so after 3 and 5 a new start of 4 selects
    // 4 to 5 at once.
    selectionStart_ = u;
    if (u != 0 && selectionEnd_ >= u) selectRequested();
  } else if (isNamed(name, "SELEND")) {
    selectionEnd_ = u;
    if (u != 0 && selectionStart_ <= u) selectRequested();
  } else if (isNamed(name, "EDITABLE")) edit_->setReadOnly(v == 0);
  else if (isNamed(name, "PUTLINE")) edit_->setLineText(lineNumber_ ? lineNumber_ - 1 : 0, IString(given));
  else if (isNamed(name, "ADDTEXT")) edit_->insertText(0, IString(given));
  else if (isNamed(name, "TOPLINE")) edit_->setTopLine(u ? u - 1 : 0);
  else if (isNamed(name, "CURSORLINE")) {
    const unsigned long lines = edit_->numberOfLines();
    // With five lines, 2 becomes index 1, while 0 or 9 passes the line count, 5.
    edit_->setCursorLine(u == 0 || u > lines ? lines : u - 1);
  } else if (isNamed(name, "CURSORPOS")) edit_->setCursorPosition(u);
  else if (isNamed(name, "CUT") || isNamed(name, "COPY") || isNamed(name, "DELETE")) {
    // Only on a selection.
    if (v != 1 || !edit_->hasSelection()) return 0;
    if (isNamed(name, "CUT")) edit_->cut();
    else if (isNamed(name, "COPY")) edit_->copy();
    else edit_->clear();
  } else if (isNamed(name, "PASTE")) {
    if (v == 1) edit_->paste();
  } else if (isNamed(name, "UNDO")) {
    if (v == 1 && edit_->isUndoable()) edit_->undo();
  } else if (isNamed(name, "DRAGENABLE")) {
    // Dragging can only be switched on through this attribute; any value but 1 is refused with 39.
    if (v != 1) return 39;
    enableDrag();
  } else if (isNamed(name, "DROPENABLE")) {
    if (v != 1) return 39;
    enableDrop();
  } else if (isNamed(name, "SHOWTIPS")) showTipText(edit_->handle(), v);
  else if (!setTextPartTopOrRefresh(*edit_, name, v)) {
    return setWindowAttribute(name, type, value);
  }
  return 0;
}

// ---- outline box -----------------------------------------------------------------------

OutlineBoxDControl::OutlineBoxDControl(const PartSetting& s, const IRectangle& rect, std::uint32_t style)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      box_(std::make_unique<IOutlineBox>(s.id, s.parentWindow, s.ownerWindow, rect, style)) {
  box_->setObjectName(s.partName);
  setOwnWindow(box_.get());
}

OutlineBoxDControl::~OutlineBoxDControl() {
}

std::int32_t OutlineBoxDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  // TOP and HANDLE are tried first, and what that call does not answer goes to the window
  // attributes.
  if (queryTopAndHandle(*box_, name, value)) return 0;
  return queryWindowAttribute(name, type, value);
}

std::int32_t OutlineBoxDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  // REFRESH is taken here before the shared helper sees it, as the helper would redraw the box
  // alone and leave the parent's area untouched.
  if (*type != controlkit::VUV_STRING && isNamed(name, "REFRESH")) {
    // The frame and the part of the parent under it are drawn again.
    if (numberAt(value) != 1) return 0;
    box_->refresh(IWindow::immediate);
    // Only the rectangle the box covers is redrawn in the parent, and a box without a parent skips
    // this.
    if (IWindow* parent = box_->parent()) parent->refresh(IRectangle(box_->position(), box_->size()), true);
    return 0;
  }
  // The type is tested first because numberAt reads the value as a number; text values go straight
  // to the window attributes.
  if (*type != controlkit::VUV_STRING && setTextPartTopOrRefresh(*box_, name, numberAt(value))) return 0;
  return setWindowAttribute(name, type, value);
}

}  // namespace partrun
