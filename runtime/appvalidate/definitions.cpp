#include "runtime/appvalidate/definitions.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>

#include "gui/controlkit/definitionstext.h"
#include "gui/controlkit/events/eventrouter.h"
#include "platform/win/error.h"
#include "platform/win/paths.h"
#include "runtime/apprun/definitions.h"
#include "runtime/apprun/registry.h"

namespace appvalidate {

namespace {

constexpr std::size_t kTableLineBuffer = 5120;

std::vector<std::string> whiteWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Numbers are read as a 32-bit strtol/strtoul reads them: a value beyond the
// range saturates instead of wrapping.
std::int64_t wideWord(const std::string& word) {
  return static_cast<std::int64_t>(std::strtoll(word.c_str(), nullptr, 10));
}

std::uint32_t unsignedWord(const std::string& word) {
  constexpr std::int64_t kMax = std::numeric_limits<std::uint32_t>::max();
  const std::int64_t v = wideWord(word);
  // A negative value within range is negated as an unsigned number, as strtoul does.
  return v > kMax || v < -kMax ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(v);
}

std::int32_t signedWord(const std::string& word) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(wideWord(word), std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

std::unique_ptr<VendorControlManager>& managerCell() {
  static std::unique_ptr<VendorControlManager> manager;
  return manager;
}

// The component's definitions and the registration table: the folder the
// build runs in (the project's), then the application's folders.
std::vector<std::filesystem::path> definitionFolders() {
  std::vector<std::filesystem::path> folders;
  std::error_code ec;
  if (auto here = std::filesystem::current_path(ec); !ec) folders.push_back(here);
  for (auto& folder : apprun::applicationFolders()) folders.push_back(folder);
  return folders;
}

// Part libraries: the application's folders only, never the build's folder.
std::vector<std::filesystem::path> libraryFolders() { return apprun::applicationFolders(); }

}  // namespace

std::string partClassName(const std::string& name) {
  const std::vector<std::string> w = whiteWords(name);
  return w.size() > 1 ? w[1] : name;
}

// --- the registration table

VendorRegistry::VendorRegistry(const std::string& fileName) : fileName_(fileName) {
  std::vector<std::string> open;
  read(fileName, open);
}

void VendorRegistry::read(const std::string& fileName, std::vector<std::string>& open) {
  // Tables come from the application's folders only; an include that is
  // already being read (a cycle) is a damaged table.
  const auto path = apprun::findApplicationFile(fileName, definitionFolders());
  if (!path) throw DuvExBadRegTable("vendreg", __LINE__);
  const std::string canonical = std::filesystem::weakly_canonical(*path).string();
  if (std::find(open.begin(), open.end(), canonical) != open.end())
    throw DuvExBadRegTable("vendreg", __LINE__);
  std::unique_ptr<apprun::AsciiFile> file;
  try {
    file = std::make_unique<apprun::AsciiFile>(path->string());
  } catch (const DuvExBadInput&) {
    throw DuvExBadRegTable("vendreg", __LINE__);
  }
  open.push_back(canonical);
  std::string line;
  while (true) {
    const auto got = file->readLine(line, kTableLineBuffer);
    if (got == apprun::AsciiFile::Line::End) break;
    if (got == apprun::AsciiFile::Line::TooLong) throw DuvExBadRegTable("vendreg", __LINE__);
    const std::vector<std::string> w = whiteWords(line);
    if (!line.empty() && line[0] == '#') {
      if (w.empty() || w[0] != "#include") continue;  // a comment
      if (w.size() != 2) throw DuvExBadRegTable("vendreg", __LINE__);
      std::string name = w[1];
      name.erase(0, name.find_first_not_of('"'));
      while (!name.empty() && name.back() == '"') name.pop_back();
      read(name, open);
      continue;
    }
    if (w.size() < 3) throw DuvExBadRegTable("vendreg", __LINE__);
    VendorRegistryEntry entry;
    entry.className = w[0];
    entry.libraryName = w[1];
    entry.kind = w[2];
    if (w.size() > 3) entry.reservedText = w[3];
    if (w.size() > 4) entry.interfaceText = w[4];
    entries_.push_back(std::move(entry));
  }
  open.pop_back();
}

const VendorRegistryEntry* VendorRegistry::find(const std::string& className) const {
  const std::string name = partClassName(className);
  for (const VendorRegistryEntry& e : entries_)
    if (e.className == name) return &e;
  return nullptr;
}

const char* VendorRegistry::queryLibraryName(const std::string& className) const {
  const VendorRegistryEntry* e = find(className);
  return e ? e->libraryName.c_str() : nullptr;
}

const char* VendorRegistry::queryKind(const std::string& className) const {
  const VendorRegistryEntry* e = find(className);
  return e ? e->kind.c_str() : nullptr;
}

const char* VendorRegistry::queryInterfaceText(const std::string& className) const {
  const VendorRegistryEntry* e = find(className);
  return e ? e->interfaceText.c_str() : nullptr;
}

// --- the part libraries

VendorCppLibrary::VendorCppLibrary(const std::string& name) : name_(name) {
  // The library comes from the application's folders only.
  const auto file = apprun::findApplicationLibrary(name, libraryFolders());
  if (!file) throw DuvExBadVendorDLL("vendllcp", __LINE__);
  try {
    library_ = std::make_unique<plat::Library>(file->string());
  } catch (...) {
    library_.reset();
    throw DuvExBadVendorDLL("vendllcp", __LINE__);
  }
  // A missing entry is a bad library, as a null one is.
  try {
    createStatic_ = library_->proc<CreateStaticControlFn>("createStaticControl");
    destroyStatic_ = library_->proc<DestroyStaticControlFn>("destroyStaticControl");
    createPersistent_ = library_->proc<CreatePersistentControlFn>("createPersistentControl");
    destroyPersistent_ = library_->proc<DestroyPersistentControlFn>("destroyPersistentControl");
    createDynamic_ = library_->proc<CreateDynamicControlFn>("createDynamicControl");
    destroyDynamic_ = library_->proc<DestroyDynamicControlFn>("destroyDynamicControl");
  } catch (const plat::Error&) {
    createStatic_ = nullptr;
  }
  if (!createStatic_ || !destroyStatic_ || !createPersistent_ || !destroyPersistent_ || !createDynamic_ ||
      !destroyDynamic_) {
    library_.reset();
    throw DuvExBadVendorDLL("vendllcp", __LINE__);
  }
}

VendorCppLibrary::~VendorCppLibrary() = default;

namespace {
template <class T>
T* created(std::int32_t rc, T* made) {
  if (rc == 0 && made) return made;
  if (rc == 2) throw DuvExBadVendorType("vendllcp", __LINE__);
  throw DuvExResources("vendllcp", __LINE__);
}
}  // namespace

TControl* VendorCppLibrary::createTControl(const std::string& className) {
  TControl* made = nullptr;
  const std::int32_t rc = createStatic_(className.c_str(), &made);
  return created(rc, made);
}

PControl* VendorCppLibrary::createPControl(const std::string& className) {
  PControl* made = nullptr;
  const std::int32_t rc = createPersistent_(className.c_str(), &made);
  return created(rc, made);
}

controlkit::DControl* VendorCppLibrary::createDControl(const std::string& className,
                                                      const DynamicPartArguments& a) {
  controlkit::DControl* made = nullptr;
  const std::int32_t rc = createDynamic_(className.c_str(), a.partObject, a.parentName.c_str(), a.parent, a.owner,
                                         a.component, &made, a.options);
  return created(rc, made);
}

std::int32_t VendorCppLibrary::destroyDControl(controlkit::DControl* part) {
  destroyDynamic_(part);
  return 0;
}

std::int32_t VendorCppLibrary::destroyTControl(TControl* descriptor) {
  destroyStatic_(descriptor);
  return 0;
}

std::int32_t VendorCppLibrary::destroyPControl(PControl* part) {
  destroyPersistent_(part);
  return 0;
}

void* VendorCppLibrary::entryPoint(const char* name) {
  if (!name) throw DuvExBadVendorDLLProcName("vendllcp", __LINE__);
  if (!library_) return nullptr;
  try {
    return library_->proc(name);
  } catch (const plat::Error&) {
    return nullptr;
  }
}

VendorQpxLibrary::VendorQpxLibrary(const std::string& className, const std::string& interfaceText,
                                   const std::string& name)
    : className_(className), interfaceText_(interfaceText), name_(name) {
  // The outside part interface comes from the application's folders only.
  const auto file = apprun::findApplicationLibrary(kPartInterfaceLibrary, libraryFolders());
  if (!file) throw DuvExBadVendorDLL("vendqpx", __LINE__);
  try {
    module_ = std::make_unique<plat::Library>(file->string());
  } catch (...) {
    throw DuvExBadVendorDLL("vendqpx", __LINE__);
  }
  NewPartInterfaceFn make = nullptr;
  try {
    make = module_->proc<NewPartInterfaceFn>("newPartInterface");
  } catch (const plat::Error&) {
    throw DuvExBadVendorDLL("vendqpx", __LINE__);
  }
  if (make) interface_.reset(make(className_.c_str(), interfaceText_.c_str(), name_.c_str(), 0));
  if (!interface_) throw DuvExBadVendorDLL("vendqpx", __LINE__);
}

// The interface object goes before the library that made it.
VendorQpxLibrary::~VendorQpxLibrary() { interface_.reset(); }

TControl* VendorQpxLibrary::createTControl(const std::string&) {
  TControl* made = nullptr;
  const std::int32_t rc = interface_->createTControl(&made);
  return created(rc, made);
}

PControl* VendorQpxLibrary::createPControl(const std::string&) {
  PControl* made = nullptr;
  const std::int32_t rc = interface_->createPControl(&made);
  return created(rc, made);
}

// The part's name and number come from its persistent part.
controlkit::DControl* VendorQpxLibrary::createDControl(const std::string&, const DynamicPartArguments& a) {
  PControl* persistent = a.partObject ? a.partObject->persistentPart() : nullptr;
  if (!persistent) throw DuvExBadVendorType("vendqpx", __LINE__);
  const char* partName = persistent->queryStringAttribute("PARTNAME", 0);
  std::string window = a.parentName, part = partName ? partName : "";
  controlkit::DControl* made = nullptr;
  const std::int32_t rc =
      interface_->createDControl(a.partObject, persistent, window.data(), part.data(),
                                 persistent->queryULongAttribute("ID", 0), a.parent, a.owner, a.component, a.options,
                                 &made);
  return created(rc, made);
}

std::int32_t VendorQpxLibrary::destroyDControl(controlkit::DControl* part) { return interface_->destroyDControl(part); }

std::int32_t VendorQpxLibrary::destroyTControl(TControl* descriptor) { return interface_->destroyTControl(descriptor); }
std::int32_t VendorQpxLibrary::destroyPControl(PControl* part) { return interface_->destroyPControl(part); }

VendorControlManager::VendorControlManager()
    : registry_(std::make_unique<VendorRegistry>(apprun::kRegistrationTable)) {}

VendorControlManager::~VendorControlManager() {
  for (auto& library : libraries_) library.reset();  // in the order they were made
  libraries_.clear();
}

VendorPartLibrary& VendorControlManager::partLibrary(const std::string& className) {
  const char* name = registry_->queryLibraryName(className);
  const std::string library = name ? name : "";
  for (auto& made : libraries_)
    if (library == made->libraryName()) return *made;
  const char* kind = registry_->queryKind(className);
  const std::string kindText = kind ? kind : "";
  if (kindText != "CPP" && kindText != "QPX") throw DuvExBadVendorType("vndctlmg", __LINE__);
  try {
    if (kindText == "CPP") {
      libraries_.push_back(std::make_unique<VendorCppLibrary>(library));
    } else {
      const char* text = registry_->queryInterfaceText(className);
      libraries_.push_back(std::make_unique<VendorQpxLibrary>(partClassName(className), text ? text : "", library));
    }
  } catch (const DuvExBadVendorDLL& e) {
    throw DuvExBadVendorType(e.source(), e.line());
  }
  return *libraries_.back();
}

TControl* VendorControlManager::createTControl(const std::string& className) {
  return partLibrary(className).createTControl(partClassName(className));
}

void VendorControlManager::destroyTControl(TControl* descriptor) {
  if (descriptor) partLibrary(descriptor->queryTypeName()).destroyTControl(descriptor);
}

PControl* VendorControlManager::createPControl(const std::string& className) {
  return partLibrary(className).createPControl(partClassName(className));
}

// --- the part entry line

DuvPartEntry::DuvPartEntry(const std::string& line) {
  const std::vector<std::string> w = apprun::DefinitionsLine(line).words;
  if (w.size() < 5) throw DuvExBadODF("odxtypes", __LINE__);
  typeName_ = w[0];
  id_ = signedWord(w[2]);
  parentId_ = signedWord(w[3]);
  const std::int32_t n = signedWord(w[4]);
  if (n < 0 || w.size() != static_cast<std::size_t>(n) + 5) throw DuvExBadODF("odxtypes", __LINE__);
  for (std::size_t i = 5; i < w.size(); ++i) childIds_.push_back(signedWord(w[i]));
}

std::int32_t DuvPartEntry::childIdAt(std::size_t position) const {
  if (position < 1 || position > childIds_.size()) throw DuvExBadInput("odxtypes", __LINE__);
  return childIds_[position - 1];
}

// --- the part nodes

PersistentPartNode::PersistentPartNode(VendorControlManager& vendors, GUIDOManagerBT& tree, const DuvPartEntry& entry,
                                       const std::string& record)
    : entry_(std::make_unique<DuvPartEntry>(entry)), record_(std::make_unique<std::string>(record)),
      vendors_(vendors), tree_(tree) {}

PersistentPartNode::~PersistentPartNode() {
  if (persistentPart_) {
    try {
      vendors_.partLibrary(persistentPart_->partType()).destroyPControl(persistentPart_);
    } catch (const DuvException&) {
      delete persistentPart_;
    }
  }
}

PControl* PersistentPartNode::control() {
  if (persistentPart_) return persistentPart_;
  persistentPart_ = vendors_.createPControl(entry_->typeName());
  persistentPart_->setPartTree(&tree_);
  try {
    persistentPart_->restore(record_->c_str());
  } catch (const PControl::ExBadPersistentData&) {
    throw DuvExBadODF("pnvctrl", __LINE__);
  } catch (const PControl::ExIncompatibleVersion&) {
    throw DuvExBadODF("pnvctrl", __LINE__);
  }
  entry_.reset();
  record_.reset();
  return persistentPart_;
}

std::int32_t PersistentPartNode::id() {
  if (persistentPart_ && !entry_) return static_cast<std::int32_t>(persistentPart_->partId());
  return entry_->id();
}

std::int32_t PersistentPartNode::parentId() const { return entry_ ? entry_->parentId() : 0; }

void PersistentPartNode::markSubtree() {
  marked_ = true;
  for (PersistentPartNode* child : children_) child->markSubtree();
}

std::size_t PersistentPartNode::numberOfChildren() const {
  return entry_ ? entry_->numberOfChildren() : children_.size();
}

PersistentPartNode* PersistentPartNode::childAt(std::size_t position) const {
  return position >= 1 && position <= children_.size() ? children_[position - 1] : nullptr;
}

void PersistentPartNode::addChild(PersistentPartNode* child) {
  if (!child) throw DuvExBadInput("pnvctrl", __LINE__);
  child->setParent(this);
  child->setLinked();
  children_.push_back(child);
}

void WindowPartList::buildTree(PersistentPartNode* node, std::vector<PersistentPartNode*>& visiting) {
  // A part that is its own ancestor is linked once and not searched again.
  if (std::find(visiting.begin(), visiting.end(), node) != visiting.end()) return;
  visiting.push_back(node);
  const std::int32_t k = node->id();
  for (std::size_t i = 1; i < parts.size(); ++i)
    if (parts[i]->parentId() == k && !parts[i]->linked() && parts[i] != node) node->addChild(parts[i]);
  const std::size_t declared = node->numberOfChildren();
  for (std::size_t j = 1; j <= declared; ++j)
    if (PersistentPartNode* child = node->childAt(j); child && child->numberOfChildren() != 0)
      buildTree(child, visiting);
  visiting.pop_back();
}

// --- the part tree manager

GUIDOManagerBT::GUIDOManagerBT(VendorControlManager& vendors) : vendors_(vendors) {}

GUIDOManagerBT::~GUIDOManagerBT() {
  windowLists_.clear();
  nodes_.clear();
}

void GUIDOManagerBT::parseHeaderLine(const std::string& line) {
  const std::vector<std::string> w = apprun::DefinitionsLine(line).words;
  if (w.size() < 2 && line != controlkit::kNoMessageIdKey) throw DuvExBadODF("guidomgr", __LINE__);
  const std::string& key = w.empty() ? line : w[0];
  if (key == controlkit::kMessageBoxKey) {
    const std::int32_t kind = signedWord(w[1]);
    if (kind != 1 && kind != 2) throw DuvExBadODF("guidomgr", __LINE__);
    const bool newer = version_[0] >= 300;
    const std::size_t wanted = kind == 1 && newer ? 8 : 9;
    if (w.size() != wanted) throw DuvExBadODF("guidomgr", __LINE__);
    MessageBoxEntry entry;
    entry.number = unsignedWord(w[2]);
    for (int i = 0; i < 3; ++i) entry.values[i] = unsignedWord(w[3 + i]);
    if (!newer) {
      for (int i = 3; i < 6; ++i) entry.values[i] = unsignedWord(w[3 + i]);
    } else {
      entry.values[3] = 0;
      entry.values[4] = unsignedWord(w[6]);
      entry.values[5] = unsignedWord(w[7]);
    }
    messageBoxes_.push_back(entry);
  } else if (key == controlkit::kMessageReferenceKey) {
    if (w.size() < 4 || signedWord(w[1]) != 1) throw DuvExBadODF("guidomgr", __LINE__);
    if (w[3].empty() || w[3].find_first_not_of("0123456789") != std::string::npos)
      throw DuvExBadODF("guidomgr", __LINE__);
    errno = 0;
    const unsigned long long n = std::strtoull(w[3].c_str(), nullptr, 10);
    auto text = errno ? std::nullopt : apprun::messageReferenceText(line, n);
    if (!text) throw DuvExBadODF("guidomgr", __LINE__);
    messageReferences_.push_back({unsignedWord(w[2]), std::move(*text)});
  } else if (key == controlkit::kVersionNumberKey) {
    if (w.size() != 4 && w.size() != 5) throw DuvExBadODF("guidomgr", __LINE__);
    for (int i = 0; i < 3; ++i) version_[i] = unsignedWord(w[1 + i]);
    if ((version_[1] & 0xFF00u) != 0) throw DuvExBadODF("guidomgr", __LINE__);
    version_[3] = w.size() == 5 ? unsignedWord(w[4]) : 170;
  } else if (key == controlkit::kActionLinkPartsKey) {
    const std::uint32_t count = unsignedWord(w[1]);
    if (w.size() != static_cast<std::size_t>(count) + 2) throw DuvExBadODF("guidomgr", __LINE__);
    for (std::size_t i = 2; i < w.size(); ++i) {
      const std::uint32_t id = unsignedWord(w[i]);
      if (id == 0) throw DuvExBadODF("guidomgr", __LINE__);
      actionLinkPartIds_.push_back(id);
    }
  } else if (key != controlkit::kMessageFileKey && key != controlkit::kNoMessageIdKey) {
    throw DuvExBadODF("guidomgr", __LINE__);
  }
}

namespace {
// A part's name; a part library's part without one has the empty name.
std::string nameOf(PControl* part) {
  const char* name = part ? part->partName() : nullptr;
  return name ? name : "";
}
}  // namespace

std::string GUIDOManagerBT::partNamesOfWindow(const std::string& windowName) {
  for (const auto& list : windowLists_) {
    if (windowName != nameOf(list->window->control())) continue;
    std::string names;
    for (std::size_t i = 1; i < list->parts.size(); ++i) names += nameOf(list->parts[i]->control()) + " ";
    return names;
  }
  throw DuvExBadInput("guidomgr", __LINE__);
}

void GUIDOManagerBT::addPart(const DuvPartEntry& entry, const std::string& record) {
  nodes_.push_back(std::make_unique<PersistentPartNode>(vendors_, *this, entry, record));
  PersistentPartNode* node = nodes_.back().get();
  if (node->parentId() == 0) {
    auto list = std::make_unique<WindowPartList>();
    list->window = node;
    list->parts.push_back(node);
    windowLists_.push_back(std::move(list));
    return;
  }
  if (windowLists_.empty()) throw DuvExBadODF("guidomgr", __LINE__);
  windowLists_.back()->parts.push_back(node);
}

void GUIDOManagerBT::buildTrees() {
  for (const auto& list : windowLists_) {
    std::vector<PersistentPartNode*> visiting;
    list->buildTree(list->window, visiting);
  }
}

PersistentPartNode* GUIDOManagerBT::partById(std::int32_t id) {
  for (const auto& list : windowLists_) {
    try {
      for (PersistentPartNode* node : list->parts)
        if (node->id() == id) return node;
    } catch (const DuvException&) {
    }
  }
  throw DuvExBadInput("guidomgr", __LINE__);
}

PersistentPartNode* GUIDOManagerBT::partByName(const std::string& windowName, const std::string& partName) {
  for (const auto& list : windowLists_) {
    if (windowName != nameOf(list->window->control())) continue;
    try {
      for (PersistentPartNode* node : list->parts)
        if (partName == nameOf(node->control())) return node;
    } catch (const DuvException&) {
    }
    throw DuvExBadInput("guidomgr", __LINE__);
  }
  throw DuvExBadInput("guidomgr", __LINE__);
}

PersistentPartNode* GUIDOManagerBT::partOfControl(PControl* control) {
  for (const auto& list : windowLists_) {
    try {
      for (PersistentPartNode* node : list->parts)
        if (node->control() == control) return node;
    } catch (const DuvException&) {
    }
  }
  throw DuvExBadInput("guidomgr", __LINE__);
}

PersistentPartNode* GUIDOManagerBT::topLevelPart(PersistentPartNode* node) {
  if (!node || !node->parent()) return nullptr;
  while (node->parent()) node = node->parent();
  return node;
}

namespace {
// The tree operations' errors in the tree's own kinds.
template <class F>
auto treeCall(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const DuvExBadInput&) {
    throw GUIDOManagerBT::ExBadInput();
  } catch (const DuvExBadODF&) {
    throw GUIDOManagerBT::ExBadDUV();
  } catch (const DuvException&) {
    throw GUIDOManagerBT::ExGeneral();
  }
}
}  // namespace

PControl* GUIDOManagerBT::queryParent(PControl* control) {
  return treeCall([&]() -> PControl* {
    PersistentPartNode* parent = partOfControl(control)->parent();
    return parent ? parent->control() : nullptr;
  });
}

std::size_t GUIDOManagerBT::queryNumberOfChildren(PControl* control) {
  return treeCall([&] { return partOfControl(control)->numberOfChildren(); });
}

PControl* GUIDOManagerBT::queryChild(PControl* control, std::size_t position) {
  return treeCall([&]() -> PControl* {
    PersistentPartNode* child = partOfControl(control)->childAt(position);
    return child ? child->control() : nullptr;
  });
}


// --- the reader

void duvInitialize() {
  if (!managerCell()) managerCell() = std::make_unique<VendorControlManager>();
}

void duvTerminate() { managerCell().reset(); }

VendorControlManager* vendorControlManager() { return managerCell().get(); }

DuvManager::DuvManager() {
  if (!vendorControlManager()) throw DuvExInternal("odxmgr", __LINE__);
  guido_ = std::make_unique<GUIDOManagerBT>(*vendorControlManager());
}

DuvManager::~DuvManager() = default;

void DuvManager::load(const std::string& fileName) {
  std::string path = plat::toLinuxPath(fileName);
  if (path.find('/') == std::string::npos) {
    // A bare name: the folder the build runs in, then the application's folders.
    const auto found = apprun::findApplicationFile(path, definitionFolders());
    if (!found) throw DuvExBadInput("odxmgr", __LINE__);
    path = found->string();
  }
  apprun::DefinitionsFile file(path, apprun::DefinitionsFile::Blanks::Trimmed);
  parse(file);
}

void DuvManager::parse(apprun::DefinitionsFile& file) {
  using Read = apprun::DefinitionsFile::Read;
  if (file.readStart() != Read::Line) throw DuvExBadODF("odxmgr", __LINE__);
  apprun::DefinitionsLine line;
  while (true) {
    const Read got = file.readHeaderLine(line);
    if (got == Read::Bad) throw DuvExBadODF("odxmgr", __LINE__);
    if (got == Read::End) break;
    guido_->parseHeaderLine(line.text);
  }
  std::string record;
  while (true) {
    const Read got = file.readPart(line, record);
    if (got == Read::Bad) throw DuvExBadODF("odxmgr", __LINE__);
    if (got == Read::End) break;
    guido_->addPart(DuvPartEntry(line.text), record);
  }
}

}  // namespace appvalidate
