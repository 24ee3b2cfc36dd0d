package com.halvor.mobile.platform;

/**
 * Stand-in for the partner platform's login bridge: accepts every login request
 * and reports the outcome later, from a thread of its own, as the real SDK does.
 */
public class QzInterFace {
    public static int doLogin(final String first, final String second) {
        Thread reply = new Thread(new Runnable() {
            public void run() {
                onLoginResult(first + "-ok", 0, second + "-token");
            }
        });
        reply.start();
        try {
            reply.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        return first.isEmpty() ? 0 : 1;
    }

    public static native void onLoginResult(String first, int code, String second);
}
