/*
 * Serves the attributes of a multi-line edit window by name and reports its events. A read passes
 * an access check, looks for a name of the part's own and then falls back to the base's window
 * attributes; a set does the same, its value type choosing between setText and setNumber. The
 * window parts lines with a line feed and the application with carriage return and line feed, so
 * reads convert one way and setWholeText converts back. Some numbers are only stored for later
 * requests: LINENUMBER 3 followed by PUTLINE replaces the third line.
 */
#include "runtime/partrun/multilineedit.h"

#include <string>
#include <vector>

#include "platform/classlib/gui/ihandler.h"
#include "runtime/partrun/liveparts.h"
#include "runtime/partrun/parthelpers.h"

namespace partrun {

namespace {

// The search goes on behind the piece just found, never inside the inserted text; otherwise
// turning \n into \r\n would find its own line feed again without end. `from` must not be empty,
// because an empty one is found at once and `start` would not move.
std::string replaced(const std::string& text, const std::string& from, const std::string& to) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start).append(to);
    start = at + from.size();
  }
  return out.append(text, start, std::string::npos);
}

// The lines of an application text.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  // What follows the last break is a line too, so there is at least one: an empty text gives one
  // empty line, and "a\r\n" gives "a" and an empty line. This keeps joined(linesOf(text)) equal to
  // the text.
  lines.push_back(text.substr(start));
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += "\r\n";
    out += lines[i];
  }
  return out;
}

}  // namespace

IString applicationText(const IString& text) { return IString(replaced(text.str(), "\n", "\r\n")); }
IString windowText(const IString& text) { return IString(replaced(text.str(), "\r\n", "\n")); }

class MultiLineEditDControl::Handler : public IHandler {
public:
  explicit Handler(MultiLineEditDControl& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    // `changes` stays false until attachOptionalHandlers runs, so CHANGE is not reported before
    // then.
    if (!changes || event.eventId() != IMessageId::command) return false;
    if (event.parameter2().asUnsignedLong() != part_.edit_->handle().asUnsigned()) return false;
    if (event.parameter1().number2() == IControlEvent::edit) routeNamed(part_, "CHANGE", event);
    // False even after CHANGE was routed, so the event still goes on to its normal processing.
    return false;
  }
  bool changes = false;

private:
  MultiLineEditDControl& part_;
};

MultiLineEditDControl::MultiLineEditDControl(TControl* descriptor, PartObject* partObject, const IString& parentName,
                                             const IString& partName, std::uint32_t id, IWindow* parentWindow,
                                             IWindow* ownerWindow, const IRectangle& rect,
                                             ComponentObject* component)
    : DControlBase(descriptor, partObject, parentName, partName, id, parentWindow, ownerWindow, component),
      edit_(std::make_unique<IMultiLineEdit>(id, parentWindow, ownerWindow, rect)),
      handler_(std::make_unique<Handler>(*this)), drop_(std::make_unique<VDropHandler>(router())) {
  edit_->setObjectName(partName);
  setOwnWindow(edit_.get());
  handler_->handleEventsFor(edit_.get());
  drop_->handleEventsFor(edit_.get());
  attachEventHandler(kMoveEvents);
}

// DESTROY goes out first, while the window and both handlers still exist. The handlers are then
// taken off the window before the members go; edit_ is declared before them, so it is destroyed
// after them.
MultiLineEditDControl::~MultiLineEditDControl() {
  IEvent none(edit_.get(), IMessageId::destroy);
  routeNamed(*this, "DESTROY", none);
  drop_->stopHandlingEventsFor(edit_.get());
  handler_->stopHandlingEventsFor(edit_.get());
}

void MultiLineEditDControl::attachOptionalHandlers() {
  handler_->changes = true;
  attachEventHandler(kFocusEvents | kKeyEvents | kClickEvents | kMoveEvents | kPopUpEvents);
}

// A limit of 0 means no cut. The cut is made in the application's form, where a break counts two:
// with limit 5, "abcd\r\nef" becomes "abcd\r", and dropping the half break leaves "abcd".
void MultiLineEditDControl::setWholeText(IString text) {
  std::string s = text.str();
  const unsigned long limit = edit_->limit();
  if (limit && s.size() > limit) {
    s.resize(limit);
    // A line break cut in half is no line break.
    if (!s.empty() && s.back() == '\r') s.pop_back();
  }
  edit_->setText(windowText(IString(s)));
}

std::int32_t MultiLineEditDControl::queryAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkQueryAccess(name, type);
  // With a null `value` the caller gets the result of the access check and nothing is read.
  if (code != 0 || !value) return code;
  const auto number = [value](auto v) { numberAt(value) = static_cast<std::int32_t>(v); };
  // TEXTLENGTH counts in this form, so a window text "ab\ncd" of five characters answers 6.
  const std::string text = applicationText(edit_->text()).str();
  if (isNamed(name, "TEXT")) stringAt(value) = IString(text);
  else if (isNamed(name, "ONELINE")) stringAt(value) = IString(replaced(text, "\r\n", " "));
  else if (isNamed(name, "INSERTPOS")) number(insertPosition_);
  else if (isNamed(name, "LINENUMBER")) number(lineNumber_);
  else if (isNamed(name, "LINETEXT")) {
    const std::vector<std::string> lines = linesOf(text);
    stringAt(value) = lineNumber_ >= 1 && lineNumber_ <= lines.size() ? IString(lines[lineNumber_ - 1]) : IString();
  } else if (isNamed(name, "LINECOUNT")) number(edit_->numberOfLines());
  else if (isNamed(name, "TOPLINE")) number(edit_->topLine() + (edit_->numberOfLines() ? 1 : 0));
  else if (isNamed(name, "CURSORLINE")) number(edit_->cursorLine() + 1);
  else if (isNamed(name, "CURSORPOS")) number(edit_->cursorPosition());
  else if (isNamed(name, "SELSTART")) number(edit_->hasSelection() ? edit_->selectionFirst() + 1 : 0);
  else if (isNamed(name, "SELEND")) number(edit_->hasSelection() ? edit_->selectionEnd() : 0);
  else if (isNamed(name, "EDITABLE")) number(edit_->isReadOnly() ? 0 : 1);
  else if (isNamed(name, "CANUNDO")) number(edit_->isUndoable() ? 1 : 0);
  else if (isNamed(name, "TEXTLENGTH")) number(text.size());
  else if (isNamed(name, "TEXTLIMIT")) number(edit_->limit());
  else if (isNamed(name, "SELTEXT")) stringAt(value) = applicationText(edit_->selectedText());
  else if (isNamed(name, "DRAGENABLE")) number(dragEnabled_);
  else if (isNamed(name, "DROPENABLE")) number(dropEnabled_);
  else if (!queryTopAndHandle(*edit_, name, value)) {
    code = queryWindowAttribute(name, type, value);
    // A name of the descriptor without a branch of its own answers as is.
    return code == 2 ? 0 : code;
  }
  return 0;
}

std::int32_t MultiLineEditDControl::setText(const char* name, const IString& value) {
  const std::string text = applicationText(edit_->text()).str();
  if (isNamed(name, "TEXT")) {
    setWholeText(value);
  } else if (isNamed(name, "APPENDLINE")) {
    setWholeText(IString(text.empty() ? value.str() : text + "\r\n" + value.str()));
  } else if (isNamed(name, "INSERTTEXT")) {
    std::string s = text;
    // Positions count from 1, and 0 is taken as 1. Past the end, blanks fill the gap: "X" at
    // position 6 of "abc" gives offset 5, pads the text to five characters and yields "abc  X".
    const std::size_t at = insertPosition_ ? insertPosition_ - 1 : 0;
    if (s.size() < at) s.resize(at, ' ');
    s.insert(at, value.str());
    setWholeText(IString(s));
  } else if (isNamed(name, "PUTLINE")) {
    std::vector<std::string> lines = linesOf(text);
    // A line number outside the text changes nothing, and the call still answers 0.
    if (lineNumber_ >= 1 && lineNumber_ <= lines.size()) {
      lines[lineNumber_ - 1] = value.str();
      setWholeText(IString(joined(lines)));
    }
  } else if (isNamed(name, "ADDTEXT")) {
    setWholeText(IString(value.str() + text));
  } else {
    return 2;
  }
  return 0;
}

std::int32_t MultiLineEditDControl::setNumber(const char* name, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  if (isNamed(name, "INSERTPOS")) insertPosition_ = u;
  else if (isNamed(name, "LINENUMBER")) lineNumber_ = u;
  else if (isNamed(name, "TOPLINE")) edit_->setTopLine(u ? u - 1 : 0);
  else if (isNamed(name, "CURSORLINE")) {
    const unsigned long count = edit_->numberOfLines();
    edit_->setCursorLine(u == 0 || u > count ? count : u - 1);
  } else if (isNamed(name, "CURSORPOS")) edit_->setCursorPosition(u);
  else if (isNamed(name, "SELEND")) {
    selectionEnd_ = u;
    if (u != 0 && selectionStart_ <= u) edit_->selectRange(selectionStart_ - 1, u);
  } else if (isNamed(name, "SELSTART")) {
    selectionStart_ = u;
    if (u != 0 && selectionEnd_ >= u) edit_->selectRange(u - 1, selectionEnd_);
  } else if (isNamed(name, "EDITABLE")) edit_->setReadOnly(u == 0);
  else if (isNamed(name, "REFRESH")) {
    if (u == 1) edit_->refresh(IWindow::immediate);
  } else if (isNamed(name, "CUT") || isNamed(name, "COPY") || isNamed(name, "DELETE")) {
    // These names are commands: only the value 1 acts, and without a selection nothing happens.
    // Either way the answer is 0.
    if (u == 1 && edit_->hasSelection()) {
      if (isNamed(name, "CUT")) edit_->cut();
      else if (isNamed(name, "COPY")) edit_->copy();
      else edit_->clearSelection();
    }
  } else if (isNamed(name, "PASTE")) {
    if (u == 1) edit_->paste();
  } else if (isNamed(name, "UNDO")) {
    if (u == 1 && edit_->isUndoable()) edit_->undo();
  } else if (isNamed(name, "DRAGENABLE")) enableDrag();
  else if (isNamed(name, "DROPENABLE")) enableDrop();
  else if (isNamed(name, "TOP")) edit_->moveTo(IPoint(edit_->position().x(), v));
  else if (isNamed(name, "SHOWTIPS")) showTipText(edit_->handle(), v);
  else return 2;
  return 0;
}

std::int32_t MultiLineEditDControl::setAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  code = *type == controlkit::VUV_STRING ? setText(name, stringAt(value)) : setNumber(name, numberAt(value));
  // Code 2 means the name is not one of the part's own, so the base's window attributes get a try;
  // other codes are final. A 2 from there as well becomes 0, since the name has already passed the
  // access check.
  if (code != 2) return code;
  code = setWindowAttribute(name, type, value);
  return code == 2 ? 0 : code;
}

}  // namespace partrun
