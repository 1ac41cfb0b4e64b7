// Helpers the organizer's dialogs share.
#pragma once

#include <memory>
#include <vector>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/iresourcelibrary.h"

namespace listdialogs {

using Owned = std::vector<std::unique_ptr<IWindow>>;

// The button row below the notebook of the properties and options dialogs.
constexpr unsigned long kFrameButtonRowId = 2003;
// Button texts.
constexpr unsigned long kStringOK = 1211, kStringCancel = 1212, kStringHelp = 1213,
                        kStringBrowse = 1217, kStringList = 3003;

// The dialogs' resource library, and one of its strings (empty when missing).
const IResourceLibrary& dialogLibrary();
IString dialogString(unsigned long id);

// The colour of read-only fields, pages and information lines.
const IColor& pageColour();

// The row of OK, Cancel and Help below a frame's client, kept to the right.
// Answers the row; `ok` receives the OK button.
IMultiCellCanvas* addButtonRow(IFrameWindow* frame, unsigned long id, IFont* font, Owned& owned,
                               IPushButton** ok);

// An entry field of a page, read-only ones on the page colour.
IEntryField* addEntry(IMultiCellCanvas* page, unsigned long id, unsigned long limit,
                      bool readOnly, long width, Owned& owned);

}  // namespace listdialogs
