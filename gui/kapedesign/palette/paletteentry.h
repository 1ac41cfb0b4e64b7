// The entries of the parts palette and the parts catalog: a class-part
// entry for a registered part class, a user-defined or an imported part
// entry for a saved part file; what each creates, and how the words of an
// entry's record in the profile's object lists are written and read.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gui/kapedesign/mainids.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/istring.h"

class IDynamicLinkLibrary;
class IGlass;
class IWindow;
class PartsContainer;
class PWindow;

// The words of an object list's records. Text words (labels, page and
// class names) stand a blank as "#", file names a blank as a double quote;
// what else could split or end a word ("#", '"', "%", tabs, line feeds and
// the other control characters) is written as "%" and two hexadecimal
// digits, and an empty text as "%" alone, so every text reads back as it
// was. A "%" that starts no such escape reads as itself, as lists written
// before the escapes had it.
namespace paletterecord {
std::string encodeText(const std::string& text);
std::string decodeText(const std::string& word);
std::string encodeFileName(const std::string& name);
std::string decodeFileName(const std::string& word);
// A number word: signed decimal written, read back as an unsigned 32-bit
// value (0 for a word that is no number).
std::uint32_t readNumber(const std::string& word);
}  // namespace paletterecord

// Ids of the designer's resource module the entries use.
namespace entryres {
inline constexpr unsigned long kUserPartsPage = 2631;
inline constexpr unsigned long kImportedPartsPage = 2632;
inline constexpr unsigned long kUserPartIcon = 2300;
inline constexpr unsigned long kImportedPartIcon = 2301;
// The icon of an entry whose icon file was read (the container draws
// icons by id).
inline constexpr unsigned long kIconFromFile = 2302;
inline constexpr unsigned long kMissingIcon = kapeid::mainMenu::kPage;
inline constexpr const char* kDefaultIcon = "<default>";
// The main window's command that switches the sticky modes off.
inline constexpr unsigned long kStickyOff = kapeid::mainMenu::kPartLoadingNothingStaysLoaded;
}  // namespace entryres

class PaletteEntryBase : public IContainerObject {
public:
  enum Kind : std::uint8_t { kClassPart = 0, kUserDefined = 1, kImported = 2 };
  explicit PaletteEntryBase(std::uint8_t kind);
  ~PaletteEntryBase() override;

  const IString& label() const { return label_; }
  // The pointer resting on the entry names its part.
  IString flyOverText() const override { return label_; }
  std::uint8_t kind() const { return kind_; }
  // The label, shown as the icon text too when the entry shows one.
  void setText(const IString& label);

  // Opened (double click, Enter): the part is made with no parent when it
  // may be.
  void open(PartsContainer& container);
  // The sticky part follows the selected entry of the container that
  // shows the palette (in sticky mode).
  virtual void selectionChanged(PartsContainer& container, bool selected) = 0;
  // The application types the entry's part serves (computed once).
  virtual unsigned long applicationTypes() = 0;
  virtual bool mayBeCreatedIn(PWindow* parent) = 0;
  virtual void createPart(PWindow* parent) = 0;
  // The entry's icon: its own picture, else its icon resource; null when
  // it has neither. The sticky pointer and the drag image show it.
  QImage entryPicture() const;
  // A copy for another container (the palette: without icon text).
  virtual std::unique_ptr<PaletteEntryBase> copy(bool showText) const = 0;
  // The record of the object list after its kind word: the page word (for
  // the catalog) and the entry's four words.
  virtual std::string recordWords() const = 0;
  // The part a creation with no parent goes into; and the way a new window
  // of the project is made (a class name, or a part file when not isClass).
  // The main window sets both.
  static void setRequestingPart(std::function<PWindow*()> requesting);
  static void setTopLevelCreator(std::function<void(const std::string& name, bool isClass)> creator);
  // The main window the creations report to (none: nothing is created).
  static void setMainWindow(IWindow* window);

protected:
  // Parts of the part's class: true when it may be made under parent.
  static bool mayBeMadeIn(const std::string& className, PWindow* parent);
  // The design window's glass the part goes into; null when none.
  static IGlass* creationGlass(const std::string& className, PWindow* parent);
  // Makes the part (class, or the parts of a file) in parent.
  static void makePart(const std::string& name, bool isClass, bool topLevel, PWindow* parent);
  void showTextIf(bool showText);
  // True when a selected entry of the container becomes the sticky part (a
  // deselection clears the sticky part's name there).
  static bool announcesSticky(PartsContainer& container, bool selected);
  // The entry becomes the sticky part, its icon the pointer.
  void setSticky(int userDefined, int topLevel, const std::string& name) const;
  IString label_;
  unsigned long applicationTypes_ = 0;

private:
  std::uint8_t kind_;
};

class ClassPartEntry : public PaletteEntryBase {
public:
  ClassPartEntry(const IString& className, const IString& moduleName, const IString& label, std::int32_t iconId,
                 bool showText);
  // The module, label and icon asked of the part-class registry; "?" and
  // 0 for a class it does not know.
  ClassPartEntry(const IString& className, bool showText);
  ~ClassPartEntry() override;

  const IString& className() const { return className_; }
  const IString& moduleName() const { return moduleName_; }
  std::int32_t iconNumber() const { return iconId_; }

  void selectionChanged(PartsContainer& container, bool selected) override;
  unsigned long applicationTypes() override;
  bool mayBeCreatedIn(PWindow* parent) override;
  void createPart(PWindow* parent) override;
  std::unique_ptr<PaletteEntryBase> copy(bool showText) const override;
  std::string recordWords() const override;
  bool isFrameWindow() const;

private:
  void loadIcon();
  IString className_;
  IString moduleName_ = "?";
  std::int32_t iconId_ = 0;
  std::unique_ptr<IDynamicLinkLibrary> iconModule_;
};

// A user-defined (kind 1) or imported (kind 2) part entry.
class PaletteEntry : public PaletteEntryBase {
public:
  PaletteEntry(const IString& pageName, const IString& label, const IString& iconFile, const IString& partFile,
               std::uint8_t kind, std::uint32_t topLevel, bool showText);

  const IString& pageName() const { return pageName_; }
  const IString& iconFile() const { return iconFile_; }
  const IString& partFile() const { return partFile_; }
  std::uint32_t topLevel() const { return topLevel_; }
  // An empty page name becomes the default page of the entry's kind.
  void setPageName(const IString& name);
  // "<default>" for the built-in icon of the kind.
  void setIconFile(const IString& file);

  void selectionChanged(PartsContainer& container, bool selected) override;
  unsigned long applicationTypes() override;
  bool mayBeCreatedIn(PWindow* parent) override;
  void createPart(PWindow* parent) override;
  std::unique_ptr<PaletteEntryBase> copy(bool showText) const override;
  std::string recordWords() const override;
  // The picture of the icon file (none for the built-in icons and for a
  // file that holds no picture).
  QImage iconPicture() const override;

private:
  static constexpr int kIconSide = 32;
  IString pageName_;
  IString iconFile_;
  QImage picture_;
  IString partFile_;
  std::uint32_t topLevel_;
};

// The page an entry's catalog record names: a user entry's own, a class
// entry's the given one.
IString pageOfEntry(const PaletteEntryBase& entry, const IString& classPage);
// The record of an entry: " KIND [PAGE] WORDS" (the kind "S", "U" or "I";
// the page word only when page is given).
std::string entryRecord(const PaletteEntryBase& entry, const IString* page);
// The entry of a record's words after the kind and page; null for a kind
// other than "S", "U" and "I".
std::unique_ptr<PaletteEntryBase> entryFromWords(const std::string& kind, const IString& page, const std::string& w1,
                                                 const std::string& w2, const std::string& w3, const std::string& w4,
                                                 bool showText);
