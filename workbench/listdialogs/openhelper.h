// openhelper: stand-in for the workstation's host list and file dialogs.
// The dialogs browse the host: the name starts at the one the settings give,
// and the list dialog and the file dialogs list the host's libraries, files
// and members below a typed "<SYSTEM>" name (the list dialog as its settings
// choose: members of a type, objects of a type); change-management names are
// typed. The settings are kept as given so that a caller can see what it
// asked for. Beside the list dialog: the file dialogs of the editor
// (open, browse, get, save as), the new-file dialog, the properties dialog
// and the dialogs of the file-pattern and source-type associations.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IResourceLibrary;
class IFileTarsinDialog;
class ISelectHandler;
class MerrowProfile;

// What a file dialog does when the user presses OK (the dialog closes
// afterwards); the result is kept for the caller.
class IFileTarsinDialogHandler {
public:
  virtual ~IFileTarsinDialogHandler() = default;
  virtual int ok(IFileTarsinDialog& dialog) = 0;
};

// The block of dialog parameters the callers pass by address: a flag byte
// and a word; kept as given.
struct BsurDialogParms {
  unsigned char flags = 0;
  unsigned long word = 6144;
};

class PLAT_EXPORT IFileTarsinDialog : public IFrameWindow {
public:
  // What to list. Every operation answers the record, so calls chain.
  class Settings {
  public:
    Settings();
    Settings& listMembers(const IString& memberType, unsigned long number);
    Settings& listObjects(const IString& objectType, const IString& attribute);
    Settings& limitObjects(const IString& objectType, const IString& attribute);
    Settings& startName(const IString& pattern);
    Settings& titleText(unsigned long stringId, const IResourceLibrary& library);
    Settings& setListOptions();
    Settings& setHostOptions();
    Settings& setChangeManagementOptions();
    Settings& setTitleOptions();
    // A file dialog of the editor instead of a list: the name of a local
    // file or a host name ("<SYSTEM>LIB/FILE(MBR)", "<SYSTEM/IFS>path").
    Settings& setOpenDialog(const IString& title, unsigned long flags);
    Settings& setOpenBrowseDialog(const IString& title, unsigned long flags);
    Settings& setGetDialog(const IString& title, unsigned long flags);
    Settings& setSaveAsDialog(const IString& title, unsigned long flags);
    Settings& setFileName(const IString& name);
    Settings& setPattern(const IString& pattern);
    // The source types a file dialog offers ("DSPF PF PRTF"), and a named
    // filter group with its types ("<DDS>", "<DDS> DSPF PF PRTF"); a file
    // dialog shows them under the name.
    Settings& setSourceTypes(const IString& types);
    Settings& setFilterGroup(const IString& name, const IString& group);
    // A description field below the name (setDescription, description).
    Settings& withDescription();

    enum Listing { nothing, members, objects };
    // fields: a host file's database fields are chosen, several at a time.
    enum Mode { list, open, browse, get, saveAs, fields };
    Mode mode = list;
    IString fileName;
    IString pattern;
    IString sourceTypes;
    IString filterGroupName, filterGroup;
    Listing listing = nothing;
    IString memberType;
    IString objectType;
    IString objectAttribute;
    IString limitType;
    IString limitAttribute;
    IString start;
    IString title;
    bool listOptions = false;
    bool hostOptions = false;
    bool changeManagementOptions = false;
    bool titleOptions = false;
    // The fields mode choosing one host object: with no field chosen, the
    // name typed or picked (a file, or a record of it) is the choice.
    bool nameIsChoice = false;
    bool describe = false;
    // The help table of the dialog's panels and the extra style value the
    // caller gave (0: none), kept as given.
    unsigned long helpTable = 0;
    unsigned long extraStyle = 0;
  };
  struct DialogStyle {};

  static constexpr unsigned long kNameField = 101;
  static constexpr unsigned long kOK = 1;
  static constexpr unsigned long kCancel = 2;

  static constexpr unsigned long kSourceTypeField = 103;
  static constexpr unsigned long kSequenceBox = 104;
  static constexpr unsigned long kBrowseBox = 105;
  static constexpr unsigned long kDescriptionField = 106;
  // The file dialogs' host list: the button lists the names below the
  // typed one, a confirmed entry becomes the name.
  static constexpr unsigned long kHostList = 109;
  static constexpr unsigned long kListButton = 110;
  static constexpr unsigned long kListMessage = 111;
  // The database fields chosen so far (the fields mode).
  static constexpr unsigned long kChosenField = 112;

  static DialogStyle defaultStyle() { return {}; }

  IFileTarsinDialog(IWindow* owner, Settings* settings, const DialogStyle& style, void* parameters);
  // A file dialog whose OK runs the handler (none: OK only closes it).
  IFileTarsinDialog(IWindow* owner, IFileTarsinDialogHandler* handler, Settings* settings, const DialogStyle& style,
                    void* parameters);
  ~IFileTarsinDialog() override;

  bool pressedOK() const { return ok_; }
  // The handler's result of the last OK; 0 before.
  int handlerResult() const { return handlerResult_; }
  // The file dialogs' fields.
  IFileTarsinDialog& setFileName(const IString& name);
  IString fileName() const;
  IFileTarsinDialog& setBrowse(bool browse);
  bool isBrowse() const;
  IString sourceType() const;
  bool sequenceNumbers() const;
  IFileTarsinDialog& setDescription(const IString& text);
  IString description() const;
  // The chosen name at `index` (only one name is chosen here).
  IString selection(unsigned long index) const;
  const Settings& settings() const { return *settings_; }
  // Fills the host list from the name field (the list button's command).
  void listHost();
  // A confirmed entry of the host list: it becomes the name; in the fields
  // mode a library, file or record is listed at once and a field is added
  // to the chosen fields.
  void pick(const IString& entry);

private:
  struct Parts;
  void build(IWindow* owner);
  Settings* settings_;
  IFileTarsinDialogHandler* handler_ = nullptr;
  bool ok_ = false;
  int handlerResult_ = 0;
  std::unique_ptr<Parts> parts_;
};

// A dialog of labelled fields with OK and Cancel, the frame the other
// dialogs here share.
class PLAT_EXPORT BsurFormDialog : public IFrameWindow {
public:
  static constexpr unsigned long kOK = 1;
  static constexpr unsigned long kCancel = 2;
  ~BsurFormDialog() override;
  bool pressedOK() const { return ok_; }

protected:
  BsurFormDialog(IWindow* owner, const IString& title);
  IEntryField* addField(unsigned long id, const IString& label, const IString& text, unsigned long limit);
  ICheckBox* addCheckBox(unsigned long id, const IString& text, bool selected);
  IStaticText* addText(unsigned long id, const IString& label, const IString& text);
  // Puts the buttons below the rows and sizes the frame; call last.
  void finish();
  // Runs on OK before the dialog closes; false keeps it open.
  virtual bool accept() { return true; }
  // Any other button of the dialog.
  virtual void otherCommand(unsigned long) {}
  IMultiCellCanvas* canvas() const;
  unsigned long nextRow();

private:
  struct Parts;
  bool ok_ = false;
  std::unique_ptr<Parts> parts_;
};

// The new-file dialog: a source type and whether the text carries sequence
// numbers; with a named file (`named`) it shows the file as well.
class PLAT_EXPORT BsurNewDialog : public BsurFormDialog {
public:
  static constexpr unsigned long kFileText = 201, kSourceTypeField = 202, kSequenceBox = 203;
  BsurNewDialog(IWindow* owner, BsurDialogParms* parameters, const IString& sourceType, unsigned long named);
  BsurNewDialog& setFileName(const IString& name);
  BsurNewDialog& setSequenceNumbers(bool on);
  BsurNewDialog& enableSequenceNumbers(bool enabled);
  IString sourceType() const;
  bool sequenceNumbers() const;

private:
  IStaticText* file_ = nullptr;
  IEntryField* type_ = nullptr;
  ICheckBox* sequence_ = nullptr;
};

// The properties of a document the properties dialog shows and edits.
struct PropDlgParms {
  IString sourceType;
  IString description;
  IString system;
  IString name;
  unsigned short recordLength = 0;
  bool sequenceNumbers = false;
};

class PLAT_EXPORT IPropertiesDialog : public BsurFormDialog {
public:
  static constexpr unsigned long kSourceTypeField = 301, kDescriptionField = 302, kRecordLengthField = 303,
                                 kSequenceBox = 304;
  IPropertiesDialog(IWindow* owner, BsurDialogParms* parameters, const PropDlgParms& properties);
  // The properties as edited (after OK).
  PropDlgParms properties() const;

private:
  bool accept() override;
  PropDlgParms properties_;
  IEntryField* type_ = nullptr;
  IEntryField* description_ = nullptr;
  IEntryField* recordLength_ = nullptr;
  ICheckBox* sequence_ = nullptr;
};

// The associations of the settings: file patterns with their source types,
// or source types with their editor language profiles. The list holds the
// keys as the settings' loaders give them; choosing one shows it with its
// value in the fields. Set adds or replaces the pair in the fields, Remove
// drops the chosen key; OK stores those changes, Cancel none.
class BsurAssociationsDialog : public BsurFormDialog {
public:
  static constexpr unsigned long kList = 401, kKeyField = 402, kValueField = 403, kSet = 404, kRemove = 405;
  ~BsurAssociationsDialog() override;
  IListBox& list() const { return *list_; }

protected:
  // filePatterns: the patterns of members, parts and local files, each with
  // a source type (chosen from the known ones, or typed); else the source
  // types with their language profiles.
  BsurAssociationsDialog(IWindow* owner, const IString& title, bool filePatterns, const IString& keyLabel,
                         const IString& valueLabel);

private:
  // Where a key as the list shows it is kept: its application and stored
  // key (a local pattern may be stored with "/"), and whether it is there.
  struct Stored {
    const char* application;
    std::string key;
    bool found;
  };
  Stored stored(MerrowProfile& settings, const std::string& shown) const;
  bool accept() override;
  void otherCommand(unsigned long id) override;
  // The chosen key into the fields, with its value.
  void showChosen();
  bool filePatterns_;
  // The changes not yet stored, by the key as shown, in the order made; no
  // value: removed.
  std::vector<std::pair<std::string, std::optional<std::string>>> changes_;
  std::vector<std::unique_ptr<IWindow>> owned_;
  std::unique_ptr<ISelectHandler> choose_;
  IListBox* list_ = nullptr;
  IEntryField* key_ = nullptr;
  IWindow* value_ = nullptr;  // an entry field, or the combination box of source types
};

class PLAT_EXPORT BsurFilePatternsDialog : public BsurAssociationsDialog {
public:
  BsurFilePatternsDialog(IWindow* owner, BsurDialogParms* parameters);
};

class PLAT_EXPORT BsurSourceTypesDialog : public BsurAssociationsDialog {
public:
  BsurSourceTypesDialog(IWindow* owner, BsurDialogParms* parameters);
};

// The display-file designer's file selection, which it binds by name:
// the kept settings of an open (saveAs 0), save-as (1) or database-fields
// (2: the chosen fields answered each ended by a blank) dialog, or one
// database object (3 to 6, each kind with settings of its own: the first
// chosen field, else the name) with its title, start name and file
// pattern; the dialog shown modally over `owner` (1 and
// the chosen name and source type on OK, 0 and empty texts on cancel); the
// dialogs' style word.
extern "C" {
PLAT_EXPORT void* GetDialogSettings(int saveAs, const char* title, const char* fileName, const char* pattern);
// The source types, and the filter group, of settings GetDialogSettings made.
PLAT_EXPORT void SetDialogSourceTypes(void* settings, const char* types);
PLAT_EXPORT void SetDialogFilterGroup(void* settings, const char* name, const char* group);
// The object type a database-object choice lists ("*MSGF", "*TBL": that
// library's objects of the type, one of them the choice), and the dialog's
// help table with its extra style value, kept in the settings.
PLAT_EXPORT void SetDialogObjectType(void* settings, const char* type);
PLAT_EXPORT void SetDialogHelp(void* settings, unsigned long helpTable, unsigned long extraStyle);
PLAT_EXPORT int GetDialog(IWindow* owner, void* settings, char* name, unsigned nameSize, char* kind,
                          unsigned kindSize);
PLAT_EXPORT unsigned long GetDialogDefaultStyle();
}
