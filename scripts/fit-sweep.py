#!/usr/bin/env python3
"""The -3 dB error of the nearest and the best-fit parts over a sweep of
designs: 1,000 cutoffs spread evenly on a log scale from 10 Hz to 100 kHz for
each order and tolerance (9,000 designs), through `kelvanor batch --format
csv --trials 0` once with each fit. Prints a Markdown table of the median,
the 90th percentile and the largest |error| per order and tolerance, and the
machine it ran on.

Usage: fit-sweep.py [PROGRAM]   (default build/bin/kelvanor)
"""

import csv
import io
import os
import platform
import statistics
import subprocess
import sys

CUTOFFS_PER_CASE = 1000
LOWEST_HZ = 10.0
HIGHEST_HZ = 100e3
ORDERS = (1, 2, 3)
TOLERANCES = (1, 5, 10)
FITS = ("nearest", "best")


def sweep_lines():
    lines = ["order,cutoff,tolerance"]
    for order in ORDERS:
        for tolerance in TOLERANCES:
            for k in range(CUTOFFS_PER_CASE):
                share = k / (CUTOFFS_PER_CASE - 1)
                cutoff = LOWEST_HZ * (HIGHEST_HZ / LOWEST_HZ) ** share
                lines.append(f"{order},{cutoff!r},{tolerance}")
    return "\n".join(lines) + "\n"


def errors_by_case(program, fit, designs):
    run = subprocess.run(
        [program, "batch", "--format", "csv", "--trials", "0", "--fit", fit],
        input=designs, capture_output=True, text=True, check=True)
    errors = {}
    for row in csv.DictReader(io.StringIO(run.stdout)):
        if row["error"]:
            sys.exit(f"line {row['line']}: {row['error']}")
        case = (int(row["order"]), round(float(row["tolerance_percent"])))
        errors.setdefault(case, []).append(abs(float(row["error_percent"])))
    return errors


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def figures(values):
    return (f"{statistics.median(values):.2f} / "
            f"{percentile(values, 0.9):.2f} / {max(values):.2f}")


def machine():
    cpu = platform.processor() or platform.machine()
    try:
        with open("/proc/cpuinfo", encoding="ascii", errors="replace") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return f"{cpu}, {os.cpu_count()} cores, {platform.system()}"


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build/bin/kelvanor"
    designs = sweep_lines()
    results = {fit: errors_by_case(program, fit, designs) for fit in FITS}
    print("| Order | Resistors | nearest: median / 90 % / largest | "
          "best fit: median / 90 % / largest |")
    print("| --- | --- | --- | --- |")
    series = {1: "E96 (1 %)", 5: "E24 (5 %)", 10: "E12 (10 %)"}
    for order in ORDERS:
        for tolerance in TOLERANCES:
            case = (order, tolerance)
            print(f"| {order} | {series[tolerance]} | "
                  f"{figures(results['nearest'][case])} % | "
                  f"{figures(results['best'][case])} % |")
    print(f"\n{len(designs.splitlines()) - 1} designs, |-3 dB error| in %, "
          f"measured on {machine()}.")


if __name__ == "__main__":
    main()
