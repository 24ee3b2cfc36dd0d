import org.stage2d.lib.Stage2dHelper;
import org.stage2d.lib.Stage2dRenderer;
import org.stage2d.lib.Stage2dTestSurface;

/**
 * Loads libgame.so the way the app does and calls its native entries:
 *   java -cp CLASSES:. JvmHarness LIBGAME ASSETS WRITABLE FRAMES OUT.png [PAUSE_AT PAUSE_FRAMES]
 * A surface is made, the renderer is initialised twice (the second time changes
 * nothing), FRAMES frames are rendered with a fixed 1/60 s step, and the last one
 * is saved. With PAUSE_AT the app goes to the background before that frame and
 * comes back PAUSE_FRAMES frames later (frames keep coming meanwhile). Each frame
 * is announced on stderr as "frame N", so the log lines fall between them.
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
        int pauseAt = args.length > 5 ? Integer.parseInt(args[5]) : -1;
        int pauseFrames = args.length > 6 ? Integer.parseInt(args[6]) : 0;
        for (int i = 0; i < frames; i++) {
            if (i == pauseAt) renderer.nativeOnPause();
            if (pauseAt >= 0 && i == pauseAt + pauseFrames) renderer.nativeOnResume();
            if (i == 2) {
                renderer.nativeTouchesBegin(0, 10f, 20f);
                renderer.nativeTouchesMove(new int[] {0}, new float[] {12f}, new float[] {22f});
                renderer.nativeTouchesEnd(0, 12f, 22f);
                renderer.nativeKeyDown(Stage2dRenderer.KEYCODE_BACK);
            }
            System.err.println("frame " + i);
            Stage2dTestSurface.nativeAdvanceClock(1.0 / 60);
            renderer.nativeRender();
        }
        if (!Stage2dTestSurface.nativeSavePNG(args[4])) throw new RuntimeException("no PNG");
        System.err.println("JvmHarness: " + frames + " frames");
    }
}
