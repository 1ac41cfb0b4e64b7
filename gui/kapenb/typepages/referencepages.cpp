/*
 * Edits the text attributes of a component reference part on two pages that share one class. What
 * differs between them sits in a static table, whose rows tie a field to a getter and a setter and
 * which names the fields to be checked as part names. The constructor reads the attributes into
 * saved_ and shows them, apply checks the names before it writes the first change, and undo writes
 * saved_ back in table order. A row marked followsPrevious has no field of its own and takes its
 * text from the row before it.
 */
#include "gui/kapenb/typepages/referencepages.h"

#include <string>
#include <vector>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/pageids.h"
#include "gui/partmodel/parts/room.h"

namespace kapenb {

namespace {

using Reference = KAPESVComponentReference;

// One attribute and the field it is typed in. The getter and setter are member pointers, so the
// same loops serve both pages.
struct ReferenceField {
  unsigned long controlId;
  // The longest text the entry field accepts.
  unsigned long limit;
  const char* (Reference::*get)(ormel::Environment*) const;
  void (Reference::*set)(ormel::Environment*, const char*);
  // The component's instance: written from the component's field (the row
  // before it) and saved as the component's name, not shown itself.
  bool followsPrevious = false;
};

struct ReferenceMode {
  // In the order the attributes are written (and written back by undo).
  std::vector<ReferenceField> fields;
  // The fields checked by the part-name rule, stripped of the blanks
  // around them first; checked in this order (an empty name passes).
  std::vector<unsigned long> names;
  // Takes the focus when the page is built.
  unsigned long firstField;
};

// The tables are static and live until the program ends, so a page can hold a reference to its
// own.
const ReferenceMode& modeOf(unsigned long dialogId) {
  namespace ref = nbid::componentReference;
  namespace note = nbid::componentNotification;
  // The instance row must stay directly behind the component row, whose saved text it copies. The
  // parent is checked before the part, although it is written after it.
  static const ReferenceMode reference = {
      {{ref::kComponentField, 8, &Reference::_get_s_CompName, &Reference::_set_s_CompName},
       {ref::kComponentField, 8, &Reference::_get_s_CompInstan, &Reference::_set_s_CompInstan, true},
       {ref::kPartField, 10, &Reference::_get_s_RefPart, &Reference::_set_s_RefPart},
       {ref::kAttributeField, 10, &Reference::_get_s_RefAttr, &Reference::_set_s_RefAttr},
       {ref::kParentField, 10, &Reference::_get_s_RefParent, &Reference::_set_s_RefParent}},
      {ref::kParentField, ref::kPartField},
      ref::kComponentField};
  static const ReferenceMode notification = {
      {{note::kWindowField, 10, &Reference::_get_s_NotScrWin, &Reference::_set_s_NotScrWin},
       {note::kPartField, 10, &Reference::_get_s_NotScrPart, &Reference::_set_s_NotScrPart},
       {note::kEventField, 10, &Reference::_get_s_NotScrEvt, &Reference::_set_s_NotScrEvt}},
      {note::kWindowField, note::kPartField},
      note::kWindowField};
  return dialogId == ref::kPage ? reference : notification;
}

class ComponentReferencePage : public ControlsPage {
public:
  ComponentReferencePage(CommonNotebook& notebook, const PageEntry& entry, Reference* reference)
      : ControlsPage(notebook, entry), reference_(reference), mode_(modeOf(entry.dialogId)) {
    // Sized before the guarded read, so that a read that stops halfway leaves empty texts and the
    // indexes stay valid.
    saved_.resize(mode_.fields.size());
    notebook_.guardedStep([&] {
      for (std::size_t i = 0; i < mode_.fields.size(); ++i)
        if (!mode_.fields[i].followsPrevious) saved_[i] = valueOf(mode_.fields[i]);
      CommonNotebook::checkPartModel(env());
    });
    for (std::size_t i = 0; i < mode_.fields.size(); ++i) {
      const ReferenceField& f = mode_.fields[i];
      if (f.followsPrevious) {
        // Undo therefore writes the component's name into the instance as well. Such a row can't
        // be the first one, since i - 1 would wrap around.
        saved_[i] = saved_[i - 1];
        continue;
      }
      if (auto* field = dynamic_cast<IEntryField*>(control(f.controlId))) field->setLimit(f.limit);
      setTextOf(f.controlId, saved_[i]);
      if (IWindow* w = control(f.controlId)) selectOnFocus_.handleEventsFor(w);
    }
    if (IWindow* first = control(mode_.firstField)) first->setFocus();
  }
  ~ComponentReferencePage() override {
    for (const ReferenceField& f : mode_.fields)
      if (IWindow* w = control(f.controlId); w && !f.followsPrevious) selectOnFocus_.stopHandlingEventsFor(w);
  }

  bool apply() override {
    // Every name field shows its stripped text before the first is checked.
    std::vector<std::string> names;
    for (unsigned long id : mode_.names) {
      names.push_back(strippedOfSpaces(textOf(id)));
      setTextOf(id, names.back());
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i].empty()) continue;
      // Zero means the name is accepted; any other value is the message to show. names and
      // mode_.names run in step, so i leads back to the field. Nothing has been written yet, so a
      // refusal leaves the part untouched.
      if (const unsigned long message = partNameMessage(nullptr, names[i])) {
        refuseField(notebook_, control(mode_.names[i]), message);
        return false;
      }
    }
    bool changed = false;
    notebook_.guardedStep([&] {
      for (const ReferenceField& f : mode_.fields) {
        // The instance row reads the component's field but compares it with its own attribute.
        // With ABC typed, ABC stored as the component and an empty instance, just the instance is
        // written.
        const std::string typed = textOf(f.controlId);
        if (typed != valueOf(f)) {
          (reference_->*f.set)(env(), typed.c_str());
          changed = true;
        }
      }
      CommonNotebook::checkPartModel(env());
    });
    // What was written is marked, also after a failure was shown.
    if (changed) reference_->makeObjectDirty(env());
    return true;
  }

  void undo() override {
    for (std::size_t i = 0; i < mode_.fields.size(); ++i)
      if (!mode_.fields[i].followsPrevious) setTextOf(mode_.fields[i].controlId, saved_[i]);
    notebook_.guardedStep([&] {
      // Writes all rows whether they changed or not, and does not mark the part changed.
      for (std::size_t i = 0; i < mode_.fields.size(); ++i) (reference_->*mode_.fields[i].set)(env(), saved_[i].c_str());
      CommonNotebook::checkPartModel(env());
    });
  }

private:
  std::string valueOf(const ReferenceField& f) const {
    const char* value = (reference_->*f.get)(env());
    return value ? value : "";
  }

  Reference* reference_;
  const ReferenceMode& mode_;
  // One opening text per row, in step with mode_.fields.
  std::vector<std::string> saved_;
  SelectOnFocus selectOnFocus_;
};

}  // namespace

std::unique_ptr<PageDialog> makeComponentReferencePage(CommonNotebook& notebook, const PageEntry& entry) {
  auto* reference = dynamic_cast<Reference*>(notebook.editedControl());
  // The id must be checked here, because modeOf takes any id but the reference page's for the
  // notification page.
  if (!reference ||
      (entry.dialogId != nbid::componentReference::kPage && entry.dialogId != nbid::componentNotification::kPage))
    return nullptr;
  return std::make_unique<ComponentReferencePage>(notebook, entry, reference);
}

}  // namespace kapenb
