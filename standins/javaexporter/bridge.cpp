// The Java exporter's native bridge: the natives of FormJava over the
// Java-facing wrappers of formjava. The design is the one the export's XML
// file names, loaded here through the designer's source file.
#include <jni.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "forms/formjava/formjava.h"
#include "forms/formmodel/anynode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formshell/formshell.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/formworkspace/sourcerequests.h"
#include "platform/classlib/iexception.h"

namespace {

// The design read for the export: its own node space, made current. The
// source is only read (the designer that exports it holds its claim).
ND_File* design = nullptr;
std::string lastError;

// Texts of the model are single-byte; each byte is one character.
jstring text(JNIEnv* env, const char* value) {
  const std::string s = value ? value : "";
  std::u16string wide(s.begin(), s.end());
  for (size_t i = 0; i < s.size(); ++i) wide[i] = static_cast<unsigned char>(s[i]);
  return env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
}

std::string utf(JNIEnv* env, jstring value) {
  if (!value) return {};
  const char* chars = env->GetStringUTFChars(value, nullptr);
  std::string out = chars ? chars : "";
  if (chars) env->ReleaseStringUTFChars(value, chars);
  return out;
}

// The value of attribute `name` in the first element `element` of the text,
// with the XML form's references resolved; empty when there is none.
std::string attribute(const std::string& xml, const std::string& element, const std::string& name) {
  const size_t start = xml.find("<" + element + " ");
  if (start == std::string::npos) return {};
  const size_t end = xml.find('>', start);
  const size_t at = xml.find(" " + name + "=\"", start);
  if (at == std::string::npos || at > end) return {};
  const size_t from = at + name.size() + 3;
  const size_t to = xml.find('"', from);
  std::string raw = xml.substr(from, to - from), out;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '&') {
      out += raw[i];
      continue;
    }
    const size_t semi = raw.find(';', i);
    const std::string ref = raw.substr(i + 1, semi - i - 1);
    if (ref == "amp") out += '&';
    else if (ref == "lt") out += '<';
    else if (ref == "gt") out += '>';
    else if (ref == "quot") out += '"';
    else if (ref == "apos") out += '\'';
    else if (ref.size() > 2 && ref[0] == '#' && ref[1] == 'x') out += static_cast<char>(std::stoi(ref.substr(2), nullptr, 16));
    i = semi;
  }
  return out;
}

template <typename T>
T* as(jlong handle) {
  return reinterpret_cast<T*>(handle);
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_open(JNIEnv* env, jclass, jstring xmlPath) {
  std::ifstream in(utf(env, xmlPath));
  std::stringstream all;
  all << in.rdbuf();
  const std::string xml = all.str();
  if (xml.find("<dds>") == std::string::npos) {
    lastError = "not the XML form of a design: " + utf(env, xmlPath);
    return JNI_FALSE;
  }
  // The design as the export left it beside the XML file; a design the
  // XML file names by its full path is read from there.
  std::string source = exportSnapshotPath(utf(env, xmlPath));
  std::error_code missing;
  if (!std::filesystem::is_regular_file(source, missing)) source = attribute(xml, "file", "name");
  const std::string type = attribute(xml, "file", "type");
  uint8_t kind = 0;
  if (type == "PRTF") kind = 1;
  else if (type == "PF") kind = 4;
  else if (type == "LF") kind = 3;
  unsigned long rc = 0;
  char b1[256] = {}, b2[256] = {};
  // Room for the records of a source of that size.
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(source, ec);
  const unsigned long size = ec ? 2000000ul : static_cast<unsigned long>(std::max<std::uintmax_t>(2000000, bytes * 64));
  design = SP_Crt(size, &rc, b1, b2, 0, 0, nullptr);
  if (!design) {
    lastError = "no node space for the design";
    return JNI_FALSE;
  }
  design->fileType = kind;
  SetFileType(design, static_cast<src_typ>(kind));
  InitFileNd(design, const_cast<char*>(source.c_str()), const_cast<char*>("/S2"), nullptr, 0, 0, 0, 0);
  ws_read_result found{};
  const int read = ReadDDS(design, source.c_str(), nullptr, &found);
  if (read != 0 && read != WS_RC_EVENTS_FAILED) {
    lastError = "the source " + source + " cannot be read (" + std::to_string(read) + ")";
    SP_Fre(design);
    design = nullptr;
    return JNI_FALSE;
  }
  DDSModel::setWorkspacePtr(design->workspace);
  AnyNode::setCurrentFile(design);
  return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_close(JNIEnv*, jclass) {
  if (!design) return;
  DDSModel::setWorkspacePtr(nullptr);
  AnyNode::setCurrentFile(nullptr);
  SP_Fre(design);
  design = nullptr;
}

JNIEXPORT jstring JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_lastError(JNIEnv* env, jclass) {
  return text(env, lastError.c_str());
}

JNIEXPORT jlong JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_fileNode(JNIEnv*, jclass) {
  return reinterpret_cast<jlong>(new jFileNode(nullptr));
}

JNIEXPORT jlong JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_numberOfRecords(JNIEnv*, jclass, jlong file) {
  return static_cast<jlong>(as<jFileNode>(file)->jnumberOfRecords());
}

JNIEXPORT jlong JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_record(JNIEnv*, jclass, jlong file, jlong n) {
  return reinterpret_cast<jlong>(as<jFileNode>(file)->jrecord(static_cast<unsigned long>(n)));
}

JNIEXPORT jlong JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_recordNode(JNIEnv*, jclass, jlong record) {
  return reinterpret_cast<jlong>(new jRecordNode(reinterpret_cast<void*>(record)));
}

JNIEXPORT jlong JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_numberOfFields(JNIEnv*, jclass, jlong record) {
  return static_cast<jlong>(as<jRecordNode>(record)->jnumberOfFields());
}

JNIEXPORT jlong JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_field(JNIEnv*, jclass, jlong record, jlong n) {
  return reinterpret_cast<jlong>(as<jRecordNode>(record)->jfield(static_cast<unsigned>(n)));
}

// A constant's wrapper is a text constant's, so that its text can be read.
JNIEXPORT jlong JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_fieldNode(JNIEnv*, jclass, jlong field) {
  void* record = reinterpret_cast<void*>(field);
  auto probe = std::make_unique<jFieldNode>(record);
  if (probe->jisUnnamedConstantField()) return reinterpret_cast<jlong>(new jTextConstantNode(record));
  return reinterpret_cast<jlong>(probe.release());
}

JNIEXPORT void JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_delete(JNIEnv*, jclass, jlong wrapper) {
  delete as<jAnyNode>(wrapper);
}

JNIEXPORT jstring JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_name(JNIEnv* env, jclass, jlong wrapper) {
  return text(env, as<jAnyNode>(wrapper)->jname());
}

JNIEXPORT jboolean JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_isConstant(JNIEnv*, jclass, jlong field) {
  return dynamic_cast<jTextConstantNode*>(as<jAnyNode>(field)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_constantText(JNIEnv* env, jclass,
                                                                                      jlong field) {
  auto* constant = dynamic_cast<jTextConstantNode*>(as<jAnyNode>(field));
  return text(env, constant ? constant->jasText() : "");
}

JNIEXPORT jint JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_row(JNIEnv*, jclass, jlong field) {
  return static_cast<jint>(as<jFieldNode>(field)->jrow(0));
}

JNIEXPORT jint JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_column(JNIEnv*, jclass, jlong field) {
  return static_cast<jint>(as<jFieldNode>(field)->jcolumn(0));
}

JNIEXPORT jint JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_length(JNIEnv*, jclass, jlong field) {
  return static_cast<jint>(as<jFieldNode>(field)->jlength());
}

JNIEXPORT jstring JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_usage(JNIEnv* env, jclass, jlong field) {
  const char usage[2] = {static_cast<char>(as<jFieldNode>(field)->jfieldUsage()), '\0'};
  return text(env, usage);
}

JNIEXPORT jstring JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_indicators(JNIEnv* env, jclass,
                                                                                    jlong field) {
  return text(env, as<jFieldNode>(field)->jindicatorString());
}

// The designer's export settings by name: texts (empty for a name it has
// not) and switches (0 for a name it has not).
JNIEXPORT jstring JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_setting(JNIEnv* env, jclass, jstring name) {
  using Getter = const char* (jExportSettings::*)() const;
  static const std::pair<const char*, Getter> kTexts[] = {
      {"compilePath", &jExportSettings::jcompilePath},
      {"rootExportDirectory", &jExportSettings::jrootExportDirectory},
      {"conversionTraceDirectory", &jExportSettings::jconversionTraceDirectory},
      {"jspDirectory", &jExportSettings::jjspDirectory},
      {"javaDirectory", &jExportSettings::jjavaDirectory},
      {"beanDirectory", &jExportSettings::jbeanDirectory},
      {"xmlDirectoryName", &jExportSettings::jxmlDirectoryName},
      {"applName", &jExportSettings::japplName},
      {"pgmName", &jExportSettings::jpgmName},
      {"userClass", &jExportSettings::juserClass},
      {"styleFile", &jExportSettings::jstyleFile},
      {"waveFile", &jExportSettings::jwaveFile},
      {"logFileName", &jExportSettings::jlogFileName},
      {"styleName", &jExportSettings::jstyleName},
  };
  jExportSettings settings;
  const std::string wanted = utf(env, name);
  if (wanted == "defaultStyle") return text(env, settings.jdefaultStyle());
  for (const auto& [key, get] : kTexts)
    if (wanted == key) return text(env, (settings.*get)());
  return text(env, "");
}

JNIEXPORT jint JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_flag(JNIEnv* env, jclass, jstring name) {
  using Getter = int (jExportSettings::*)() const;
  static const std::pair<const char*, Getter> kFlags[] = {
      {"logFile", &jExportSettings::jlogFile},         {"browseExport", &jExportSettings::jbrowseExport},
      {"compileExport", &jExportSettings::jcompileExport}, {"ddsComments", &jExportSettings::jddsComments},
      {"ignoreErrors", &jExportSettings::jignoreErrors}, {"optionsChanged", &jExportSettings::joptionsChanged},
  };
  jExportSettings settings;
  const std::string wanted = utf(env, name);
  for (const auto& [key, get] : kFlags)
    if (wanted == key) return static_cast<jint>((settings.*get)());
  return 0;
}

JNIEXPORT void JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_frameMessage(JNIEnv* env, jclass,
                                                                                   jstring message) {
  if (!message) return;
  std::string copy = utf(env, message);
  jUtilities::jframeMessage(copy.data());
}

JNIEXPORT void JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_debugMessage(JNIEnv* env, jclass,
                                                                                   jstring message) {
  std::string copy = utf(env, message);
  jUtilities::jdebugMessage(copy.data());
}

JNIEXPORT jint JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_xPortNumber(JNIEnv*, jclass) {
  return static_cast<jint>(jUtilities::jgetxPortNumber());
}

// The chosen records become the selection, which formjava then owns; an
// empty or missing array clears it.
JNIEXPORT void JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_setSelected(JNIEnv* env, jclass,
                                                                                  jlongArray records) {
  const jsize count = records ? env->GetArrayLength(records) : 0;
  if (count == 0) {
    jUtilities::setSelected(nullptr);
    return;
  }
  std::vector<jlong> handles(static_cast<size_t>(count));
  env->GetLongArrayRegion(records, 0, count, handles.data());
  auto chosen = std::make_unique<AnyNodeSequence>();
  for (jlong h : handles) chosen->addAsLast(reinterpret_cast<anynode*>(h));
  jUtilities::setSelected(chosen.release());
}

JNIEXPORT jlongArray JNICALL Java_com_vantrel_tarsinad_merrow_dom_FormJava_selected(JNIEnv* env, jclass) {
  const std::unique_ptr<jAnyNodeSequence> chosen(jUtilities::getSelected());
  const unsigned long count = chosen->jnumberOfElements();
  std::vector<jlong> handles;
  for (unsigned long i = 1; i <= count; ++i) handles.push_back(reinterpret_cast<jlong>(chosen->jelementAt(i)));
  jlongArray out = env->NewLongArray(static_cast<jsize>(handles.size()));
  if (out) env->SetLongArrayRegion(out, 0, static_cast<jsize>(handles.size()), handles.data());
  return out;
}

}  // extern "C"
