// The small text GUIs of the keyword pages: a fixed parameter kind, file
// and library names that may also be "&" field references, a text that is
// always written as given, and a number of kind 18.
#pragma once

#include <memory>

#include "forms/sheetpages/kit/gui.h"

// A text GUI whose parameter kind is fixed, whatever its component says.
class kwKindFixedTextParameterGui : public kwTextParameterGui {
 public:
  kwKindFixedTextParameterGui(int kind, pngComponent* owner, kwWidget* edit, kwHandler* handler,
                              kwValidation* validation, kwValueConverter* converter);
  void updateParameterKind() override { parameterKind_ = fixedKind; }

 private:
  int fixedKind;
};

// A field name (kind 68), upper case and, with `ampersand`, written with a
// leading "&"; "@" until a name is typed. The GUI builds its entry of 10 on
// the page at the cell; the label (may be null) becomes its first item.
class kwFieldNameParameterGui : public kwKindFixedTextParameterGui {
  KW_ISA(kwFieldNameParameterGui, kwTextParameterGui)
 public:
  kwFieldNameParameterGui(pngComponent* owner, kwWidget* label, IMultiCellCanvas* page, uint32_t column,
                          uint32_t row, uint32_t columnSpan, uint32_t rowSpan, bool ampersand);
};

// A record name (kind 34), as the field name; "@" until a name is typed.
class kwRecordNameParameterGui : public kwKindFixedTextParameterGui {
  KW_ISA(kwRecordNameParameterGui, kwTextParameterGui)
 public:
  kwRecordNameParameterGui(pngComponent* owner, kwWidget* label, IMultiCellCanvas* page, uint32_t column,
                           uint32_t row, uint32_t columnSpan, uint32_t rowSpan, bool ampersand);
};

// A message identifier (kind 19) in an entry of 7; "M" until one is typed.
class kwMessageIdParameterGui : public kwKindFixedTextParameterGui {
  KW_ISA(kwMessageIdParameterGui, kwTextParameterGui)
 public:
  kwMessageIdParameterGui(pngComponent* owner, kwWidget* label, IMultiCellCanvas* page, uint32_t column,
                          uint32_t row, uint32_t columnSpan, uint32_t rowSpan);
};

// A character text (kind 6).
class kwKind6TextParameterGui : public kwKindFixedTextParameterGui {
 public:
  kwKind6TextParameterGui(pngComponent* owner, kwWidget* edit, kwHandler* handler, kwValidation* validation,
                          kwValueConverter* converter)
      : kwKindFixedTextParameterGui(6, owner, edit, handler, validation, converter) {}
};

// A file or library name that may also be typed as an "&" field reference:
// the reference has a check of its own, and "&" is taken as the first
// character without asking the name check.
class kwObjectNameParameterGui : public kwTextParameterGui {
 public:
  // nameCheck and fieldCheck are owned.
  kwObjectNameParameterGui(pngComponent* owner, kwWidget* edit, kwHandler* handler, kwValidation* nameCheck,
                           kwValidation* fieldCheck, kwValueConverter* converter);
  kwValidation* validation() override;
  int checkKey(char character, long position) override;
  // The same rules for GUIs of other kinds: the check of the text the edit
  // widget holds, and a key judged with the check.
  static kwValidation* checkFor(kwWidget* edit, kwValidation* nameCheck, kwValidation* fieldCheck);
  static int checkKeyWith(kwValidation* check, char character, long position);

 private:
  std::unique_ptr<kwValidation> fieldCheck;
};

// A file name (default "F") or an "&" field holding it; a name is written
// upper case unless quoted. The GUI builds its entry on the page at the
// cell (10 wide, 11 with the "&"); the label becomes its first item.
class kwFileNameParameterGui : public kwObjectNameParameterGui {
  KW_ISA(kwFileNameParameterGui, kwTextParameterGui)
 public:
  kwFileNameParameterGui(pngComponent* owner, kwWidget* label, IMultiCellCanvas* page, uint32_t column,
                         uint32_t row, uint32_t columnSpan, uint32_t rowSpan);
};

// A library name or an "&" field holding it, as the file name, with no
// default; libraryCheck allows *LIBL and *CURLIB.
class kwLibraryNameParameterGui : public kwObjectNameParameterGui {
  KW_ISA(kwLibraryNameParameterGui, kwTextParameterGui)
 public:
  kwLibraryNameParameterGui(pngComponent* owner, kwWidget* label, IMultiCellCanvas* page, uint32_t column,
                            uint32_t row, uint32_t columnSpan, uint32_t rowSpan, int libraryCheck);
};

// Either an "&" field's name (the "&" added in the source) or a file name
// (default "F"), as the page asks; 10 characters.
class kwFileFieldNameParameterGui : public kwTextParameterGui {
 public:
  kwFileFieldNameParameterGui(pngComponent* owner, kwWidget* edit, kwHandler* handler, bool fieldName);
};

// Writes its default text, whatever the edit widget holds.
class kwFixedTextParameterGui : public kwTextParameterGui {
 public:
  using kwTextParameterGui::kwTextParameterGui;
  ND_Parm* sourceValue() override;
};

// A number of kind 18 in a spin button.
class kwKind18IntegerParameterGui : public kwIntegerParameterGui {
 public:
  using kwIntegerParameterGui::kwIntegerParameterGui;
  void updateParameterKind() override { parameterKind_ = 18; }
};

// A CCSID: a number of 1 to 65535 that the host knows, 65535 until one is
// typed.
class kwCcsidTextGui : public kwTextParameterGui {
 public:
  kwCcsidTextGui(pngComponent* owner, kwWidget* edit, kwHandler* handler, kwValueConverter* converter);
  // Without a value the entry shows the one a new keyword gets.
  void showValue(ND_Parm* value) override;
};
