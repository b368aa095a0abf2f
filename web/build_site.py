#!/usr/bin/env python3
"""Finishes the browser game's folder after the game is linked: the page and the service worker
from web/ with the build's figures written in (the code's size for the loading bar, the files
kept compressed), and a .gz beside each big file, which web/serve.py sends to browsers that
take gzip and the service worker keeps as it is.
    build_site.py SITE_FOLDER WEB_FOLDER"""
import gzip
import json
import sys
from pathlib import Path

COMPRESSED = ["index.html", "ropefall.js", "ropefall.wasm"]


def write_if_changed(path, data):
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    site, web = Path(sys.argv[1]), Path(sys.argv[2])
    wasm = site / "ropefall.wasm"
    if not wasm.is_file():
        print(f"build_site: no {wasm}", file=sys.stderr)
        return 1
    page = (web / "index.html").read_text().replace("@ROPEFALL_WASM_BYTES@", str(wasm.stat().st_size))
    write_if_changed(site / "index.html", page.encode())
    worker = (web / "service-worker.js").read_text().replace("@ROPEFALL_COMPRESSED@", json.dumps(COMPRESSED))
    write_if_changed(site / "service-worker.js", worker.encode())
    for name in COMPRESSED:
        # mtime 0: the same build gives the same bytes.
        write_if_changed(site / (name + ".gz"), gzip.compress((site / name).read_bytes(), compresslevel=9, mtime=0))
    return 0


if __name__ == "__main__":
    sys.exit(main())
