#!/usr/bin/python3
"""Serves the browser build (build-web/site) on 127.0.0.1 only, on the given port or a free one,
and prints the address. Used by `scripts/setup.sh web` and by the browser test."""
import functools
import http.server
import sys
import threading


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
    }

    def log_message(self, *args):
        pass


def start(site, port=0):
    """A server for the folder, answering on a thread; .server_address[1] is its port."""
    handler = functools.partial(_Handler, directory=str(site))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else "build-web/site"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    server = start(site, port)
    print(f"Wildshift in the browser: http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)",
          flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()


if __name__ == "__main__":
    main()
