// The parts that show a picture, a player or a frame: the graphic base and
// its graphic push button and image, the media panel, the check box and the
// group box, the canvas with its background picture and the frame windows.
#pragma once

#include "gui/controlkit/partattributes.h"
#include "gui/partmodel/parts/buttonparts.h"
#include "gui/partmodel/parts/schema.h"

inline constexpr unsigned long kGraphicGroup = 10000;
inline constexpr unsigned long kCanvasGroup = 22000;
// The canvas's layout from which its stream holds the record of its font
// area; the layouts before it hold none.
inline constexpr unsigned long kCanvasMinorVersion = 0x60000;
inline constexpr unsigned long kGraphicButtonFlag = 0x800000;

// A text part that shows a graphic file instead of its text.
class PLAT_EXPORT PGraphicWindow : public PTextWindow {
public:
  CONTROLKIT_GRAPHIC_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)

  bool hasFile(Environment*) override { return true; }
  bool isTextType(Environment*) override { return false; }
  unsigned long fontAreas(Environment*) override { return 0; }
  const char* getFileName(Environment* ev) override { return _get_s_FileName(ev); }
  const char* getRCIconFileName(Environment* ev) override { return _get_s_FileName(ev); }
  // The name is kept, then the live control shows the picture.
  void setFileName(Environment* ev, const char* name) override;
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_GRAPHIC_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
};
ORMEL_DECLARE_CLASS(PGraphicWindow);

using KAPESGraphicPart = KAPESPart<PGraphicWindow>;

// The check box: whether it starts checked is a bit of the flag word, which
// older layouts kept in a boolean of their own.
class PLAT_EXPORT KAPESCheckBox : public KAPESFlagButton {
public:
  KAPESCheckBox() : KAPESFlagButton(kCheckedFlag) {}
  CONTROLKIT_CHECKBOX_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  void initDefaultAttributes(Environment* ev) override;
  void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader) override;
  IString getAttributesAsString(Environment* ev) override;

private:
  CONTROLKIT_CHECKBOX_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
};

class PLAT_EXPORT KAPESGroupBox : public KAPESTextPart {
public:
  bool isTranslucentType(Environment*) override { return true; }
  IString getAttributesAsString(Environment* ev) override;
};

// The entry field writes its format, its value check and its behaviour
// switches after the common items.
class PLAT_EXPORT KAPESEntryField : public KAPESFormatEntryPart {
public:
  // A new entry field holds no text.
  void initDefaultText(Environment* ev) override { _set_s_Text(ev, ""); }
  IString getAttributesAsString(Environment* ev) override;
};

// The combination box writes its own values, then its key separator, field
// length and delimiter with the flag bits between them; the list box writes
// no values, only its style items, key separator and delimiter.
class PLAT_EXPORT KAPESComboBox : public KAPESMultTextPart {
public:
  bool isTranslucentType(Environment*) override { return true; }
  IString getAttributesAsString(Environment* ev) override;

private:
  PARTMODEL_SCHEMA_LINE
};

class PLAT_EXPORT KAPESListBox : public KAPESMultTextPart {
public:
  IString getAttributesAsString(Environment* ev) override;

private:
  PARTMODEL_SCHEMA_LINE
};

class PLAT_EXPORT KAPESGraphicPushButton : public KAPESGraphicPart {
public:
  unsigned long getMinorVersion(Environment*) override { return kButtonMinorVersion; }
  bool isTabStopType(Environment*) override { return true; }
  void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader) override;
  IString getAttributesAsString(Environment* ev) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;

private:
  PARTMODEL_SCHEMA_LINE
};

class PLAT_EXPORT KAPESImage : public KAPESGraphicPart {
public:
  CONTROLKIT_IMAGE_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  // The flag word is the class's main style word.
  unsigned long getAttributes(Environment* ev) override { return _get_ul_Flags(ev); }
  void setAttributes(Environment* ev, unsigned long v) override { _set_ul_Flags(ev, v); }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_IMAGE_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
  PARTMODEL_SCHEMA_LINE
};

class PLAT_EXPORT KAPESMediaPanel : public KAPESLeafPart {
public:
  CONTROLKIT_MEDIAPANEL_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)

  bool isStylesType(Environment*) override { return false; }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_MEDIAPANEL_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
  PARTMODEL_SCHEMA_LINE
};

// The canvas: the surface that holds a frame's or a page's parts, with an
// optional background picture.
class PLAT_EXPORT KAPESCanvas : public KAPESContainerPart {
public:
  CONTROLKIT_CANVAS_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)

  bool hasFile(Environment*) override { return true; }
  bool isTextType(Environment*) override { return false; }
  unsigned long getMinorVersion(Environment*) override { return kCanvasMinorVersion; }
  unsigned long storedFontAreas(Environment* ev) override;
  const char* getFileName(Environment* ev) override { return _get_s_FileName(ev); }
  const char* getRCIconFileName(Environment* ev) override { return _get_s_FileName(ev); }
  // The live canvas shows the picture, then the name is stored.
  void setFileName(Environment* ev, const char* name) override;
  // Only a frame window or a notebook page of a real part type holds a canvas.
  bool checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) override;
  // A part whose class may not stand on a canvas is refused (reason 2 of
  // group 22000 unless `quiet`).
  bool mayPWindowBeAdded(Environment* ev, PWindow* child, const char* className, bool check, bool quiet) override;
  // The canvas keeps the words; its live window is not touched.
  void setStyles(Environment* ev, unsigned long styles, unsigned long extStyles) override;
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_CANVAS_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
  PARTMODEL_SCHEMA_LINE
};

inline constexpr unsigned long kFrameGroup = 11000;

// The kinds of a frame's children, OR-ed by getTypesOfChildren.
enum FrameChildKind : unsigned long {
  kFrameKindOther = 0,
  kFrameKindClientArea = 1,
  kFrameKindExtension = 2,
  kFrameKindMenuBar = 4,
  kFrameKindPopUpMenu = 8,
};

// The frame windows: the top parent of every part of their window, holding
// one client area, one menu bar, one frame extension and any number of
// pop-up menus, and the registry of the window's part names. Their line
// carries the frame's text and flags.
class PLAT_EXPORT KAPESFramePart : public KAPESContainerPart {
public:
  IString getAttributesAsString(Environment* ev) override;
  // The frame with a canvas makes its canvas when new, with the first of
  // its two identifiers.
  const char* implicitChildClass(Environment* ev) override {
    return queryControlType(ev) == ClassEnum::FrameWindowCanvas ? "KAPESCanvas" : nullptr;
  }
  unsigned long numberOfIDsRequired(Environment* ev) override { return implicitChildClass(ev) ? 2 : 1; }

  // True from creation until the frame is first written or read.
  bool isAdded(Environment*) override { return added_; }
  // The first test that holds: designer flag 0x80 a client area, a menu-bar
  // class, designer flag 0x100 a frame extension, a pop-up menu class.
  unsigned long getFrameWindowChildType(Environment* ev, PWindow* child);
  unsigned long getTypesOfChildren(Environment* ev, unsigned long flag);
  // The first child with designer flag 0x80, or null.
  PWindow* getClientAreaPWindow(Environment* ev, unsigned long flag) override;
  // Whether the child (or a part of `className`) may be added: reason 5 for
  // a kind the frame cannot hold, 6 for a second client area, menu bar or
  // frame extension; `quiet` raises neither.
  bool mayPWindowBeAdded(Environment* ev, PWindow* child, const char* className, bool check, bool quiet) override;
  // Flags a frame extension 0x100 and the first child that may become the
  // client area 0x80.
  void initializeChildAttributes(Environment* ev, PWindow* child) override;
  // A child offers its new size to the frame (`value1` its width, `value2`
  // its height): true when the frame placed it (a frame extension takes its
  // size); reason 7 when the builder serves no such frame.
  bool setChildSizeAndPosition(Environment* ev, PWindow* child, long value1, long value2, long value3,
                               long value4) override;
  // The child goes, then the live frame is redrawn with its children.
  void deleteChild(Environment* ev, PWindow* child) override;
  // A frame stands at the top of a design, or where its parent allows.
  bool checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) override;
  // The window's name registry: a name added twice raises reason 11; a
  // name removed that is not there raises 9, or 10 before any was added.
  void addName(Environment* ev, const char* name) override;
  void removeName(Environment* ev, const char* name) override;

  // The title object of the live frame (a title bar style made it): a
  // child of the live frame, so it goes with it; null when none.
  QWidget* getITitle(Environment* ev) const;
  void setITitle(Environment* ev, QWidget* title);
  // The frame form of the builder's style change; a change it cannot make
  // in place rebuilds the live frame. The designer flags go the same way.
  void setStyles(Environment* ev, unsigned long styles, unsigned long extStyles) override;
  void setTolqaStyles(Environment* ev, unsigned long flags) override;

  // The path of the window's icon file; null raises reason 4.
  CONTROLKIT_FRAMEWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  bool hasFile(Environment*) override { return true; }
  const char* getFileName(Environment* ev) override { return _get_s_IconFilePath(ev); }
  const char* getRCIconFileName(Environment* ev) override { return _get_s_IconFilePath(ev); }
  // The frame's resource script with its children's, then the code
  // library's end of the window.
  bool generateRC(Environment* ev, unsigned long a, unsigned long b, unsigned long c) override;
  // A frame is built anew in its parent window, at the end.
  void restoreExistingPWindow(Environment* ev) override;
  void setFileName(Environment* ev, const char* name) override;
  unsigned long getMinorVersion(Environment*) override { return kFrameMinorVersion; }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

  // Frames recorded at this version carry their icon path; those recorded
  // at the container's version were written before it was kept and hold no
  // frame fields; below that, the older layout with two designer booleans.
  static constexpr unsigned long kFrameMinorVersion = 0x60000;

private:
  bool added_ = true;
  bool nameSetMade_ = false;
  CONTROLKIT_FRAMEWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
};
