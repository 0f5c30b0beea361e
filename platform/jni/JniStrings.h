#pragma once

#include <jni.h>

#include <string>

// Java strings are UTF-16; the game's are UTF-8. Conversions go through UTF-16 so
// every character survives (JNI's own "modified UTF-8" differs for characters
// outside the basic plane), and bytes that are not UTF-8 become U+FFFD.

// A new local reference the caller deletes; null (with an exception pending) when
// the JVM is out of memory.
jstring newJavaString(JNIEnv* env, const std::string& utf8);
// The text of `text` as UTF-8; empty for null.
std::string toUtf8(JNIEnv* env, jstring text);
