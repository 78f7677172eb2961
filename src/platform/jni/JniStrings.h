#pragma once

// Text between the game (UTF-8) and Java (UTF-16). JNI's own "UTF" calls use
// modified UTF-8, which differs for characters outside the BMP and for NUL.

#include <string>

#include <jni.h>

namespace platform::jni {

// Malformed UTF-8 becomes U+FFFD. Null when the VM is out of memory.
jstring ToJavaString(JNIEnv* env, const std::string& utf8);
// A null string reads as empty; a lone surrogate becomes U+FFFD.
std::string FromJavaString(JNIEnv* env, jstring text);

std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& utf16);

}  // namespace platform::jni
