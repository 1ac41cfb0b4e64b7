/*
 * Turns the driver manager's browse text into keyword records, then asks the user for their values
 * in a modal dialog. Both steps share the ConnectKeyword records: the value set by parsing is what
 * a field shows at first, and the secret mark decides whether the field hides its text. Answers go
 * back by position, so field i always belongs to keyword i, and a cancelled dialog leaves the
 * values as they came in.
 */
#include "runtime/odbcclasses/connectprompt.h"

#include <memory>

#include "platform/classlib/gui/controls/icontrols.h"
#include "platform/classlib/gui/dialogs/stddialogs.h"
#include "platform/classlib/gui/frames/iframe.h"
#include "platform/classlib/gui/windows/ihandler.h"
#include "platform/win/protect.h"

namespace {

constexpr unsigned long kOk = 1, kCancel = 2, kFirstLabel = 100, kFirstField = 200;

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

}  // namespace

std::vector<ConnectKeyword> requiredKeywords(const std::string& browseResult) {
  std::vector<ConnectKeyword> out;
  std::string item;
  bool braced = false;
  // For "UID:Login ID=?" the name is "UID:Login ID", which splits at the colon into key "UID" and
  // label "Login ID". An item without '=' is all name and has an empty value.
  auto finish = [&] {
    const std::size_t eq = item.find('=');
    std::string name = trimmed(item.substr(0, eq));
    const std::string value = eq == std::string::npos ? std::string() : trimmed(item.substr(eq + 1));
    item.clear();
    if (name.empty() || name.front() == '*') return;
    ConnectKeyword k;
    const std::size_t colon = name.find(':');
    k.key = trimmed(name.substr(0, colon));
    k.label = colon == std::string::npos ? k.key : trimmed(name.substr(colon + 1));
    if (k.label.empty()) k.label = k.key;
    // Of a choice list only the first entry is taken: "{a,b}" has its first ',' or '}' at 2, so
    // one character from position 1 gives "a".
    if (value.size() > 1 && value.front() == '{') k.value = value.substr(1, value.find_first_of(",}") - 1);
    if (k.value == "?") k.value.clear();
    k.secret = plat::isSecretKey(k.key);
    if (!k.key.empty()) out.push_back(k);
  };
  for (const char c : browseResult) {
    if (c == '{') braced = true;
    if (c == '}') braced = false;
    // A ';' inside braces belongs to a choice list and must not end the item.
    if (c == ';' && !braced) {
      finish();
      continue;
    }
    item += c;
  }
  // The last item may come without a closing ';'.
  if (!trimmed(item).empty()) finish();
  return out;
}

bool askKeywords(IWindow* owner, std::vector<ConnectKeyword>& keywords) {
  IFrameWindow frame(0, nullptr, owner, IRectangle(), IFrameWindow::dialogStyle, "Connect");
  frame.setObjectName("connectkeywords");
  std::vector<std::unique_ptr<IWindow>> owned;  // children before their canvas on delete
  auto* canvas = new IMultiCellCanvas(0, &frame, &frame);
  owned.emplace_back(canvas);
  canvas->setColumnWidth(1, 10);
  canvas->setRowHeight(1, 10);
  canvas->setColumnWidth(3, 8);
  std::vector<IEntryField*> fields;
  // Each keyword takes a field row and a narrow gap row: two keywords use rows 2 and 4, and the
  // buttons are placed from row 7.
  unsigned long row = 2;
  for (std::size_t i = 0; i < keywords.size(); ++i, row += 2) {
    auto* label = new IStaticText(kFirstLabel + i, canvas, canvas, IRectangle(), keywords[i].label + ":");
    auto* field = new IEntryField(kFirstField + i, canvas, canvas);
    owned.emplace_back(label);
    owned.emplace_back(field);
    field->setMinimumSize(ISize(220, field->minimumSize().height()));
    field->setText(keywords[i].value);
    if (keywords[i].secret) field->setUnreadable();
    canvas->addToCell(label, 2, row);
    canvas->addToCell(field, 4, row, 3, 1);
    canvas->setRowHeight(row + 1, 6);
    fields.push_back(field);
  }
  stddialog::addOkCancel(frame, *canvas, owned, row + 1, 4, 6);
  ICommandFunctionHandler buttons([&frame](unsigned long id) {
    if (id == kOk || id == kCancel) frame.dismiss(id);
  });
  buttons.handleEventsFor(canvas);
  frame.moveSizeToClient(IRectangle(IPoint(200, 150), canvas->minimumSize()));
  if (!fields.empty()) fields.front()->setFocus();
  const bool ok = frame.showModally() == kOk;
  buttons.stopHandlingEventsFor(canvas);
  if (ok)
    for (std::size_t i = 0; i < keywords.size(); ++i) keywords[i].value = fields[i]->text().str();
  // Hidden fields are emptied on cancel as well as on OK, before the controls are destroyed.
  for (IEntryField* f : fields)
    if (f->isUnreadable()) f->setText("");
  while (!owned.empty()) owned.pop_back();
  return ok;
}
