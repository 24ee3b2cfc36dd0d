#!/usr/bin/env python3
"""Plays the demo headless from a replayed input, with the local servers
running, and prints a summary: what the game said, the score, the server
exchange and the frame statistics.

  main_job.py --run STAGE2D_RUN --assets DIR --out DIR [--input FILE]
              [--frames N] [--no-servers] [--window] [-- more launcher flags]

Writes into --out: main.log, main-stats.csv, main-last.png, main/frame_NNNNN.png
(every 20 frames) and main-writable/ (the game's writable folder, with its
database). The exit status is the launcher's.
"""
import argparse
import csv
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import servers as local_servers  # noqa: E402

DEMO = os.path.dirname(HERE)
MARK = "[python] >>> demo: "


def stats_summary(path):
    try:
        with open(path, newline="") as f:
            rows = list(csv.DictReader(f))
    except OSError:
        return []
    if not rows:
        return []
    def col(name):
        return [float(r[name]) for r in rows]
    frame, update, draw, python = col("frame_ms"), col("update_ms"), col("draw_ms"), col("python_ms")
    calls, nodes = col("draw_calls"), col("nodes")
    costs = {}
    for r in rows:
        for item in filter(None, r["top_callables"].split(";")):
            name, _, ms = item.rpartition("=")
            costs[name] = costs.get(name, 0.0) + float(ms)
    top = sorted(costs.items(), key=lambda kv: -kv[1])[:3]
    mean = lambda xs: sum(xs) / len(xs)
    return [
        "frames %d: frame %.2f ms mean, %.2f ms max (update %.2f, draw %.2f)"
        % (len(rows), mean(frame), max(frame), mean(update), mean(draw)),
        "draw calls %.1f mean, %d max; nodes %.0f mean, %d max" % (mean(calls), max(calls), mean(nodes), max(nodes)),
        "python callbacks %.2f ms a frame mean, %.2f ms max" % (mean(python), max(python)),
        "costliest callables: " + (", ".join("%s %.1f ms" % kv for kv in top) or "none"),
    ]


def main():
    ap = argparse.ArgumentParser(description="Plays the demo from a replayed input.")
    ap.add_argument("--run", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--input", default=os.path.join(DEMO, "input.txt"))
    ap.add_argument("--frames", type=int, default=640)
    ap.add_argument("--no-servers", action="store_true")
    ap.add_argument("--window", action="store_true")
    ap.add_argument("extra", nargs="*")
    args = ap.parse_args()

    out = os.path.abspath(args.out)
    writable = os.path.join(out, "main-writable")
    shots = os.path.join(out, "main")
    log, stats = os.path.join(out, "main.log"), os.path.join(out, "main-stats.csv")
    # A fresh writable folder: archives already there are never replaced.
    for path in (writable, shots, log, stats):
        if os.path.isdir(path):
            shutil.rmtree(path)
        elif os.path.exists(path):
            os.remove(path)
    os.makedirs(writable)
    servers = None
    if not args.no_servers:
        servers = local_servers.Servers(echo=False)
        servers.write_settings(writable)
    command = [args.run, "--assets", args.assets, "--writable", writable, "--log", log, "--stats-file", stats]
    if args.window:
        command += ["--window", "--stats"]
    else:
        command += ["--frames", str(args.frames), "--fixed-dt", "0.016666666666666666", "--input", args.input,
                    "--screenshot", os.path.join(out, "main-last.png"), "--screenshot-every", "20", shots]
    command += args.extra
    env = dict(os.environ)
    if not args.window:
        env.setdefault("SDL_AUDIODRIVER", "dummy")  # no sound card needed headless
    try:
        code = subprocess.call(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except OSError as e:
        sys.stderr.write("main_job.py: cannot run %s: %s\n" % (args.run, e))
        code = 2
    finally:
        if servers:
            servers.stop()

    said = []
    try:
        with open(log, errors="replace") as f:
            for line in f:
                at = line.find(MARK)
                if at >= 0:
                    said.append(line[at + len(MARK):].rstrip("\n"))
                elif "[python-error]" in line or "Traceback" in line:
                    said.append("ERROR " + line.rstrip("\n"))
    except OSError:
        pass
    print("---- the game (%s)" % log)
    for line in said:
        print("  " + line)
    scores = [l for l in said if l.startswith("round over")]
    print("---- score: %s" % (scores[-1].split("score ")[1].split(",")[0] if scores else "no round played"))
    print("---- server exchange")
    for line in (servers.exchange.lines if servers else ["servers not started"]):
        print("  " + line)
    print("---- frame statistics (%s)" % stats)
    for line in stats_summary(stats) or ["none written"]:
        print("  " + line)
    print("---- screenshots: %s/main-last.png and %s/*.png" % (out, shots))
    print("launcher exit status %d" % code)
    return code


if __name__ == "__main__":
    sys.exit(main())
