package org.stage2d.lib;

/**
 * The engine's renderer on the Java side: the native methods libgame.so exports
 * for it. On the device a GL surface view calls them on its rendering thread;
 * here the JVM tests call them.
 */
public class Stage2dRenderer {
    public static final int KEYCODE_BACK = 4;
    public static final int KEYCODE_MENU = 82;

    public native void nativeInit(int width, int height);
    public native void nativeRender();
    public native void nativeTouchesBegin(int id, float x, float y);
    public native void nativeTouchesEnd(int id, float x, float y);
    public native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    public native boolean nativeKeyDown(int keyCode);
    public native void nativeOnPause();
    public native void nativeOnResume();
}
