// A print device context that prints pages into a PDF file: the printer of
// the window library on this platform. Pages are drawn through a graphic
// context in printer pixels at 96 per inch; the file appears under its name
// only when the document was ended without error.
#pragma once

#include <memory>

#include "platform/classlib/gui/drawing/igraphic.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class PLAT_EXPORT IPrintDeviceContext {
public:
  // A document of A4 portrait pages, not started.
  IPrintDeviceContext();
  ~IPrintDeviceContext();
  IPrintDeviceContext(const IPrintDeviceContext&) = delete;
  IPrintDeviceContext& operator=(const IPrintDeviceContext&) = delete;

  // Starts the document for the file; false when it cannot be written.
  bool startDoc(const IString& pdfFile, const IString& title);
  // Ends the page being drawn and starts the next one.
  bool newPage();
  // The context the current page is drawn through; valid while started.
  IGraphicContext& graphicContext();
  // The printable page in printer pixels.
  ISize pageSize() const;
  // Finishes the document; false (and no file) when it could not be written.
  bool endDoc();
  // Drops the document; no file is left.
  void abortDoc();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
