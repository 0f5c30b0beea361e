package com.common.android.jni;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/** A stand-in for the host application's system-function object: it records what the game asked for. */
public class ZRSystemFunction {
    public final List<String> calls = new ArrayList<>();
    public final Map<String, Integer> counts = new HashMap<>();
    public String sdCardPath = "/sdcard/";
    public String lastText = null;
    public boolean throwOnAlert = false;
    /** Long sessions only count calls. */
    public boolean countOnly = false;

    public native void nativeInit();

    public native void nativeDestroy();

    private void note(String call) {
        counts.merge(call.split(":", 2)[0], 1, Integer::sum);
        if (!countOnly) calls.add(call);
    }

    public void showMoreGame() { note("showMoreGame"); }

    public void endSession() { note("endSession"); }

    public void newsBlast() { note("newsBlast"); }

    public String getSdCardPath() {
        note("getSdCardPath");
        return sdCardPath;
    }

    public void popAlertDialog(String text) {
        note("popAlertDialog:" + text);
        lastText = text;
        if (throwOnAlert) throw new IllegalStateException("host dialog failed");
    }

    public void refreshDCIM(String path) {
        note("refreshDCIM:" + path);
        lastText = path;
    }

    public void setLayout(int code) { note("setLayout:" + code); }

    public void remove() { note("remove"); }
}
