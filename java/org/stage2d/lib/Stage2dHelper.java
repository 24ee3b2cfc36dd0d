package org.stage2d.lib;

/** Tells the library where the app package's assets and the writable directory are. */
public class Stage2dHelper {
    public static native void nativeSetPaths(String assetsDir, String writableDir);
}
