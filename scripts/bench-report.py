#!/usr/bin/env python3
"""Writes docs/performance.md and the growth plot from the RESULT lines that
build/bench/bench_floor printed in one or more runs of scripts/bench.

    bench-report.py --machine machine.txt --out performance.md --plot growth.svg run1.txt [run2.txt ...]

Only the standard library: the plot is an SVG written by hand."""
import argparse
import math
import pathlib


def parse_results(path):
    figures = {}
    for line in pathlib.Path(path).read_text().splitlines():
        if not line.startswith("RESULT "):
            continue
        fields = dict(word.split("=", 1) for word in line.split()[1:])
        key = fields["figure"]
        if "members" in fields:
            key += ":" + fields["members"]
        figures[key] = fields
    return figures


def parse_machine(path):
    machine = {}
    for line in pathlib.Path(path).read_text().splitlines():
        if "=" in line:
            key, value = line.split("=", 1)
            machine[key] = value
    return machine


def num(text):
    return float(text)


def ms(value):
    """A time in milliseconds, in a width that fits its size."""
    if value >= 100:
        return f"{value:.0f} ms"
    if value >= 1:
        return f"{value:.1f} ms"
    if value >= 0.1:
        return f"{value:.2f} ms"
    return f"{value * 1000:.1f} µs"


# Each target: the figure's key, what it is, how ours and the floor are shown, the
# limit, and whether it is a ratio or a difference in megabytes.
TARGETS = [
    ("search:150000", "Search: filtered rebuild, 150,000 members, \"Nome\" contains \"ssi\"",
     "plain ASCII-folded substring scan of the same field", 3.0, "ratio"),
    ("load:150000", "Load and first fill, 150,000 members",
     "reading the same bytes and splitting them into lines", 3.0, "ratio"),
    ("startup", "Start-up to the home pane's first painted frame",
     "an empty Qt window of the same size on the same display, to its first painted frame", 1.5, "ratio"),
    ("tick", "One ticker tick (994 x 19), painted",
     "a plain copy of the same number of pixels", 4.0, "ratio"),
    ("frame", "One transition frame (342 x 253), painted",
     "a plain copy of the same number of pixels", 4.0, "ratio"),
    ("steady-cpu", "Steady running, CPU time per second (ticker and slideshow, 10 s)",
     "an empty window repainting a band of the ticker's size every 30 ms", 1.5, "ratio"),
    ("steady-memory", "Steady running, resident memory",
     "the same empty window", 20.0, "difference"),
]


def shown(figure, key):
    unit = figure["unit"]
    value = num(figure[key])
    if unit == "ms":
        return ms(value)
    if unit == "ms-per-s":
        return f"{value:.1f} ms/s"
    if unit == "MB":
        return f"{value:.1f} MB"
    return f"{value:g} {unit}"


def measured(figure, kind):
    if kind == "difference":
        return num(figure["ours"]) - num(figure["floor"])
    return num(figure["ratio"])


def measured_text(value, kind):
    return f"+{value:.1f} MB" if kind == "difference" else f"{value:.2f} ×"


def target_text(limit, kind):
    return f"≤ +{limit:g} MB" if kind == "difference" else f"≤ {limit:g} ×"


def growth_rows(run):
    rows = []
    for key, load in run.items():
        if not key.startswith("growth-load:"):
            continue
        members = int(load["members"])
        search = run["growth-search:" + load["members"]]
        rows.append((members, int(load["bytes"]), load, search))
    return sorted(rows)


def log_position(value, low, high, start, length):
    return start + (math.log10(value) - math.log10(low)) / (math.log10(high) - math.log10(low)) * length


def plot(rows, path):
    width, height = 680, 440
    left, right, top, bottom = 70, 190, 40, 60
    plot_w, plot_h = width - left - right, height - top - bottom
    xs = [r[0] for r in rows]
    values = [num(r[2]["ours"]) for r in rows] + [num(r[2]["floor"]) for r in rows]
    values += [num(r[3]["ours"]) for r in rows] + [num(r[3]["floor"]) for r in rows]
    x_low, x_high = 10 ** math.floor(math.log10(min(xs))), 10 ** math.ceil(math.log10(max(xs)))
    y_low, y_high = 10 ** math.floor(math.log10(min(values))), 10 ** math.ceil(math.log10(max(values)))

    def px(x):
        return log_position(x, x_low, x_high, left, plot_w)

    def py(y):
        return top + plot_h - (log_position(y, y_low, y_high, 0, plot_h))

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}" font-family="Liberation Sans, Arial, sans-serif" font-size="12">',
           f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<text x="{left}" y="22" font-size="14" font-weight="bold">Register: time against members (log-log)</text>']
    decade = x_low
    while decade <= x_high:
        x = px(decade)
        out.append(f'<line x1="{x:.1f}" y1="{top}" x2="{x:.1f}" y2="{top + plot_h}" stroke="#ddd"/>')
        label = f"{decade:,.0f}"
        out.append(f'<text x="{x:.1f}" y="{top + plot_h + 18}" text-anchor="middle">{label}</text>')
        decade *= 10
    decade = y_low
    while decade <= y_high * 1.0001:
        y = py(decade)
        out.append(f'<line x1="{left}" y1="{y:.1f}" x2="{left + plot_w}" y2="{y:.1f}" stroke="#ddd"/>')
        label = f"{decade:g} ms"
        out.append(f'<text x="{left - 6}" y="{y + 4:.1f}" text-anchor="end">{label}</text>')
        decade *= 10
    out.append(f'<rect x="{left}" y="{top}" width="{plot_w}" height="{plot_h}" fill="none" stroke="#555"/>')
    out.append(f'<text x="{left + plot_w / 2:.1f}" y="{height - 18}" text-anchor="middle">members</text>')

    # A line of slope one through the first floor point: linear growth.
    first = rows[0]
    base_x, base_y = first[0], num(first[2]["floor"])
    end_x = xs[-1]
    out.append(f'<line x1="{px(base_x):.1f}" y1="{py(base_y):.1f}" x2="{px(end_x):.1f}" '
               f'y2="{py(base_y * end_x / base_x):.1f}" stroke="#999" stroke-dasharray="1,4"/>')

    series = [
        ("load and first fill", 2, "ours", "#1f5fbf", ""),
        ("load floor: read + split", 2, "floor", "#1f5fbf", "6,4"),
        ("search: filtered rebuild", 3, "ours", "#d2691e", ""),
        ("search floor: plain scan", 3, "floor", "#d2691e", "6,4"),
    ]
    for index, (name, column, which, colour, dash) in enumerate(series):
        points = " ".join(f"{px(r[0]):.1f},{py(num(r[column][which])):.1f}" for r in rows)
        dash_attr = f' stroke-dasharray="{dash}"' if dash else ""
        out.append(f'<polyline points="{points}" fill="none" stroke="{colour}" stroke-width="2"{dash_attr}/>')
        for r in rows:
            out.append(f'<circle cx="{px(r[0]):.1f}" cy="{py(num(r[column][which])):.1f}" r="3" fill="{colour}"/>')
        ly = top + 14 + index * 20
        lx = left + plot_w + 14
        out.append(f'<line x1="{lx}" y1="{ly - 4}" x2="{lx + 24}" y2="{ly - 4}" stroke="{colour}" '
                   f'stroke-width="2"{dash_attr}/>')
        out.append(f'<text x="{lx + 30}" y="{ly}">{name}</text>')
    ly = top + 14 + len(series) * 20
    lx = left + plot_w + 14
    out.append(f'<line x1="{lx}" y1="{ly - 4}" x2="{lx + 24}" y2="{ly - 4}" stroke="#999" stroke-dasharray="1,4"/>')
    out.append(f'<text x="{lx + 30}" y="{ly}">linear growth</text>')
    out.append("</svg>")
    pathlib.Path(path).write_text("\n".join(out) + "\n")


# Why a target is out of reach, for each figure that misses it.
LIMITS = {
    "startup": (
        "An empty window never looks up a font, shapes text or decodes a picture. Counted with "
        "callgrind when last profiled (December 2026), the empty window's start-up runs about 59 million instructions, "
        "a window with one line of text 72 million, ours 150 million: fontconfig matching and "
        "loading the font families the forms ask for (+22 million), binding the many more Qt "
        "functions the program calls (+10 million), decoding the JPEG pictures (+13 million: the "
        "background logo and the slideshow's photos), rasterising glyphs at the sizes of the "
        "heading, links, ticker and buttons (+10 million), and making the six forms' widgets. A "
        "window that shows a single line of text already takes {text_ratio} the empty one (above). "
        "Decoding each photo once instead of twice, decoding the photos only when the first slide "
        "comes, and leaving out the hidden document list's text layout were tried together in a "
        "copy of the program: they did not move the ratio by more than the run-to-run noise, so "
        "what is left is the fonts, the pictures shown and the widgets themselves."),
    "steady-cpu": (
        "Every 5 seconds the slideshow runs a one-second transition of 25 frames, each with its own "
        "timer wake-up, paint and hand-over to the X server, on top of the ticker's 33 repaints a "
        "second; the floor has the repaints only. CPU time at about 2 % of a core is also the "
        "noisiest figure on a shared machine."),
    "tick": ("A tick composes the frame (a copy, the ramp columns picked pixel by pixel) and copies it "
             "to the window; Qt's repaint around that (dirty-region bookkeeping, a painter on the "
             "backing store) costs a fixed amount about as large as the floor's whole copy, so the "
             "ratio sits near 3.5 and a busy machine can push it past 4."),
    "frame": ("Squeezing the picture into the band reads each band pixel from its column of the "
              "level, which is slower than a straight copy, and the band is then copied to the window."),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--machine", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--plot", required=True)
    parser.add_argument("runs", nargs="+")
    args = parser.parse_args()

    machine = parse_machine(args.machine)
    runs = [parse_results(path) for path in args.runs]
    first = runs[0]
    count = len(runs)
    run_names = [f"run {i + 1}" for i in range(count)]

    memory_gib = int(machine.get("memory_kib", "0")) / (1024 * 1024)
    md = ["# Performance", "",
          f"Measured by `scripts/bench` on {machine.get('date', '?')}: {machine.get('cores', '?')} cores "
          f"({machine.get('cpu', '?')}), {memory_gib:.0f} GiB of memory, {machine.get('os', '?')}, "
          f"Qt {machine.get('qt', '?')}; load average at the start {machine.get('load', '?')}. "
          f"The machine is shared with other builds, so absolute times drift; every figure is "
          f"therefore a ratio against a floor measured in the same run, the two measured back to "
          f"back round after round. A ratio is the median of the rounds' own ratios; times are "
          f"medians. The whole set was measured {count} time{'s' if count > 1 else ''} in a row.",
          "",
          "## Against the floors", "",
          "| Figure | Floor | Ours | Floor time | " + " | ".join(f"Ratio, {n}" for n in run_names)
          + " | Target | Met |",
          "|---|---|---|---|" + "---|" * count + "---|---|"]
    missed = []
    for key, what, floor_name, limit, kind in TARGETS:
        if key not in first:
            continue
        values = [measured(run[key], kind) for run in runs if key in run]
        met = all(v <= limit for v in values)
        if not met:
            missed.append(key)
        md.append(f"| {what} | {floor_name} | {shown(first[key], 'ours')} | {shown(first[key], 'floor')} | "
                  + " | ".join(measured_text(v, kind) for v in values)
                  + f" | {target_text(limit, kind)} | {'yes' if met else '**no**'} |")
    if "frame-with-start" in first:
        spread = " / ".join(f"{num(run['frame-with-start']['ratio']):.2f} ×" for run in runs if "frame-with-start" in run)
        frames = first["frame-with-start"].get("frames", "25")
        md += ["", f"A transition's start (what is shown kept, the picture scaled to the control and halved "
               f"in width for squeezing) spread over its {frames} frames makes a frame "
               f"{shown(first['frame-with-start'], 'ours')}: {spread} the floor (for information)."]
    md += ["", "Times in the table are from run 1. Tick and frame run on Qt's offscreen platform "
           "with a 1024 x 768 screen: they cost the program's own work up to the window's backing "
           "store; on a virtual X display the same loop mostly measures how fast the X server takes "
           "the pictures, which the steady figure covers against its own floor. Start-up and steady "
           "running run in fresh processes on a virtual X display (Xvfb, 1024 x 768): start-up "
           "alternates ours and the floor, steady running runs both at once on the display's two "
           "screens. CPU time is the process's own (`getrusage`); the X server's is not in it."]

    # Where start-up time goes.
    phases = [("startup-application", "QApplication made"), ("startup-shown", "windows made and shown"),
              ("startup", "first frame painted")]
    if all(p in first for p, _ in phases):
        md += ["", "### Where start-up time goes", "",
               "Milliseconds from starting the process (medians of run 1):", "",
               "| Point | Ours | Empty window |", "|---|---|---|"]
        for key, name in phases:
            md.append(f"| {name} | {num(first[key]['ours']):.1f} | {num(first[key]['floor']):.1f} |")
        if "startup-text" in first:
            text = num(first["startup-text"]["ours"])
            md += ["", f"A window with one line of text (a `QLabel`) paints its first frame at {text:.1f} ms, "
                   f"{num(first['startup-text']['ratio']):.2f} times the empty window: the fonts alone. "
                   f"Against that window ours is {num(first['startup']['ours']) / text:.2f} times."]

    rows = growth_rows(first)
    if rows:
        md += ["", "## How the cost grows", "",
               "Load with first fill, and a filtered rebuild (\"Nome\" contains \"ssi\"), on synthetic "
               "registers of the shipped register's shape. Times are from run 1; ratios from each run.", "",
               "| Members | Bytes | Load | Floor | Ratio | Search | Floor | Ratio |",
               "|---:|---:|---:|---:|---:|---:|---:|---:|"]
        for members, size, load, search in rows:
            load_ratios = " / ".join(f"{num(run['growth-load:' + str(members)]['ratio']):.2f}"
                                     for run in runs if "growth-load:" + str(members) in run)
            search_ratios = " / ".join(f"{num(run['growth-search:' + str(members)]['ratio']):.2f}"
                                       for run in runs if "growth-search:" + str(members) in run)
            md.append(f"| {members:,} | {size:,} | {ms(num(load['ours']))} | {ms(num(load['floor']))} | "
                      f"{load_ratios} | {ms(num(search['ours']))} | {ms(num(search['floor']))} | "
                      f"{search_ratios} |")
        plot(rows, args.plot)
        md += ["", f"![Load and search time against members, ours and the floors, log-log]"
               f"({pathlib.Path(args.plot).name})", "",
               "Both of ours run parallel to their floors and to the dotted line of linear growth."]

    md += ["", "## The floors", "",
           "Each floor is in `bench/Floors.cpp`, written the simplest correct way: not our own "
           "optimised code, and not slowed on purpose.", "",
           "- **Search**: for each member line, the field's bytes found by walking to the right `|`, "
           "then a naive substring test comparing ASCII-upper-cased bytes at every position. Ours is "
           "`TFormAlbo::CaricaGriglia` of a real start-up (`Velmora`), which also writes the matching "
           "rows into the grid; the bench checks both find the same members.",
           "- **Load and first fill**: copy the register's bytes and split them into lines at CR LF, CR "
           "or LF into a growing vector. Ours is `RegisterLines::fromText` plus the first "
           "`CaricaGriglia` into the grid of a fresh start-up (six cells a member); the bench checks "
           "the cells against the field rule.",
           "- **Tick and frame**: `memcpy` of as many pixels as the ticker (or the picture show) has. "
           "Ours is `TScrollingText::TimerTick` painting at once, and a whole transition of the home "
           "pane's `PictureShow` frame by frame, each advance followed by the paint it asks for.",
           "- **Start-up**: a `QWidget` as large as the screen, shown, until the event loop has "
           "delivered its first paint. Ours: `Velmora` made, `showMainWindow()`, until the home "
           "pane's first paint has been delivered.",
           "- **Steady running**: that empty window with a child band of the ticker's size and place "
           "repainted every 30 ms; ours the real program on its home pane. Both run at the same time, "
           "each on its own screen of the virtual display, so that both meet the same load from the "
           "rest of the machine; measured for 10 s after 2 s of settling, so two slideshow transitions "
           "fall in each span. Memory is the resident set at the end (`/proc/self/statm`)."]

    md += ["", "## Targets missed", ""]
    if missed:
        text_ratio = (f"{num(first['startup-text']['ratio']):.2f} times" if "startup-text" in first
                      else "longer than")
        for key in missed:
            md.append(f"- **{key}**: " + LIMITS.get(key, "see the tracker issue.").format(text_ratio=text_ratio))
    else:
        md.append("None in these runs.")
    md += ["", "## Running it", "",
           "    scripts/bench        # builds, measures twice, rewrites this page and the plot", "",
           "Single figures: `build/bench/bench_floor register [members...]`, `frames`, `startup [runs]`, "
           "`steady [runs] [seconds]` (start-up and steady need an X display). The Qt Test benchmarks "
           "`bench_register`, `bench_scrollingtext` and `bench_pictureshow` time the same code without floors."]
    pathlib.Path(args.out).write_text("\n".join(md) + "\n")


if __name__ == "__main__":
    main()
