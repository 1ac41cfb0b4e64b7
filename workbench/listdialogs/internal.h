// Helpers the organizer's dialogs share.
#pragma once

#include <memory>
#include <vector>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/iresourcelibrary.h"
#include "workbench/listdialogs/plmids.h"

class myInfoArea;

namespace listdialogs {

using Owned = std::vector<std::unique_ptr<IWindow>>;

// The button row below the notebook of the properties and options dialogs.
constexpr unsigned long kFrameButtonRowId = 2003;
// Button texts.
constexpr unsigned long kStringOK = plmtext::kOK, kStringCancel = plmtext::kCancel, kStringHelp = plmtext::kHelp,
                        kStringBrowse = plmtext::kBrowse, kStringList = plmtext::kList;
// "Server:", the label (and its window id) of a server field.
constexpr unsigned long kServerLabel = plmtext::kServer;
// The notebook of the properties and options dialogs.
constexpr unsigned long kNotebookId = 3002;
// The directory field of the dialogs that name a local file.
constexpr unsigned long kDirectoryLabel = plmtext::kDirectory, kDirectory = 3192;
// Messages: an entry field left empty, nothing chosen in a list; the styles
// of an error and of a question.
constexpr unsigned long kMissingEntry = plmtext::kActionGivesNoCommandRun;
constexpr unsigned long kNothingChosen = plmtext::kRequestCancelled;
constexpr unsigned long kErrorStyle = 0x10000, kQuestion = 0x80000;

// An entry field's text without surrounding blanks; in upper case; both.
inline IString stripped(IString text) { return text.strip(); }
inline IString upper(IString text) { return text.upperCase(); }
inline IString strippedUpper(IString text) { return text.strip().upperCase(); }

// The dialogs' resource library, and one of its strings (empty when missing).
const IResourceLibrary& dialogLibrary();
IString dialogString(unsigned long id);

// The icons of the dialogs' frames: the project's, and those of the Add
// dialogs of host items (library, object, member, field), change-management
// items (project, group, part, part list), local files and quick filters.
constexpr unsigned long kIconProject = plmicon::kProject;
constexpr unsigned long kIconAddLibrary = plmicon::kLibrary, kIconAddObject = plmicon::kObject,
                        kIconAddMember = plmicon::kMember, kIconAddField = plmicon::kField;
constexpr unsigned long kIconAddPlxProject = plmicon::kPlxProject, kIconAddPlxGroup = plmicon::kFolder,
                        kIconAddPlxPart = plmicon::kPlxPart, kIconAddPartList = plmicon::kPlxPartList;
constexpr unsigned long kIconAddLocal = plmicon::kProjectLocalAdd, kIconAddQuick = plmicon::kProjectQuickAdd;

// Sets the frame's icon from the dialogs' library. A missing or damaged
// icon is reported in a message box and the dialog goes on without it.
void setFrameIcon(IFrameWindow* frame, unsigned long iconId);

// Runs the standard file dialog owned by `owner`, starting at `initial`
// when it is not empty. True when the user pressed OK on a full name; its
// directory (the part before the last separator, "/" for the root) and the
// part after it come back.
bool browseLocalFile(IWindow* owner, const IString& initial, IString& directory, IString& name);

// The colour of read-only fields, pages and information lines.
const IColor& pageColour();
// The background of a field that takes typing.
const IColor& fieldColour();

// The row of OK, Cancel and Help below a frame's client, kept to the right.
// Answers the row; `ok` receives the OK button.
IMultiCellCanvas* addButtonRow(IFrameWindow* frame, unsigned long id, IFont* font, Owned& owned,
                               IPushButton** ok);

// The frame of the properties and options dialogs: a notebook as the
// client, the button row below it and the information line.
struct NotebookFrame {
  INotebook* notebook = nullptr;
  IMultiCellCanvas* buttonRow = nullptr;
  IPushButton* ok = nullptr;
};
NotebookFrame beginNotebookFrame(IFrameWindow* frame, unsigned long notebookId, IFont* font,
                                 Owned& owned, std::unique_ptr<myInfoArea>& info);
// Makes the notebook the client, in the dialog font, at `origin` with `size`.
void placeNotebook(IFrameWindow* frame, INotebook* notebook, IFont* font, myInfoArea& info,
                   const IPoint& origin, const ISize& size);
// Deletes the information line, then the owned windows, children first.
void dropWindows(std::unique_ptr<myInfoArea>& info, Owned& owned);

// Selects an entry of a combination box and shows its text.
void selectEntry(IComboBox* box, unsigned long index);

// Local paths: the position of the last "\" or "/" (0: none), and the
// separator to append to a directory: "/" for this system's paths (they
// begin with "/"), "\" for paths written the other way.
unsigned lastSeparator(const IString& path);
const char* separatorFor(const IString& directory);
bool endsWithSeparator(const IString& directory);

// The fixed lists of change-management part types and of object attributes.
extern const char* const kPartTypes[46];
extern const char* const kObjectAttributes[60];

// An entry field of a page, read-only ones on the page colour.
IEntryField* addEntry(IMultiCellCanvas* page, unsigned long id, unsigned long limit,
                      bool readOnly, long width, Owned& owned);

}  // namespace listdialogs
