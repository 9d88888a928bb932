// The host's rating page, exit prompt, pop-up window and version text. On the desktop JVM the
// requests are recorded and the version is whatever the driver set.
package org.gleamora.host;

public final class CPController {
    private static volatile String version = "0.0";

    private CPController() {}

    public static void setVersion(String text) {
        version = text;
    }

    public static void rateApp() {
        HostLog.record("rateApp");
    }

    public static void exitAlert() {
        HostLog.record("exitAlert");
    }

    public static void showPopWindow() {
        HostLog.record("showPopWindow");
    }

    public static String ApkVersion() {
        HostLog.record("ApkVersion");
        return version;
    }
}
