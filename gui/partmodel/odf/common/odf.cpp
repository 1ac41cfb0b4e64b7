/*
 * Makes the root object of a design file known to the object model, and loads, saves and walks it.
 * The class description at the top feeds the class builder, and each new object gets its starting
 * values through the init hook there. The object owns one document pointer, which the destructor
 * and a fresh read both release through the same helper. Reading takes the values in the order
 * that writing puts them out, so the two must change together.
 */
#include "gui/partmodel/odf/common/odf.h"

#include "gui/partmodel/odf/common/guido.h"
#include "gui/partmodel/ormelmanager.h"

using ormel::ClassInfo;
using ormel::Environment;
using ormel::OrmelObject;

namespace {

constexpr const char* kSource = "odf\\common\\odf";

void trace(int line, const char* method) { ormel::ormelTraceMethod(kSource, line, "ODF", method); }

ClassInfo odfInfo() {
  // The position in the introduced list becomes the index in ODFClassData.tokens: _get_guido is 0
  // and incrementFileVersion is 10. Reordering or inserting entries changes which method a caller
  // gets by index.
  return {"ODF",
          kDocumentModule,
          &ORMELPKAPENewClass,
          nullptr,
          [] { return static_cast<OrmelObject*>(new ODF); },
          [](OrmelObject* self, Environment* ev) { static_cast<ODF*>(self)->initDefaultAttributes(ev); },
          nullptr,
          {ORMEL_METHOD(ODF, _get_guido), ORMEL_METHOD(ODF, _set_guido), ORMEL_METHOD(ODF, _get_ul_FileVersion),
           ORMEL_METHOD(ODF, _set_ul_FileVersion), ORMEL_METHOD(ODF, initDefaultAttributes),
           ORMEL_METHOD(ODF, addGUIDO), ORMEL_METHOD(ODF, traceODF), ORMEL_METHOD(ODF, traverseODFObjects),
           ORMEL_METHOD(ODF, _get_ul_MinorVersion), ORMEL_METHOD(ODF, _set_ul_MinorVersion),
           ORMEL_METHOD(ODF, incrementFileVersion)},
          {ORMEL_METHOD(ODF, getMinorVersion)},
          kODFMinorVersion};
}

}  // namespace

ORMEL_DEFINE_CLASS(ODF, ODF, kDocumentModule, odfInfo);

ODF::~ODF() { freeGuido(); }

void ODF::freeGuido() {
  if (guido_) ormel::ormelFree(guido_, ormel::ormelGetGlobalEnvironment());
  guido_ = nullptr;
}

ORMELPKAPE* ODF::_get_guido(Environment*) {
  trace(__LINE__, "_get_guido");
  return guido_;
}

void ODF::_set_guido(Environment*, ORMELPKAPE* guido) {
  trace(__LINE__, "_set_guido");
  guido_ = guido;
}

unsigned long ODF::_get_ul_FileVersion(Environment*) {
  trace(__LINE__, "_get_ul_FileVersion");
  return fileVersion_;
}

void ODF::_set_ul_FileVersion(Environment*, unsigned long version) {
  trace(__LINE__, "_set_ul_FileVersion");
  fileVersion_ = static_cast<std::uint32_t>(version);
}

unsigned long ODF::_get_ul_MinorVersion(Environment*) {
  trace(__LINE__, "_get_ul_MinorVersion");
  return minorVersion_;
}

void ODF::_set_ul_MinorVersion(Environment*, unsigned long version) {
  trace(__LINE__, "_set_ul_MinorVersion");
  minorVersion_ = static_cast<std::uint32_t>(version);
}

void ODF::initDefaultAttributes(Environment*) {
  guido_ = nullptr;
  fileVersion_ = 0;
  minorVersion_ = kODFMinorVersion;
}

// When an exception is pending after the dirty mark, guido_ stays unchanged and the caller still
// holds the document. The false passed by name must match a bool parameter, because ormelCall
// deduces the function type from its arguments.
void ODF::addGUIDO(Environment* ev, ORMELPKAPE* guido) {
  makeObjectDirty(ev);
  if (checkException(ev)) return;
  guido_ = guido;
  // The document is reached by name: its class lives in the document room.
  if (guido)
    if (ormel::Method set = ormel::ormelResolveByName(guido, "_set_b_IGUIDO"))
      ormel::ormelCall<void>(set, guido, ev, false);
}

// A null guido_ or one that is no GUIDO fails the cast, which ends the walk after the design file
// itself.
void ODF::traverseODFObjects(Environment* ev, DocumentVisitor* visitor) {
  if (!visitor || visitor->visitDesignFile(this)) return;
  if (auto* document = dynamic_cast<GUIDO*>(guido_)) document->traverseGUIDOObjects(ev, visitor);
}

void ODF::incrementFileVersion(Environment* ev) {
  ++fileVersion_;
  makeObjectDirty(ev);
}

void ODF::externalize_to_stream(CosPersistenceStream::Stream& stream) {
  static const char* const keywords[] = {"[MinorVersion]=", "[FileVersion]=", nullptr};
  stream.setKeywordTable(keywords);
  stream.write_unsigned_long_hex(minorVersion_);
  stream.write_unsigned_long(fileVersion_);
  stream.write_object(guido_);
}

void ODF::internalize_from_stream(CosPersistenceStream::Stream& stream) {
  minorVersion_ = stream.read_unsigned_long_hex();
  fileVersion_ = stream.read_unsigned_long();
  // A file at 0x20000 has the extra number skipped and is raised to 0x50000, so the next save
  // writes the current layout. A file at 0x40000 has no such number and keeps its own version.
  if (minorVersion_ < kODFOldLayout) {
    stream.read_unsigned_long();  // a number older layouts carried
    minorVersion_ = kODFMinorVersion;
  }
  freeGuido();
  StreamedObject* read = stream.read_object(this);
  guido_ = dynamic_cast<ORMELPKAPE*>(read);
  // An object of the wrong type can't be kept in guido_, so the host destroys it; the null pointer
  // then raises the same exception as an absent document.
  if (read && !guido_) stream.host().destroyObject(read);
  if (guido_ == nullptr) setNylException(this, kClassCodeODF, kODFNoDocument);
}
