#!/usr/bin/env bash
# The main job: set up, build, run the demo headless for 300 frames with a fixed
# step (the logo, then the demo's menu, with a tap and the back key replayed from
# demo/input.txt), print the log, and write screenshots to out/.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
setup_and_build "$BUILD_DIR" -- stage2d-run
OUT="$ROOT/out"
mkdir -p "$OUT"
# A fresh writable folder: archives already there are never replaced, so an old
# copy would hide the freshly built demo.
rm -rf "$OUT/main.log" "$OUT/main-writable" "$OUT/main"
"$BUILD_DIR/bin/stage2d-run" --frames 300 --fixed-dt 0.016666666666666666 \
  --writable "$OUT/main-writable" \
  --screenshot "$OUT/main-last.png" --screenshot-every 60 "$OUT/main" \
  --input "$ROOT/demo/input.txt" --log "$OUT/main.log" 2>/dev/null
echo "---- log ($OUT/main.log)"
cat "$OUT/main.log"
echo "---- screenshots"
ls -1 "$OUT"/main-last.png "$OUT"/main/*.png
