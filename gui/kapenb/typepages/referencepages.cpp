#include "gui/kapenb/typepages/referencepages.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/pageids.h"
#include "gui/partmodel/parts/room.h"

namespace kapenb {

namespace {

using Reference = KAPESVComponentReference;

struct ReferenceField {
  unsigned long controlId;
  unsigned long limit;
  // Stripped of the blanks around it and checked by the part-name rule
  // (an empty name passes); the first two of these in the list are checked
  // in list order.
  bool partName;
  const char* (Reference::*get)(ormel::Environment*) const;
  void (Reference::*set)(ormel::Environment*, const char*);
};

// In the order the fields are checked, then written.
const std::vector<ReferenceField>& fieldsOf(unsigned long dialogId) {
  static const std::vector<ReferenceField> reference = {
      {nbid::componentReference::kParentField, 10, true, &Reference::_get_s_RefParent, &Reference::_set_s_RefParent},
      {nbid::componentReference::kPartField, 10, true, &Reference::_get_s_RefPart, &Reference::_set_s_RefPart},
      {nbid::componentReference::kComponentField, 8, false, &Reference::_get_s_CompName, &Reference::_set_s_CompName},
      {nbid::componentReference::kAttributeField, 10, false, &Reference::_get_s_RefAttr, &Reference::_set_s_RefAttr},
  };
  static const std::vector<ReferenceField> notification = {
      {nbid::componentNotification::kWindowField, 10, true, &Reference::_get_s_NotScrWin, &Reference::_set_s_NotScrWin},
      {nbid::componentNotification::kPartField, 10, true, &Reference::_get_s_NotScrPart, &Reference::_set_s_NotScrPart},
      {nbid::componentNotification::kEventField, 10, false, &Reference::_get_s_NotScrEvt, &Reference::_set_s_NotScrEvt},
  };
  return dialogId == nbid::componentReference::kPage ? reference : notification;
}

class ComponentReferencePage : public PageDialog {
public:
  ComponentReferencePage(CommonNotebook& notebook, const PageEntry& entry, Reference* reference)
      : PageDialog(notebook, entry), reference_(reference), fields_(fieldsOf(entry.dialogId)) {
    for (const ReferenceField& f : fields_) {
      saved_.push_back(valueOf(f));
      if (auto* field = dynamic_cast<IEntryField*>(control(f.controlId))) field->setLimit(f.limit);
      show(f, saved_.back());
      if (IWindow* w = control(f.controlId)) selectOnFocus_.handleEventsFor(w);
    }
    // The first field of the page takes the focus (the component's name, or
    // the window to notify).
    if (IWindow* first = control(isReferencePage() ? nbid::componentReference::kComponentField
                                                   : nbid::componentNotification::kWindowField))
      first->setFocus();
  }
  ~ComponentReferencePage() override {
    for (const ReferenceField& f : fields_)
      if (IWindow* w = control(f.controlId)) selectOnFocus_.stopHandlingEventsFor(w);
  }

  bool apply() override {
    for (const ReferenceField& f : fields_) {
      if (!f.partName) continue;
      const std::string name = strippedOfSpaces(textOf(f));
      show(f, name);
      if (name.empty()) continue;
      if (const unsigned long message = partNameMessage(nullptr, name)) {
        refuseField(notebook_, control(f.controlId), message);
        return false;
      }
    }
    bool changed = false;
    for (const ReferenceField& f : fields_) {
      const std::string typed = textOf(f);
      if (typed != valueOf(f)) {
        (reference_->*f.set)(env(), typed.c_str());
        changed = true;
      }
    }
    // The component's instance follows its name.
    if (isReferencePage()) {
      const std::string name = valueOf(fields_[2]);
      const char* instance = reference_->_get_s_CompInstan(env());
      if (name != (instance ? instance : "")) {
        reference_->_set_s_CompInstan(env(), name.c_str());
        changed = true;
      }
    }
    if (changed) reference_->makeObjectDirty(env());
    return true;
  }

  void undo() override {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      show(fields_[i], saved_[i]);
      (reference_->*fields_[i].set)(env(), saved_[i].c_str());
    }
    if (isReferencePage()) reference_->_set_s_CompInstan(env(), saved_[2].c_str());
  }

private:
  bool isReferencePage() const { return entry().dialogId == nbid::componentReference::kPage; }
  std::string valueOf(const ReferenceField& f) const {
    const char* value = (reference_->*f.get)(env());
    return value ? value : "";
  }
  std::string textOf(const ReferenceField& f) const {
    IWindow* w = control(f.controlId);
    return w ? std::string(w->text()) : std::string();
  }
  void show(const ReferenceField& f, const std::string& text) const {
    if (IWindow* w = control(f.controlId)) w->setText(IString(text.c_str()));
  }

  Reference* reference_;
  const std::vector<ReferenceField>& fields_;
  std::vector<std::string> saved_;
  SelectOnFocus selectOnFocus_;
};

}  // namespace

std::unique_ptr<PageDialog> makeComponentReferencePage(CommonNotebook& notebook, const PageEntry& entry) {
  auto* reference = dynamic_cast<Reference*>(notebook.editedControl());
  if (!reference ||
      (entry.dialogId != nbid::componentReference::kPage && entry.dialogId != nbid::componentNotification::kPage))
    return nullptr;
  return std::make_unique<ComponentReferencePage>(notebook, entry, reference);
}

}  // namespace kapenb
