package org.stage2d.lib;

/** Hands the device's accelerometer readings to the library (timestamp in nanoseconds). */
public class Stage2dAccelerometer {
    public static native void onSensorChanged(float x, float y, float z, long timestamp);
}
