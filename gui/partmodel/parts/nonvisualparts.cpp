/*
 * Gives the timer, database interface, animation control and embedded parts their default sizes,
 * attribute lines and stored form. The overrides join the work of the base class with schema
 * functions, which macros produce from one attribute list per class. The order of the two matters
 * in streams: the timer and the animation control put the base's data first, the Java bean its
 * own, and loading has to mirror storing. The timer and the animation control give their place as
 * a point, the others as a rectangle.
 */
#include "gui/partmodel/parts/nonvisualparts.h"

#include <cstdlib>

#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/attrtext.h"

namespace {

// The place of a part that the run time shows from a point, without a size
// of its own (the timer's picture, the animation): its top left corner,
// counted from the parent's top edge as the run time counts.
void positionItems(PWindow* part, IString& text, Environment* ev) {
  RunTimeRectangle place = runTimeRectangle(part, ev);
  // The left edge comes from the part itself and replaces the one in the run-time rectangle.
  place.left = part->_get_l_Left(ev);
  // The height may be negative, so its size alone is taken off: a bottom of 100 gives 60 for a
  // height of 40 and of -40 alike.
  place.bottom -= std::labs(place.height);
  CONTROLKIT_POINT_LINE(PARTMODEL_RECORD_LINE_ITEM, place)
  getSEV(part, text, ev, 4);
}

// Called after the base defaults, so that the size given here is the one that stays.
void sized(PWindow* part, Environment* ev, long width, long height) {
  part->_set_l_Width(ev, width);
  part->_set_l_Height(ev, height);
}

// The trace names of an accessor `Shared` defines: those of `Own` for a
// part of that class.
template <class Own, class Shared>
const char* tracedFile(const Shared* part) {
  // The choice is made by the object's class at run time, not by the pointer's type. A part that
  // is no Own, or a null pointer, gets the names of Shared.
  return dynamic_cast<const Own*>(part) ? SchemaClass<Own>::kFile : SchemaClass<Shared>::kFile;
}
// Has to test for the same class as tracedFile, or a trace would pair the file of one class with
// the name of another.
template <class Own, class Shared>
const char* tracedName(const Shared* part) {
  return dynamic_cast<const Own*>(part) ? SchemaClass<Own>::kName : SchemaClass<Shared>::kName;
}

}  // namespace

// --- timer and database interface

PARTMODEL_SCHEMA_CLASS(KAPESIntervalPart, "control\\common\\stimer", "KAPESTimer", 0)
PARTMODEL_SCHEMA_CLASS(KAPESODBCInterface, "control\\common\\sodbc", "KAPESODBCInterface", 0)

const char* schemaTraceFile(const KAPESIntervalPart* part) { return tracedFile<KAPESODBCInterface>(part); }
// The accessors are defined once for KAPESIntervalPart, so a call on a database interface would
// trace as the timer without these two overloads.
const char* schemaTraceName(const KAPESIntervalPart* part) { return tracedName<KAPESODBCInterface>(part); }

// The accessors go to KAPESIntervalPart, the stored form to KAPESTimer. Both use the same list, so
// an attribute added there reaches the accessors, the copy and the stream together, and changes
// the stream layout.
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESIntervalPart, CONTROLKIT_TIMER_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESTimer, CONTROLKIT_TIMER_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_LINE(KAPESTimer, CONTROLKIT_TIMER_LINE)

void KAPESTimer::initDefaultAttributes(Environment* ev) {
  // The order runs from general to particular: the base's defaults, then the 40 by 40 size, then
  // the timer's own attributes.
  KAPESIntervalPart::initDefaultAttributes(ev);
  sized(this, ev, 40, 40);
  defaultSchemaAttributes();
}

void KAPESTimer::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  KAPESIntervalPart::copyAttributes(ev, target, flag);
}

// The place is written as a point because the run time gives the timer's picture its size. The
// order of the calls is the order of the items in the line.
IString KAPESTimer::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  positionItems(this, text, ev);
  getLink(this, text, ev);
  appendSchemaItems(text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESTimer::externalize_to_stream(CosPersistenceStream::Stream& s) {
  // The base's data goes first, and internalize_from_stream relies on that.
  KAPESIntervalPart::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

void KAPESTimer::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESIntervalPart::internalize_from_stream(s);
  readSchemaAttributes(s);
}

void KAPESTimer::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESIntervalPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

// Differs from the timer's line: the place is a full rectangle, and no link items are asked for.
IString KAPESODBCInterface::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getRectangle(this, text, ev);
  CONTROLKIT_ODBCINTERFACE_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  getActionSubroutine(this, text, ev);
  return text;
}

// --- animation control

PARTMODEL_SCHEMA_CLASS(KAPESAnimationControl, "control\\common\\sanictl", "KAPESAnimationControl", 0)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESAnimationControl, CONTROLKIT_ANIMATIONCONTROL_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESAnimationControl, CONTROLKIT_ANIMATIONCONTROL_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_LINE(KAPESAnimationControl, CONTROLKIT_ANIMATIONCONTROL_LINE)

void KAPESAnimationControl::initDefaultAttributes(Environment* ev) {
  KAPESLeafPart::initDefaultAttributes(ev);
  sized(this, ev, 40, 40);
  defaultSchemaAttributes();
}

void KAPESAnimationControl::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  KAPESLeafPart::copyAttributes(ev, target, flag);
}

// Built like the timer's line, but without the link items.
IString KAPESAnimationControl::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  positionItems(this, text, ev);
  appendSchemaItems(text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESAnimationControl::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESLeafPart::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

void KAPESAnimationControl::internalize_from_stream(CosPersistenceStream::Stream& s) {
  // The base is loaded before the stored version is asked for below.
  KAPESLeafPart::internalize_from_stream(s);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  // Older layouts hold neither attribute: they keep their defaults and are
  // written in the layout that holds them.
  if (storedMinorVersion() < kAnimationMinorVersion) {
    // Set before the read that follows, so that a default cannot replace a value the read brings
    // in.
    defaultSchemaAttributes();
    _set_ul_MinorVersion(ev, kAnimationMinorVersion);
  }
  readSchemaAttributes(s);
}

void KAPESAnimationControl::describeAttributes(Environment* ev,
                                               std::vector<std::pair<std::string, std::string>>& out) {
  KAPESLeafPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

// --- embedded parts

PARTMODEL_SCHEMA_CLASS(KAPESEmbeddedPart, "control\\common\\socx", "KAPESOCX", 0)
PARTMODEL_SCHEMA_CLASS(KAPESJavaBean, "control\\common\\sjbean", "KAPESJavaBean", 0)

const char* schemaTraceFile(const KAPESEmbeddedPart* part) { return tracedFile<KAPESJavaBean>(part); }
// The same arrangement as for the timer: accessors shared through KAPESEmbeddedPart trace as
// KAPESJavaBean on a bean, and under the KAPESOCX names on any other part.
const char* schemaTraceName(const KAPESEmbeddedPart* part) { return tracedName<KAPESJavaBean>(part); }

// The shared list gets accessors only. Stored-form functions are made here for the bean's own
// list, which is why KAPESOCX calls none and leaves its streams to the base.
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESEmbeddedPart, CONTROLKIT_EMBEDDED_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESJavaBean, CONTROLKIT_JAVABEAN_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESJavaBean, CONTROLKIT_JAVABEAN_ATTRIBUTES)

void KAPESOCX::initDefaultAttributes(Environment* ev) {
  KAPESEmbeddedPart::initDefaultAttributes(ev);
  // Wider than the timer's square, and the same 80 by 40 that the Java bean takes.
  sized(this, ev, 80, 40);
}

IString KAPESOCX::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getRectangle(this, text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESOCX::externalize_to_stream(CosPersistenceStream::Stream& s) {
  // Set before the base writes, so that the base's code already finds the flag true.
  init_ = true;
  KAPESEmbeddedPart::externalize_to_stream(s);
}

void KAPESOCX::internalize_from_stream(CosPersistenceStream::Stream& s) {
  // Set before the base reads, as in storing; the base runs last and has the final say over the
  // part's state.
  init_ = true;
  KAPESEmbeddedPart::internalize_from_stream(s);
}

void KAPESJavaBean::initDefaultAttributes(Environment* ev) {
  KAPESEmbeddedPart::initDefaultAttributes(ev);
  sized(this, ev, 80, 40);
  // Fills the bean's own attributes only; those shared with KAPESOCX are left to the base call
  // above.
  defaultSchemaAttributes();
}

void KAPESJavaBean::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  KAPESEmbeddedPart::copyAttributes(ev, target, flag);
}

IString KAPESJavaBean::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getRectangle(this, text, ev);
  CONTROLKIT_JAVABEAN_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESJavaBean::externalize_to_stream(CosPersistenceStream::Stream& s) {
  // The bean's attributes stand ahead of the base's data, the reverse of the timer. Changing the
  // order here alone would make a load take base data for bean attributes.
  writeSchemaAttributes(s);
  init_ = true;
  KAPESEmbeddedPart::externalize_to_stream(s);
}

void KAPESJavaBean::internalize_from_stream(CosPersistenceStream::Stream& s) {
  // Nothing of the base is loaded yet at this point, so this step must not count on values the
  // base reads, such as the part's place or name.
  readSchemaAttributes(s);
  init_ = true;
  KAPESEmbeddedPart::internalize_from_stream(s);
}

void KAPESJavaBean::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  // Lists the bean's entries ahead of the base's, matching its stream order; the timer and the
  // animation control list theirs after.
  describeSchemaAttributes(out);
  KAPESEmbeddedPart::describeAttributes(ev, out);
}
