/*
 * Turns each service call into a Java method call on the host object. The constructor stores a
 * global reference and the method handles; later calls go through callable, which checks the
 * handle and fetches the thread's environment, then make the call and pass through checkException.
 * Threads unknown to the JVM are attached on first use by env() and detached by a pthread key
 * destructor when they end.
 */
#include "platform/jni/JniHost.h"

#include <pthread.h>

#include "engine/base/Log.h"
#include "platform/jni/JniStrings.h"

namespace {

// Kept outside JniHost because detachThread may run after the host that attached the thread is
// gone.
JavaVM* gAttachedVm = nullptr;
pthread_key_t gDetachKey;
pthread_once_t gDetachOnce = PTHREAD_ONCE_INIT;

// Threads this bridge attached are detached when they end, so the JVM does not wait
// for them at shutdown.
void detachThread(void*) {
    if (gAttachedVm) gAttachedVm->DetachCurrentThread();
}

void makeDetachKey() {
    // The key is shared by all threads, but its destructor runs just for those that stored a
    // non-null value under it.
    pthread_key_create(&gDetachKey, detachThread);
}

// The method, or null (logged, lookup error cleared) when the class lacks it.
jmethodID lookUp(JNIEnv* env, jclass type, const char* name, const char* signature, bool required) {
    jmethodID method = env->GetMethodID(type, name, signature);
    if (!method) {
        // A failed lookup leaves an exception pending, and further JNI lookups must not be made
        // until it is cleared.
        env->ExceptionClear();
        if (required) engine::logError("from jni: the host has no method %s %s", name, signature);
    }
    return method;
}

}  // namespace

JniHost::JniHost(JavaVM* vm, JNIEnv* env, jobject host) : _vm(vm) {
    if (!host) return;
    // `host` is a local reference that ends with the native call that passed it in, so a global
    // one is needed to keep the object.
    _host = env->NewGlobalRef(host);
    jclass type = env->GetObjectClass(host);
    if (!_host || !type) {
        env->ExceptionClear();
        if (type) env->DeleteLocalRef(type);
        engine::logError("from jni: cannot hold the host object");
        return;
    }
    _showMoreGame = lookUp(env, type, "showMoreGame", "()V", true);
    _endSession = lookUp(env, type, "endSession", "()V", true);
    _newsBlast = lookUp(env, type, "newsBlast", "()V", true);
    _getSdCardPath = lookUp(env, type, "getSdCardPath", "()Ljava/lang/String;", true);
    _popAlertDialog = lookUp(env, type, "popAlertDialog", "(Ljava/lang/String;)V", true);
    _refreshDCIM = lookUp(env, type, "refreshDCIM", "(Ljava/lang/String;)V", true);
    // These two are optional: a host without them is not reported here, but calling adSetLayout or
    // adRemove(Banner) then logs a failure.
    _setLayout = lookUp(env, type, "setLayout", "(I)V", false);
    _remove = lookUp(env, type, "remove", "()V", false);
    env->DeleteLocalRef(type);
}

JniHost::~JniHost() {
    if (!_host) return;
    if (JNIEnv* e = env()) e->DeleteGlobalRef(_host);
}

JNIEnv* JniHost::env() const {
    JNIEnv* result = nullptr;
    // An environment is valid on its own thread only, so it is asked for on each call and never
    // stored in the object.
    jint status = _vm->GetEnv(reinterpret_cast<void**>(&result), JNI_VERSION_1_6);
    if (status == JNI_OK) return result;
    if (status != JNI_EDETACHED ||
        _vm->AttachCurrentThread(reinterpret_cast<void**>(&result), nullptr) != JNI_OK) {
        engine::logError("from jni: cannot reach the JVM from this thread");
        return nullptr;
    }
    gAttachedVm = _vm;
    pthread_once(&gDetachOnce, makeDetachKey);
    // The non-null value arms detachThread for this thread. Threads that were already attached
    // returned earlier, so this code never detaches them.
    pthread_setspecific(gDetachKey, result);
    return result;
}

JNIEnv* JniHost::callable(jmethodID method, const char* call) const {
    // env() is skipped when the host or method is missing, so a call that cannot succeed does not
    // attach the thread.
    JNIEnv* result = (_host && method) ? env() : nullptr;
    if (!result) engine::logError("from jni: SystemFunctionManager::%s() failed!", call);
    return result;
}

void JniHost::checkException(JNIEnv* env, const char* call) const {
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    env->ExceptionClear();
    engine::logError("from jni: SystemFunctionManager::%s() failed! (the host threw)", call);
}

void JniHost::callVoid(jmethodID method, const char* call) {
    JNIEnv* e = callable(method, call);
    if (!e) return;
    e->CallVoidMethod(_host, method);
    checkException(e, call);
}

void JniHost::callWithString(jmethodID method, const char* call, const std::string& text) {
    JNIEnv* e = callable(method, call);
    if (!e) return;
    jstring argument = newJavaString(e, text);
    if (!argument) {
        // A failed string creation leaves its exception pending, so it is cleared before
        // returning.
        checkException(e, call);
        return;
    }
    e->CallVoidMethod(_host, method, argument);
    checkException(e, call);
    // On a thread attached from native code there is no return to Java that would free local
    // references, so each one is deleted by hand.
    e->DeleteLocalRef(argument);
}

void JniHost::showMoreGame() {
    callVoid(_showMoreGame, "showMoreGame");
}

void JniHost::endSession() {
    callVoid(_endSession, "endSession");
}

void JniHost::showNewsBlast() {
    callVoid(_newsBlast, "showNewsBlast");
}

std::string JniHost::getSdCardPath() {
    JNIEnv* e = callable(_getSdCardPath, "getSdCardPath");
    if (!e) return {};
    auto path = static_cast<jstring>(e->CallObjectMethod(_host, _getSdCardPath));
    // The exception has to be cleared before toUtf8, which makes JNI calls of its own. A null path
    // becomes an empty string.
    checkException(e, "getSdCardPath");
    std::string result = toUtf8(e, path);
    if (path) e->DeleteLocalRef(path);
    return result;
}

void JniHost::popAlertDialog(const std::string& text) {
    callWithString(_popAlertDialog, "popAlertDialog", text);
}

void JniHost::refreshDCIM(const std::string& path) {
    callWithString(_refreshDCIM, "refreshDCIM", path);
}

void JniHost::adSetLayout(int code) {
    JNIEnv* e = callable(_setLayout, "adSetLayout");
    if (!e) return;
    e->CallVoidMethod(_host, _setLayout, static_cast<jint>(code));
    checkException(e, "adSetLayout");
}

void JniHost::adRemove(AdKind kind) {
    // The Java method takes no argument and cannot tell the kinds apart, so a request for another
    // kind is dropped without a log line.
    if (kind != AdKind::Banner) return;
    callVoid(_remove, "adRemove");
}
