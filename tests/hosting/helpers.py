"""Loopback helpers of the hosting scenarios: a listener that holds a port and never speaks,
an address-echo page, and a raw peer that connects and says nothing. The listeners take port 0
from the command line as "any free port" and print "ready PORT" once they listen."""
import socket
import sys
import time
import http.server


def free_after(port):
    """Whether port + 1 is free now (a host that finds its port taken moves to the next one)."""
    probe = socket.socket()
    try:
        probe.bind(("127.0.0.1", port + 1))
        return True
    except OSError:
        return False
    finally:
        probe.close()


def hold(port, next_free=False):
    for _ in range(50):
        s = socket.socket()
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind(("127.0.0.1", port))
        if not next_free or free_after(s.getsockname()[1]):
            break
        s.close()
    s.listen(8)
    print("ready %d" % s.getsockname()[1], flush=True)
    peers = []
    while True:
        c, _ = s.accept()
        peers.append(c)


def echo(port, body):
    class Page(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            data = body.encode("latin-1")
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def log_message(self, *args):
            pass

    server = http.server.HTTPServer(("127.0.0.1", port), Page)
    print("ready %d" % server.server_address[1], flush=True)
    server.serve_forever()


def silent_peer(port):
    """Connects, sends nothing and prints how long the host kept it (seconds)."""
    s = socket.create_connection(("127.0.0.1", port), timeout=10)
    start = time.monotonic()
    s.settimeout(10)
    try:
        while s.recv(4096):
            pass
    except socket.timeout:
        print("timeout")
        return
    print("%.2f" % (time.monotonic() - start))


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "hold":
        hold(int(sys.argv[2]))
    elif what == "hold-pair":
        hold(0, next_free=True)
    elif what == "echo":
        echo(int(sys.argv[2]), sys.argv[3])
    elif what == "silent-peer":
        silent_peer(int(sys.argv[2]))
