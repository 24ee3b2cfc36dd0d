package com.halvor.mobile.sdk;

/**
 * Stand-in for the maker's platform: a login is accepted when the first string is
 * not empty, and its result is reported from another thread.
 */
public class Platform {
    public static int login(final String first, final String second) {
        final boolean accepted = !first.isEmpty();
        Thread reply = new Thread(new Runnable() {
            public void run() {
                onResult(accepted ? 7 : -1, "hello " + first + "/" + second);
            }
        });
        reply.start();
        try {
            reply.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        return accepted ? 1 : 0;
    }

    public static native void onResult(int code, String message);
}
