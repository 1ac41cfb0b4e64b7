// Filling the details view's rows from one listing: one host list request
// (or a list of workstation files) and a row for each entry it answers.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "workbench/projectdesk/projectmodel.h"

// Request flags of the details listings.
constexpr uint32_t kListFlags = 0x0A000109;
constexpr uint32_t kListFlagsObjects = 0x0E000008;
constexpr uint32_t kListFlagsFields = 0x00800008;
// Change-management part lists: the list level and its fields, the fields
// a source part and an open scan add.
constexpr uint32_t kPartListFlags = 0x209, kPartListFields = 0xFFFFFF00, kPartListSource = 0x10,
                   kPartListScan = 0x20;
// Project and group lists of change management.
constexpr uint32_t kProjectListFlags = 0x801, kProjectListFields = 0x80002000, kGroupListFlags = 0x409,
                   kGroupListFields = 0x42822000;
constexpr uint32_t kListAlways = 0x01;
constexpr uint32_t kListWithDate = 0x80000000;
constexpr uint32_t kListFromCache = 0x10;
constexpr uint32_t kListCheckCache = 0x80;
// One answer record.
constexpr uint16_t kListRecordSize = 350;
// Answers of a list open that mean an empty list, not a failure.
constexpr int kListEmpty = 384;
constexpr int kListNotFound = 302;

struct ListingResult {
  int count = 0;        // rows added
  int rc = 0;           // the request's answer (0 also for an empty list)
  bool stopped = false; // the user pressed Stop
  IString errorText;    // the host's text for a failed request
};

// The next record of an open list into `record` (kListRecordSize bytes and
// a closing NUL): its size, 0 at the list's end or once `stop` is set
// (`stopped` tells which).
size_t readListRecord(void* handle, std::vector<char>& record, const std::atomic<bool>* stop, bool& stopped);

// A host listing's extra text: the change-management user the connection
// configuration's active record of `server` holds; empty for "LOCAL" and
// for a server that is not active.
IString serverExtraText(const std::string& server);

// The text of the list request of a listing's name part ("LIB/FILE(MBR)
// MBRTYPE(T)" as the host request layer asks for it, a workstation
// pattern as a path of this machine).
IString listRequestText(FilterType kind, const IString& namePart);

// The name of a field data type code (the workbench message library's
// text, or the built-in name when the library gives none); empty for a
// code without one.
IString dataTypeName(int code);

// Turns the records of a field listing into rows: one a field, and one for
// each concatenated field once the records that continue it end. A record
// is what the host request layer gives from its start on.
class FieldRows {
public:
  // `container`: the file and record format the rows belong to
  // ("LIB/FILE/FORMAT").
  FieldRows(detailsListObject& listing, const IString& container) : listing_(listing), container_(container) {}
  void add(const char* record, size_t size, std::vector<std::unique_ptr<projDetailsObject>>& rows);
  // Closes a concatenation still open when the records end.
  void finish(std::vector<std::unique_ptr<projDetailsObject>>& rows);

private:
  void addRow(const std::string& name, int code, char dbcsKind, const std::string& keyword,
              const std::string& length, std::vector<std::unique_ptr<projDetailsObject>>& rows);
  detailsListObject& listing_;
  IString container_;
  // The concatenation being built.
  bool open_ = false;
  std::string concatName_, concatKeyword_;
  int concatCode_ = 4, concatLength_ = 0;
};

// A change-management part row from a record of the host's part list:
// seventeen texts, each ended by a zero byte. `container` is the listing's
// key up to its last "/".
std::unique_ptr<projDetailsObject> partRow(detailsListObject& listing, const IString& container,
                                           const std::vector<std::string>& record);

// Lists `listing` and appends a row per entry to `rows`; reads until the
// entries end or `stop` is set. `refresh`: a listing shown already, whose
// cached list is checked against the host; `opened` is called once the
// request's open has returned.
ListingResult listFilter(detailsListObject& listing, std::vector<std::unique_ptr<projDetailsObject>>& rows,
                         bool withDate, bool useCache, const std::atomic<bool>* stop, bool refresh = false,
                         const std::function<void()>& opened = {});


// Checks a quick filter line: its kind (0 when it is not a filter), the
// server (upper case, "LOCAL" for workstation files) and the filter text
// in the form the project file keeps.
FilterType parseQuickFilter(const IString& text, IString& server, IString& filterText);
