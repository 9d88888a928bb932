// The game library on the desktop JVM: loaded and stepped from Java, calling the host classes of
// bridges/java through JNI, and paid through the rewarded-video callback from the frame loop and
// from another thread. Run "full" with every host class, "no-ads" on a class path without
// AdsController. Exit status 0 when every check held.
package org.gleamora.test;

import java.util.Arrays;
import java.util.List;
import org.gleamora.host.AdsController;
import org.gleamora.host.AppActivity;
import org.gleamora.host.CPController;
import org.gleamora.host.HostLog;

public final class HostRoundTrip {
    private static int failures;

    /** Runs one bridge operation in the library ("showBanner", "sendUMEvent 3 0", ...). */
    static native String callBridge(String line);
    /** The game's store on the running scene, as the map's gold button opens it. */
    static native boolean openStore();
    /** A tap on the store's video panel, taken by the next frame. */
    static native boolean tapStoreVideo();
    static native void closeStore();
    static native boolean storeOpen();
    static native int totalGold();
    static native int videoRewardsLeftToday();
    /** Opens the game's play scene for a level of the game's level file. */
    static native boolean playLevel(int level);
    /** The open save's path as the file system got it, in hex; "missing" when no file is there. */
    static native String savePathBytes();
    /** Video reports waiting for the next frame. */
    static native int pendingReports();

    private HostRoundTrip() {}

    static void check(boolean ok, String what) {
        System.out.println((ok ? "ok: " : "FAIL: ") + what);
        if (!ok) failures++;
    }

    static void checkEquals(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + " (expected " + expected + ", got " + actual + ")");
    }

    static void checkCalls(List<String> expected, String what) {
        checkEquals(expected, HostLog.take(), what);
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 3) {
            System.err.println("usage: HostRoundTrip full|no-ads LIBRARY SAVE");
            System.exit(2);
        }
        AppActivity.loadLibrary(args[1]);
        String save = args[2];
        for (String suffix : new String[] {"", "-wal", "-shm", "-journal"})
            java.nio.file.Files.deleteIfExists(java.nio.file.Paths.get(save + suffix));
        if (args[0].equals("full")) full(save);
        else noAds(save);
        System.out.println(failures == 0 ? "all checks held" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    static void full(String save) throws Exception {
        check(!AppActivity.nativeStart(new String[] {save + "-no-content"}, save, 7),
                "a start that finds no levels is refused");
        HostLog.take();  // what its launch asked before it found no levels
        check(AppActivity.nativeStart(new String[0], save, 7), "the game starts");
        check(!AppActivity.nativeStart(new String[0], save, 7), "a second start is refused");
        AppActivity.nativeStep(10);
        checkCalls(Arrays.asList("hideBanner"), "the launch hid the banner");

        // Queries answer what the host says, at the moment they are asked.
        AdsController.setRewardVideoReady(true);
        checkEquals("true", callBridge("hasRewardVideoAds"), "a rewarded video is ready");
        AdsController.setRewardVideoReady(false);
        checkEquals("false", callBridge("hasRewardVideoAds"), "no rewarded video is ready");
        AdsController.setInterstitialReady(true);
        checkEquals("true", callBridge("hasInterstitialAd"), "an interstitial is ready");
        AdsController.setInterstitialReady(false);
        checkEquals("false", callBridge("hasInterstitialAd"), "no interstitial is ready");
        CPController.setVersion("3.1.4");
        checkEquals("3.1.4", callBridge("getVersion"), "the version text comes back");
        checkCalls(Arrays.asList("hasRewardVideoAds", "hasRewardVideoAds", "hasInterstitial", "hasInterstitial",
                "ApkVersion"), "the queries reached the host");

        // Every call reaches its method with its arguments.
        for (String line : new String[] {"sendUMEvent 3 0", "showBanner", "hideBanner", "sendUMEvent 3 1",
                 "sendUMEvent 4 2", "delayFullAds 1.2 0", "delayShowInterstitialAd 0.5", "showInterstitialAd",
                 "showRewardVideoAds 8002", "showNamedRewardVideoAds bonus 8001", "rateApp", "exitCP",
                 "showPopWindow", "restartApp"})
            callBridge(line);
        checkCalls(Arrays.asList("sendLevelLog 3 0", "showBanner", "hideBanner", "sendLevelLog 3 1",
                "sendLevelLog 4 2", "delayShowInterstitial 1.2 0", "delayShowInterstitial 0.5", "showInterstitial",
                "showRewardVideoAds 8002", "showRewardVideoAds bonus 8001", "rateApp", "exitAlert",
                "showPopWindow", "restartApp"), "every call reached its host method");

        // The game's own play scene reports the level's start and asks for the banner.
        check(playLevel(2), "the play scene of level 2 opens");
        AppActivity.nativeStep(60);
        checkCalls(Arrays.asList("sendLevelLog 2 0", "showBanner"), "the play scene's calls reached the host");

        // Missing methods and classes give the defaults, with nothing left pending.
        checkEquals("0,\"\",false,0,\"\",false,false", callBridge("missing"), "missing lookups give the defaults");

        // Many calls inside one native call: every local reference is released as it goes
        // (-Xcheck:jni reports a frame that outgrows its capacity).
        callBridge("repeat 300 hasRewardVideoAds");
        callBridge("repeat 300 showNamedRewardVideoAds x 8001");
        callBridge("repeat 300 getVersion");
        check(HostLog.take().size() == 900, "900 calls in one native call reached the host");

        // The store asks for a video when its video panel is tapped, and is paid when the host
        // reports the video's end on the frame loop.
        int gold = totalGold();
        int videosLeft = videoRewardsLeftToday();
        AdsController.setRewardVideoReady(true);
        check(openStore(), "the store opens");
        AppActivity.nativeStep(60);
        HostLog.take();
        check(tapStoreVideo(), "the store's video panel is there");
        AppActivity.nativeStep(2);
        checkCalls(Arrays.asList("hasRewardVideoAds", "showRewardVideoAds 8001"), "the store asked for video 8001");
        checkEquals(8001, AdsController.lastRewardVideoTag(), "the host got tag 8001");
        checkEquals(videosLeft - 1, videoRewardsLeftToday(), "the request counted against today's videos");
        checkEquals(gold, totalGold(), "no gold before the video ends");
        AdsController.rewardedVideoOnRedward(false, AdsController.lastRewardVideoTag());
        checkEquals(gold + 50, totalGold(), "tag 8001 with the store open adds 50 gold, completed or not");
        AdsController.rewardedVideoOnRedward(true, 8002);
        AdsController.rewardedVideoOnRedward(true, 9999);
        AppActivity.nativeStep(2);
        checkEquals(gold + 50, totalGold(), "other tags pay the store nothing");

        // From another thread: handed over to the next frame, never run on that thread.
        Thread other = new Thread(() -> AdsController.rewardedVideoOnRedward(true, 8001), "ad-network");
        other.start();
        other.join();
        checkEquals(gold + 50, totalGold(), "a report from another thread waits for the frame loop");
        AppActivity.nativeStep(1);
        checkEquals(gold + 100, totalGold(), "the next frame pays it");

        // Closed store: nothing changes, from this thread or another.
        closeStore();
        AppActivity.nativeStep(30);
        check(!storeOpen(), "the store has closed");
        AdsController.rewardedVideoOnRedward(true, 8001);
        AppActivity.nativeStep(2);
        checkEquals(gold + 100, totalGold(), "tag 8001 after the store closed changes nothing");
        other = new Thread(() -> AdsController.rewardedVideoOnRedward(true, 8001), "ad-network");
        other.start();
        other.join();
        AppActivity.nativeStep(2);
        checkEquals(gold + 100, totalGold(), "nor from another thread");

        // A host that reports without end, with nothing stepping: the waiting reports are bounded.
        other = new Thread(() -> {
            for (int i = 0; i < 5000; i++) AdsController.rewardedVideoOnRedward(true, 8001);
        }, "ad-network");
        other.start();
        other.join();
        checkEquals(1024, pendingReports(), "at most 1024 reports wait for a frame");
        AppActivity.nativeStep(1);
        checkEquals(0, pendingReports(), "the frame took them");
        checkEquals(gold + 100, totalGold(), "and paid nothing for them");

        // The gold is in the save: a new run on the same file reads it back.
        int expected = totalGold();
        AppActivity.nativeStop();
        checkEquals(-1, totalGold(), "stopped");
        for (int i = 0; i < 5000; i++) AdsController.rewardedVideoOnRedward(true, 8001);
        checkEquals(0, pendingReports(), "reports while the game is stopped are dropped, not kept");
        check(AppActivity.nativeStart(new String[0], save, 7), "the game starts again");
        checkEquals(expected, totalGold(), "the gold was read back from the save");
        AppActivity.nativeStep(1);

        // Two threads stepping a level at once, a third reporting videos and a fourth stopping and
        // starting the game under them: one caller at a time, never a crash.
        check(playLevel(2), "the play scene of level 2 opens again");
        java.util.concurrent.atomic.AtomicBoolean done = new java.util.concurrent.atomic.AtomicBoolean();
        java.util.concurrent.atomic.AtomicBoolean restarted = new java.util.concurrent.atomic.AtomicBoolean();
        Thread[] callers = new Thread[4];
        for (int i = 0; i < 2; i++)
            callers[i] = new Thread(() -> {
                while (!done.get()) AppActivity.nativeStep(1);
            }, "stepper-" + i);
        callers[2] = new Thread(() -> {
            while (!done.get()) AdsController.rewardedVideoOnRedward(true, 8002);
        }, "ad-network");
        callers[3] = new Thread(() -> {
            try {
                Thread.sleep(200);
                AppActivity.nativeStop();
                restarted.set(AppActivity.nativeStart(new String[0], save, 7));
                Thread.sleep(200);
                AppActivity.nativeStop();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            done.set(true);
        }, "stopper");
        for (Thread caller : callers) caller.start();
        for (Thread caller : callers) caller.join();
        check(restarted.get(), "the game started again while others stepped");
        checkEquals(-1, totalGold(), "the stop came between two steps and held");
        check(AppActivity.nativeStart(new String[0], save, 7), "the game starts after the crowd");
        AppActivity.nativeStep(1);
        AppActivity.nativeStop();
    }

    static void noAds(String save) {
        boolean missing = false;
        try {
            Class.forName("org.gleamora.host.AdsController");
        } catch (ClassNotFoundException e) {
            missing = true;
        }
        check(missing, "this class path has no AdsController");
        // A save named with a character outside the Basic Multilingual Plane gets its real name.
        String named = save + "-\uD83D\uDE00.db";
        check(AppActivity.nativeStart(new String[0], named, 7), "the game starts");
        StringBuilder hex = new StringBuilder();
        for (byte b : named.getBytes(java.nio.charset.StandardCharsets.UTF_8)) hex.append(String.format("%02x", b));
        checkEquals(hex.toString(), savePathBytes(), "the save file is made under its name in UTF-8");
        AppActivity.nativeStep(5);
        checkEquals("false", callBridge("hasRewardVideoAds"), "no rewarded video without AdsController");
        checkEquals("false", callBridge("hasInterstitialAd"), "no interstitial without AdsController");
        for (String line : new String[] {"showRewardVideoAds 8001", "showNamedRewardVideoAds x 8002", "showBanner",
                 "hideBanner", "showInterstitialAd", "delayFullAds 0 0", "delayShowInterstitialAd 1.5"})
            callBridge(line);
        callBridge("repeat 300 hasRewardVideoAds");
        int videosLeft = videoRewardsLeftToday();
        check(openStore(), "the store opens");
        AppActivity.nativeStep(60);
        check(tapStoreVideo(), "the store's video panel is there");
        AppActivity.nativeStep(5);
        checkEquals(videosLeft, videoRewardsLeftToday(), "no video ready: today's count is untouched");
        checkCalls(Arrays.asList(), "no ad call reached the host");
        callBridge("sendUMEvent 5 1");
        CPController.setVersion("9");
        checkEquals("9", callBridge("getVersion"), "the other host classes still answer");
        checkCalls(Arrays.asList("sendLevelLog 5 1", "ApkVersion"), "the other host classes are still called");
        AppActivity.nativeStop();
    }
}
