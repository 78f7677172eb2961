#!/usr/bin/env python3
"""A loopback HTTP server for the web client tests.

Binds 127.0.0.1 on a free port, prints the port on one line, and serves until
its standard input closes (so it never outlives the test that started it).

  /json          200 with a small JSON object
  /report/V      200 with {"reportId": V} (V a number when it is all digits)
  /noreport      200 with a JSON object without "reportId"
  /notjson       200 with a body that is not JSON
  /status/N      status N with a JSON body that has a "reportId"
  /missing       404
  /sleep         never answers
  /late/PATH     PATH's answer, half a second late
  /bytes/N       N bytes with a Content-Length
  /stream/N      N bytes with no Content-Length (ends when the connection closes)
  /redirect      302 to /json
  /loop          302 to itself
  /to-file       302 to a file: address
"""

import http.server
import json
import os
import sys
import threading
import time

CHUNK = 4096


class Handler(http.server.BaseHTTPRequestHandler):
    # HTTP/1.0: a body without a length ends when the connection closes.
    protocol_version = "HTTP/1.0"

    def do_GET(self):
        parts = self.path.strip("/").split("/")
        if parts[0] == "late":
            time.sleep(0.5)
            parts = parts[1:] or [""]
        route = {
            "json": self.send_json,
            "report": lambda: self.send_object({"reportId": int(parts[1]) if parts[1:] and parts[1].isdigit()
                                                else (parts[1] if parts[1:] else "")}),
            "noreport": lambda: self.send_object({"count": 7}),
            "notjson": lambda: self.send_text(200, b"reportId: 7, not JSON"),
            "status": lambda: self.send_text(int(parts[1]) if parts[1:] and parts[1].isdigit() else 500,
                                             b'{"reportId": "from-an-error"}'),
            "sleep": self.never_answer,
            "bytes": lambda: self.send_bytes(parts, declare_length=True),
            "stream": lambda: self.send_bytes(parts, declare_length=False),
            "redirect": lambda: self.redirect("/json"),
            "loop": lambda: self.redirect("/loop"),
            "to-file": lambda: self.redirect("file:///etc/hostname"),
        }.get(parts[0])
        if route is None:
            self.send_error(404, "Not Found")
            return
        try:
            route()
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client gave up on purpose

    def send_json(self):
        body = json.dumps({"reportId": "r-42", "count": 7}).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_object(self, value):
        self.send_text(200, json.dumps(value).encode())

    def send_text(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def never_answer(self):
        time.sleep(60)

    def send_bytes(self, parts, declare_length):
        size = int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else 0
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if declare_length:
            self.send_header("Content-Length", str(size))
        self.end_headers()
        sent = 0
        while sent < size:
            piece = min(CHUNK, size - sent)
            self.wfile.write(b"x" * piece)
            self.wfile.flush()
            sent += piece

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, format, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 64  # tests open many connections at once

    def handle_error(self, request, client_address):
        pass  # aborted transfers are part of the tests


def exit_when_stdin_closes():
    sys.stdin.buffer.read()
    os._exit(0)


def main():
    server = Server(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    threading.Thread(target=exit_when_stdin_closes, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
