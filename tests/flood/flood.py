#!/usr/bin/env python3
"""A flood while a draft runs. Hal hosts the three-seat draft of tavik-node's draft scenario (Ann
and Sam draft with him); meanwhile a spectator sends 40 MB of 60,000-character table lines as fast
as it can, a second spectator reads at most 1 MB/s and a third reads nothing at all.

Checked: the draft finishes on every machine and no drafter is dropped; the host's peak RSS stays
under 120 MB; the slow reader is not dropped and receives every line; the peer that never reads is
dropped within 35 s.

Usage: flood.py NODE CARDDB-GEN SOURCE-DIR GAMEFILE WORKDIR   (ports come from the system)"""

import os
import re
import shutil
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "hostile"))

from harness import LISTENING, Fail, Relay, read, wait_for  # noqa: E402

MB = 1000 * 1000
LINE = 60000
FLOOD = 40 * MB


class SlowRelay(Relay):
    """A relay whose host side is read at most `rate` bytes a second."""

    def __init__(self, host_port, rate, **kw):
        self.rate = rate
        self.lines = 0
        super().__init__(host_port, **kw)

    def _pump(self, src, side, frames, name):
        if name != "host":
            return super()._pump(src, side, frames, name)
        buf = b""
        began = time.monotonic()
        got = 0
        while True:
            ahead = got / self.rate - (time.monotonic() - began)
            if ahead > 0:
                time.sleep(ahead)
            try:
                data = src.recv(16384)
            except OSError:
                data = b""
            if not data:
                break
            got += len(data)
            buf += data
            while b"\0" in buf:
                frame, buf = buf.split(b"\0", 1)
                if frame.startswith(b"=H;T=flood"):
                    self.lines += 1
                else:
                    frames.append(frame)
                self._send(side, frame + b"\0")
        self.host_closed.set()
        self._shut(self.down)


def vm_rss_mb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return 0.0


def main():
    node, gen, src, gamefile, work = sys.argv[1:6]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    procs = []

    def path(*p):
        return os.path.join(work, *p)

    def spawn(args, **kw):
        p = subprocess.Popen([node] + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
        procs.append(p)
        return p

    try:
        for d in ("H", "A", "S", "F", "W", "D"):
            os.makedirs(path(d, "db"))
            os.makedirs(path(d, "Games"))
            if d in ("H", "A", "S"):
                subprocess.check_call([gen, "db", "--out", path(d, "db", "Cards.mdb"), "--password", "k5?z27wq_?",
                                       "--schema", os.path.join(src, "data", "db", "schema.sql"), "--seed",
                                       os.path.join(src, "tests", "data", "db", "dealer.sql")],
                                      stdout=subprocess.DEVNULL)
                shutil.copy(gamefile, path(d, "Games", "Sample Draft.Game"))
        for who in ("ann", "sam"):
            with open(path(who + ".prompts"), "w") as f:
                f.write("Yes\nYes\n")
            with open(path(who + ".script"), "w") as f:
                f.write("expect COMBAT I=0 5000\nwait-file %s 200000\nidle 500\n" % path("done"))
        with open(path("spectator.script"), "w") as f:
            f.write("idle 200000\n")

        host = spawn(["host", "--data", path("H"), "--name", "Hal", "--listen", "127.0.0.1", "--port", "0",
                      "--max-player", "3", "--max-spectator", "5", "--draft-boosters",
                      "Sample Alpha,Sample Beta,Sample Alpha", "--draft-auto", "--log", path("host.log")],
                     stdin=subprocess.PIPE)
        wait_for(lambda: LISTENING.search(read(path("host.log"))), 10, "the host to listen")
        port = int(LISTENING.search(read(path("host.log"))).group(1))

        def drafter(who, name):
            env = dict(os.environ, TAVIK_PROMPTS=path(who + ".prompts"))
            p = spawn(["join", "--host", "127.0.0.1", "--port", str(port), "--data", path(name[0]), "--name", name,
                       "--draft-auto", "--script", path(who + ".script"), "--wire-log", path(who + ".wire"),
                       "--log", path(who + ".log")], env=env)
            wait_for(lambda: "COMBAT" in read(path(who + ".wire")), 20, name + " seated")
            return p

        ann = drafter("ann", "Ann")
        sam = drafter("sam", "Sam")

        def spectator(name, relay):
            p = spawn(["join", "--host", "127.0.0.1", "--port", str(relay.port), "--data", path(name[0]), "--name",
                       name, "--spectator", "--script", path("spectator.script"), "--log", path(name + ".log")])
            wait_for(lambda: any(f.startswith(b"=COMBAT") for f in list(relay.from_host)), 20, name + " seated")
            return p

        flooder = Relay(port)
        spectator("Flo", flooder)
        slow = SlowRelay(port, 1 * MB)
        spectator("Wes", slow)
        deaf = Relay(port, rcvbuf=4096)
        spectator("Dee", deaf)
        deaf.deaf.set()
        time.sleep(1)

        peak = [0.0]
        done = threading.Event()

        def sample():
            while not done.is_set():
                peak[0] = max(peak[0], vm_rss_mb(host.pid))
                time.sleep(0.02)

        sampler = threading.Thread(target=sample, daemon=True)
        sampler.start()
        dropped_at = []

        def watch():
            while not done.is_set() and not dropped_at:
                if "Too much data unsent" in read(path("host.log")):
                    dropped_at.append(time.monotonic())
                time.sleep(0.1)

        threading.Thread(target=watch, daemon=True).start()
        before = vm_rss_mb(host.pid)

        f = path("H", "Games", "Sample Draft.Game")
        text = open(f, "rb").read()
        cut = text.lower().index(b"messagesection") + 1
        import hashlib
        chk = hashlib.md5(text[:cut]).hexdigest()
        host.stdin.write(("=DEALER;SP=0;DC=LOADGAME;GAMENAME=Sample Draft;FILESIZE=%d;CHK=%s\n"
                          % (len(text), chk)).encode())
        host.stdin.flush()

        # The flood: 40 MB of table lines, as fast as the host takes them.
        lines = FLOOD // LINE
        began = time.monotonic()
        for n in range(lines):
            body = ("flood%06d" % n).ljust(LINE, "x")
            if not flooder.to_host("=H;T=" + body):
                raise Fail("the flooder lost its connection")
        flooded = time.monotonic() - began

        for log in ("host.log", "ann.log", "sam.log"):
            wait_for(lambda: "DRAFTDONE" in read(path(log)), 200, "DRAFTDONE in " + log)
        drafted = time.monotonic() - began
        wait_for(lambda: slow.lines >= lines or slow.host_closed.is_set(), 120, "the slow reader to get every line")
        wait_for(lambda: dropped_at, 40, "the deaf peer to be dropped")
        done.set()
        sampler.join()

        host_log = read(path("host.log"))
        cut_lines = [l for l in host_log.splitlines() if "Too much data unsent" in l]
        if len(cut_lines) != 1 or ("port=%d " % deaf.upstream_port) not in cut_lines[0]:
            raise Fail("host lines %r (the deaf peer's port %d)" % (cut_lines, deaf.upstream_port))
        if not dropped_at or dropped_at[0] - began > 35:
            raise Fail("the peer that never reads was not dropped within 35 s of the flood")
        for name, relay in (("slow reader", slow), ("flooder", flooder)):
            if relay.host_closed.is_set():
                raise Fail("the %s was dropped" % name)
        if slow.lines != lines:
            raise Fail("the slow reader got %d of %d lines" % (slow.lines, lines))
        for p, name in ((ann, "Ann"), (sam, "Sam")):
            if p.poll() is not None:
                raise Fail("%s ended early" % name)
        for port_line in re.findall(r"Connect failed: .*", host_log):
            if "port=%d " % deaf.upstream_port not in port_line:
                raise Fail("the host dropped a peer: " + port_line)
        if peak[0] >= 120:
            raise Fail("the host's VmRSS reached %.1f MB (%.1f MB before)" % (peak[0], before))
        print("flood: %d lines (%d MB) sent in %.1f s, deaf peer dropped after %.1f s, draft done after %.1f s, "
              "slow reader got every line, host VmRSS %.1f MB before, peak %.1f MB"
              % (lines, lines * LINE // MB, flooded, dropped_at[0] - began, drafted, before, peak[0]))
        open(path("done"), "w").close()
        for p in (ann, sam):
            p.wait(30)
        return 0
    except Fail as e:
        print("FAIL: %s" % e)
        for log in ("host.log", "ann.log", "sam.log"):
            print("== " + log)
            print("\n".join(read(path(log)).splitlines()[-8:]))
        return 1
    finally:
        for p in procs:
            if p.poll() is None:
                p.kill()
                p.wait()


if __name__ == "__main__":
    sys.exit(main())
