#include "workbench/optionnotebook/optionnotebook.h"

#include "workbench/optionnotebook/optiontexts.h"

#include "base/toolbase.h"
#include "platform/classlib/iexception.h"

namespace {
constexpr unsigned long kNameMissing = optiontext::kNameMissing;
}

const CommandProfile* selectProfile(const std::vector<CommandProfile>& rows,
                                    const unsigned char* flags) {
  if (!flags) return nullptr;
  for (const CommandProfile& row : rows)
    if (flags[row.flagsByte] & row.flagsBit) return &row;
  return nullptr;
}

int notebookMode(const unsigned char* flags) { return flags && (flags[0] & 0x01) ? 0 : 1; }

IString trimmedCopy(const IString& text) {
  IString copy = text;
  return copy.strip();
}

OptionNotebook::OptionNotebook(const CommandProfile& profile, IWindow* owner, const char* command,
                               IResourceLibrary* resources,
                               const std::function<PageBuilder(unsigned long)>& builders)
    : MrwNotebook(profile.notebookId, owner, [&] {
        try {
          return resources->loadString(profile.titleId);
        } catch (const IException&) {
          return IString(profile.command);
        }
      }().c_str(), command, resources, profile.size, profile.helpId, profile.helpFile, 1) {
  for (const auto& [pageId, tabId] : profile.pages)
    pages_.push_back(new OptionPage(pageId, pageArea(), this, tabId, builders(pageId)));
  initMrwNotebook(IString(), 1);
}

// The pages are the prompt notebook's, which deletes them with its windows.
OptionNotebook::~OptionNotebook() = default;

OptionPage::OptionPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook,
                       unsigned long tabTextId, const PageBuilder& builder)
    : MrwPageNotebook(pageId, parent, notebook, tabTextId), pageId_(pageId) {
  if (builder) builder(*this);
  initPageNotebook();
}

void OptionPage::group(unsigned long titleId, int first, int last) {
  IString title;
  if (titleId) {
    try {
      title = notebook()->mriDll()->loadString(titleId);
    } catch (const IException&) {
    }
  }
  groupLayout(title.c_str(), first, last);
}

ObjectNameCombo::ObjectNameCombo(const MRWTWOLABELCOMBOBOX_DESC* desc, MrwPageNotebook* page,
                                 MrwNotebook* notebook, const char* sourceName,
                                 unsigned long sourceLine)
    : MrwTwoLabelComboBox(desc, page, notebook), sourceName_(sourceName), sourceLine_(sourceLine) {}

IString ObjectNameCombo::parmValue() {
  IString object = trimmedCopy(objectText());
  IString library = trimmedCopy(libraryText());
  if (object == "*SRCMBR" || object == kCommandDefault) object = "&M";
  if (library == "*SRCLIB" || library == kCommandDefault) library = "&L";
  if (library != kCommandDefault && !library.empty()) return library + "/" + object;
  return object;
}

int ObjectNameCombo::isValid() {
  if (!trimmedCopy(objectText()).empty()) return 1;
  IString text;
  try {
    text = notebook()->mriDll()->loadString(kNameMissing);
  } catch (const IException&) {
    text = "E The %1 field needs a name.";
  }
  IString name = nameText();
  name.stripTrailing(':');
  MsgInfo message("EXC", 100, sourceName_, sourceLine_, 0x10001, text, name);
  message.show(notebook(), "", 0, kErrorLogFile);
  return 0;
}
