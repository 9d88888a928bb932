// The host's advertising: whether an interstitial or a rewarded video is ready, the requests, the
// banner, and the report that a rewarded video ended. A desktop JVM has no ad network: readiness
// is set by whoever drives the host, and the requests are recorded.
package org.gleamora.host;

public final class AdsController {
    private static volatile boolean rewardVideoReady;
    private static volatile boolean interstitialReady;
    private static volatile int lastRewardVideoTag = -1;

    private AdsController() {}

    public static void setRewardVideoReady(boolean ready) {
        rewardVideoReady = ready;
    }

    public static void setInterstitialReady(boolean ready) {
        interstitialReady = ready;
    }

    /** The tag of the last rewarded video asked for, -1 before the first. */
    public static int lastRewardVideoTag() {
        return lastRewardVideoTag;
    }

    public static boolean hasInterstitial() {
        HostLog.record("hasInterstitial");
        return interstitialReady;
    }

    public static boolean hasRewardVideoAds() {
        HostLog.record("hasRewardVideoAds");
        return rewardVideoReady;
    }

    public static void showInterstitial() {
        HostLog.record("showInterstitial");
    }

    public static void showRewardVideoAds(int tag) {
        HostLog.record("showRewardVideoAds " + tag);
        lastRewardVideoTag = tag;
    }

    public static void showRewardVideoAds(String name, int tag) {
        HostLog.record("showRewardVideoAds " + name + " " + tag);
        lastRewardVideoTag = tag;
    }

    public static void delayShowInterstitial(float seconds) {
        HostLog.record("delayShowInterstitial " + seconds);
    }

    public static void delayShowInterstitial(float seconds, int kind) {
        HostLog.record("delayShowInterstitial " + seconds + " " + kind);
    }

    public static void showBanner() {
        HostLog.record("showBanner");
    }

    public static void hideBanner() {
        HostLog.record("hideBanner");
    }

    /**
     * Tells the game that the rewarded video asked for with {@code tag} ended; {@code completed}
     * when it was watched to the end. Any thread may call it: the game takes the result on its
     * frame loop.
     */
    public static native void rewardedVideoOnRedward(boolean completed, int tag);
}
