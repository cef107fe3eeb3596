"""The table the hostile-peer scenarios attack, and the peers that attack it.

A tavik-node host (Hal) with two seated clients (Ann, a player, and Sam, a spectator, both `visit`
processes that dump their tables at each checkpoint), raw sockets, and bots: real `join` clients
whose connection runs through a relay in this process, which adds, swallows or replaces frames in
either direction once the client is seated (or before)."""

import hashlib
import os
import re
import shutil
import socket
import subprocess
import threading
import time

PASSWORD = "Sesame-71"
SECRETS = ["Sesame-71", "Adm-93", "Nu-Pass-4"]
CHECKPOINTS = 400
# The line a tavik-node host logs once it listens (it starts on port 0: the system picks one).
LISTENING = re.compile(r"Listening on port (\d+)")


class Fail(Exception):
    pass


def md5(text):
    return hashlib.md5(text.encode("latin-1")).hexdigest()


def wait_for(predicate, timeout, what):
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise Fail("timed out: " + what)
        time.sleep(0.02)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode("utf-8", "replace")
    except FileNotFoundError:
        return ""


def shared_section(text):
    """The [shared] section of a dump."""
    out = []
    inside = False
    for line in text.splitlines():
        if line.startswith("["):
            inside = line == "[shared]"
            continue
        if inside:
            out.append(line)
    return out


class Relay:
    """One client connection to the host through this process. Frames from each side are kept;
    `host_filter` and `client_filter` map a frame from that side to the frame sent on (None
    swallows it). With keep_host the host side stays open when the client goes. Once `deaf` is set
    the relay reads nothing more from the host (with `rcvbuf`, a small receive buffer, the host's
    data then stays with the host)."""

    def __init__(self, host_port, host_filter=None, client_filter=None, keep_host=False, rcvbuf=None):
        self.deaf = threading.Event()
        self.rcvbuf = rcvbuf
        self.server = socket.socket()
        self.server.bind(("127.0.0.1", 0))
        self.server.listen(1)
        self.port = self.server.getsockname()[1]
        self.host_port = host_port
        self.host_filter = host_filter
        self.client_filter = client_filter
        self.keep_host = keep_host
        self.from_host = []
        self.from_client = []
        self.host_closed = threading.Event()
        self.client_closed = threading.Event()
        self.ready = threading.Event()
        self.up = None
        self.down = None
        self.upstream_port = None
        self.locks = {"up": threading.Lock(), "down": threading.Lock()}
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        try:
            self.down, _ = self.server.accept()
            up = socket.socket()
            if self.rcvbuf:
                up.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, self.rcvbuf)
            up.connect(("127.0.0.1", self.host_port))
            self.up = up
        except OSError:
            return
        self.upstream_port = self.up.getsockname()[1]
        self.ready.set()
        threading.Thread(target=self._pump, args=(self.up, "down", self.from_host, "host"), daemon=True).start()
        threading.Thread(target=self._pump, args=(self.down, "up", self.from_client, "client"), daemon=True).start()

    def _send(self, side, data):
        sock = self.up if side == "up" else self.down
        with self.locks[side]:
            try:
                sock.sendall(data)
                return True
            except OSError:
                return False

    def _pump(self, src, side, frames, name):
        buf = b""
        filt = self.host_filter if name == "host" else self.client_filter
        while True:
            if name == "host" and self.deaf.is_set():
                time.sleep(0.05)
                continue
            try:
                data = src.recv(1 << 16)
            except OSError:
                data = b""
            if not data:
                break
            buf += data
            while b"\0" in buf:
                frame, buf = buf.split(b"\0", 1)
                frames.append(frame)
                out = filt(frame) if filt else frame
                if out is not None:
                    self._send(side, out + b"\0")
        if name == "host":
            self.host_closed.set()
            self._shut(self.down)
        else:
            self.client_closed.set()
            if not self.keep_host:
                self._shut(self.up)

    @staticmethod
    def _shut(sock):
        try:
            sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def to_host(self, data, nul=True):
        if isinstance(data, str):
            data = data.encode("latin-1")
        return self._send("up", data + (b"\0" if nul else b""))

    def to_client(self, data, nul=True):
        if isinstance(data, str):
            data = data.encode("latin-1")
        return self._send("down", data + (b"\0" if nul else b""))

    def host_said(self, prefix):
        if isinstance(prefix, str):
            prefix = prefix.encode("latin-1")
        return any(f.startswith(prefix) for f in list(self.from_host))

    def close(self):
        for s in (self.up, self.down, self.server):
            if s is not None:
                self._shut(s)
                s.close()


class RawPeer:
    """A plain socket to the host that speaks as the test says."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        self.port = self.sock.getsockname()[1]
        self.received = b""
        self.closed = threading.Event()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        self.sock.settimeout(None)
        while True:
            try:
                data = self.sock.recv(1 << 16)
            except OSError:
                data = b""
            if not data:
                break
            self.received += data
        self.closed.set()

    def frames(self):
        return [f.decode("latin-1") for f in self.received.split(b"\0")[:-1]]

    def challenge(self, timeout=5):
        frame = wait_for(lambda: next((f for f in self.frames() if f.startswith("=AUTHENTICATE;I=0;SR=")), None),
                         timeout, "the host's challenge")
        return frame.split("SR=", 1)[1].split(";")[0]

    def send(self, data, nul=True):
        if isinstance(data, str):
            data = data.encode("latin-1")
        try:
            self.sock.sendall(data + (b"\0" if nul else b""))
        except OSError:
            pass

    def close(self):
        # A shutdown first: a plain close leaves the socket open while the reader waits in recv.
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        try:
            self.sock.close()
        except OSError:
            pass


class Bot:
    """A `join` client seated through a relay; the test speaks through `relay`."""

    def __init__(self, table, name, relay, proc, log):
        self.table = table
        self.name = name
        self.relay = relay
        self.proc = proc
        self.log = log

    @property
    def port(self):
        """The port of the bot's connection as the host sees it."""
        return self.relay.upstream_port

    def send(self, text, nul=True):
        return self.relay.to_host(text, nul)

    def dropped(self, timeout=5):
        return self.relay.host_closed.wait(timeout)

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        self.relay.close()


class Table:
    """Hal hosts on a port the system picks (`port` once he listens); Ann (seat 1) and Sam
    (spectator 0) sit at the table. Relays listen on ports the system picks too."""

    def __init__(self, node, work):
        self.node = node
        self.work = work
        self.port = None
        self.procs = []
        self.checkpoint_no = 0
        self.baseline = {}
        self.bot_no = 0
        self.cases = 0
        # The game password of new clients (a case may change it on the host).
        self.password = PASSWORD
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        self.host_log = os.path.join(work, "host.log")
        self.data = os.path.join(work, "H")

    def path(self, *parts):
        return os.path.join(self.work, *parts)

    def spawn(self, args, **kw):
        p = subprocess.Popen([self.node] + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
        self.procs.append(p)
        return p

    # The host and the seated clients.
    def start(self, host_args=(), ann_setup=()):
        os.makedirs(self.data, exist_ok=True)
        self.host = self.spawn(["host", "--data", self.data, "--name", "Hal", "--listen", "127.0.0.1",
                                "--port", "0", "--password", PASSWORD, "--max-player", "5",
                                "--max-spectator", "15", "--res", "1152", "--wire-log", self.path("host.wire"),
                                "--log", self.host_log] + list(host_args),
                               stdin=subprocess.PIPE)
        wait_for(lambda: LISTENING.search(read(self.host_log)), 10, "the host to listen")
        self.port = int(LISTENING.search(read(self.host_log)).group(1))
        self.ann = self.seated("ann", ["--name", "Ann"], ann_setup)
        wait_for(lambda: "=COMBAT" in read(self.path("ann.wire")), 10, "Ann seated")
        if ann_setup:
            last = "> 0 " + ann_setup[-1]
            wait_for(lambda: last in read(self.path("ann.wire")).splitlines(), 20, "Ann's table")
        self.sam = self.seated("sam", ["--name", "Sam", "--spectator"], ())
        wait_for(lambda: "=COMBAT" in read(self.path("sam.wire")), 10, "Sam seated")
        self.checkpoint("start")

    def seated(self, who, args, setup):
        lines = ["expect COMBAT 10000"] + ["send " + s for s in setup]
        for n in range(CHECKPOINTS):
            lines += ["expect H T=ck%d 600000" % n, "idle 30", "dump " + self.path("%s.%d.dump" % (who, n))]
        script = self.path(who + ".script")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        folder = self.path(who.upper())
        os.makedirs(folder, exist_ok=True)
        return self.spawn(["visit", "--data", folder, "--host", "127.0.0.1", "--port", str(self.port),
                           "--password", PASSWORD, "--script", script, "--log", self.path(who + ".log"),
                           "--wire-log", self.path(who + ".wire"), "--exchange-wait-ms", "1500"] + args)

    def host_line(self, line):
        self.host.stdin.write((line + "\n").encode("utf-8"))
        self.host.stdin.flush()

    def host_dump(self, name):
        path = self.path(name)
        if os.path.exists(path):
            os.remove(path)
        self.host_line("/dump " + path)
        wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 5, "the host's dump")
        time.sleep(0.02)
        return shared_section(read(path))

    def checkpoint(self, label, ignore=None):
        """The shared tables of Hal, Ann and Sam are those of the start (once the host has
        settled: a dropped peer's seat is unloaded after its socket closes)."""
        n = self.checkpoint_no
        self.checkpoint_no += 1
        keep = (lambda lines: [l for l in lines if not re.match(ignore, l)]) if ignore else (lambda lines: lines)
        if n == 0:
            self.baseline["host"] = self.host_dump("host.0.dump")
        else:
            self.host_settled(label, ignore, "host.%d.dump" % n)
        self.host_line("=H;T=ck%d" % n)
        for who, proc in (("ann", self.ann), ("sam", self.sam)):
            path = self.path("%s.%d.dump" % (who, n))

            def ready():
                if proc.poll() is not None:
                    raise Fail("%s: %s ended (%s)" % (label, who, proc.returncode))
                return os.path.exists(path) and os.path.getsize(path) > 0

            wait_for(ready, 10, "%s's dump at %s" % (who, label))
            time.sleep(0.02)
            shared = shared_section(read(path))
            if n == 0:
                self.baseline[who] = shared
            elif keep(shared) != keep(self.baseline[who]):
                raise Fail("%s: %s's shared table changed:\n%s" % (label, who, diff(self.baseline[who], shared)))

    def host_settled(self, label, ignore=None, name="host.dump"):
        """The host's shared table is that of the start, once dropped peers are unloaded."""
        keep = (lambda lines: [l for l in lines if not re.match(ignore, l)]) if ignore else (lambda lines: lines)
        end = time.monotonic() + 5
        while True:
            now = self.host_dump(name)
            if keep(now) == keep(self.baseline["host"]):
                return
            if time.monotonic() > end:
                raise Fail("%s: the host's shared table changed:\n%s" % (label, diff(self.baseline["host"], now)))
            time.sleep(0.05)

    def tables(self, label):
        """The shared tables of Hal, Ann and Sam, Hal's first (a checkpoint without a baseline)."""
        n = self.checkpoint_no
        self.checkpoint_no += 1
        out = [self.host_dump("host.%d.dump" % n)]
        self.host_line("=H;T=ck%d" % n)
        for who in ("ann", "sam"):
            path = self.path("%s.%d.dump" % (who, n))
            wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 10, "%s's dump at %s" % (who, label))
            time.sleep(0.02)
            out.append(shared_section(read(path)))
        return out

    def probe(self, label):
        """A new client still gets a seat."""
        folder = self.path("X")
        os.makedirs(folder, exist_ok=True)
        script = self.path("probe.script")
        with open(script, "w") as f:
            f.write("expect COMBAT I=0 5000\n")
        rc = subprocess.call([self.node, "join", "--data", folder, "--name", "Val", "--spectator", "--host",
                              "127.0.0.1", "--port", str(self.port), "--password", self.password, "--script", script,
                              "--log", self.path("probe.log")],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)
        if rc != 0:
            raise Fail("%s: a new client could not join afterwards (%d): %s" % (label, rc, read(self.path("probe.log"))[-400:]))

    def after_case(self, label, ignore=None):
        self.cases += 1
        self.probe(label)
        self.checkpoint(label, ignore)

    # The host's log.
    def host_reason(self, port, reason, timeout=5, label=""):
        """The host closed the connection from `port` with exactly this reason."""
        line = "Connect failed: ip=127.0.0.1 port=%d reason=%s" % (port, reason)
        try:
            wait_for(lambda: line in read(self.host_log).splitlines(), timeout, line)
        except Fail:
            seen = [l for l in read(self.host_log).splitlines() if "port=%d " % port in l]
            raise Fail("%s: expected the host to log %r, seen %r" % (label, line, seen))

    def no_reason(self, port):
        """The host closed nothing from `port`."""
        seen = [l for l in read(self.host_log).splitlines() if "Connect failed" in l and "port=%d " % port in l]
        if seen:
            raise Fail("unexpected close: %r" % seen)

    def host_logged(self, text, timeout=5, label=""):
        try:
            wait_for(lambda: text in read(self.host_log), timeout, text)
        except Fail:
            raise Fail("%s: the host did not log %r" % (label, text))

    # Peers.
    def raw(self):
        return RawPeer(self.port)

    def bot(self, name="Bot", spectator=True, host_filter=None, client_filter=None, keep_host=False,
            seated=True, extra=(), rcvbuf=None):
        """A client through a relay, seated (the join batch received) unless `seated` is False."""
        self.bot_no += 1
        k = self.bot_no
        relay = Relay(self.port, host_filter, client_filter, keep_host, rcvbuf)
        folder = self.path("B")
        os.makedirs(folder, exist_ok=True)
        script = self.path("bot.script")
        if not os.path.exists(script):
            with open(script, "w") as f:
                f.write("idle 60000\n")
        log = self.path("bot%d.log" % k)
        args = ["join", "--data", folder, "--name", name, "--host", "127.0.0.1", "--port", str(relay.port),
                "--password", self.password, "--script", script, "--log", log, "--wire-log", self.path("bot%d.wire" % k)]
        if spectator:
            args.append("--spectator")
        bot = Bot(self, name, relay, self.spawn(args + list(extra)), log)
        if seated:
            # The batch ends with an empty message after COMBAT.
            def batch_done():
                frames = list(relay.from_host)
                combat = next((i for i, f in enumerate(frames) if f.startswith(b"=COMBAT")), None)
                return combat is not None and b"" in frames[combat + 1:]

            wait_for(batch_done, 10, "bot %s seated" % name)
        return bot

    def finish(self):
        """No secret in any log, wire log or dump."""
        admin_digest = md5("Adm-93")
        found = []
        for root, _, files in os.walk(self.work):
            for name in files:
                if not re.search(r"\.(log|wire|dump)$", name):
                    continue
                text = read(os.path.join(root, name))
                for secret in SECRETS + [admin_digest]:
                    if secret in text:
                        found.append("%s holds %s" % (name, secret))
        if found:
            raise Fail("secrets in logs: " + ", ".join(found))

    def stop(self):
        for p in self.procs:
            if p.poll() is None:
                if p is getattr(self, "host", None):
                    p.terminate()
                else:
                    p.kill()
        for p in self.procs:
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()


def diff(a, b):
    import difflib
    return "\n".join(list(difflib.unified_diff(a, b, "before", "after", lineterm=""))[:40])


def run_group(groups, table, argv):
    """Runs the group named by argv[1] against a table made by table(node, work); prints PASS or FAIL
    with the end of the host's log, and returns the exit status."""
    group, node, work = argv[1], argv[2], argv[3]
    t = table(node, work)
    start = time.monotonic()
    try:
        groups[group](t)
        t.stop()
        t.finish()
    except Fail as e:
        print("FAIL %s: %s" % (group, e))
        print("== host.log")
        print("\n".join(l[:200] for l in read(t.host_log).splitlines()[-25:]))
        t.stop()
        return 1
    finally:
        t.stop()
    print("PASS %s: %d cases in %.1f s" % (group, t.cases, time.monotonic() - start))
    return 0
