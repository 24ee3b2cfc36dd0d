package org.stage2d.bridgetest.hidden;

/** Lives outside the class path: only a class loader over its folder finds it. */
public class HiddenEcho {
    public static String hello(String name) {
        return "hello " + name;
    }
}
