import com.common.android.jni.ZRSystemFunction;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.List;

/** Drives the game's side of the bridge through a real JVM and checks what reached each side. */
public class JniBridgeTest {
    static native void callGame(String op, byte[] utf8Argument);
    static native String gameSdCardPath();
    static native String takeLog();
    static native void callMany(int times);
    static native void callFromThread(String op);

    static int failures = 0;

    static void check(boolean ok, String what) {
        System.out.println((ok ? "ok: " : "FAIL: ") + what);
        if (!ok) failures++;
    }

    static void call(String op, String argument) {
        callGame(op, argument == null ? null : argument.getBytes(StandardCharsets.UTF_8));
    }

    static int count(ZRSystemFunction host, String call) {
        return host.counts.getOrDefault(call, 0);
    }

    public static void main(String[] args) {
        System.loadLibrary("lumora_jni");
        System.loadLibrary("lumora_jni_probe");

        takeLog();
        call("showMoreGame", null);
        check(takeLog().contains("from jni: SystemFunctionManager::showMoreGame() failed!"),
              "a call before nativeInit is logged as failed");
        check(gameSdCardPath().isEmpty(), "no storage path before nativeInit");
        takeLog();

        ZRSystemFunction host = new ZRSystemFunction();
        host.nativeInit();
        String log = takeLog();
        check(log.isEmpty(), "the host class has every method: " + log);

        call("showMoreGame", null);
        call("endSession", null);
        call("showNewsBlast", null);
        call("popAlertDialog", "Photo saved");
        call("refreshDCIM", "/sdcard/Lumora/1700000000000.jpg");
        call("adSetLayout", "167");
        call("adRemoveBanner", null);
        call("adRemoveRectangle", null);
        List<String> expected = Arrays.asList("showMoreGame", "endSession", "newsBlast", "popAlertDialog:Photo saved",
                                              "refreshDCIM:/sdcard/Lumora/1700000000000.jpg", "setLayout:167", "remove");
        check(host.calls.equals(expected), "each game call reached its host method once, in order: " + host.calls);

        String[] paths = {"/storage/emulated/0/", "/sdcard/Bilder \u00e9 \ud83d\ude00/", ""};
        for (String path : paths) {
            host.sdCardPath = path;
            check(gameSdCardPath().equals(path), "the game reads the storage path '" + path + "'");
        }
        host.sdCardPath = null;
        check(gameSdCardPath().isEmpty(), "a host with no path gives the game an empty one");

        call("popAlertDialog", "Gespeichert \u2713 \ud83d\ude00");
        check("Gespeichert \u2713 \ud83d\ude00".equals(host.lastText), "alert text survives the trip: " + host.lastText);
        call("refreshDCIMBadBytes", null);
        check("/a\ufffdb.jpg".equals(host.lastText), "bytes that are not UTF-8 arrive replaced: " + host.lastText);

        host.throwOnAlert = true;
        call("popAlertDialog", "boom");
        host.throwOnAlert = false;
        check(takeLog().contains("SystemFunctionManager::popAlertDialog() failed! (the host threw)"),
              "an exception thrown by the host is logged");
        int before = count(host, "showMoreGame");
        call("showMoreGame", null);
        check(count(host, "showMoreGame") == before + 1, "the bridge works after the host threw");

        host.countOnly = true;
        host.sdCardPath = "/sdcard/";
        int times = 100000;
        int alerts = count(host, "popAlertDialog");
        int reads = count(host, "getSdCardPath");
        callMany(times);
        check(count(host, "popAlertDialog") == alerts + times && count(host, "getSdCardPath") == reads + times,
              "a long session reaches the host every time");

        before = count(host, "showMoreGame");
        callFromThread("showMoreGame");
        check(count(host, "showMoreGame") == before + 1, "a call from a thread the JVM did not start");

        host.nativeDestroy();
        takeLog();
        before = count(host, "showMoreGame");
        call("showMoreGame", null);
        check(count(host, "showMoreGame") == before, "nativeDestroy lets go of the host");
        check(takeLog().contains("SystemFunctionManager::showMoreGame() failed!"), "calls after nativeDestroy fail");

        System.out.println(failures == 0 ? "all bridge checks passed" : failures + " bridge checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
