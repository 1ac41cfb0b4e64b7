/*
 * Offers the command keys a node has not defined yet and turns the user's choice into keyword
 * tokens. freeCommandKeys fills the list box, the dialog joins the selected texts into one string,
 * and chooseCommandKeysFor splits that string and maps each word through commandKeyToken. The
 * texts must keep the form that keyText writes, since the mapping back reads them by position.
 */
#include "forms/formclient/client/commandkeys.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <sstream>

#include "forms/formmodel/anynode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/strings.h"
#include "platform/classlib/gui/icontrols.h"

namespace {

constexpr int kKeys = 24;
constexpr unsigned kTakeText = 28052, kCancelText = 28240;

std::string keyText(const char* prefix, int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%s%02d", prefix, n);
  return text;
}

}  // namespace

// Without a node, or with one that cannot carry keywords, `owner` is null, nothing counts as
// defined and all 48 keys are offered.
std::vector<std::string> freeCommandKeys(anynode* node) {
  std::vector<std::string> keys;
  std::unique_ptr<AnyNode> object(node ? CreateNode(node) : nullptr);
  auto* owner = dynamic_cast<AnyNodeWithKeywords*>(object.get());
  // Either form blocks the number: with CF05 defined, both CA05 and CF05 are left out.
  auto defined = [owner](int n) {
    return owner && (owner->findKeyword(static_cast<tokens>(TK_CA01 + n - 1)) ||
                     owner->findKeyword(static_cast<tokens>(TK_CF01 + n - 1)));
  };
  for (const char* prefix : {"CA", "CF"})
    for (int n = 1; n <= kKeys; ++n)
      if (!defined(n)) keys.push_back(keyText(prefix, n));
  return keys;
}

// "CF12" gives TK_CF01 + 11; "CA00", "CA25" and "CA5" give 0. The arithmetic relies on each form's
// 24 tokens being consecutive.
unsigned short commandKeyToken(const std::string& text) {
  if (text.size() != 4 || (text.compare(0, 2, "CA") != 0 && text.compare(0, 2, "CF") != 0)) return 0;
  if (!std::isdigit(static_cast<unsigned char>(text[2])) || !std::isdigit(static_cast<unsigned char>(text[3]))) return 0;
  const int n = (text[2] - '0') * 10 + (text[3] - '0');
  if (n < 1 || n > kKeys) return 0;
  return static_cast<unsigned short>((text[1] == 'A' ? TK_CA01 : TK_CF01) + n - 1);
}

CommandKeyDialog::CommandKeyDialog(IWindow* owner, anynode* node) : BasicDialog(kDialogId, owner, 0, kHelpPanel) {
  setTitle(IString(RString::orEmpty(kTitleText).str() + " - CAnn/CFnn"));
  // The designer's font, as its other dialogs and pages show.
  setFont(CommonView::defaultFont());
  if (auto* take = control<IPushButton>(kTake)) take->setText(RString::orEmpty(kTakeText));
  if (auto* cancel = control<IPushButton>(kCancel)) cancel->setText(RString::orEmpty(kCancelText));
  if (IListBox* keys = list()) {
    keys->setMultipleSelection(true);
    for (const std::string& key : freeCommandKeys(node)) keys->addAsLast(IString(key.c_str()));
  }
}

CommandKeyDialog::~CommandKeyDialog() = default;

IListBox* CommandKeyDialog::list() const { return control<IListBox>(kList); }

bool CommandKeyDialog::command(ICommandEvent& event) {
  // Cleared before any command, so Cancel leaves an empty answer.
  result = IString();
  switch (event.commandId()) {
    case kTake: {
      std::string chosen;
      if (IListBox* keys = list())
        for (unsigned long i = 0; i < keys->count(); ++i)
          if (keys->isSelected(i)) chosen += keys->itemText(i).str() + " ";
      result = IString(chosen.c_str());
      dismiss(0);
      return true;
    }
    case kCancel: case 2: dismiss(0); return true;
    // Taken without closing the dialog.
    case kNothing: return true;
    default: return false;
  }
}

std::vector<unsigned short> chooseCommandKeysFor(IWindow* owner, anynode* node) {
  CommandKeyDialog dialog(owner, node);
  dialog.showModally();
  std::vector<unsigned short> keys;
  std::istringstream words(dialog.selectedKeys().str());
  for (std::string word; words >> word;)
    if (const unsigned short token = commandKeyToken(word)) keys.push_back(token);
  return keys;
}
