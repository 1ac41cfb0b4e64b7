#include "platform/ocx/ocxautomation.h"

#include <QString>
#include <cstdlib>

#include "platform/classlib/istring.h"

namespace ocx {

std::string variantText(const Variant& value) {
  switch (value.vt) {
    case vtI2:
    case vtI4:
    case vtBool:
      return std::to_string(value.integer);
    case vtUi1:
      return std::to_string(value.integer & 0xFF);
    case vtR4:
    case vtR8:
      return IString(value.real).str();
    case vtBstr:
      return value.string ? QString::fromStdWString(*value.string).toStdString() : std::string();
    default:
      return std::string();
  }
}

void setVariantText(Variant& value, const std::string& text) {
  switch (value.vt) {
    case vtI2:
    case vtBool:
      value.integer = static_cast<short>(std::strtol(text.c_str(), nullptr, 10));
      return;
    case vtI4:
      value.integer = std::strtol(text.c_str(), nullptr, 10);
      return;
    case vtR4:
      value.real = static_cast<float>(std::strtod(text.c_str(), nullptr));
      return;
    case vtR8:
      value.real = std::strtod(text.c_str(), nullptr);
      return;
    case vtBstr:
      value.string = QString::fromStdString(text).toStdWString();
      return;
    default:
      return;
  }
}

std::vector<std::string> TypeInfo::memberNames(long memberId, std::size_t max) const {
  const auto it = names.find(memberId);
  if (it == names.end()) return {};
  return std::vector<std::string>(it->second.begin(), it->second.begin() + std::min(max, it->second.size()));
}

MemberDoc TypeInfo::documentation(long memberId) const {
  const auto it = docs.find(memberId);
  return it == docs.end() ? MemberDoc{false, std::nullopt} : it->second;
}

Dispatch::~Dispatch() = default;

namespace {

// Colours travel as signed longs through automation.
TypeDesc typeOf(VarType type) {
  return {type == vtColor ? static_cast<unsigned short>(vtI4) : static_cast<unsigned short>(type), nullptr, 0};
}

// Adds a function of the given parameters, with its names and documentation.
void addFunction(TypeInfo& info, long dispid, TypeDesc result, const std::string& name,
                 const std::vector<Parameter>& parameters, const std::string& doc) {
  FuncDesc f{dispid, InvokeKind::function, std::move(result), {}};
  std::vector<std::string>& names = info.names[dispid] = {name};
  for (const Parameter& parameter : parameters) {
    f.parameters.push_back({typeOf(parameter.type)});
    names.push_back(parameter.name);
  }
  info.functions.push_back(std::move(f));
  info.docs[dispid] = {true, doc};
}

std::shared_ptr<const TypeInfo> describe(const TypeLibrary& library) {
  auto info = std::make_shared<TypeInfo>();
  info->guid = library.classId;
  for (const PropertyInfo& p : library.properties) {
    info->functions.push_back(FuncDesc{p.dispid, InvokeKind::propertyGet, typeOf(p.type), {}});
    info->functions.push_back(FuncDesc{p.dispid, InvokeKind::propertyPut, {vtVoid, nullptr, 0}, {{typeOf(p.type)}}});
    info->names[p.dispid] = {p.name};
    info->docs[p.dispid] = {true, p.doc};
  }
  for (const MethodInfo& m : library.methods)
    addFunction(*info, m.dispid, m.result == vtEmpty ? TypeDesc{vtVoid, nullptr, 0} : typeOf(m.result), m.name,
                m.parameters, m.doc);
  return info;
}

std::shared_ptr<const TypeInfo> describeEvents(const TypeLibrary& library) {
  auto info = std::make_shared<TypeInfo>();
  info->guid = library.eventsId;
  for (const EventInfo& e : library.events) addFunction(*info, e.dispid, {vtVoid, nullptr, 0}, e.name, e.parameters, e.doc);
  return info;
}

class ControlDispatch : public Dispatch {
public:
  explicit ControlDispatch(Control& control)
      : control_(control), info_(describe(control.typeLibrary())) {
    const TypeLibrary& library = control.typeLibrary();
    implemented_.push_back({implDefault, info_});
    if (!library.eventsId.empty()) implemented_.push_back({implDefault | implSource, describeEvents(library)});
  }
  std::shared_ptr<const TypeInfo> typeInfo() const override { return info_; }
  std::optional<std::vector<ImplType>> classInfo() const override { return implemented_; }

  bool invoke(long memberId, InvokeKind kind, std::vector<Variant>& arguments, const std::vector<long>& named,
              Variant* result) override {
    const FuncDesc* f = find(memberId, kind);
    if (!f || arguments.size() != f->parameters.size()) return false;
    try {
      std::string answer;
      if (kind == InvokeKind::propertyPut) {
        if (named != std::vector<long>{dispidPropertyPut}) return false;
        control_.putProperty(memberId, variantText(arguments[0]));
      } else if (kind == InvokeKind::propertyGet) {
        answer = control_.getProperty(memberId);
      } else {
        std::vector<std::string> texts;
        for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) texts.push_back(variantText(*it));
        answer = control_.invoke(memberId, texts);
      }
      if (result) {
        *result = Variant{f->result.vt == vtVoid ? static_cast<unsigned short>(vtEmpty) : f->result.vt, 0, 0, {}};
        setVariantText(*result, answer);
      }
      return true;
    } catch (const InvokeError&) {
      return false;
    }
  }

private:
  const FuncDesc* find(long memberId, InvokeKind kind) const {
    for (const auto& f : info_->functions)
      if (f && f->memberId == memberId && f->kind == kind) return &*f;
    return nullptr;
  }
  Control& control_;
  std::shared_ptr<const TypeInfo> info_;
  std::vector<ImplType> implemented_;
};

}  // namespace

std::unique_ptr<Dispatch> makeDispatch(Control& control) { return std::make_unique<ControlDispatch>(control); }

}  // namespace ocx
