// ODF, the root object of every design file: the file version (the saves
// that counted), the minor version (the layout of the file that was read)
// and the document it holds.
#pragma once

#include <cstdint>
#include "gui/partmodel/persistent.h"

class DocumentVisitor;
#include "platform/win/exports.h"

// The current layout of design files; files below kODFOldLayout carry one
// more number before the document.
inline constexpr std::uint32_t kODFMinorVersion = 0x50000;
inline constexpr std::uint32_t kODFOldLayout = 0x30000;
// The reason of a design file without its document (class code 5000).
inline constexpr unsigned long kODFNoDocument = 2;

class PLAT_EXPORT ODF : public ORMELPKAPE {
public:
  ~ODF() override;

  // The document, owned; a GUIDO.
  ORMELPKAPE* _get_guido(ormel::Environment* ev);
  void _set_guido(ormel::Environment* ev, ORMELPKAPE* guido);
  unsigned long _get_ul_FileVersion(ormel::Environment* ev);
  void _set_ul_FileVersion(ormel::Environment* ev, unsigned long version);
  unsigned long _get_ul_MinorVersion(ormel::Environment* ev);
  void _set_ul_MinorVersion(ormel::Environment* ev, unsigned long version);
  void initDefaultAttributes(ormel::Environment* ev);
  // Takes the document unless the object is failed; the document then is
  // no stand-alone document.
  void addGUIDO(ormel::Environment* ev, ORMELPKAPE* guido);
  void traceODF(ormel::Environment*) {}
  // The design file to the visitor; unless that stops it, the document's
  // walk of its objects.
  void traverseODFObjects(ormel::Environment* ev, DocumentVisitor* visitor);
  void incrementFileVersion(ormel::Environment* ev);

  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  unsigned long getMinorVersion(ormel::Environment*) override { return kODFMinorVersion; }

private:
  void freeGuido();
  std::uint32_t minorVersion_ = 0;
  std::uint32_t fileVersion_ = 0;
  ORMELPKAPE* guido_ = nullptr;
};

ORMEL_DECLARE_CLASS(ODF);
