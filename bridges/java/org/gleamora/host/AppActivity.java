// The host activity: level analytics and restart for the game, and the natives with which the host
// starts the game library, runs its frames and stops it.
package org.gleamora.host;

public final class AppActivity {
    private AppActivity() {}

    /** Loads libgleamora.so from its full path. */
    public static void loadLibrary(String path) {
        System.load(path);
    }

    /** Level analytics: event 0 started, 1 won, 2 lost. */
    public static void sendLevelLog(int level, int event) {
        HostLog.record("sendLevelLog " + level + " " + event);
    }

    public static void restartApp() {
        HostLog.record("restartApp");
    }

    /**
     * Starts the game headless: content folders (empty: those of the build), the save file (empty:
     * the default), the seed. False when it is already running.
     */
    public static native boolean nativeStart(String[] contentRoots, String savePath, int seed);

    /** Runs frames of 1/60 s on this thread, which is then the game's frame loop. */
    public static native void nativeStep(int frames);

    public static native void nativeStop();
}
