// Texts across the Java native interface: Java strings (UTF-16) to and from
// the workstation's ANSI code page (1252), and string arrays to and from
// packed name lists.
#pragma once

#include <jni.h>

#include <string>

namespace linkconfig {

// Counted UTF-16 to ANSI; a character the code page lacks becomes "?".
std::string wideToAnsi(const jchar* characters, jsize count);
// A Java string as ANSI text (a null string gives the empty text).
std::string toAnsi(JNIEnv* env, jstring text);
jstring fromAnsi(JNIEnv* env, const std::string& text);
// The array's strings, each with its NUL; count receives the array's length.
std::string packArray(JNIEnv* env, jobjectArray names, int& count);
// A String[] of the packed list's names; null when it cannot be made.
jobjectArray toArray(JNIEnv* env, const char* packed, int count);

}  // namespace linkconfig
