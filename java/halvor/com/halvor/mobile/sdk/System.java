package com.halvor.mobile.sdk;

/** Stand-in for the maker's device identity. */
public class System {
    public static String getDeviceId() {
        return "stand-in-device-0001";
    }
}
