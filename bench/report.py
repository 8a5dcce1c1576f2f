#!/usr/bin/env python3
"""Prints the benchmark results of one run as a Markdown table, each
benchmark with its limit, and the machine it ran on; with --page, also
writes TEMPLATE to PAGE with the same text in place of its @RESULTS@ line.

Usage: report.py RESULTS_JSON BUILD_TYPE COMPILER [--page TEMPLATE PAGE]
Exit status 1 when a benchmark is over its limit or failed to run.
"""

import json
import os
import sys

SECONDS_PER_UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

# Each limit: the benchmark, then either another benchmark of the same run
# that it may take at most `factor` times as long as, or an absolute time. A
# benchmark may have one of each; it must keep both.
RELATIVE_LIMITS = {
    "BM_FrameFloodFills": ("BM_FrameStdFill", 4.0),
    # At least 250 times faster than the simulator it stands in for.
    "BM_DesignAnalysis": ("BM_NgspiceRun/real_time", 1 / 250),
    # Writing JSON costs at most half again what writing CSV does.
    "BM_BatchJsonLines": ("BM_BatchCsv", 1.5),
    # A design as a whole process starts like a small tool: at most half
    # again the smallest program that links what it links.
    "BM_DesignProcess/real_time": ("BM_BaselineProcess/real_time", 1.5),
}
ABSOLUTE_LIMITS_SECONDS = {
    "BM_ThirdOrderPass": 1e-3,
    "BM_DesignFilter/1": 2e-6,
    "BM_DesignFilter/2": 2e-6,
    "BM_DesignFilter/3": 2e-6,
    "BM_DesignAnalysis": 20e-6,
    # One best-fit design with its whole search.
    "BM_FitClassicCircuit/1": 50e-6,
    "BM_FitClassicCircuit/2": 50e-6,
    "BM_FitClassicCircuit/3": 50e-6,
    "BM_ToleranceSpread": 20e-3,
    # A tenth-order cascade: best fit and analysis without the Monte-Carlo,
    # and 2000 Monte-Carlo trials with the worst case (and a yield).
    "BM_TenthOrderCascadeDesign/0": 200e-6,
    "BM_TenthOrderCascadeDesign/1": 200e-6,
    "BM_TenthOrderCascadeSpread": 50e-3,
    "BM_TenthOrderChebyshevYield": 50e-3,
    # A 10th-order design: its noise at 200 frequencies, every part's
    # sensitivities.
    "BM_NoiseDensities": 1e-3,
    "BM_PartSensitivities": 1e-3,
    # A quarter of the 2 s in which a terminal or a window takes the paste.
    "BM_PasteOneMiB/0": 0.5,
    "BM_PasteOneMiB/1": 0.5,
    "BM_PasteOneMiB/2": 0.5,
    "BM_SixelScreen/1": 20e-3,
    "BM_SixelScreen/2": 20e-3,
    # 100,000 designs: under 2 s with the analysis, at over 500,000 designs
    # a second without it.
    "BM_BatchJsonLines": 2.0,
    "BM_BatchDesignsAlone": 0.2,
    # The same 100,000 designs as a whole process reading them from a file.
    "BM_BatchProcess/real_time": 5.0,
}


def shown_time(seconds):
    for unit in ("s", "ms", "us", "ns"):
        if seconds >= SECONDS_PER_UNIT[unit] or unit == "ns":
            return f"{seconds / SECONDS_PER_UNIT[unit]:.3g} {unit}"
    raise AssertionError("unreachable")


def measured_times(benchmarks):
    """Real time in seconds per benchmark, and its label: the median of the
    repetitions when the run repeated them, else the single run. Failed runs
    have no time but their error message as label."""
    times, labels = {}, {}
    for run in benchmarks:
        name = run["run_name"]
        labels[name] = run.get("label", "").strip()
        if run.get("error_occurred"):
            times[name] = None
            labels[name] = run.get("error_message", "failed")
            continue
        is_median = run.get("aggregate_name") == "median"
        if run["run_type"] == "iteration" and name in times:
            continue
        if run["run_type"] == "aggregate" and not is_median:
            continue
        times[name] = run["real_time"] * SECONDS_PER_UNIT[run["time_unit"]]
    return times, labels


def relative_limit(name, times):
    """The limit, the ratio and the verdict against the baseline."""
    baseline, factor = RELATIVE_LIMITS[name]
    if baseline not in times:
        return f"{factor:g} x {baseline} (not run)", "", ""
    baseline_seconds = times[baseline]
    if baseline_seconds is None:
        return f"{factor:g} x {baseline} (failed)", "", "ERROR"
    ratio = times[name] / baseline_seconds
    limit = f"{factor:g} x {baseline} ({shown_time(baseline_seconds)})"
    shown = f"{ratio:.2f}" if ratio >= 0.01 else f"{ratio:.2g}"
    return limit, shown, "PASS" if ratio <= factor else "OVER"


def absolute_limit(name, times):
    """The limit, the ratio and the verdict against the absolute time."""
    limit_seconds = ABSOLUTE_LIMITS_SECONDS[name]
    ratio = times[name] / limit_seconds
    verdict = "PASS" if ratio <= 1 else "OVER"
    return shown_time(limit_seconds), f"{ratio:.2f}", verdict


def limit_row(name, times):
    """The limit column, the ratio and the verdict of one benchmark; with
    two limits, both, joined by "; ", and the worse verdict."""
    if times[name] is None:
        return "", "", "ERROR"
    rows = []
    if name in RELATIVE_LIMITS:
        rows.append(relative_limit(name, times))
    if name in ABSOLUTE_LIMITS_SECONDS:
        rows.append(absolute_limit(name, times))
    verdicts = [verdict for _, _, verdict in rows]
    verdict = next((v for v in ("ERROR", "OVER", "PASS") if v in verdicts), "")
    return ("; ".join(limit for limit, _, _ in rows),
            "; ".join(ratio for _, ratio, _ in rows if ratio), verdict)


def first_field(path, key, separator):
    """The value of the first line of `path` that starts with `key`."""
    try:
        with open(path, encoding="utf-8") as lines:
            for line in lines:
                if line.startswith(key):
                    return line.split(separator, 1)[1].strip().strip('"')
    except OSError:
        pass
    return "unknown"


def machine_line(run, build_type, compiler):
    """The machine as the run saw it, in one sentence."""
    context = run["context"]
    repetitions = run["benchmarks"][0].get("repetitions", 1)
    load = os.getloadavg()[0]
    return (f"Machine: {first_field('/proc/cpuinfo', 'model name', ':')} at "
            f"{context['mhz_per_cpu']} MHz, {context['num_cpus']} cores, "
            f"{first_field('/etc/os-release', 'PRETTY_NAME', '=')}, "
            f"{compiler}, {build_type} build; load average {load:.2f} over "
            "the last minute of the run (the run itself about 1); times are "
            f"the median real time of {repetitions} repetitions.")


def report(run, build_type, compiler):
    """The table and the machine as lines, and whether any benchmark is over
    its limit or failed."""
    times, labels = measured_times(run["benchmarks"])
    lines = ["| Benchmark | Time | Limit | Ratio | Result |",
             "| --- | --- | --- | --- | --- |"]
    failed = False
    for name, seconds in times.items():
        limit, ratio, verdict = limit_row(name, times)
        failed |= verdict in ("OVER", "ERROR")
        shown = shown_time(seconds) if seconds is not None else "-"
        what = f"{name} ({labels[name]})" if labels[name] else name
        lines.append(f"| {what} | {shown} | {limit or '-'} | {ratio or '-'} "
                     f"| {verdict or '-'} |")

    lines += ["", machine_line(run, build_type, compiler)]
    if run["context"].get("library_build_type") == "debug":
        lines += ["", "Debian's Google Benchmark library reports itself built "
                  "as debug; that concerns the measuring library, not the "
                  "code measured."]
    return lines, failed


def main():
    results_path, build_type, compiler = sys.argv[1:4]
    with open(results_path, encoding="utf-8") as results:
        run = json.load(results)
    lines, failed = report(run, build_type, compiler)
    print("\n".join(lines))
    if sys.argv[4:5] == ["--page"]:
        template_path, page_path = sys.argv[5:7]
        with open(template_path, encoding="utf-8") as template:
            page = template.read()
        with open(page_path, "w", encoding="utf-8") as out:
            out.write(page.replace("@RESULTS@", "\n".join(lines)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
