// The build time's view of a component's executable part definitions: the
// errors, the part registration table and the part libraries, the part entry
// line, the part nodes and their trees, the part tree manager with the
// header records, and the reader of the ".DUV" file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/exports.h"
#include "platform/win/library.h"
#include "runtime/apprun/asciifile.h"
#include "runtime/partrun/partinterface.h"
#include "runtime/partrun/partlibrary.h"

namespace apprun {
class DefinitionsFile;
}

namespace appvalidate {

using apprun::DuvException;
using apprun::DuvExBadInput;
using apprun::DuvExBadRegTable;
using apprun::DuvExBadVendorDLL;
using apprun::DuvExBadVendorType;
// The errors of the build time besides the run time's.
class PLAT_TEST_EXPORT DuvExBadODF : public DuvException {
  using DuvException::DuvException;
};
class PLAT_TEST_EXPORT DuvExResources : public DuvException {
  using DuvException::DuvException;
};
class PLAT_TEST_EXPORT DuvExInternal : public DuvException {
  using DuvException::DuvException;
};
class PLAT_TEST_EXPORT DuvExBadVendorDLLProcName : public DuvException {
  using DuvException::DuvException;
};

using partrun::PControl;
using partrun::TControl;

// --- the registration table and the part libraries

struct VendorRegistryEntry {
  std::string libraryName;
  std::string reservedText;
  std::string interfaceText;
  std::string className;
  std::string kind;
};

class PLAT_TEST_EXPORT VendorRegistry {
public:
  // Reads the table and its includes from the application's folders.
  explicit VendorRegistry(const std::string& fileName);
  // Null when the table names no such class.
  const char* queryLibraryName(const std::string& className) const;
  const char* queryKind(const std::string& className) const;
  const char* queryInterfaceText(const std::string& className) const;
  const std::vector<VendorRegistryEntry>& entries() const { return entries_; }

private:
  void read(const std::string& fileName, std::vector<std::string>& open);
  const VendorRegistryEntry* find(const std::string& className) const;
  std::string fileName_;
  std::vector<VendorRegistryEntry> entries_;
};

// What a dynamic part is made from: its part object, its parent's window
// name, its parent and owner parts, its component and the options.
struct DynamicPartArguments {
  partrun::PartObject* partObject = nullptr;
  std::string parentName;
  controlkit::DControl* parent = nullptr;
  controlkit::DControl* owner = nullptr;
  partrun::ComponentObject* component = nullptr;
  CREATEDCONTROLOPTIONS* options = nullptr;
};

class PLAT_TEST_EXPORT VendorPartLibrary {
public:
  virtual ~VendorPartLibrary() = default;
  virtual const char* libraryName() = 0;
  virtual PControl* createPControl(const std::string& className) = 0;
  virtual std::int32_t destroyPControl(PControl* part) = 0;
  // A dynamic part of the class for the part object, as the run time makes
  // one (no build-time operation does).
  virtual controlkit::DControl* createDControl(const std::string& className, const DynamicPartArguments& arguments) = 0;
  virtual std::int32_t destroyDControl(controlkit::DControl* part) = 0;
  virtual TControl* createTControl(const std::string& className) = 0;
  virtual std::int32_t destroyTControl(TControl* descriptor) = 0;
  virtual void* entryPoint(const char* name) = 0;
};

// A part library with the six C entries, loaded by name.
class PLAT_TEST_EXPORT VendorCppLibrary : public VendorPartLibrary {
public:
  explicit VendorCppLibrary(const std::string& name);
  ~VendorCppLibrary() override;
  const char* libraryName() override { return name_.c_str(); }
  PControl* createPControl(const std::string& className) override;
  std::int32_t destroyPControl(PControl* part) override;
  controlkit::DControl* createDControl(const std::string& className, const DynamicPartArguments& arguments) override;
  std::int32_t destroyDControl(controlkit::DControl* part) override;
  TControl* createTControl(const std::string& className) override;
  std::int32_t destroyTControl(TControl* descriptor) override;
  void* entryPoint(const char* name) override;

private:
  std::unique_ptr<plat::Library> library_;
  std::string name_;
  CreateStaticControlFn createStatic_ = nullptr;
  DestroyStaticControlFn destroyStatic_ = nullptr;
  CreatePersistentControlFn createPersistent_ = nullptr;
  DestroyPersistentControlFn destroyPersistent_ = nullptr;
  CreateDynamicControlFn createDynamic_ = nullptr;
  DestroyDynamicControlFn destroyDynamic_ = nullptr;
};

// A part library of the kind "QPX", reached through the outside part
// interface: the object made for the class that first named the library.
class PLAT_TEST_EXPORT VendorQpxLibrary : public VendorPartLibrary {
public:
  VendorQpxLibrary(const std::string& className, const std::string& interfaceText, const std::string& name);
  ~VendorQpxLibrary() override;
  const char* libraryName() override { return name_.c_str(); }
  PControl* createPControl(const std::string& className) override;
  std::int32_t destroyPControl(PControl* part) override;
  controlkit::DControl* createDControl(const std::string& className, const DynamicPartArguments& arguments) override;
  std::int32_t destroyDControl(controlkit::DControl* part) override;
  TControl* createTControl(const std::string& className) override;
  std::int32_t destroyTControl(TControl* descriptor) override;
  void* entryPoint(const char*) override { return nullptr; }

private:
  std::string className_, interfaceText_, name_;
  std::unique_ptr<plat::Library> module_;
  std::unique_ptr<BrightloomPartInterface> interface_;
};

class PLAT_TEST_EXPORT VendorControlManager {
public:
  VendorControlManager();
  ~VendorControlManager();
  VendorPartLibrary& partLibrary(const std::string& className);
  TControl* createTControl(const std::string& className);
  void destroyTControl(TControl* descriptor);
  PControl* createPControl(const std::string& className);
  std::size_t libraryCount() const { return libraries_.size(); }

private:
  std::unique_ptr<VendorRegistry> registry_;
  std::vector<std::unique_ptr<VendorPartLibrary>> libraries_;
};

// A name of two words (a part name, then a class name) is its second word.
std::string partClassName(const std::string& name);

// --- the part entry line

class PLAT_TEST_EXPORT DuvPartEntry {
public:
  explicit DuvPartEntry(const std::string& line);
  const std::string& typeName() const { return typeName_; }
  std::int32_t id() const { return id_; }
  std::int32_t parentId() const { return parentId_; }
  std::size_t numberOfChildren() const { return childIds_.size(); }
  // Positions from 1; DuvExBadInput outside the list.
  std::int32_t childIdAt(std::size_t position) const;

private:
  std::string typeName_;
  std::int32_t id_ = 0;
  std::int32_t parentId_ = 0;
  std::vector<std::int32_t> childIds_;
};

// --- the part tree

class GUIDOManagerBT;

class PLAT_TEST_EXPORT PersistentPartNode {
public:
  PersistentPartNode(VendorControlManager& vendors, GUIDOManagerBT& tree, const DuvPartEntry& entry,
                     const std::string& record);
  ~PersistentPartNode();
  PersistentPartNode(const PersistentPartNode&) = delete;
  PersistentPartNode& operator=(const PersistentPartNode&) = delete;

  // The persistent part, made and restored on first use.
  PControl* control();
  std::int32_t id();
  std::int32_t parentId() const;
  void markSubtree();
  bool marked() const { return marked_; }
  PersistentPartNode* parent() const { return parent_; }
  std::size_t numberOfChildren() const;
  // Positions from 1; null for 0 or beyond the linked children.
  PersistentPartNode* childAt(std::size_t position) const;
  void addChild(PersistentPartNode* child);
  void setParent(PersistentPartNode* parent) { parent_ = parent; }
  bool linked() const { return linked_; }
  void setLinked() { linked_ = true; }

private:
  bool marked_ = false;
  bool linked_ = false;  // in a parent's children (owned there)
  PControl* persistentPart_ = nullptr;
  std::unique_ptr<DuvPartEntry> entry_;
  std::unique_ptr<std::string> record_;
  VendorControlManager& vendors_;
  GUIDOManagerBT& tree_;
  PersistentPartNode* parent_ = nullptr;
  std::vector<PersistentPartNode*> children_;
};

struct WindowPartList {
  PersistentPartNode* window = nullptr;
  std::vector<PersistentPartNode*> parts;  // the window first, then its parts in file order
  void buildTree(PersistentPartNode* node, std::vector<PersistentPartNode*>& visiting);
};

struct MessageBoxEntry {
  std::uint32_t number = 0;
  std::array<std::uint32_t, 6> values{};
};
struct MessageReferenceEntry {
  std::uint32_t number = 0;
  std::string text;
};

// The part tree manager of one component: the header records, the parts
// filed per window and linked into trees, the lookups; the tree through
// which persistent parts reach their children.
class PLAT_TEST_EXPORT GUIDOManagerBT : public partrun::PControlTree {
public:
  explicit GUIDOManagerBT(VendorControlManager& vendors);
  ~GUIDOManagerBT() override;

  void parseHeaderLine(const std::string& line);
  const std::array<std::uint32_t, 4>& versionNumbers() const { return version_; }
  std::size_t numberOfActionLinkParts() const { return actionLinkPartIds_.size(); }
  std::uint32_t actionLinkPartAt(std::size_t position) const { return actionLinkPartIds_.at(position - 1); }
  const std::vector<MessageBoxEntry>& messageBoxes() const { return messageBoxes_; }
  const std::vector<MessageReferenceEntry>& messageReferences() const { return messageReferences_; }
  // The names of the window's parts, each followed by one blank.
  std::string partNamesOfWindow(const std::string& windowName);

  void addPart(const DuvPartEntry& entry, const std::string& record);
  void buildTrees();
  std::size_t numberOfWindows() const { return windowLists_.size(); }
  PersistentPartNode* windowAt(std::size_t position) const { return windowLists_.at(position - 1)->window; }
  PersistentPartNode* partById(std::int32_t id);
  PersistentPartNode* partByName(const std::string& windowName, const std::string& partName);
  PersistentPartNode* partOfControl(PControl* control);
  static PersistentPartNode* topLevelPart(PersistentPartNode* node);

  // The tree of the persistent parts: parent, children by position from 1.
  PControl* queryParent(PControl* control) override;
  std::size_t queryNumberOfChildren(PControl* control) override;
  PControl* queryChild(PControl* control, std::size_t position) override;

private:
  VendorControlManager& vendors_;
  std::vector<MessageBoxEntry> messageBoxes_;
  std::vector<MessageReferenceEntry> messageReferences_;
  std::vector<std::uint32_t> actionLinkPartIds_;
  std::array<std::uint32_t, 4> version_{};
  std::vector<std::unique_ptr<WindowPartList>> windowLists_;
  std::vector<std::unique_ptr<PersistentPartNode>> nodes_;  // every node (the tree links do not own)
};

// The process-wide state of the reader: the part libraries' manager and
// the folder of the running program.
PLAT_TEST_EXPORT void duvInitialize();
PLAT_TEST_EXPORT void duvTerminate();
PLAT_TEST_EXPORT VendorControlManager* vendorControlManager();

// The reader of a component's ".DUV" file into its part tree manager.
class PLAT_TEST_EXPORT DuvManager {
public:
  DuvManager();
  virtual ~DuvManager();
  // A name with a folder is read as named; a bare name is looked for in the
  // application's folders.
  void load(const std::string& fileName);
  GUIDOManagerBT& parts() { return *guido_; }

private:
  void parse(apprun::DefinitionsFile& file);
  std::unique_ptr<GUIDOManagerBT> guido_;
};

}  // namespace appvalidate
