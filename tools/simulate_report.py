#!/usr/bin/python3
"""Draws report.html from a balance sweep's folder (tools/simulate writes it and runs this).

    simulate_report.py DIR

Reads DIR/summary.csv, DIR/playthroughs.csv and DIR/sweep.json; writes DIR/report.html, one page
that opens offline: the charts are PNGs drawn by matplotlib and embedded in the page.
"""

import base64
import csv
import html
import io
import json
import sys
from collections import defaultdict
from pathlib import Path

import matplotlib

matplotlib.use("Agg")  # no display: the charts only go into the page
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.ticker import MaxNLocator  # noqa: E402

HARDEST = 10  # rows of the table of hardest levels


def read_csv(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def number(text, default=0.0):
    try:
        return float(text)
    except (TypeError, ValueError):
        return default


def by_sequence(rows):
    """{sequence: {policy: [rows by level]}}, in the order the sweep wrote them."""
    tables = {}
    for row in rows:
        tables.setdefault(row["sequence"], {}).setdefault(row["policy"], []).append(row)
    return tables


def png(figure):
    buffer = io.BytesIO()
    figure.savefig(buffer, format="png", dpi=100, bbox_inches="tight")
    plt.close(figure)
    return base64.b64encode(buffer.getvalue()).decode("ascii")


def panels(tables, title, ylabel, value, decorate=None, ylim=None):
    """One panel per sequence, one line per policy, level along x."""
    sequences = list(tables)
    columns = min(2, max(1, len(sequences)))
    rows = (len(sequences) + columns - 1) // columns
    figure, axes = plt.subplots(
        rows,
        columns,
        figsize=(6.5 * columns, 3.6 * rows),
        squeeze=False,
        sharey=True,
        layout="constrained",
    )
    for index, sequence in enumerate(sequences):
        ax = axes[index // columns][index % columns]
        for policy, levels in tables[sequence].items():
            xs = [int(r["level"]) for r in levels]
            ys = [value(r) for r in levels]
            ax.plot(xs, ys, marker="." if len(xs) < 30 else None, label=policy)
        if decorate:
            decorate(ax)
        ax.set_title(f"Sequence {sequence}")
        ax.set_xlabel("level")
        ax.xaxis.set_major_locator(MaxNLocator(integer=True))
        ax.set_ylabel(ylabel)
        if ylim:
            ax.set_ylim(*ylim)
        ax.grid(alpha=0.3)
        ax.legend(fontsize="small")
    for index in range(len(sequences), rows * columns):
        axes[index // columns][index % columns].set_visible(False)
    figure.suptitle(title)
    return png(figure)


def price_bands(prices):
    def decorate(ax):
        for (name, (low, high)), colour in zip(prices.items(), ("tab:orange", "tab:red")):
            ax.axhspan(low, high, color=colour, alpha=0.15, label=f"{name} upgrade price")

    return decorate


def hardest_rows(rows):
    played = [r for r in rows if int(r["attempts"]) > 0]
    played.sort(key=lambda r: (number(r["win_rate"]), -int(r["attempts"])))
    return played[:HARDEST]


def table(header, rows):
    head = "".join(f"<th>{html.escape(h)}</th>" for h in header)
    body = "".join(
        "<tr>" + "".join(f"<td>{html.escape(str(c))}</td>" for c in row) + "</tr>" for row in rows
    )
    return f"<table><thead><tr>{head}</tr></thead><tbody>{body}</tbody></table>"


def playthrough_table(playthroughs):
    totals = defaultdict(lambda: [0, 0.0, 0, 0])  # players, minutes, won levels, gave up
    for p in playthroughs:
        t = totals[(p["sequence"], p["policy"])]
        t[0] += 1
        t[1] += number(p["race_seconds"]) / 60
        t[2] += int(p["won_levels"])
        t[3] += p["ending"].startswith("gave up")
    rows = [
        (s, policy, n, f"{minutes / n:.1f}", f"{won / n:.1f}", gave_up)
        for (s, policy), (n, minutes, won, gave_up) in totals.items()
    ]
    return table(
        ["sequence", "policy", "players", "race minutes", "won levels", "gave up"], rows
    )


PAGE = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<title>Wildshift balance sweep</title>
<style>
body {{ font-family: sans-serif; margin: 2em; color: #222; }}
img.chart {{ display: block; max-width: 100%; margin: 1em 0 2em; }}
table {{ border-collapse: collapse; margin: 1em 0 2em; }}
th, td {{ border: 1px solid #bbb; padding: 0.2em 0.6em; text-align: left; }}
th {{ background: #eee; }}
.note {{ color: #a40; }}
</style></head>
<body>
<h1>Wildshift balance sweep</h1>
<p>{grid}</p>
<p id="status">charts loading</p>
{notes}
<h2>Win rate by level</h2>
<img class="chart" alt="win rate by level" src="data:image/png;base64,{winrate}">
<h2>Play time to reach each level</h2>
<p>Race seconds summed over every attempt, bonus courses included, before the first attempt at
the level (screens between races not counted).</p>
<img class="chart" alt="play time to reach each level" src="data:image/png;base64,{playtime}">
<h2>Balance against the upgrade prices</h2>
<img class="chart" alt="balance against the upgrade prices" src="data:image/png;base64,{balance}">
<h2>Stars by level</h2>
<img class="chart" alt="stars by level" src="data:image/png;base64,{stars}">
<h2>The {hardest} hardest levels</h2>
{hardest_table}
<h2>Playthroughs</h2>
{playthroughs}
<script>
window.addEventListener("load", function () {{
  var charts = document.querySelectorAll("img.chart");
  var drawn = 0;
  charts.forEach(function (img) {{ if (img.complete && img.naturalWidth > 0) drawn++; }});
  document.getElementById("status").textContent =
      drawn + " of " + charts.length + " charts drawn";
}});
</script>
</body></html>
"""


def main():
    if len(sys.argv) != 2:
        print("usage: simulate_report.py DIR", file=sys.stderr)
        return 2
    folder = Path(sys.argv[1])
    rows = read_csv(folder / "summary.csv")
    playthroughs = read_csv(folder / "playthroughs.csv")
    sweep = json.loads((folder / "sweep.json").read_text())
    tables = by_sequence(rows)
    if not tables:
        print("simulate_report.py: summary.csv has no levels", file=sys.stderr)
        return 1

    grid = (
        f"{len(playthroughs)} playthroughs: sequences {', '.join(map(str, sweep['sequences']))}; "
        f"policies {', '.join(sweep['policies'])}; seeds {', '.join(map(str, sweep['seeds']))}; "
        f"up to {sweep['levels']} won levels, {sweep['attempts']} tries of a level. "
        f"{sweep['races']} races in {sweep['wallSeconds']:.1f} s with {sweep['jobs']} jobs."
    )
    notes = "".join(f'<p class="note">{html.escape(n)}</p>' for n in sweep.get("notes", []))
    hardest = [
        (
            r["sequence"],
            r["policy"],
            r["level"],
            r["attempts"],
            f"{number(r['win_rate']):.0%}",
            r["lost_at"],
            r["deaths_by_cause"],
            r["gave_up"],
        )
        for r in hardest_rows(rows)
    ]
    page = PAGE.format(
        grid=html.escape(grid),
        notes=notes,
        winrate=panels(
            tables, "Win rate by level", "win rate", lambda r: number(r["win_rate"]), ylim=(0, 1.05)
        ),
        playtime=panels(
            tables,
            "Play time to reach each level",
            "minutes",
            lambda r: number(r["reach_seconds"]) / 60,
        ),
        balance=panels(
            tables,
            "Balance after the level",
            "coins",
            lambda r: number(r["balance"]),
            decorate=price_bands(sweep.get("upgradePrices", {})),
        ),
        stars=panels(
            tables, "Stars of the won races", "stars", lambda r: number(r["mean_stars"]), ylim=(0, 3.2)
        ),
        hardest=HARDEST,
        hardest_table=table(
            [
                "sequence",
                "policy",
                "level",
                "attempts",
                "win rate",
                "lost at",
                "deaths by cause",
                "gave up",
            ],
            hardest,
        ),
        playthroughs=playthrough_table(playthroughs),
    )
    (folder / "report.html").write_text(page)
    return 0


if __name__ == "__main__":
    sys.exit(main())
