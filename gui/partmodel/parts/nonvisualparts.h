// The non-visual and embedded parts: the timer, the database interface, the
// animation control with its file, and the embedded control and bean parts
// that remember whether they were ever streamed.
#pragma once

#include "gui/partmodel/parts/partclasses.h"
#include "gui/partmodel/parts/schema.h"


// The timer and the database interface share the interval and multiplier
// words; only the timer gives them defaults and keeps them in its stream.
class PLAT_EXPORT KAPESIntervalPart : public KAPESLeafPart {
public:
  CONTROLKIT_TIMER_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)

protected:
  CONTROLKIT_TIMER_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
};

class PLAT_EXPORT KAPESTimer : public KAPESIntervalPart {
public:
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  PARTMODEL_SCHEMA_STORED
  PARTMODEL_SCHEMA_LINE
};

class PLAT_EXPORT KAPESODBCInterface : public KAPESIntervalPart {
public:
  IString getAttributesAsString(Environment* ev) override;
};
// The database interface traces the accessors it shares with the timer
// under its own module and name.
PLAT_EXPORT const char* schemaTraceFile(const KAPESIntervalPart* part);
PLAT_EXPORT const char* schemaTraceName(const KAPESIntervalPart* part);

class PLAT_EXPORT KAPESAnimationControl : public KAPESLeafPart {
public:
  CONTROLKIT_ANIMATIONCONTROL_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  // The flag word is the class's main style word.
  unsigned long getAttributes(Environment* ev) override { return _get_ul_Flags(ev); }
  void setAttributes(Environment* ev, unsigned long v) override { _set_ul_Flags(ev, v); }

  unsigned long getMinorVersion(Environment*) override { return kAnimationMinorVersion; }
  bool hasFile(Environment*) override { return true; }
  const char* getFileName(Environment* ev) override { return _get_s_FileName(ev); }
  void setFileName(Environment* ev, const char* name) override { _set_s_FileName(ev, name); }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_ANIMATIONCONTROL_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
  PARTMODEL_SCHEMA_LINE
};

// An embedded part: b_Init tells whether it was written or read once.
class PLAT_EXPORT KAPESEmbeddedPart : public KAPESLeafPart {
public:
  CONTROLKIT_EMBEDDED_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  bool isStylesType(Environment*) override { return false; }

protected:
  CONTROLKIT_EMBEDDED_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
};

// The bean traces the accessors it shares with the embedded control under
// its own module and name.
PLAT_EXPORT const char* schemaTraceFile(const KAPESEmbeddedPart* part);
PLAT_EXPORT const char* schemaTraceName(const KAPESEmbeddedPart* part);

class PLAT_EXPORT KAPESOCX : public KAPESEmbeddedPart {
public:
  void initDefaultAttributes(Environment* ev) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
};

class PLAT_EXPORT KAPESJavaBean : public KAPESEmbeddedPart {
public:
  CONTROLKIT_JAVABEAN_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  // The bean's own field comes before the inherited ones.
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_JAVABEAN_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
};
