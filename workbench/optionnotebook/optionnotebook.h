// What the option notebooks of the create commands share: the entry's
// flags, the notebook and page classes over the prompt library, and the
// qualified object name of the MODULE and PGM parameters.
#pragma once

#include <functional>
#include <vector>

#include "platform/classlib/gui/igraphics.h"
#include "comm/hostquery/promptkit.h"

class IWindow;

// The resource library of the notebooks' texts.
constexpr const char* kOptionTexts = "ZOLCLCOR.DLL";

// One notebook's constants: the flags bit that selects it and its look.
struct CommandProfile {
  const char* command;
  int flagsByte;
  unsigned char flagsBit;
  unsigned long titleId;
  unsigned long notebookId;
  ISize size;
  unsigned long helpId;
  const char* helpFile;
  std::vector<std::pair<unsigned long, unsigned long>> pages;  // page id, tab text id
};

// The first profile row whose bit the four flag bytes set; null when none.
const CommandProfile* selectProfile(const std::vector<CommandProfile>& rows,
                                    const unsigned char* flags);

// The prompt library's mode argument: 1 when bit 0x01 of byte 0 is clear.
int notebookMode(const unsigned char* flags);

// A copy without leading and trailing blanks.
IString trimmedCopy(const IString& text);

class OptionPage;
// Builds the controls of one page, by page id.
using PageBuilder = std::function<void(OptionPage&)>;

class OptionNotebook : public MrwNotebook {
public:
  OptionNotebook(const CommandProfile& profile, IWindow* owner, const char* command,
                 IResourceLibrary* resources,
                 const std::function<PageBuilder(unsigned long pageId)>& builders);
  ~OptionNotebook() override;
  IString sourceParameters() override { return "SRCFILE(&L/&F) SRCMBR(&M)"; }
  IString commandPlaceholder() override { return "&C"; }
  const std::vector<OptionPage*>& pages() const { return pages_; }

private:
  std::vector<OptionPage*> pages_;
};

class OptionPage : public MrwPageNotebook {
public:
  OptionPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook, unsigned long tabTextId,
             const PageBuilder& builder);
  unsigned long pageId() const { return pageId_; }
  // Stores a new control at the page's next index.
  template <class Control, class Desc, class... More>
  Control* add(const Desc* desc, More... more) {
    auto* c = new Control(desc, this, notebook(), more...);
    control(next_++) = c;
    return c;
  }
  // A group box over controls first to last, titled by a string id (0: none).
  void group(unsigned long titleId, int first, int last);

private:
  unsigned long pageId_;
  int next_ = 0;
};

// MODULE and PGM: object and library, always written, never empty.
class ObjectNameCombo : public MrwTwoLabelComboBox {
public:
  ObjectNameCombo(const MRWTWOLABELCOMBOBOX_DESC* desc, MrwPageNotebook* page,
                  MrwNotebook* notebook, const char* sourceName, unsigned long sourceLine);
  int isDefault() override { return 0; }
  IString parmValue() override;
  int isValid() override;

private:
  const char* sourceName_;
  unsigned long sourceLine_;
};
