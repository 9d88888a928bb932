// The ten static calls into the Java host.
#include "bridges/jni/StaticCalls.h"

#include "engine/base/Log.h"

#include <atomic>
#include <utility>
#include <vector>

namespace jnihost {

namespace {

// Turns a class path, a method name and a JNI signature into one static Java call. Each call
// function builds a StaticMethod, which takes the thread's environment from currentEnv and looks
// up the class and the method; it then checks found(), makes the call and asks threw() before
// using a result. No lookup is cached, so one that failed is tried afresh the next time. The
// shared state is g_vm, which setJavaVM must fill before any call can get through; it is atomic,
// so one thread may set it while others read it.
std::atomic<JavaVM*> g_vm{nullptr};

/// One looked-up static method: the class reference is local and is dropped with this object.
class StaticMethod {
public:
    StaticMethod(const char* classPath, const char* method, const char* signature)
        : _classPath(classPath), _method(method) {
        _env = currentEnv();
        if (!_env) return;
        _class = _env->FindClass(classPath);
        if (!_class) {
            _env->ExceptionClear();  // NoClassDefFoundError: the host has no such class
            // Makes found() false and keeps the destructor from touching a reference that was
            // never made.
            _env = nullptr;
            return;
        }
        // The signature has to match exactly, return type included: "()I" does not find a method
        // that returns a long. When this lookup fails, _env and _class stay set, so the destructor
        // still drops the class reference.
        _id = _env->GetStaticMethodID(_class, method, signature);
        if (!_id) _env->ExceptionClear();  // NoSuchMethodError: no such method with this signature
    }
    ~StaticMethod() {
        if (_env && _class) _env->DeleteLocalRef(_class);
    }
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    bool found() const { return _env && _id; }
    JNIEnv* env() const { return _env; }
    jclass cls() const { return _class; }
    jmethodID id() const { return _id; }

    /// After the call: true when the host method threw (the exception is then cleared).
    bool threw() const {
        // Few JNI functions may be called while an exception is pending, so this check has to
        // follow the host call directly, before its result is used.
        if (!_env->ExceptionCheck()) return false;
        _env->ExceptionClear();
        engine::logOnce(std::string("jni-throw:") + _classPath + "." + _method,
                        "host: %s.%s threw an exception; the game goes on without its answer", _classPath, _method);
        return true;
    }

private:
    const char* _classPath;
    const char* _method;
    JNIEnv* _env = nullptr;
    jclass _class = nullptr;
    jmethodID _id = nullptr;
};

/// A host string for the call, released with this object.
class LocalString {
public:
    // A null text reaches Java as an empty string. A null _string means that NewStringUTF itself
    // failed; its exception is cleared and ok() tells the caller to skip the host call.
    LocalString(JNIEnv* env, const char* text) : _env(env), _string(env->NewStringUTF(text ? text : "")) {
        if (!_string) _env->ExceptionClear();
    }
    ~LocalString() {
        if (_string) _env->DeleteLocalRef(_string);
    }
    LocalString(const LocalString&) = delete;
    LocalString& operator=(const LocalString&) = delete;
    bool ok() const { return _string != nullptr; }
    jstring get() const { return _string; }

private:
    JNIEnv* _env;
    jstring _string;
};

// The arguments travel through C varargs, so each must already have the promoted type that JNI
// reads for the signature: jint for I, jdouble for F.
template <class... Args>
void callVoid(const char* classPath, const char* method, const char* signature, Args... args) {
    StaticMethod m(classPath, method, signature);
    if (!m.found()) return;
    m.env()->CallStaticVoidMethod(m.cls(), m.id(), args...);
    m.threw();
}

}  // namespace

void setJavaVM(JavaVM* vm) { g_vm = vm; }

JNIEnv* currentEnv() {
    JavaVM* vm = g_vm;
    if (!vm) return nullptr;
    void* env = nullptr;
    // GetEnv only reports an existing attachment; it does not attach the thread. An environment is
    // valid on its own thread only, so it is asked for on each call and not stored.
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

void callStaticVoidMethod(const char* classPath, const char* method) { callVoid(classPath, method, "()V"); }

int callStaticIntMethod(const char* classPath, const char* method) {
    StaticMethod m(classPath, method, "()I");
    if (!m.found()) return 0;
    const jint value = m.env()->CallStaticIntMethod(m.cls(), m.id());
    return m.threw() ? 0 : static_cast<int>(value);
}

std::string callStaticStringMethod(const char* classPath, const char* method) {
    StaticMethod m(classPath, method, "()Ljava/lang/String;");
    if (!m.found()) return {};
    JNIEnv* env = m.env();
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(m.cls(), m.id()));
    // threw() is asked first, so that no exception is pending when toUtf8 makes further JNI calls.
    if (m.threw() || !text) return {};
    std::string result = toUtf8(env, text);
    env->DeleteLocalRef(text);
    return result;
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    std::string out;
    auto put = [&out](char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        const bool high = unit >= 0xD800 && unit < 0xDC00;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            // Each half carries ten bits. For D83D DE00 that is 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600, and the extra ++i keeps the low half from being read again as a lone one.
            put(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            put(unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
        }
    }
    return out;
}

bool callStaticBoolMethodBoolean(const char* classPath, const char* method) {
    StaticMethod m(classPath, method, "()Z");
    if (!m.found()) return false;
    const jboolean value = m.env()->CallStaticBooleanMethod(m.cls(), m.id());
    return !m.threw() && value == JNI_TRUE;
}

void callStaticVoidMethodWithString(const char* classPath, const char* method, const char* text) {
    StaticMethod m(classPath, method, "(Ljava/lang/String;)V");
    if (!m.found()) return;
    LocalString s(m.env(), text);
    if (!s.ok()) return;
    m.env()->CallStaticVoidMethod(m.cls(), m.id(), s.get());
    m.threw();
}

void callStaticVoidMethodWithStringAndInt(const char* classPath, const char* method, const char* text, int value) {
    StaticMethod m(classPath, method, "(Ljava/lang/String;I)V");
    if (!m.found()) return;
    LocalString s(m.env(), text);
    if (!s.ok()) return;
    m.env()->CallStaticVoidMethod(m.cls(), m.id(), s.get(), static_cast<jint>(value));
    m.threw();
}

void callStaticVoidMethodWithInt(const char* classPath, const char* method, int value) {
    callVoid(classPath, method, "(I)V", static_cast<jint>(value));
}

void callStaticVoidMethodWithFloat(const char* classPath, const char* method, float value) {
    // Varargs promote a float to double, which is what CallStaticVoidMethod reads for "F".
    callVoid(classPath, method, "(F)V", static_cast<jdouble>(value));
}

void callStaticVoidMethodWithFloatInt(const char* classPath, const char* method, float value, int kind) {
    // The values must stand in the order of the signature, the float widened to a double first and
    // then the int, since varargs carry no types to check against.
    callVoid(classPath, method, "(FI)V", static_cast<jdouble>(value), static_cast<jint>(kind));
}

void callStaticVoidMethodWithIntAndInt(const char* classPath, const char* method, int a, int b) {
    callVoid(classPath, method, "(II)V", static_cast<jint>(a), static_cast<jint>(b));
}

}  // namespace jnihost
