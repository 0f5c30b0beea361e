// The native entry points the Android host calls.

#include <jni.h>

#include <memory>

#include "engine/base/Log.h"
#include "platform/SystemFunctionManager.h"
#include "platform/jni/JniHost.h"

namespace {
JavaVM* gVm = nullptr;
}

// Loaded into the host application: until the host registers its object, the bridge
// has no host (calls are logged as failed rather than served by the desktop host).
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    gVm = vm;
    SystemFunctionManager::getInstance()->setHost(nullptr);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_jni_ZRSystemFunction_nativeInit(JNIEnv* env,
                                                                                          jobject host) {
    if (!gVm && env->GetJavaVM(&gVm) != JNI_OK) {
        engine::logError("from jni: nativeInit without a JVM");
        return;
    }
    SystemFunctionManager::getInstance()->setHost(std::make_unique<JniHost>(gVm, env, host));
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_jni_ZRSystemFunction_nativeDestroy(JNIEnv*,
                                                                                             jobject) {
    SystemFunctionManager::getInstance()->setHost(nullptr);
}
