#pragma once

#include <jni.h>

#include "platform/PlatformHost.h"

// The Android host: the host application's system-function object, reached through
// JNI. Holds a global reference to the object and the method handles looked up once
// on its class. A method the class lacks is logged at creation; calling it later logs
// "from jni: SystemFunctionManager::<call>() failed!". Every local reference made for
// a call is deleted before the call returns, and a Java exception thrown by the host
// is logged and cleared, so a long session neither fills the local reference table
// nor leaves an exception pending.
class JniHost : public PlatformHost {
public:
    // Looks up the host methods on the class of `host`; `env` belongs to the calling
    // thread.
    JniHost(JavaVM* vm, JNIEnv* env, jobject host);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    void showMoreGame() override;
    void endSession() override;
    void showNewsBlast() override;
    std::string getSdCardPath() override;
    void popAlertDialog(const std::string& text) override;
    void refreshDCIM(const std::string& path) override;

    // The host object may carry the advertising service's "setLayout" "(I)V" and
    // "remove" "()V"; debug mode and preloading are the host's own business.
    void adSetDebugMode(AdKind kind, bool on) override {}
    void adPreload(AdKind kind, bool autoShow) override {}
    void adSetLayout(int code) override;
    void adRemove(AdKind kind) override;

private:
    // The calling thread's environment, attaching the thread when it is not yet.
    JNIEnv* env() const;
    // The environment when `method` can be called; null after logging that `call` failed.
    JNIEnv* callable(jmethodID method, const char* call) const;
    // Logs and clears an exception the host threw in `call`.
    void checkException(JNIEnv* env, const char* call) const;
    void callVoid(jmethodID method, const char* call);
    void callWithString(jmethodID method, const char* call, const std::string& text);

    JavaVM* _vm;
    jobject _host = nullptr;
    jmethodID _showMoreGame = nullptr;
    jmethodID _endSession = nullptr;
    jmethodID _newsBlast = nullptr;
    jmethodID _getSdCardPath = nullptr;
    jmethodID _popAlertDialog = nullptr;
    jmethodID _refreshDCIM = nullptr;
    jmethodID _setLayout = nullptr;
    jmethodID _remove = nullptr;
};
