// The error list of the display-file designer's source page: the entries
// the error-list library exports for it, bound by name (the designer does
// not link the library). The list is the library's own list of the source
// page's kind, without a frame or a list window: its rows grouped by file,
// its pop-up menus and its share of the list's commands.
#pragma once

#include <cstdint>

class IWindow;
class SourceEditViewX;  // the designer's source page; the list only passes it back

namespace sourcepagelist {
// The library and its entries.
inline constexpr const char* kLibrary = "errorlist.dll";
inline constexpr const char* kCreate = "SourcePageListCreate";
inline constexpr const char* kSetView = "SourcePageListSetView";
inline constexpr const char* kPopulate = "SourcePageListPopulate";
inline constexpr const char* kCommand = "SourcePageListCommand";
}  // namespace sourcepagelist

extern "C" {
// A list with the window id `id` in `parent`, its events going to `owner`;
// the caller owns it (deleting the window ends it). Null when it could not
// be made.
IWindow* SourcePageListCreate(unsigned long id, IWindow* parent, IWindow* owner);
// The source page the list positions (null: the designer's current one).
void SourcePageListSetView(IWindow* list, SourceEditViewX* view);
// Empties the list and fills it from the events file; the number of
// messages listed, -1 when the file could not be read.
int SourcePageListPopulate(IWindow* list, const char* eventsFile);
// The list's share of a command; 1 when the id is one of its commands. The
// handle is the window that owns the clipboard for a copy.
int SourcePageListCommand(IWindow* list, unsigned long command, std::uint32_t ownerHandle);
}

namespace sourcepagelist {
using CreateFn = decltype(&SourcePageListCreate);
using SetViewFn = decltype(&SourcePageListSetView);
using PopulateFn = decltype(&SourcePageListPopulate);
using CommandFn = decltype(&SourcePageListCommand);
}  // namespace sourcepagelist
