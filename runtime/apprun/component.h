// A component: one unit of a generated application, opened from its
// executable part definitions, with its language library and its place in
// the tree of components under the run time's root. Work that must not run
// inside the caller's own event (closing children) is posted to the
// component and done afterwards from the application's loop.
#pragma once

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/classlib/gui/ihelpwin.h"
#include "runtime/apprun/definitions.h"
#include "runtime/apprun/mastertable.h"
#include "runtime/apprun/rtobject.h"
#include "runtime/partrun/partlibrary.h"

namespace apprun {

class LanguageLibrary;
class ComponentPart;
class PartFactory;
class PartObject;
class AttributeExchangeServer;

class Component : public QObject, public partrun::ComponentObject {
public:
  enum State : unsigned char { Constructed = 0, Opening = 1, Open = 2, Closing = 3 };

  // The root: open, named "ROOT", "ROOT".
  Component();
  // executableName: the application's name on the exchange server.
  Component(const std::string& name, const std::string& qualifier, const std::string& executableName,
            Component* root, Component* parent, PartFactory* factory);
  ~Component() override;

  const std::string& name() const { return name_; }
  const std::string& qualifier() const { return qualifier_; }
  State state() const { return state_; }
  bool isRoot() const { return root_ == this; }
  Component* parent() const { return parent_; }

  void addChild(Component* child) { children_.push_back(child); }
  void removeChild(Component* child);
  // Depth first below this component, each before its children.
  Component* findComponent(const std::string& name, const std::string& qualifier) const;
  bool contains(const Component* other) const;

  // Opens from NAME.DUV found in `folders`: 0 or the first failing step's code.
  std::int32_t open(LanguageLibrary* library, const std::vector<std::filesystem::path>& folders,
                    void* parameters, std::uint32_t length);
  // The close check from the root: 0, 27 or 45.
  std::int32_t checkClose(const Component* target, const Component* caller, std::int32_t* callerCloses,
                          bool* found);
  void markClosing(std::int32_t closedByAncestor);
  void requestClose();

  // "*COMPONENT" answers the component part; null when the pair names nothing.
  RtObject* partFromName(const std::string& windowName, const std::string& partName) const;
  const Definitions& definitions() const { return definitions_; }
  // The root of the component's part tree ("ROOT"); null before it is built.
  PartObject* partTree() const { return rootPart_.get(); }
  const std::vector<std::filesystem::path>& folders() const { return folders_; }
  // Creates the part (and, for a window, its parts) and sends it "CREATE":
  // 0, 29 (not defined) or the creation's code.
  std::int32_t createPart(const std::string& windowName, const std::string& partName, RtObject** out);
  void endApplication();
  // Destroys the part's live side later, from the loop, once no event
  // routing of this component is under way.
  void postPartDestroy(PartObject* part);

  // What the part libraries call.
  std::int32_t processEvent(controlkit::DEvent& event) override;
  std::int32_t findPart(const char* windowName, const char* partName, controlkit::DControl** part) override;
  IString resolveText(const IString& text) override;
  IString symbolicMessageText(const IString& text) override { return IString(messageTextOf(text.c_str())); }
  IString messageText(std::uint32_t number) override;
  std::int32_t registerLink(controlkit::DControl* source, const char* windowName, const char* partName) override;
  // A part's live side made or about to go: the links waiting for it are
  // made, a destroyed part's are forgotten.
  void partCreated(PartObject* part);
  void partDestroyed(PartObject* part);
  void showMessage(const char* text, char buttons, char* result) override;
  void showMessageById(std::uint32_t id, char buttons, char* result, const char* messageFile,
                       const partrun::MessageInserts& inserts) override;
  void setMessageHeader(const IString& header) override { messageHeader_ = header.str(); }
  bool selectionBoxShown() override;
  // The numbers string resource 1 of the component's resource library
  // lists (without that string, the panels of the help); help from NAME.HLP
  // beside the definitions, in the platform's help window.
  bool isListedNumber(std::uint32_t number) override;
  IString helpFileName() override;
  void showHelp(std::uint32_t panel) override;
  IString helpPanelText(std::uint32_t panel) override;
  bool closeWindowPart(controlkit::PartObject* window, bool endApplication) override;
  std::int32_t destroyPart(controlkit::DControl* part) override;
  void activatePart(const IString& windowName, std::uint32_t partId) override;
  // The help window (null without help).
  IHTMLHelpWindow* helpWindow() const { return helpWindow_.get(); }
  // The component's resource library: NAME.res found as the definitions
  // are, else the library of the component's name wherever the platform
  // keeps resource libraries.
  const std::string& resourceLibrary() const { return resourceLibrary_.empty() ? name_ : resourceLibrary_; }
  // The owner of a message box: the frame above the window with the focus,
  // else above the window of the part whose action subroutine runs.
  PLAT_TEST_EXPORT IWindow* activeFrame();
  IString componentName() override { return IString(name_); }
  std::vector<std::filesystem::path> searchFolders() override { return folders_; }
  // The application's table of listened-to events: the root's.
  partrun::SourceEventTable* sourceEventTable() override { return &(root_ ? root_ : this)->sourceEvents_; }
  // A component reference's attribute, through the run time's interface.
  std::int32_t referencedType(const partrun::AttributeReference& at, unsigned char& type) override;
  std::int32_t queryReferenced(const partrun::AttributeReference& at, VUV_ATTR_TYPE type, void* value) override;
  std::int32_t setReferenced(const partrun::AttributeReference& at, VUV_ATTR_TYPE type, const void* value) override;

  void tellListeners(controlkit::DEvent& event);
  // Message texts: the file argument is "NAME.txm " and the component
  // part's message file; a reference is "*MSGnnnn", "^TEXT" of a message
  // reference, or the name of a message box definition.
  PLAT_TEST_EXPORT std::string messageFileArgument() const;
  std::string messageText(const std::string& files, std::uint32_t id, const std::vector<std::string>& inserts) const;
  std::string queryMessageText(std::uint32_t id) const;
  std::uint32_t queryMessageBoxNumber(std::string& name) const;
  // The message box a text names, when it names one: "*MSG" and one to four
  // digits, or "*" and the name of one of the component's definitions (the
  // text's surrounding blanks aside). `component` may be null: only the
  // first form is known then.
  static std::optional<std::uint32_t> messageBoxNamedBy(const Component* component, const char* text);
  // Valid until the next call.
  PLAT_TEST_EXPORT const char* messageTextOf(const char* reference);
  // The message boxes of the C interface: 0, 10 or 27 (closing), 35 (a
  // definition's buttons or modality out of its list), 98.
  std::int32_t systemMessageBox(const std::string& file, std::uint32_t id, char iconKind, std::uint32_t buttons,
                                const std::vector<std::string>& inserts, std::uint32_t* result);
  std::int32_t messageBoxWithTitle(std::uint32_t boxId, char iconKind, std::uint32_t buttons, const std::string& text,
                                   const std::vector<std::string>& inserts, std::uint32_t* result, const char* title);
  // The selection box over the items' texts: 0 or 27; the chosen item's
  // place (from 0) in result.
  std::int32_t systemSelectionBox(const std::string& file, std::uint32_t promptId, std::uint32_t number,
                                  const std::vector<std::uint32_t>& itemIds, const std::vector<std::string>& inserts,
                                  std::int32_t* result);
  bool messageBoxShowing() const { return messageBoxShowing_; }
  bool modalDialogShowing() const { return modalDialogShowing_; }

protected:
  bool event(QEvent* e) override;

private:
  void deleteChild(Component* child);
  void openHelp();
  void readListedNumbers();
  std::int32_t buildParts();
  std::int32_t definedMessageBox(std::uint32_t boxId, char iconKind, std::uint32_t buttons,
                                 const std::vector<std::string>& inserts, std::uint32_t* result,
                                 const std::string& title);
  std::int32_t numberActionLinks(const std::vector<PartObject*>& made);
  void showPartMessage(const std::string& text, char buttons, char* result);

  // The links parts asked for by name, made as their targets come and go.
  MasterSlaveTable masters_;

  State state_ = Constructed;
  Component* parent_ = nullptr;
  Component* root_ = nullptr;
  std::string name_;
  std::string qualifier_;
  LanguageLibrary* library_ = nullptr;
  std::unique_ptr<ComponentPart> componentPart_;
  std::unique_ptr<AttributeExchangeServer> exchange_;
  PartFactory* factory_ = nullptr;
  std::unique_ptr<PartObject> rootPart_;
  int routingDepth_ = 0;
  PartObject* destroyAfterRouting_ = nullptr;
  PartObject* destroyAfterBox_ = nullptr;  // asked for while the box with title showed in a routing
  Definitions definitions_;
  std::vector<Component*> children_;
  std::vector<std::filesystem::path> folders_;  // where the definitions and message files come from
  std::string lastText_;
  std::string messageHeader_;  // above every message a part shows
  bool messageBoxShowing_ = false;
  bool modalDialogShowing_ = false;
  std::unique_ptr<IHTMLHelpWindow> helpWindow_;
  std::string helpFile_;
  std::string resourceLibrary_;  // empty: the library of the component's name
  std::optional<std::set<std::uint32_t>> listedNumbers_;  // none: the library has no string 1
  IWindowHandle messageOwner_;
  partrun::SourceEventTable sourceEvents_;  // the root's serves the application
};

// How often the last component's close asked the application's loop to end.
unsigned applicationEndRequests();

// The posted requests of a component.
inline constexpr int kDeleteChildrenMessage = 2024;
inline constexpr int kDestroyPartMessage = 2037;

}  // namespace apprun
