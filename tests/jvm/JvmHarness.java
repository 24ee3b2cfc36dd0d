import org.stage2d.lib.Stage2dHelper;
import org.stage2d.lib.Stage2dRenderer;
import org.stage2d.lib.Stage2dTestSurface;

/**
 * Loads libgame.so the way the app does and calls its native entries:
 *   java -cp CLASSES:. JvmHarness LIBGAME ASSETS WRITABLE FRAMES OUT.png
 * A surface is made, the renderer is initialised twice (the second time changes
 * nothing), FRAMES frames are rendered with a fixed 1/60 s step, and the last one
 * is saved.
 */
public class JvmHarness {
    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        if (!Stage2dTestSurface.nativeCreate(320, 240)) throw new RuntimeException("no GL surface");
        Stage2dHelper.nativeSetPaths(args[1], args[2]);
        Stage2dRenderer renderer = new Stage2dRenderer();
        renderer.nativeInit(320, 240);
        renderer.nativeInit(640, 480);
        int frames = Integer.parseInt(args[3]);
        for (int i = 0; i < frames; i++) {
            if (i == 2) {
                renderer.nativeTouchesBegin(0, 10f, 20f);
                renderer.nativeTouchesMove(new int[] {0}, new float[] {12f}, new float[] {22f});
                renderer.nativeTouchesEnd(0, 12f, 22f);
                renderer.nativeKeyDown(Stage2dRenderer.KEYCODE_BACK);
            }
            Stage2dTestSurface.nativeAdvanceClock(1.0 / 60);
            renderer.nativeRender();
        }
        if (!Stage2dTestSurface.nativeSavePNG(args[4])) throw new RuntimeException("no PNG");
        System.out.println("JvmHarness: " + frames + " frames");
    }
}
