#!/usr/bin/env bash
# The main job: set up, build, then play the demo headless from demo/input.txt
# (menu, a round that scores, settings, high scores, back) with its local game
# and news servers running, print a summary (what the game said, the score, the
# server exchange, the frame statistics) and write screenshots, the log, the
# statistics and their chart to out/.
#   scripts/run-main.sh            the replay
#   scripts/run-main.sh --window   the same game in a window, to play by hand
#   scripts/run-main.sh -- --jvm   more flags for stage2d-run (here: log in through the JVM)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
setup_and_build "$BUILD_DIR" -- stage2d-run
OUT="$ROOT/out"
mkdir -p "$OUT"
status=0
python3 "$ROOT/demo/server/main_job.py" --run "$BUILD_DIR/bin/stage2d-run" --assets "$BUILD_DIR/demo-assets" \
  --out "$OUT" "$@" || status=$?
if [ -s "$OUT/main-stats.csv" ]; then
  python3 "$ROOT/scripts/stats_chart.py" "$OUT/main-stats.csv" "$OUT/main-stats.png"
fi
exit $status
