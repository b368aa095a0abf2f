#!/usr/bin/env python3
"""Serves the browser game's folder on this machine only (127.0.0.1), with the types browsers
want for the game's files. A file with a .gz beside it goes compressed to a browser that takes
gzip (a third of the bytes for the game's code); the .gz itself is there for the service
worker, which keeps it compressed. Used by scripts/web and by the browser tests."""
import argparse
import functools
import http.server
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".webmanifest": "application/manifest+json",
    ".html": "text/html; charset=utf-8",
    ".png": "image/png",
    ".gz": "application/gzip",
}


class GameFiles(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # Every load asks again, so a new build is played at once (the service worker keeps its
        # own copy for offline play).
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        packed = path + ".gz"
        takes_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not self.server.compress or not takes_gzip or not os.path.isfile(packed) or not os.path.isfile(path):
            return super().send_head()
        try:
            handle = open(packed, "rb")
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(os.fstat(handle.fileno()).st_size))
        self.end_headers()
        return handle

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def make_server(folder, port, verbose=False, compress=True):
    handler = functools.partial(GameFiles, directory=str(folder))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.verbose = verbose
    server.compress = compress
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--no-compression", action="store_true", help="send every file as it is")
    options = parser.parse_args()
    server = make_server(options.folder, options.port, verbose=True, compress=not options.no_compression)
    print(f"ropefall: playing at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
