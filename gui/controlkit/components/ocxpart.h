// The OCX part: a window holding one control of the control registry, the
// process-wide centre of a project's OCX parts and their ".VCX" storage
// file, and the type information the settings pages show.
//
// The ".VCX" file is a text file of ours (no other tool reads it): the line
// "VCX 1", then one section a part, "[ID]" (the part's window id) followed
// by the control's "name=value" lines, a blank line ending the section.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/controlkit/components/ocxinfo.h"
#include "gui/controlkit/components/ocxsite.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/ocx/ocxautomation.h"
#include "platform/ocx/ocxregistry.h"
#include "platform/win/exports.h"

namespace controlkit {

class AOCXPart;

class PLAT_EXPORT AOCXException : public std::runtime_error {
public:
  explicit AOCXException(const std::string& why) : std::runtime_error(why) {}
};

class PLAT_EXPORT OCXCenter {
public:
  OCXCenter(const IString& path, const IString& name, int newProject, int designMode);
  ~OCXCenter();
  static OCXCenter* getOCXCenter();

  void setProjectInfo(const IString& path, const IString& name, int designMode);
  // Each sets its field only; the project's file is looked for again by
  // findProjectFullpath (or setProjectInfo).
  void setDesignMode(int on) { designMode_ = on; }
  void setNewProject(int on) { newProject_ = on; }
  void setProjectPath(const IString& path) { path_ = path.c_str(); }
  void setProjectName(const IString& name) { file_ = std::string(name.c_str()) + ".VCX"; }
  const std::string& projectPath() const { return path_; }
  // Where a generated application looks for its project's file, in order,
  // before the current folder: its own folders, the program's first.
  void setSearchFolders(std::vector<std::filesystem::path> folders) { searchFolders_ = std::move(folders); }
  int findProjectFullpath();
  // Opens (or, for a new project, starts) the storage once.
  void initializeOcxCenter();
  void openStorage();
  // Writes every part and the storage; throws AOCXException when the file
  // cannot be written.
  void save();
  void saveAs(const IString& path, const IString& name);
  void closeProject();
  void deleteStorage(unsigned long id);
  void ocxPartCreated(AOCXPart* part);
  void ocxPartRemoved(AOCXPart* part);

  bool hasStorage() const { return open_; }
  int isNewProject() const { return newProject_; }
  int designMode() const { return designMode_; }
  const std::string& projectFullPath() const { return fullPath_; }
  const std::string& projectFile() const { return file_; }
  const std::vector<AOCXPart*>& parts() const { return parts_; }
  // A part's stored state; empty when it has none.
  std::string partState(unsigned long id) const;
  bool hasPartState(unsigned long id) const { return states_.count(id) != 0; }
  // The ProgID of the control a stored part holds; empty when the storage
  // does not tell (files written before the class was kept).
  std::string partClass(unsigned long id) const;
  void setPartState(unsigned long id, const std::string& state, const std::string& progId = std::string());
  void removePartState(unsigned long id);

  // One part's section of the storage: its control class and its state.
  struct StoredPart {
    std::string progId;
    std::string state;
    bool operator==(const StoredPart&) const = default;
  };
  // The text of a storage and back; parsing throws AOCXException. Files of
  // the first version ("VCX 1") keep no control class and still read.
  static std::string formatStorage(const std::map<unsigned long, StoredPart>& parts);
  static std::map<unsigned long, StoredPart> parseStorage(const std::string& text);

private:
  void write(const std::string& file);
  std::string path_, file_, fullPath_;
  int newProject_, designMode_;
  bool open_ = false;
  std::map<unsigned long, StoredPart> states_;
  std::vector<AOCXPart*> parts_;
  std::vector<std::filesystem::path> searchFolders_;
};

// The Insert Object dialog: a modal dialog titled "Insert Object" that
// lists the registered controls to create one new ("Create New" is the only
// choice; there are no files and no links to insert). Answers the ProgID
// chosen, empty when the user cancelled.
class PLAT_EXPORT OCXInsertObjectDialog {
public:
  static constexpr unsigned long listId = 1, okId = 2, cancelId = 3;
  // owner: the part's window, or null.
  static std::string choose(IWindow* owner);
  // The dialog while it is up, else null.
  static IFrameWindow* showing();
};
// What chooses the control of a new part without one; the dialog unless set
// (null sets it back).
using InsertObjectChooser = std::function<std::string(IWindow* owner)>;
PLAT_EXPORT void setInsertObjectChooser(InsertObjectChooser chooser);

// The control's property pages as a modal dialog: one row a property of
// the page, its name and its value to edit, with "OK", "Cancel" and
// "Apply". The dialog is titled "<control> Properties" ("Gauge
// Properties") and stands at (10, 10) of the screen. Apply and OK write
// the changed values to the control in the order of the page; a value the
// control refuses is named in the dialog's message line and keeps the
// dialog up with that field focused.
class PLAT_EXPORT OCXPropertyFrame {
public:
  static constexpr unsigned long okId = 2, cancelId = 3, applyId = 4, messageId = 5, firstFieldId = 10;
  // Answers 1 when it was closed with OK, else 0.
  static int show(AOCXPart& part);
  // The dialog while it is up, else null.
  static IFrameWindow* showing();
};

// A value type's text, as the settings pages show it.
PLAT_EXPORT std::string typeText(ocx::VarType type);

class PLAT_EXPORT AOCXPart : public IWindow {
public:
  // Makes the control of the ProgID (or class id) in a document of its
  // own; a part the project's storage has loads its state from there, a
  // new one is written to it at once. The container frame is the one given,
  // else one of the part's own for the frame window that holds it. Throws
  // AOCXException for a control that is not registered. A new part without
  // a ProgID asks the user for its control (the Insert Object dialog);
  // cancelling it throws AOCXException, and nothing is stored.
  AOCXPart(unsigned long id, IWindow* parent, IWindow* owner, const std::string& progId, const IRectangle& rect,
           OCXFrame* frame = nullptr);
  ~AOCXPart() override;

  // The control while the part holds one (after unloadControl or
  // terminate it has none until openObject).
  ocx::Control& control() const { return *control_; }
  bool hasControl() const { return control_ != nullptr; }
  // The control's automation face; null without control.
  ocx::Dispatch* automation() const { return dispatch_.get(); }
  const ocx::TypeLibrary& typeInfo() const { return *library_; }
  std::vector<std::string> propertyNames() const;
  std::vector<std::string> methodNames() const;
  std::vector<std::string> eventNames() const;
  // "name(type param, ...) : type" of a method, for the settings pages.
  std::string methodDescription(const std::string& name) const;
  std::string eventsClassId() const { return typeInfo().eventsId; }

  // By name, values as text; AOCXException for an unknown name, a value
  // the control refuses, or a part without control.
  std::string property(const std::string& name) const;
  void setProperty(const std::string& name, const std::string& value);
  std::string invokeMethod(const std::string& name, const std::vector<std::string>& arguments);

  // Set when the control comes in: 1 when it has property pages.
  void checkPropertyPages();
  int hasPropertyPages() const { return hasPages_ == 1 ? 1 : 0; }
  // The page's rows: property name and its value.
  std::vector<std::pair<std::string, std::string>> propertyPage() const;
  // The property pages as a dialog (OCXPropertyFrame); nothing without
  // pages. Answers 1 when closed with OK.
  int showPropertyPages();

  // The type information of the control in the part's document; null and
  // 0 without document or type information.
  OCXEventInfo* const* getEventList() const;
  OCXMethodInfo* const* getMethodList() const;
  OCXPropertyInfo* const* getPropertyList() const;
  unsigned numOfEvents() const;
  unsigned numOfMethods() const;
  unsigned numOfProperties() const;
  OCXPropertyInfo* getOCXPropertyInfo(IString name) const;
  OCXMethodInfo* getOCXMethodInfo(IString name) const;
  // The identifier of the control's default event interface (all zero when
  // it has none); AOCXException for a part without document.
  std::string getEventsClassId() const;
  // Calls a method from a text: its name, then its arguments, separated by
  // commas, blanks around each left out ("Step, 30"). A name no method has,
  // or a count of arguments its method does not take, does nothing. The
  // method's text result becomes the part's method result.
  IString invokeMethod(IString call);
  const IString& methodResult() const { return methodResult_; }

  // The document and the control: made (a loaded part's control takes its
  // stored state; a new one is written to the storage at once) or deleted.
  // openObject throws AOCXException when the document has no site.
  void openObject();
  void createDoc(int);
  void unloadControl();
  // Where the control's events go: kept by the part and given to every
  // control it loads, so that a control loaded again after an unload still
  // reports its events.
  void setEventSink(ocx::Control::EventSink sink);
  // Saves the control into the part's section, then unloads it.
  void terminate();

  void saveObject();
  // Terminates the part and removes its section from the project's storage;
  // the destructor does not save it again.
  void deleteStorage();
  IWindow* controlWindow() const { return window_.get(); }
  unsigned long partId() const { return id_; }

  // Null when the control could not take its stored state.
  OCXDocument* document() const { return document_.get(); }
  OCXFrame* containerFrame() const { return frame_; }
  // Activates the control in place in the part's window, the frame's other
  // part going inactive; deactivating hides it from the frame again.
  void activateControl();
  void deactivateControl();
  // Activates the control in place without making it the frame's active
  // part; hiding ends the activation and hides the control's window. In a
  // generated application a double click of mouse button 1 on the part
  // shows the control again and activates it (the designer's own handlers
  // take the part's clicks there).
  void selectObject(IEvent& event);
  void hideObject(IEvent& event);
  // The active control's accelerators and context-help mode (the frame
  // asks through these).
  bool translateAccelerator(const IKeyboardEvent& key);
  void contextSensitiveHelp(bool on);

private:
  void makeControlWindow();
  void repaintControl();
  void stopHandlingClicks();
  static std::unique_ptr<ocx::Control> makeControl(unsigned long id, IWindow* parent, const std::string& progId);
  unsigned long id_;
  std::unique_ptr<OCXFrame> ownFrame_;
  OCXFrame* frame_ = nullptr;
  std::unique_ptr<OCXDocument> document_;
  const ocx::TypeLibrary* library_ = nullptr;
  std::unique_ptr<ocx::Control> control_;
  ocx::Control::EventSink sink_;  // given to every control loaded
  std::unique_ptr<ocx::Dispatch> dispatch_;
  std::unique_ptr<IWindow> window_;
  IRectangle rect_;
  bool storageDeleted_ = false;
  int hasPages_ = 0;
  IString methodResult_;
  std::unique_ptr<IHandler> mouseHandler_;
  std::unique_ptr<IHandler> paintHandler_;
  std::unique_ptr<IHandler> resizeHandler_;
};

}  // namespace controlkit
