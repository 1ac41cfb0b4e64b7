// Pages of the lower notebook: the error list of the source page's last
// verify.
#pragma once

#include <string>
#include <vector>

#include "forms/formclient/views/room.h"
#include "platform/classlib/gui/icontrols.h"

class SourceEditViewX;

// The messages of an events file, one row each ("DDS7554 line 12: text"),
// and the source page they belong to.
class ErrorListPage : public IMultiCellCanvas, public CommonLumoPage {
 public:
  static constexpr unsigned long listId = 1;
  ErrorListPage(unsigned long id, IWindow* parent, IWindow* owner);
  ~ErrorListPage() override;
  unsigned char pageType() override { return 9; }
  // Binds the source page (null: none) and fills the list from the events
  // file (an empty name or a missing file: an empty list).
  void show(SourceEditViewX* source, const std::string& eventsFile);
  SourceEditViewX* sourcePage() const { return source; }
  const std::string& eventsFile() const { return events; }
  const std::vector<std::string>& rows() const { return lines; }

 private:
  IListBox list;
  SourceEditViewX* source = nullptr;
  std::string events;
  std::vector<std::string> lines;
};

// The rows of an events file's error records.
std::vector<std::string> errorRowsOf(const std::string& eventsFile);
