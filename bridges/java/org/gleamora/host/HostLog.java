// What the desktop JVM host was asked to do, in order, as "method arg arg": the host's stand-in for
// the analytics, ad and rating services of a phone.
package org.gleamora.host;

import java.util.ArrayList;
import java.util.List;

public final class HostLog {
    private static final List<String> calls = new ArrayList<>();

    private HostLog() {}

    static synchronized void record(String call) {
        calls.add(call);
    }

    /** The calls since the last take, in order, and forgets them. */
    public static synchronized List<String> take() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }
}
