#!/usr/bin/env python3
"""Start-up of two programs on one X display, alternating round after round: the time
from starting the process to its window being mapped (found by xdotool, polled every
few milliseconds). Prints one line of key=value fields: the medians in milliseconds,
their ratio and every round's times.

    bench-startup.py DISPLAY ROUNDS OURS FLOOR
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

TIMEOUT_S = 20


def startup_ms(program, display, folder):
    environment = dict(os.environ, DISPLAY=display)
    environment.pop("QT_QPA_PLATFORM", None)
    environment.pop("WAYLAND_DISPLAY", None)
    start = time.monotonic()
    process = subprocess.Popen([program], env=environment, cwd=folder,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while True:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                                   env=environment, capture_output=True, text=True)
            if found.stdout.strip():
                return (time.monotonic() - start) * 1000
            if process.poll() is not None:
                sys.exit(f"{program} ended before its window appeared, exit code {process.returncode}")
            if time.monotonic() - start > TIMEOUT_S:
                sys.exit(f"{program} showed no window within {TIMEOUT_S} s")
            time.sleep(0.002)
    finally:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def measure(display, rounds, ours, floor):
    with tempfile.TemporaryDirectory() as folder:
        # One untimed start of each first: the cache is warm for both.
        startup_ms(ours, display, folder)
        startup_ms(floor, display, folder)
        times = {ours: [], floor: []}
        for _ in range(rounds):
            for program in (ours, floor):
                times[program].append(startup_ms(program, display, folder))
    return times


def main():
    display, rounds, ours, floor = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    # A client that stays connected: an X server started without -noreset resets
    # when its last client leaves, and a program starting meanwhile cannot connect.
    environment = dict(os.environ, DISPLAY=display)
    holder = subprocess.Popen(["xprop", "-root", "-spy"], env=environment, stdout=subprocess.DEVNULL)
    try:
        times = measure(display, rounds, ours, floor)
    finally:
        holder.terminate()
        holder.wait()
    median_ours, median_floor = statistics.median(times[ours]), statistics.median(times[floor])
    print(f"ours={median_ours:.1f} floor={median_floor:.1f} ratio={median_ours / median_floor:.3f} rounds={rounds} "
          f"ours_all={','.join(f'{t:.1f}' for t in times[ours])} "
          f"floor_all={','.join(f'{t:.1f}' for t in times[floor])}")


if __name__ == "__main__":
    main()
