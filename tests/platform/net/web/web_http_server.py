# web_http_server.py -- the documents the browser HTTP backend test fetches; prints its port.
import http.server
import socketserver
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, body, chunked=False, headers=()):
        self.send_response(code)
        for key, value in headers:
            self.send_header(key, value)
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            if not chunked:
                self.wfile.write(body)
                return
            for i in range(0, len(body), 8192):
                part = body[i:i + 8192]
                self.wfile.write(b"%x\r\n" % len(part) + part + b"\r\n")
            self.wfile.write(b"0\r\n\r\n")
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client stopped reading: the body cap at work

    def do_GET(self):
        routes = {
            "/small": lambda: self.answer(200, b'{"isTesting":"false"}'),
            "/exact": lambda: self.answer(200, b"x" * 65536),
            "/big": lambda: self.answer(200, b"x" * 65537),
            "/chunked-big": lambda: self.answer(200, b"y" * 70000, chunked=True),
            "/redirect": lambda: self.answer(302, b"", headers=[("Location", "/small")]),
        }
        if self.path == "/hang":
            time.sleep(2)
            return self.answer(200, b"late")
        routes.get(self.path, lambda: self.answer(404, b"missing"))()

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        echo = "%s|%s|" % (self.headers.get("Content-Type", ""), self.headers.get("X-Probe", ""))
        self.answer(200, echo.encode() + body)

    def handle(self):
        try:
            super().handle()
        except (BrokenPipeError, ConnectionResetError):
            pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
