package org.stage2d.bridgetest;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

/** Static methods the native bridge tests call. */
public class BridgeEcho {
    /** The text and its length in UTF-16 units, so both conversions show. */
    public static String echo(String text) {
        return text + "|" + text.length();
    }

    /** Live Java threads with the given name. */
    public static int countThreads(String name) {
        int count = 0;
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals(name)) count++;
        }
        return count;
    }

    /** A loader that sees only the classes under dir (and the system's). */
    public static ClassLoader loaderFor(String dir) throws Exception {
        return new URLClassLoader(new URL[] {new File(dir).toURI().toURL()}, null);
    }

    /** Makes loaderFor(dir) the calling thread's context loader; returns the previous one. */
    public static ClassLoader useContextLoader(String dir) throws Exception {
        ClassLoader previous = Thread.currentThread().getContextClassLoader();
        Thread.currentThread().setContextClassLoader(loaderFor(dir));
        return previous;
    }

    public static void restoreContextLoader(ClassLoader loader) {
        Thread.currentThread().setContextClassLoader(loader);
    }
}
