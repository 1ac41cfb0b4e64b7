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

// An "&" field name (kind 68); "@" until a name is typed.
class kwFieldNameParameterGui : public kwKindFixedTextParameterGui {
 public:
  kwFieldNameParameterGui(pngComponent* owner, kwWidget* edit, kwHandler* handler, kwValidation* validation,
                          kwValueConverter* converter);
};

// A record name (kind 34); "@" until a name is typed.
class kwRecordNameParameterGui : public kwKindFixedTextParameterGui {
 public:
  kwRecordNameParameterGui(pngComponent* owner, kwWidget* edit, kwHandler* handler, kwValidation* validation,
                           kwValueConverter* converter);
};

// A message identifier (kind 19); "M" until one is typed.
class kwMessageIdParameterGui : public kwKindFixedTextParameterGui {
 public:
  kwMessageIdParameterGui(pngComponent* owner, kwWidget* edit, kwHandler* handler, kwValidation* validation,
                          kwValueConverter* converter);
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

// A file name (default "F") or an "&" field holding it, in upper case.
class kwFileNameParameterGui : public kwObjectNameParameterGui {
 public:
  kwFileNameParameterGui(pngComponent* owner, kwWidget* edit, kwHandler* handler);
};

// A library name or an "&" field holding it, in upper case; libraryCheck
// allows *LIBL and *CURLIB.
class kwLibraryNameParameterGui : public kwObjectNameParameterGui {
 public:
  kwLibraryNameParameterGui(pngComponent* owner, kwWidget* edit, kwHandler* handler, int libraryCheck);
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
