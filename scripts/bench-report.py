#!/usr/bin/env python3
"""Writes docs/performance.md and the growth plot from the RESULT lines that
build-bench/bench/bench_floor printed in one or more runs of scripts/bench, and
from the CSV output of the Qt Test benchmarks it ran.

    bench-report.py --machine machine.txt --out performance.md --plot growth.svg \
        [--qtest bench_register.csv ...] run1.txt [run2.txt ...]

Only the standard library: the plot is an SVG written by hand."""
import argparse
import csv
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


def parse_qtest(path):
    """(function, data tag, value, metric) from a Qt Test benchmark's CSV output."""
    rows = []
    with open(path, newline="") as file:
        for fields in csv.reader(file):
            if len(fields) >= 4:
                rows.append((fields[0], fields[1], float(fields[3]), fields[2]))
    return rows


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


# Each target: the figure's key, what it is (its braces filled from the figure's own
# fields), how ours and the floor are shown, the limit, and whether it is a ratio or a
# difference in megabytes.
TARGETS = [
    ("search:150000", "Search: filtered rebuild, 150,000 members, \"Nome\" contains \"ssi\"",
     "plain ASCII-folded substring scan of the same field", 3.0, "ratio"),
    ("load:150000", "Load and first fill, 150,000 members",
     "splitting the same bytes into lines where they lie and listing every line as a table row", 3.0, "ratio"),
    ("memory:150000", "Resident memory beyond the shipped program, 150,000 members, register pane shown",
     "ours with the shipped register; the ratio is the difference over the register's bytes", 1.3, "ratio"),
    ("startup", "Start-up to the home pane's first painted frame",
     "an empty Qt window of the same size on the same display, to its first painted frame", 1.5, "ratio"),
    ("tick", "One ticker tick ({width} x {height}), painted",
     "a plain copy of the same number of pixels", 4.0, "ratio"),
    ("frame", "One transition frame ({width} x {height}), painted",
     "a plain copy of the same number of pixels", 4.0, "ratio"),
    ("steady-cpu", "Steady running, CPU time per second (ticker and slideshow, {seconds} s)",
     "an empty window repainting a band of the ticker's size every 30 ms", 1.5, "ratio"),
    ("steady-memory", "Steady running, resident memory",
     "the same empty window", 20.0, "difference"),
]


class Fields(dict):
    """A figure's fields for a description's braces; one the run lacks shows as "?"."""

    def __missing__(self, key):
        return "?"


def steady_span(first):
    """How long steady running was measured, from the run; nothing when it was not."""
    steady = first.get("steady-cpu")
    if not steady or "settle" not in steady:
        return ""
    text = f"; measured for {steady['seconds']} s after {steady['settle']} s of settling"
    if "transitions_per_run" in steady:
        text += f", in which the slideshow ran {steady['transitions_per_run']} whole transitions a run"
    return text


# What each Qt Test benchmark measures, by function and data tag; the unit follows
# Qt Test's metric.
QTEST_NAMES = {
    "memoryBeyondAnEmptyRegister": "resident memory the loaded register and its table add, 150,000 members "
                                   "(bound: 0.3 times the register's bytes)",
    "loadAndFirstFill": "load and first fill into a fresh start-up's grid",
    "filteredRebuild": "filtered rebuild, \"Nome\" contains \"ssi\", from the whole register shown",
    "memoryOfShapeAndAFewCells": "resident memory a reader adds with the table's shape and ten cells, "
                                 "150,000 members (bound: 20 MiB)",
    "readCell": "a reader reads one cell, 150,000 members",
    "moveAndReadCurrentCell": "the current cell moves and a reader reads it, 150,000 members",
}


def qtest_value(value, metric):
    if metric == "WalltimeMilliseconds":
        return ms(value)
    if metric == "BytesAllocated":
        return f"{value / 2 ** 20:.1f} MiB" if value >= 2 ** 20 else f"{value / 1024:.0f} KiB"
    return f"{value:g} {metric}"


def qtest_section(qtests):
    if not qtests:
        return []
    md = ["", "## Without floors", "",
          "The Qt Test benchmarks that time a national-size register in the real register pane "
          "(`bench_register`) and a screen reader reading it (`bench_accessibility`), once, after the "
          "runs above. Each also holds a memory bound, which fails the run when exceeded.", "",
          "| Benchmark | What | Case | Result |", "|---|---|---|---:|"]
    for name, rows in qtests:
        for function, tag, value, metric in rows:
            short = function.split("::")[-1].rstrip("()")
            md.append(f"| `{name}` | {QTEST_NAMES.get(short, short)} | {tag} | {qtest_value(value, metric)} |")
    return md


def shown(figure, key):
    unit = figure["unit"]
    value = num(figure[key])
    if unit == "ms":
        return ms(value)
    if unit == "ms-per-s":
        return f"{value:.1f} ms/s"
    if unit == "MB":
        return f"{value:.1f} MB"
    if unit == "MiB":
        return f"{value:.1f} MiB"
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


def decades(values):
    return 10 ** math.floor(math.log10(min(values))), 10 ** math.ceil(math.log10(max(values)))


def panel(out, left, top, plot_w, plot_h, title, xs, series, y_unit, legend_top):
    """One log-log panel of series (name, points [(x, y)], colour, dash) with a
    legend below it. Points that are not positive cannot be shown on a log scale and
    are left out."""
    ys = [y for _, points, _, _ in series for _, y in points if y > 0]
    x_low, x_high = decades(xs)
    y_low, y_high = decades(ys)

    def px(x):
        return log_position(x, x_low, x_high, left, plot_w)

    def py(y):
        return top + plot_h - log_position(y, y_low, y_high, 0, plot_h)

    out.append(f'<text x="{left}" y="{top - 12}" font-size="14" font-weight="bold">{title}</text>')
    decade = x_low
    while decade <= x_high:
        x = px(decade)
        out.append(f'<line x1="{x:.1f}" y1="{top}" x2="{x:.1f}" y2="{top + plot_h}" stroke="#ddd"/>')
        out.append(f'<text x="{x:.1f}" y="{top + plot_h + 18}" text-anchor="middle">{decade:,.0f}</text>')
        decade *= 10
    decade = y_low
    while decade <= y_high * 1.0001:
        y = py(decade)
        out.append(f'<line x1="{left}" y1="{y:.1f}" x2="{left + plot_w}" y2="{y:.1f}" stroke="#ddd"/>')
        out.append(f'<text x="{left - 6}" y="{y + 4:.1f}" text-anchor="end">{decade:g} {y_unit}</text>')
        decade *= 10
    out.append(f'<rect x="{left}" y="{top}" width="{plot_w}" height="{plot_h}" fill="none" stroke="#555"/>')
    out.append(f'<text x="{left + plot_w / 2:.1f}" y="{top + plot_h + 38}" text-anchor="middle">members</text>')
    for index, (name, points, colour, dash) in enumerate(series):
        points = [(x, y) for x, y in points if y > 0]
        dash_attr = f' stroke-dasharray="{dash}"' if dash else ""
        width = 1 if dash == "1,4" else 2
        line = " ".join(f"{px(x):.1f},{py(y):.1f}" for x, y in points)
        out.append(f'<polyline points="{line}" fill="none" stroke="{colour}" stroke-width="{width}"{dash_attr}/>')
        if dash != "1,4":
            for x, y in points:
                out.append(f'<circle cx="{px(x):.1f}" cy="{py(y):.1f}" r="3" fill="{colour}"/>')
        ly = legend_top + index * 18
        out.append(f'<line x1="{left}" y1="{ly - 4}" x2="{left + 24}" y2="{ly - 4}" stroke="{colour}" '
                   f'stroke-width="{width}"{dash_attr}/>')
        out.append(f'<text x="{left + 30}" y="{ly}">{name}</text>')


def limit_of(key):
    return next(limit for k, _, _, limit, _ in TARGETS if k == key)


def plot(rows, memory, path):
    """Time against members on the left; on the right, when measured, resident memory
    beyond the shipped program against members, beside the register's own bytes."""
    panels = 2 if memory else 1
    plot_w, plot_h = 300, 300
    left, top, gap = 80, 50, 110
    width = left + panels * plot_w + (panels - 1) * gap + 30
    height = top + plot_h + 60 + 5 * 18 + 10
    xs = [r[0] for r in rows]
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}" font-family="Liberation Sans, Arial, sans-serif" font-size="12">',
           f'<rect width="{width}" height="{height}" fill="white"/>']

    # A line of slope one through the first floor point: linear growth.
    base_x, base_y = rows[0][0], num(rows[0][2]["floor"])
    time_series = [
        ("load and first fill", [(r[0], num(r[2]["ours"])) for r in rows], "#1f5fbf", ""),
        ("load floor: split, list", [(r[0], num(r[2]["floor"])) for r in rows], "#1f5fbf", "6,4"),
        ("search: filtered rebuild", [(r[0], num(r[3]["ours"])) for r in rows], "#d2691e", ""),
        ("search floor: plain scan", [(r[0], num(r[3]["floor"])) for r in rows], "#d2691e", "6,4"),
        ("linear growth", [(x, base_y * x / base_x) for x in (xs[0], xs[-1])], "#999", "1,4"),
    ]
    legend_top = top + plot_h + 62
    panel(out, left, top, plot_w, plot_h, "Time (log-log)", xs, time_series, "ms", legend_top)
    if memory:
        mx = [m[0] for m in memory]
        memory_series = [
            ("resident beyond the shipped program", [(m[0], m[2]) for m in memory], "#2e8b57", ""),
            ("the register's bytes", [(m[0], m[1] / 2 ** 20) for m in memory], "#555", "6,4"),
            (f"{limit_of('memory:150000'):g} times the bytes",
             [(m[0], limit_of("memory:150000") * m[1] / 2 ** 20) for m in memory], "#b22222", "1,4"),
        ]
        panel(out, left + plot_w + gap, top, plot_w, plot_h, "Memory (log-log)", mx, memory_series, "MiB",
              legend_top)
    out.append("</svg>")
    pathlib.Path(path).write_text("\n".join(out) + "\n")


def memory_rows(run):
    """(members, bytes, MiB beyond the shipped program, resident MiB) per compiled-in register."""
    rows = []
    for key, figure in run.items():
        if key.startswith("memory:"):
            rows.append((int(figure["members"]), int(figure["bytes"]), num(figure["beyond"]), num(figure["ours"])))
    return sorted(rows)


def ratios_in(runs, key):
    """The figure's ratio in each run that has it."""
    return " / ".join(f"{num(run[key]['ratio']):.2f}" for run in runs if key in run)


def growth_exponent(points):
    """The least-squares slope of log time against log members: 1 is linear growth."""
    logs = [(math.log(x), math.log(y)) for x, y in points if y > 0]
    if len(logs) < 2:
        return None
    mean_x = sum(x for x, _ in logs) / len(logs)
    mean_y = sum(y for _, y in logs) / len(logs)
    spread = sum((x - mean_x) ** 2 for x, _ in logs)
    return sum((x - mean_x) * (y - mean_y) for x, y in logs) / spread if spread else None


# Why a target is out of reach, for each figure that misses it. Figures in braces
# come from this run; anything else measured elsewhere is marked as a note from the
# profile it came from.
LIMITS = {
    "startup": (
        "An empty window never looks up a font, shapes text or decodes a picture. A window that "
        "shows a single line of text already takes {text_ratio} the empty one (above). *Note from "
        "the callgrind profile of December 2026, not measured by this run:* the empty window's "
        "start-up ran about 59 million instructions, a window with one line of text 72 million, ours "
        "150 million: fontconfig matching and loading the font families the forms ask for (+22 "
        "million), binding the many more Qt functions the program calls (+10 million), decoding the "
        "JPEG pictures (+13 million: the background logo and the slideshow's photos), rasterising "
        "glyphs at the sizes of the heading, links, ticker and buttons (+10 million), and making the "
        "six forms' widgets. Decoding each photo once instead of twice, decoding the photos only when "
        "the first slide comes, and leaving out the hidden document list's text layout were tried "
        "together in a copy of the program then: they did not move the ratio by more than the "
        "run-to-run noise."),
    "steady-cpu": (
        "In each {steady_seconds} s span the slideshow ran {steady_transitions} whole transitions of "
        "{steady_frames} frames, each frame with its own timer wake-up, paint and hand-over to the X "
        "server, on top of the ticker's {steady_paints} repaints a second; the floor has only its "
        "band's {steady_floor_paints} repaints a second. At {steady_share} of a core in this run, CPU "
        "time is also the noisiest figure on a shared machine."),
    "tick": ("A tick composes the frame (a copy, the ramp columns picked pixel by pixel) and copies it "
             "to the window; Qt's repaint around that (dirty-region bookkeeping, a painter on the "
             "backing store) costs a fixed amount about as large as the floor's whole copy. The ratio "
             "was {tick_ratios} in these runs."),
    "frame": ("Squeezing the picture into the band reads each band pixel from its column of the "
              "level, which is slower than a straight copy, and the band is then copied to the window."),
    "memory:150000": ("See the memory table above: the resident difference includes the register's "
                      "pages, its line table (8 bytes a line) and the table's rows (4 bytes a row)."),
}


def medium_section(medium):
    """The disc or USB stick image: its parts, and start-up from it against the package."""
    size, startup = medium.get("medium-size"), medium.get("medium-startup")
    if not size or not startup:
        return ["", "## On a disc or a USB stick", "", "Not measured in this run."]
    mib = 1024 * 1024
    image = int(size["image"])
    rows = [("Qt: libraries and plugins", "qt"), ("ICU: libraries and data", "icu"),
            ("Liberation fonts", "fonts"),
            ("The rest: the program, the other libraries, licences, LEGGIMI.txt, the image's own tables", "rest")]
    md = ["", "## On a disc or a USB stick", "",
          f"The demonstration's image (`scripts/medium`): {image:,} bytes, {image / mib:.1f} MiB, against a "
          f"limit of {int(size['limit']) / mib:.0f} MiB without `Documenti`. Each part in the image's blocks "
          "of 2,048 bytes:", "",
          "| Part | Bytes | MiB | Share |", "|---|---:|---:|---:|"]
    for name, key in rows:
        part = int(size[key])
        md.append(f"| {name} | {part:,} | {part / mib:.1f} | {100 * part / image:.0f} % |")
    md += ["", f"Start-up until the window is mapped (found by `xdotool` polled every few milliseconds), "
           f"the image mounted with `fuseiso` against the package's installed layout (the host's Qt), "
           f"alternating on one virtual X display over {startup['rounds']} rounds after one untimed start "
           f"of each, so the cache is warm: {num(startup['ours']):.0f} ms from the image, "
           f"{num(startup['floor']):.0f} ms installed, {num(startup['ratio']):.2f} times."]
    unpacked = medium.get("medium-startup-unpacked")
    if unpacked:
        md[-1] += (f" The same layout read from the disk's own file system instead of the image starts in "
                   f"{num(unpacked['ours']):.0f} ms against {num(unpacked['floor']):.0f} ms installed in its own "
                   f"rounds, {num(unpacked['ratio']):.2f} times: that ratio is what the layout itself costs (its "
                   "own Qt, its fonts added at start); the rest of the image's is its file system, here "
                   "`fuseiso`, a FUSE file system in user space, where a reader's desktop mounts a real disc "
                   "or stick with the kernel's iso9660.")
    return md


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--machine", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--plot", required=True)
    parser.add_argument("--qtest", action="append", default=[],
                        help="the CSV output of a Qt Test benchmark (-o file,csv), once per benchmark")
    parser.add_argument("--medium", help="the figures of scripts/bench-medium: the disc image against the package")
    parser.add_argument("runs", nargs="+")
    args = parser.parse_args()

    machine = parse_machine(args.machine)
    runs = [parse_results(path) for path in args.runs]
    qtests = [(pathlib.Path(path).stem, parse_qtest(path)) for path in args.qtest]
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
          "| Figure | Floor | Ours | Floor's | " + " | ".join(f"Ratio, {n}" for n in run_names)
          + " | Target | Met |",
          "|---|---|---|---|" + "---|" * count + "---|---|"]
    missed = []
    unmeasured = []
    for key, what, floor_name, limit, kind in TARGETS:
        have = [run.get(key) for run in runs]
        named = what.format_map(Fields(next((f for f in have if f), {})))
        if not any(have):
            unmeasured.append(key)
            md.append(f"| {named} | {floor_name} | not measured | not measured | "
                      + " | ".join("—" for _ in runs) + f" | {target_text(limit, kind)} | **no** |")
            continue
        if not all(have):
            unmeasured.append(key)
        values = [measured(f, kind) if f else None for f in have]
        met = all(v is not None and v <= limit for v in values)
        if not met and all(have):
            missed.append(key)
        shown_in = next(f for f in have if f)
        md.append(f"| {named} | {floor_name} | {shown(shown_in, 'ours')} | {shown(shown_in, 'floor')} | "
                  + " | ".join(measured_text(v, kind) if v is not None else "not measured" for v in values)
                  + f" | {target_text(limit, kind)} | {'yes' if met else '**no**'} |")
    if "frame-with-start" in first:
        spread = " / ".join(f"{num(run['frame-with-start']['ratio']):.2f} ×" for run in runs if "frame-with-start" in run)
        frames = first["frame-with-start"]["frames"]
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
            md.append(f"| {members:,} | {size:,} | {ms(num(load['ours']))} | {ms(num(load['floor']))} | "
                      f"{ratios_in(runs, 'growth-load:' + str(members))} | {ms(num(search['ours']))} | "
                      f"{ms(num(search['floor']))} | {ratios_in(runs, 'growth-search:' + str(members))} |")
        memory = memory_rows(first)
        plot(rows, memory, args.plot)
        md += ["", f"![Load and search time, and resident memory, against members, log-log]"
               f"({pathlib.Path(args.plot).name})", ""]
        large = [r for r in rows if r[0] >= 10000]
        exponents = []
        for name, column in (("load and first fill", 2), ("the filtered rebuild", 3)):
            ours = growth_exponent([(r[0], num(r[column]["ours"])) for r in large])
            floor = growth_exponent([(r[0], num(r[column]["floor"])) for r in large])
            if ours is not None and floor is not None:
                exponents.append(f"{name} grows as members to the power {ours:.2f} (its floor {floor:.2f})")
        if exponents:
            md.append(f"From {large[0][0]:,} to {large[-1][0]:,} members, in run 1, "
                      + " and ".join(exponents) + "; a power of 1 is linear growth.")

    memory = memory_rows(first)
    if memory:
        md += ["", "## Memory", "",
               "Resident memory of a fresh process once the register pane's table is painted, on the "
               "virtual X display: ours with a synthetic register compiled in (a bench-only build "
               "option), against ours with the shipped register, started back to back in each round. "
               "The difference counts everything the larger register costs, its bytes included; the "
               "ratio divides it by the register's bytes. Resident sizes are medians of run 1; ratios "
               "from each run.", "",
               "| Members | Bytes | Resident | Beyond the shipped program | Times the bytes |",
               "|---:|---:|---:|---:|---:|"]
        for members, size, beyond, resident in memory:
            md.append(f"| {members:,} | {size:,} | {resident:.1f} MiB | {beyond:+.1f} MiB | "
                      f"{ratios_in(runs, 'memory:' + str(members))} |")
        if "memory-shipped" in first:
            shipped = first["memory-shipped"]
            md += ["", f"The shipped program itself, register pane painted: {num(shipped['ours']):.1f} MiB; an "
                   f"empty window on the same display, to its first frame: {num(shipped['floor']):.1f} MiB "
                   f"({num(shipped['ours']) - num(shipped['floor']):+.1f} MiB). Differences of small "
                   "registers are within the allocator's noise of a few hundred KiB."]

    md += ["", "## The floors", "",
           "Each floor is in `bench/Floors.cpp`, written the simplest correct way: not our own "
           "optimised code, and not slowed on purpose.", "",
           "- **Search**: for each member line, the field's bytes found by walking to the right `|`, "
           "then a naive substring test comparing ASCII-upper-cased bytes at every position. Ours is "
           "`TFormAlbo::CaricaGriglia` of a real start-up (`Velmora`), which also writes the matching "
           "rows into the grid; every round starts from the whole register shown (not timed), and the "
           "bench checks both find the same members.",
           "- **Load and first fill**: split the register's bytes where they lie into lines at CR LF, "
           "CR or LF, into a growing vector, and list every line as a row of a plain table. Ours is "
           "`RegisterLines::overLastingText` over the same bytes, as the program splits its "
           "compiled-in register where it lies, plus the first `CaricaGriglia` into the grid of a "
           "fresh start-up (one line reference a row); the bench checks the cells against the field "
           "rule.",
           "- **Tick and frame**: `memcpy` of as many pixels as the ticker (or the picture show) has. "
           "Ours is `TScrollingText::TimerTick` painting at once, and a whole transition of the home "
           "pane's `PictureShow` frame by frame, each advance followed by the paint it asks for.",
           "- **Start-up**: a `QWidget` as large as the screen, shown, until the event loop has "
           "delivered its first paint. Ours: `Velmora` made, `showMainWindow()`, until the home "
           "pane's first paint has been delivered.",
           "- **Steady running**: that empty window with a child band of the ticker's size and place "
           "repainted every 30 ms; ours the real program on its home pane. Both run at the same time, "
           "each on its own screen of the virtual display, so that both meet the same load from the "
           "rest of the machine" + steady_span(first) + ". Ours must tick at least half as often as "
           "its timer asks and run a whole transition whenever the span holds a slide, or the run "
           "fails. Memory is the resident set at the end (`/proc/self/statm`)."]

    md += qtest_section(qtests)
    if args.medium:
        md += medium_section(parse_results(args.medium))

    md += ["", "## Targets missed", ""]
    steady = first.get("steady-cpu", {})
    values = {
        "text_ratio": (f"{num(first['startup-text']['ratio']):.2f} times" if "startup-text" in first
                       else "longer than"),
        "steady_share": f"{num(steady['ours']) / 10:.1f} %" if steady else "a small share",
        "steady_seconds": steady.get("seconds", "?"),
        "steady_transitions": steady.get("transitions_per_run", "?"),
        "steady_frames": steady.get("frames_per_transition", "?"),
        "steady_paints": steady.get("ours_paints_per_s", "?"),
        "steady_floor_paints": steady.get("floor_paints_per_s", "?"),
        "tick_ratios": " / ".join(f"{num(run['tick']['ratio']):.2f} ×" for run in runs if "tick" in run),
    }
    for key in unmeasured:
        absent = ", ".join(name for name, run in zip(run_names, runs) if key not in run)
        md.append(f"- **{key}**: not measured in {absent}, so not met.")
    for key in missed:
        md.append(f"- **{key}**: " + LIMITS.get(key, "see the tracker issue.").format(**values))
    if not missed and not unmeasured:
        md.append("None in these runs.")
    md += ["", "## Running it", "",
           "    scripts/bench        # builds, measures twice, rewrites this page and the plot", "",
           "Single figures: `build-bench/bench/bench_floor register [members...]`, `frames`, `startup [runs]`, "
           "`steady [runs] [seconds]`, `memory [runs]` (start-up, steady and memory need an X display; "
           "memory needs the build option `-DVELMORA_BENCH_REGISTERS=ON`, which `scripts/bench` sets). The Qt Test benchmarks "
           "`bench_register`, `bench_accessibility`, `bench_scrollingtext` and `bench_pictureshow` time the same code "
           "without floors; `scripts/bench` runs the first two once, for the table above and their memory bounds."]
    pathlib.Path(args.out).write_text("\n".join(md) + "\n")


if __name__ == "__main__":
    main()
