// Test-only natives for JniBridgeTest: they call the bridge the way the game does and
// hand back what the game saw.

#include <jni.h>

#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "platform/SystemFunctionManager.h"
#include "platform/ZRSystemFunction.h"

namespace {

// Gathers the engine's log messages, one per line, until takeLog() hands them over and empties it.
std::string gLog;

// Copies the bytes unchanged, so the argument reaches the game as real UTF-8. A jstring would
// deliver modified UTF-8, which encodes characters beyond the 16-bit range differently. A null
// array gives an empty string.
std::string bytes(JNIEnv* env, jbyteArray value) {
    if (!value) return {};
    std::string result(static_cast<size_t>(env->GetArrayLength(value)), '\0');
    env->GetByteArrayRegion(value, 0, static_cast<jsize>(result.size()),
                            reinterpret_cast<jbyte*>(&result[0]));
    return result;
}

// Operation names are ASCII, where JNI's modified UTF-8 is plain UTF-8.
std::string text(JNIEnv* env, jstring value) {
    if (!value) return {};
    // The result is null when the JVM cannot provide the characters; then there is nothing to
    // release and the text stays empty.
    const char* chars = env->GetStringUTFChars(value, nullptr);
    std::string result = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(value, chars);
    return result;
}

// An unknown name matches no branch and does nothing. Only popAlertDialog, refreshDCIM and
// adSetLayout use the argument, and the last needs a number, since std::stoi throws on other text.
void callGame(const std::string& op, const std::string& arg) {
    ZRSystemFunction system;
    SystemFunctionManager* bridge = SystemFunctionManager::getInstance();
    if (op == "showMoreGame") system.showMoreGame();
    if (op == "endSession") system.endSession();
    if (op == "showNewsBlast") system.showNewsBlast();
    if (op == "popAlertDialog") system.popAlertDialog(arg);
    if (op == "refreshDCIM") system.refreshDCIM(arg);
    // The byte 0xff never occurs in valid UTF-8. The literal is split because the hex escape would
    // otherwise take the following "b" as another digit.
    if (op == "refreshDCIMBadBytes")
        system.refreshDCIM(
            "/a\xff"
            "b.jpg");
    if (op == "adSetLayout") bridge->adSetLayout(std::stoi(arg));
    if (op == "adRemoveBanner") bridge->adRemove(AdKind::Banner);
    if (op == "adRemoveRectangle") bridge->adRemove(AdKind::Rectangle);
}

}  // namespace

// The JVM calls this while loading the library, so the observer is in place before Java can call
// one of the natives below.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) {
    engine::setLogObserver([](engine::LogLevel, const std::string& message) { gLog += message + "\n"; });
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL Java_JniBridgeTest_callGame(JNIEnv* env, jclass, jstring op,
                                                              jbyteArray utf8Argument) {
    callGame(text(env, op), bytes(env, utf8Argument));
}

// Java decodes the game's UTF-8 itself, so the check does not rest on the bridge's
// own conversion.
extern "C" JNIEXPORT jstring JNICALL Java_JniBridgeTest_gameSdCardPath(JNIEnv* env, jclass) {
    std::string path = ZRSystemFunction().getSdCardPath();
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(path.size()));
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(path.size()),
                            reinterpret_cast<const jbyte*>(path.data()));
    jclass stringClass = env->FindClass("java/lang/String");
    // This is the String constructor that takes a byte array and a charset name.
    jmethodID make = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
    jstring charset = env->NewStringUTF("UTF-8");
    auto result = static_cast<jstring>(env->NewObject(stringClass, make, bytes, charset));
    env->DeleteLocalRef(charset);
    env->DeleteLocalRef(stringClass);
    env->DeleteLocalRef(bytes);
    return result;
}

// Empties the log after copying it, so each call returns only what was logged since the previous
// one.
extern "C" JNIEXPORT jstring JNICALL Java_JniBridgeTest_takeLog(JNIEnv* env, jclass) {
    jstring result = env->NewStringUTF(gLog.c_str());
    gLog.clear();
    return result;
}

// Local references made during a native call normally last until it returns. References the bridge
// fails to delete would therefore pile up over the rounds, both from passing a string and from
// receiving one. An empty path ends the loop early.
extern "C" JNIEXPORT void JNICALL Java_JniBridgeTest_callMany(JNIEnv*, jclass, jint times) {
    ZRSystemFunction system;
    for (jint i = 0; i < times; ++i) {
        system.popAlertDialog("Photo saved");
        if (system.getSdCardPath().empty()) break;
    }
}

extern "C" JNIEXPORT void JNICALL Java_JniBridgeTest_callFromThread(JNIEnv* env, jclass, jstring op) {
    // Converted before the thread starts, because env and the local reference belong to the
    // calling thread.
    std::string name = text(env, op);
    // A new std::thread is not attached to the JVM, so the bridge has to obtain an environment
    // itself. The join makes the call complete before Java continues. The argument is empty, which
    // suits operations that take none.
    std::thread([name] { callGame(name, ""); }).join();
}
