package org.stage2d.lib;

/**
 * Desktop stand-in for the device's GL surface: a headless GLES 2 surface made
 * current on the calling thread, and a PNG of what it shows.
 */
public class Stage2dTestSurface {
    public static native boolean nativeCreate(int width, int height);
    public static native boolean nativeSavePNG(String path);
    /** Moves the engine's clock by a fixed step: frames then have a fixed time step. */
    public static native void nativeAdvanceClock(double seconds);
}
