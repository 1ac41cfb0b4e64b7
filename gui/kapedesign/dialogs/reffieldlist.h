// The referenced field list: every part of the project that takes its
// definition from a field of a host database file, with its window and
// name, sorted by the referenced field; saved as a plain text report.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/kapedesign/mainids.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class GUIDOManager;
class IPushButton;
class VProfile;

struct ReferencedField {
  std::string field, window, part;
};

// The parts of the document's windows with a referenced field, depth first,
// each carrying its top-level window's name; sorted by the field.
PLAT_TEST_EXPORT std::vector<ReferencedField> collectReferencedFields(GUIDOManager& document);
// The report: the three headings padded to the columns' widths, a line of
// "=" under each, an empty line, one line per entry; lines end with CR LF.
PLAT_TEST_EXPORT std::string referencedFieldListText(const std::vector<ReferencedField>& entries,
                                                     const std::string& heading1, const std::string& heading2,
                                                     const std::string& heading3);

class ReferencedFieldListDialog : public IFrameWindow, public ICommandHandler {
public:
  static constexpr unsigned long kDialogId = kapetext::kReferencedFields, kListId = 4901, kCloseId = 4902,
                                 kHelpId = 4903, kSaveId = 4932;
  // Builds the list of the project's document and shows it modally.
  ReferencedFieldListDialog(IWindow* owner, GUIDOManager* document, VProfile* profile);
  ~ReferencedFieldListDialog() override;
  // Writes the report to the file; false (with a message) when it cannot.
  bool saveTo(const std::string& file);
  const std::vector<ReferencedField>& entries() const { return entries_; }

protected:
  bool command(ICommandEvent& event) override;

private:
  class Entry;
  // A message of the list, in a box titled with the dialog's name.
  void showMessage(const std::string& text);
  std::vector<ReferencedField> entries_;
  std::vector<std::unique_ptr<Entry>> objects_;
  std::unique_ptr<IContainerControl> list_;
  std::unique_ptr<IKeyboardHandler> listHelp_;
  std::unique_ptr<IPushButton> close_, help_, save_;
  VProfile* profile_;
};
