#!/usr/bin/env python3
"""Serves the web page (build/web) on 127.0.0.1 for a browser on this machine.

    serve.py [--root build/web] [--port 8023]

Only files inside the root are served (no listings, nothing outside it). The
cross-origin isolation headers (COOP/COEP) are sent with every answer, so a
build with threads works unchanged; the page also runs without them.
"""
import argparse
import http.server
import os
import sys
import urllib.parse

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".png": "image/png"}


class Handler(http.server.BaseHTTPRequestHandler):
    root = ""

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            super().log_message(fmt, *args)

    def _resolve(self):
        path = urllib.parse.urlsplit(self.path).path
        path = urllib.parse.unquote(path)
        if path.endswith("/"):
            path += "index.html"
        full = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        if not full.startswith(self.root + os.sep) or not os.path.isfile(full):
            return None
        return full

    def _answer(self, body):
        full = self._resolve()
        if full is None:
            self.send_error(404)
            return
        size = os.path.getsize(full)
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(full)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(size))
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if body:
            try:
                with open(full, "rb") as f:
                    while chunk := f.read(1 << 20):
                        self.wfile.write(chunk)
            except (BrokenPipeError, ConnectionResetError):
                pass  # the browser went away (a reload mid-download)

    def do_GET(self):
        self._answer(True)

    def do_HEAD(self):
        self._answer(False)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default="build/web")
    ap.add_argument("--port", type=int, default=8023)
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args()
    root = os.path.realpath(args.root)
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit(f"serve: no page in {root}; build it with ./dev web")
    Handler.root = root
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.quiet = args.quiet
    print(f"serve: http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
