/*
 * Connects the pages of two list-like keywords with their widgets. On the ERASE page the buttons
 * move record names between the two lists, and the component then rewrites the keyword from the
 * chosen list. The MAPVAL page leaves pairs and cell edits to its display list, passing on events
 * and keeping the two buttons in step with the number of rows shown.
 */
#include "forms/sheetpages/paramguis/keywordguis.h"

#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/lists.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/mapvallist.h"

// ---- ERASE ----------------------------------------------------------------------

kwERASE_ParameterGui::kwERASE_ParameterGui(pngComponent* owner, int limit, kwERASE_AvailableListBox* available,
                                           kwERASE_ListBox* chosen, kwPushButton* addButton,
                                           kwPushButton* removeButton)
    : kwParameterGui(owner, nullptr, nullptr, nullptr),
      limit(limit),
      available(available),
      chosen(chosen),
      addButton(addButton),
      removeButton(removeButton) {
  buttonHandler = new kwButtonCommandHandler(this, nullptr);
  for (kwWidget* w : {static_cast<kwWidget*>(available), static_cast<kwWidget*>(chosen),
                      static_cast<kwWidget*>(addButton), static_cast<kwWidget*>(removeButton)})
    add(w);
}

void kwERASE_ParameterGui::showValue(ND_Parm* value) {
  kwParameterGui::showValue(value);
  // An empty chosen list is reported as an error as soon as the page shows it, not only after a
  // button press.
  showValidationError(chosen->count() ? 0 : kNoRecordChosen);
}

void kwERASE_ParameterGui::buttonPressed(kwWidget* button) {
  if (button == addButton) {
    // With a limit of 5, four names chosen and three selected, room is 1: the first selected name
    // moves and the other two stay available.
    const int room = limit - static_cast<int>(chosen->count());
    if (room < 1) return;
    std::vector<IString> moved = available->selectedTexts();
    if (static_cast<int>(moved.size()) > room) moved.resize(static_cast<size_t>(room));
    chosen->addTexts(moved);
    available->removeTexts(moved);
  } else if (button == removeButton) {
    // The selection is copied before the removal, as the removed names are needed again for the
    // available list.
    const std::vector<IString> back = chosen->selectedTexts();
    chosen->removeTexts(back);
    available->addSorted(back);  // the available names stay sorted
  } else {
    return;
  }
  // Reached only after one of the two moves, so an unknown button or a full list reports no
  // change.
  changed(nullptr, 0);
  showValidationError(chosen->count() ? 0 : kNoRecordChosen);
}

// Rewrites the keyword as a whole: the names are collected, the old parameters stripped and one
// parameter appended per name. An empty list leaves the keyword without parameters, and the result
// is 1 even when the names are the same as before.
int kwERASE_Component::store(pngGui*) {
  if (!keyword || !gui) return 0;
  std::vector<IString> names;
  for (unsigned long i = 0; i < gui->chosenList()->count(); ++i) names.push_back(gui->chosenList()->list()->itemText(i));
  keyword->stripParameters();
  for (const IString& name : names) keyword->createParameter(static_cast<par_type>(kind), name.c_str(), 0);
  return 1;
}

// ---- MAPVAL ---------------------------------------------------------------------

kwMAPVAL_ParameterGui::kwMAPVAL_ParameterGui(pngComponent* owner, kwMAPVAL_DisplayList* list,
                                             kwPushButton* addButton, kwPushButton* deleteButton,
                                             kwValidation* validation)
    : pngGui(owner, nullptr, validation, nullptr), displayList(list), addButton(addButton), deleteButton(deleteButton) {
  buttonHandler = new kwButtonCommandHandler(this, nullptr);
  add(list);
  add(addButton);
  add(deleteButton);
}

void kwMAPVAL_ParameterGui::place() {
  // The list checks cells with its own validation pointer, so it gets the page's before anything
  // is placed.
  displayList->setValidation(validation_);
  pngGui::place();
}

// Adding ends when the grid is full, and the delete button is off while a single pair is left.
// Call it after each change in the number of rows.
void kwMAPVAL_ParameterGui::refreshButtons() {
  addButton->control()->enable(displayList->rowsShown() < kwMAPVAL_DisplayList::kRows);
  deleteButton->control()->enable(displayList->rowsShown() > 1);
}

void kwMAPVAL_ParameterGui::showNode(AnyNodeWithKeywords* node) {
  if (!node) return;
  displayList->load(node);
  refreshButtons();
}

// A change or a selection in the editor is written to the current cell at once, without waiting
// for the edit to end.
void kwMAPVAL_ParameterGui::changed(kwWidget*, int) { displayList->commitEdit(); }
void kwMAPVAL_ParameterGui::selected(long) { displayList->commitEdit(); }
int kwMAPVAL_ParameterGui::validateWidget(kwWidget*) { return displayList->checkValue(nullptr); }

void kwMAPVAL_ParameterGui::buttonPressed(kwWidget* button) {
  if (button == addButton) {
    displayList->addPair();
  } else if (button == deleteButton) {
    displayList->deletePair();  // the keyword announces the deletion itself
  } else {
    return;
  }
  // Comes after the list has changed, since the buttons depend on the new row count.
  refreshButtons();
}
