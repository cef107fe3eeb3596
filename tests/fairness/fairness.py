#!/usr/bin/env python3
"""A host that no peer can stall, against a tavik-node table on loopback (the table and peers of
tests/hostile): a player that never answers a card-record request, a spectator that reads nothing,
a burst of connections, a spectator that tries to change a player's table, and a handshake key
from the settings.

Usage: fairness.py GROUP NODE WORKDIR   (ports come from the system)"""

import os
import re
import shutil
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "hostile"))

from harness import LISTENING, PASSWORD, Fail, RawPeer, Table, read, run_group, wait_for  # noqa: E402
from hostile import ANN_SETUP  # noqa: E402

MIB = 1024 * 1024


class QuietTable(Table):
    """The table without the host's wire log (large traffic would fill it)."""

    def spawn(self, args, **kw):
        args = list(args)
        if args and args[0] == "host" and "--wire-log" in args:
            i = args.index("--wire-log")
            del args[i:i + 2]
        return super().spawn(args, **kw)


def host_lines(t, text):
    return [l for l in read(t.host_log).splitlines() if text in l]


def vm_rss_mb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return 0.0


def equal_tables(t, label):
    hal, ann, sam = t.tables(label)
    for who, table in (("Ann", ann), ("Sam", sam)):
        if table != hal:
            import difflib
            d = "\n".join(list(difflib.unified_diff(hal, table, "Hal", who, lineterm=""))[:30])
            raise Fail("%s: %s's table is not the host's:\n%s" % (label, who, d))
    return hal


# ---------------------------------------------------------------------------------------------

def group_stall(t):
    """A seated player that never answers a card-record request stalls nobody else."""
    # The host takes part in the card exchange with the starter card database.
    os.makedirs(os.path.join(t.data, "db"), exist_ok=True)
    shutil.copy(os.path.join(os.path.dirname(t.node), "..", "share", "tavik", "db", "Cards.mdb"),
                os.path.join(t.data, "db", "Cards.mdb"))
    t.start(host_args=["--exchange-wait-ms", "2000"], ann_setup=ANN_SETUP)
    # Sil never sees the host's requests, so it never answers them.
    silent = t.bot("Sil", spectator=False,
                   host_filter=lambda f: None if f.startswith(b"=GETCARDINFO") else f)
    pia = t.bot("Pia", spectator=False)
    quy = t.bot("Quy", spectator=False)

    def arrived(bot, frame):
        return lambda: frame in bot.relay.from_host

    slowest = 0.0
    trips = 0
    sent_l = 0
    start = time.monotonic()
    while trips < 100 or len(host_lines(t, "Card records not received in time")) < 3:
        if time.monotonic() - start > 60:
            raise Fail("stall: %d round trips, %d lines about card records after 60 s"
                       % (trips, len(host_lines(t, "Card records not received in time"))))
        if trips in (2, 4, 6) and sent_l < 3:
            silent.send("=L;DATA=987654321")
            sent_l += 1
        began = time.monotonic()
        ping = "=H;T=ping%d" % trips
        pia.send(ping)
        wait_for(arrived(quy, ping.encode()), 5, "Quy to get " + ping)
        pong = "=H;T=pong%d" % trips
        quy.send(pong)
        wait_for(arrived(pia, pong.encode()), 5, "Pia to get " + pong)
        took = time.monotonic() - began
        slowest = max(slowest, took)
        if took >= 0.5:
            raise Fail("stall: round trip %d took %.3f s" % (trips, took))
        trips += 1
    lines = host_lines(t, "Card records not received in time")
    if len(lines) != 3:
        raise Fail("stall: %d lines about card records: %r" % (len(lines), lines))
    if t.host.poll() is not None:
        raise Fail("stall: the host ended")
    equal_tables(t, "stall")
    print("stall: %d round trips, slowest %.1f ms" % (trips, slowest * 1000))
    t.cases += 1
    for b in (silent, pia, quy):
        b.close()


def group_unread(t):
    """A spectator that reads nothing is dropped once its output makes no progress for 30 s (the
    sender waits meanwhile); the host's memory stays bounded and the other peers keep the host's
    table."""
    t.start(ann_setup=ANN_SETUP)
    # A spectator with a small receive buffer that stops reading.
    dee = t.bot("Dee", spectator=True, rcvbuf=4096)
    relay = dee.relay
    deaf_port = relay.upstream_port
    relay.deaf.set()
    pia = t.bot("Pia", spectator=False)

    peak = [0.0]
    done = threading.Event()

    def sample():
        while not done.is_set():
            peak[0] = max(peak[0], vm_rss_mb(t.host.pid))
            time.sleep(0.02)

    before = vm_rss_mb(t.host.pid)
    sampler = threading.Thread(target=sample, daemon=True)
    sampler.start()
    text = "x" * (MIB - 64)
    sent = 0
    n = 0
    try:
        while sent < 40 * MIB:
            # A legal message the host applies as nothing and forwards: a text for a card nobody holds.
            msg = "=SETCARDTEXT;I=30000;TEXT=%d%s" % (n, text)
            if not pia.send(msg):
                raise Fail("unread: the sending player lost its connection")
            sent += len(msg) + 1
            n += 1
            # Ann and Sam keep up with what is sent (their wire logs grow by each message).
            # Held back while the deaf spectator holds the host's output: until it is dropped.
            wait_for(lambda: all(os.path.getsize(t.path(w)) >= sent - 4 * MIB for w in ("ann.wire", "sam.wire")),
                     60, "Ann and Sam to keep up")
        wait_for(lambda: host_lines(t, "Too much data unsent"), 20, "the host to drop the deaf spectator")
        # Ann and Sam get every message: the host's table is theirs afterwards.
        wait_for(lambda: all(os.path.getsize(t.path(w)) >= sent for w in ("ann.wire", "sam.wire")), 30,
                 "Ann and Sam to get every message")
    finally:
        done.set()
        sampler.join()
    lines = host_lines(t, "Too much data unsent")
    if len(lines) != 1 or ("port=%d" % deaf_port) not in lines[0]:
        raise Fail("unread: host lines %r (the deaf spectator's port %d)" % (lines, deaf_port))
    if peak[0] >= 120:
        raise Fail("unread: the host's VmRSS reached %.1f MB (%.1f MB before)" % (peak[0], before))
    if t.host.poll() is not None:
        raise Fail("unread: the host ended")
    wait_for(lambda: not any("Dee" in l for l in t.host_dump("host.dee.dump")), 5, "the deaf spectator's seat to go")
    equal_tables(t, "unread")
    print("unread: %d MB sent, host VmRSS %.1f MB before, peak %.1f MB, after %.1f MB"
          % (sent // MIB, before, peak[0], vm_rss_mb(t.host.pid)))
    t.cases += 1
    pia.close()
    dee.close()


def group_burst(t):
    """200 connections at once: every one is challenged or closed within 5 s, ten times."""
    t.start()
    for run in range(10):
        peers = [None] * 200
        errors = []

        def open_one(i):
            try:
                peers[i] = RawPeer(t.port)
            except OSError as e:
                errors.append(str(e))

        threads = [threading.Thread(target=open_one, args=(i,)) for i in range(200)]
        began = time.monotonic()
        for th in threads:
            th.start()
        for th in threads:
            th.join(10)
        if errors:
            raise Fail("burst %d: %d connections failed: %s" % (run, len(errors), errors[0]))
        try:
            wait_for(lambda: all(p.closed.is_set() or p.frames() for p in peers), 5 - (time.monotonic() - began),
                     "every connection challenged or closed")
        except Fail:
            hanging = [p for p in peers if not p.closed.is_set() and not p.frames()]
            raise Fail("burst %d: %d of 200 neither challenged nor closed after 5 s" % (run, len(hanging)))
        greeted = [p for p in peers if p.frames()]
        if len(greeted) > 21:
            raise Fail("burst %d: %d connections challenged, at most 21 free" % (run, len(greeted)))
        for p in peers:
            p.close()
        # The host frees the indexes of the closed connections before the next burst.
        time.sleep(0.5)
        t.cases += 1
    t.probe("after the bursts")
    t.checkpoint("after the bursts")


def group_rights(t):
    """A spectator's SETLIFE, M and T on a player's seat are dropped, the spectator stays; a
    player's SETLIFE on another player applies."""
    t.start(ann_setup=ANN_SETUP)
    spy = t.bot("Spy", spectator=True)
    for text in ("=SETLIFE;I=1;VALUE=3", "=M;SP=1;F=HAND;T=GRAVEYARD;P=1;S=1;C=1",
                 "=M;F=LIBRARY;T=HAND;P=1;S=1;C=1", "=T;I=101", "=SETCOUNTER;I=102;TEXT=+9/+9", "=TURN;NB=7"):
        before = len(host_lines(t, "Dropped from connection"))
        spy.send(text)
        word = text[1:].split(";")[0]
        wait_for(lambda: len(host_lines(t, "Dropped from connection")) > before, 5, "the host to drop " + text)
        last = host_lines(t, "Dropped from connection")[-1]
        if (word + " from spectator seat") not in last:
            raise Fail("rights: %s logged as %r" % (text, last))
    if spy.dropped(0.3):
        raise Fail("rights: the spectator was dropped")
    t.no_reason(spy.port)
    # Nothing changed but the spectator's own seat.
    t.checkpoint("a spectator's words", ignore=r"spectator ")
    t.cases += 1

    pia = t.bot("Pia", spectator=False)
    pia.send("=SETLIFE;I=1;VALUE=5")
    wait_for(lambda: any(l.startswith("player 1 ") and 'life="5"' in l for l in t.host_dump("host.life.dump")), 5,
             "the host to apply a player's SETLIFE")
    hal = equal_tables(t, "a player's SETLIFE")
    ann = [l for l in hal if l.startswith("player 1 ")]
    if not ann or 'life="5"' not in ann[0]:
        raise Fail("rights: Ann's life after a player's SETLIFE: %r" % ann)
    t.cases += 1
    spy.close()
    pia.close()


def group_key(t):
    """The host's handshake key comes from its settings: only a client with that key gets in."""
    key = "0A1B2C3D4E5F"
    os.makedirs(t.data, exist_ok=True)
    settings = "[Software\\Velmar\\Tavik\\Settings]\nHandshakeKey=%s\n" % key
    with open(os.path.join(t.data, "registry.ini"), "w") as f:
        f.write(settings)
    t.host = t.spawn(["host", "--data", t.data, "--name", "Hal", "--listen", "127.0.0.1", "--port", "0",
                      "--password", PASSWORD, "--log", t.host_log], stdin=subprocess.PIPE)
    wait_for(lambda: LISTENING.search(read(t.host_log)), 10, "the host to listen")
    t.port = int(LISTENING.search(read(t.host_log)).group(1))

    def join(name, with_key):
        folder = t.path(name)
        os.makedirs(folder, exist_ok=True)
        if with_key:
            with open(os.path.join(folder, "registry.ini"), "w") as f:
                f.write(settings)
        script = t.path(name + ".script")
        with open(script, "w") as f:
            f.write("expect COMBAT 5000\n")
        return subprocess.call([t.node, "join", "--data", folder, "--name", name, "--host", "127.0.0.1", "--port",
                                str(t.port), "--password", PASSWORD, "--script", script, "--log",
                                t.path(name + ".log")],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)

    if join("Kay", True) != 0:
        raise Fail("key: a client with the host's key was not seated: " + read(t.path("Kay.log"))[-400:])
    t.cases += 1
    if join("Bil", False) == 0:
        raise Fail("key: a client with the built-in key was seated")
    if not re.search(r"reason=Authentication failed", read(t.host_log)):
        raise Fail("key: the host did not refuse the built-in key")
    t.cases += 1


GROUPS = {
    "stall": group_stall,
    "unread": group_unread,
    "burst": group_burst,
    "rights": group_rights,
    "key": group_key,
}


def main():
    return run_group(GROUPS, QuietTable, sys.argv)


if __name__ == "__main__":
    sys.exit(main())
