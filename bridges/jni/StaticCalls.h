// The calls into the Java host: each looks up one static method of one host class with a fixed
// signature, calls it when it is there, and releases every local reference it made.
#pragma once

#include <jni.h>

#include <string>

namespace jnihost {

/// Remembers the virtual machine that loaded the library (JNI_OnLoad).
void setJavaVM(JavaVM* vm);
/// The calling thread's environment, or null when the thread is not attached to the machine
/// (then every call below is skipped).
JNIEnv* currentEnv();

/// A Java string as UTF-8 ("" for null). Read as UTF-16, not with GetStringUTFChars: the JVM's "modified UTF-8"
/// writes a character outside the Basic Multilingual Plane as two 3-byte halves, which a file
/// system would keep as a name nobody typed. A lone half becomes U+FFFD.
std::string toUtf8(JNIEnv* env, jstring text);

// A class or method that is missing is skipped and the call returns its default: no exception
// is left pending. An exception thrown by the host method itself is cleared and named on stderr
// once per method, and the call returns the default too.

void callStaticVoidMethod(const char* classPath, const char* method);
int callStaticIntMethod(const char* classPath, const char* method);
std::string callStaticStringMethod(const char* classPath, const char* method);
bool callStaticBoolMethodBoolean(const char* classPath, const char* method);
void callStaticVoidMethodWithString(const char* classPath, const char* method, const char* text);
void callStaticVoidMethodWithStringAndInt(const char* classPath, const char* method, const char* text, int value);
void callStaticVoidMethodWithInt(const char* classPath, const char* method, int value);
void callStaticVoidMethodWithFloat(const char* classPath, const char* method, float value);
void callStaticVoidMethodWithFloatInt(const char* classPath, const char* method, float value, int kind);
void callStaticVoidMethodWithIntAndInt(const char* classPath, const char* method, int a, int b);

}  // namespace jnihost
