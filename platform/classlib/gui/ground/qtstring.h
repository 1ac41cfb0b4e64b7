// The library's strings as the window system's and back.
#pragma once

#include <QString>

#include <string>

#include "platform/classlib/istring.h"

inline QString toQ(const IString& s) {
  const std::string& str = s;
  return QString::fromUtf8(str.data(), static_cast<qsizetype>(str.size()));
}
inline IString fromQ(const QString& s) { return IString(s.toUtf8().toStdString()); }
