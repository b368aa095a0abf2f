"""The PNG charts of a ropefall-lab results folder, drawn with matplotlib from curves.csv and
milestones.csv: pacing.png (best depth, cash, purchases and tears per minute over play time, one
line per configuration), quiet.png (the longest stretches with nothing new) and depth-pays.png
(each configuration's cash per minute against the depth its plays were sold at), drawn into
DRAW_FOLDER. The lab puts them into the results' charts/ folder itself, as it writes every file.

    /usr/bin/python3 charts.py RESULTS_FOLDER DRAW_FOLDER
"""
import csv
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def save(figure, out):
    figure.savefig(out, dpi=100, format="png")
    plt.close(figure)


def read(path):
    with open(path, newline="") as table:
        return list(csv.DictReader(table))


def by_label(rows):
    lines = {}
    for row in rows:
        lines.setdefault(row["label"], []).append(row)
    return lines


def pacing(curves, title, out):
    panels = [("bestDepth", "best depth (m)"), ("cash", "cash"), ("purchases", "purchases"),
              ("tearsPerMinute", "tears per minute")]
    figure, axes = plt.subplots(2, 2, figsize=(11, 7), sharex=True)
    lines = by_label(curves)
    for axis, (field, name) in zip(axes.flat, panels):
        for label, rows in lines.items():
            axis.step([float(r["t"]) / 60 for r in rows], [float(r[field]) for r in rows], where="post", label=label)
        axis.set_ylabel(name)
        axis.grid(alpha=0.3)
    for axis in axes[1]:
        axis.set_xlabel("play time (minutes)")
    handles, labels = axes[0][0].get_legend_handles_labels()
    figure.legend(handles, labels, loc="lower center", ncol=min(3, max(1, len(labels))), frameon=False)
    figure.suptitle(title + ": medians over the seeds")
    figure.tight_layout(rect=(0, 0.06 + 0.03 * ((len(labels) - 1) // 3), 1, 0.96))
    save(figure, out)


def quiet(milestones, title, out):
    windows = ["quietest10m", "quietest30m", "quietest60m"]
    lines = by_label([row for row in milestones if row["milestone"] in windows and row["median"]])
    figure, axis = plt.subplots(figsize=(8, 4))
    width = 0.8 / max(1, len(lines))
    for n, (label, rows) in enumerate(lines.items()):
        medians = {row["milestone"]: float(row["median"]) / 60 for row in rows}
        xs = [i + n * width for i, w in enumerate(windows) if w in medians]
        axis.bar(xs, [medians[w] for w in windows if w in medians], width=width, label=label)
    axis.set_xticks([i + width * (len(lines) - 1) / 2 for i in range(len(windows))],
                    ["first 10 min", "first 30 min", "first 60 min"])
    axis.set_ylabel("longest stretch with nothing new (min)")
    axis.set_title(title)
    axis.grid(axis="y", alpha=0.3)
    if lines:
        axis.legend(frameon=False, fontsize="small")
    figure.tight_layout()
    save(figure, out)


def depth_pays(milestones, title, out):
    points = {}
    for row in milestones:
        if row["milestone"] in ("saleDepth", "cashPerMinute") and row["median"]:
            points.setdefault(row["configuration"], {"label": row["label"], "profile": row["profile"]})[
                row["milestone"]] = float(row["median"])
    figure, axis = plt.subplots(figsize=(8, 4.5))
    by_profile = {}
    for point in points.values():
        if "saleDepth" in point and "cashPerMinute" in point:
            by_profile.setdefault(point["profile"], []).append(point)
    for profile, group in by_profile.items():
        group.sort(key=lambda p: p["saleDepth"])
        axis.plot([p["saleDepth"] for p in group], [p["cashPerMinute"] for p in group], marker="o", label=profile)
        for p in group:
            axis.annotate(p["label"].removeprefix(profile).strip(), (p["saleDepth"], p["cashPerMinute"]),
                          textcoords="offset points", xytext=(4, 4), fontsize="x-small")
    if not by_profile:
        axis.text(0.5, 0.5, "no play of this sweep was sold", ha="center", va="center", transform=axis.transAxes)
    axis.set_xlabel("depth of the plays sold (m, median)")
    axis.set_ylabel("cash per minute of play (median)")
    axis.set_title(title + ": cash per minute against the selling depth")
    axis.grid(alpha=0.3)
    if by_profile:
        axis.legend(frameon=False, fontsize="small")
    figure.tight_layout()
    save(figure, out)


def main():
    folder, charts = sys.argv[1], sys.argv[2]
    with open(os.path.join(folder, "sweep.json")) as sweep_file:
        title = json.load(sweep_file)["sweep"].get("name", "Sweep")
    pacing(read(os.path.join(folder, "curves.csv")), title, os.path.join(charts, "pacing.png"))
    milestones = read(os.path.join(folder, "milestones.csv"))
    quiet(milestones, title, os.path.join(charts, "quiet.png"))
    depth_pays(milestones, title, os.path.join(charts, "depth-pays.png"))


if __name__ == "__main__":
    main()
