#include "gui/kapenb/common/fontpage.h"

#include <optional>
#include <vector>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/common/pagehandlers.h"
#include "gui/kapenb/pageids.h"
#include "gui/partmodel/parts/ptextwindow.h"
#include "platform/classlib/gui/ifontdlg.h"

namespace kapenb {

namespace {

constexpr unsigned long kAreaLabel = nbid::font::kFontAreaLabel, kFontAreaList = nbid::font::kFontAreaCombo,
                        kFontField = nbid::font::kEntryField, kChooseFont = nbid::font::kFontButton,
                        kOwnFont = nbid::font::kOwnFont, kDefaultFont = nbid::font::kDefaultFont;
constexpr unsigned long kFontDialogTitle = nbtext::kPartFont, kAppTitle = nbtext::kSettings2;
// The names of the areas of a part with several.
constexpr unsigned long kMaxFontAreas = 10;

struct FontArea {
  IFont font;
  IFont originalFont;
  bool originalIsDefault = true;
  bool isDefault = true;
};

class FontPageDialog : public ControlsPage {
public:
  FontPageDialog(CommonNotebook& notebook, const PageEntry& entry, PTextWindow* part)
      : ControlsPage(notebook, entry), part_(part) {
    if (auto* field = dynamic_cast<IEntryField*>(control(kFontField))) {
      field->setLimit(256);
      field->setReadOnly(true);
    }
    const unsigned long count = std::min<unsigned long>(part_->fontAreas(env()), kMaxFontAreas);
    if (count <= 1) {
      // One area: the choice moves up into the place of the area list.
      if (IWindow* label = control(kAreaLabel); label && control(kDefaultFont)) {
        const long dy = control(kDefaultFont)->position().y() - label->position().y();
        for (unsigned long id : {kDefaultFont, kOwnFont, kFontField, kChooseFont})
          if (IWindow* w = control(id)) w->moveTo(IPoint(w->position().x(), w->position().y() - dy));
      }
      showControl(kAreaLabel, false);
      showControl(kFontAreaList, false);
    } else if (IBaseListControl* names = listControl(kFontAreaList)) {
      // The names are texts of the part's own resource library.
      const unsigned long first = part_->extraFontAreaStartID(env());
      for (unsigned long i = 0; i < count; ++i) names->addAsLast(notebook_.partText(first + i));
    }
    for (unsigned long i = 0; i < std::max<unsigned long>(count, 1); ++i) {
      FontArea a;
      a.isDefault = !part_->queryIFont(env(), &a.font, i);
      a.originalIsDefault = a.isDefault;
      a.originalFont = a.font;
      areas_.push_back(a);
    }
    showCurrentArea();
    attach(selects_, {kFontAreaList, kOwnFont, kDefaultFont});
    attach(commands_, {kChooseFont});
    attach(selectOnFocus_, {kFontField});
  }

  ~FontPageDialog() override { detachHandlers(); }

  void undo() override {
    for (FontArea& a : areas_) {
      a.font = a.originalFont;
      a.isDefault = a.originalIsDefault;
    }
    showCurrentArea();
    storeAll();
  }

  // A font changed elsewhere: every area shows what the part holds now,
  // so that a later store does not put an old font back; the fonts Undo
  // goes back to stay those the page was built with.
  void attributeChanged(const std::string& name) override {
    if (textDiffers(name.c_str(), "font")) return;
    for (unsigned long i = 0; i < areas_.size(); ++i) areas_[i].isDefault = !part_->queryIFont(env(), &areas_[i].font, i);
    showCurrentArea();
  }

  // The font dialog on the current area's font.
  void choose() {
    select(kOwnFont);
    enableControl(kFontField, true);
    FontArea& a = areas_[current_];
    IFontDialog::Settings settings(a.font);
    settings.setTitle(IString((notebook_.text(kAppTitle).str() + " - " + notebook_.text(kFontDialogTitle).str()).c_str()));
    std::optional<IFont> chosen;
    {
      const ModalDialogNotice notice;
      // The main window took input from every notebook: this one, which
      // owns the dialog, takes it again.
      notebook_.enableFrame();
      IFontDialog dialog(window(), settings);
      if (dialog.pressedOK()) chosen = dialog.font();
    }
    if (chosen) {
      a.font = *chosen;
      a.isDefault = false;
      showFontText();
      storeAll();
    }
    if (IWindow* button = control(kChooseFont)) button->setFocus();
  }

private:
  void select(unsigned long radio) {
    const Quiet quiet(quiet_);
    if (auto* r = dynamic_cast<IRadioButton*>(control(radio))) r->select();
  }

  void showCurrentArea() {
    const Quiet quiet(quiet_);
    if (IBaseListControl* names = listControl(kFontAreaList); names && names->count() > current_) names->select(current_);
    const bool isDefault = areas_[current_].isDefault;
    select(isDefault ? kDefaultFont : kOwnFont);
    showFontText();
    enableControl(kFontField, !isDefault);
  }

  void showFontText() const {
    const IFont& f = areas_[current_].font;
    setTextOf(kFontField, fontText(f.pointSize(), f.name().str()));
  }

  // One area into the part and its live control. An area that stays on
  // the default font is left as the part has it, so that writing it again
  // changes nothing the design keeps.
  void store(unsigned long area) {
    const FontArea& a = areas_[area];
    if (a.isDefault && part_->isFontAreaDefault(env(), area)) return;
    // The write starts with no failure pending, so that what it finds is its own.
    if (env() && env()->_major != ormel::NO_EXCEPTION) ormel::ormelExceptionFree(env());
    part_->setFontInfoFromIFontAndUpdateIWindow(env(), a.font, a.isDefault, area);
  }
  void storeAll() {
    for (unsigned long i = 0; i < areas_.size(); ++i) store(i);
  }

  void selected(unsigned long id) {
    if (quiet_) return;
    FontArea& a = areas_[current_];
    switch (id) {
      case kFontAreaList:
        if (IBaseListControl* names = listControl(kFontAreaList); names && names->selection() < areas_.size()) {
          current_ = names->selection();
          showCurrentArea();
        }
        return;
      case kOwnFont:
        if (!radioOn(kOwnFont)) return;
        a.isDefault = false;
        store(current_);
        enableControl(kFontField, true);
        return;
      case kDefaultFont:
        if (!radioOn(kDefaultFont)) return;
        a.isDefault = true;
        store(current_);
        part_->queryIFont(env(), &a.font, current_);  // the default font the area has now
        showFontText();
        enableControl(kFontField, false);
        return;
      default: return;
    }
  }

  PTextWindow* part_;
  std::vector<FontArea> areas_;
  unsigned long current_ = 0;
  bool quiet_ = false;
  SelectForwarder selects_{[this](unsigned long id) { selected(id); }};
  SelectOnFocus selectOnFocus_;
  ICommandFunctionHandler commands_{[this](unsigned long id) {
    if (id == kChooseFont) choose();
  }};
};

}  // namespace

std::string fontText(unsigned long pointSize, const std::string& face) {
  return std::to_string(pointSize) + " . " + face;
}

std::unique_ptr<PageDialog> makeFontPage(CommonNotebook& notebook, const PageEntry& entry) {
  if (auto* part = dynamic_cast<PTextWindow*>(notebook.editedControl()))
    return std::make_unique<FontPageDialog>(notebook, entry, part);
  return std::make_unique<PageDialog>(notebook, entry);
}

}  // namespace kapenb
