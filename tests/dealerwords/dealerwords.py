#!/usr/bin/env python3
"""Peers that speak out of turn, against a tavik-node table on loopback: Hal hosts (seat 0), Ann
(seat 1) joins through a relay of this process that can swallow her frames or add frames on
either side, Sam joins as a spectator.

Groups:
  seats     seat sizes sent by a player or a spectator, or slipped in by the relay as if the host
            had sent them, change no machine's seat sizes
  loadwait  a stray DEALERLOADED before any game, then a game whose loading Ann never reports: the
            game starts within the host's load wait, a spectator joining afterwards is given the
            game, and the shared tables are equal on every machine

Usage: dealerwords.py GROUP NODE GAMEFILE WORKDIR   (ports come from the system)"""

import hashlib
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "hostile"))

from harness import LISTENING, Fail, Relay, diff, read, shared_section, wait_for  # noqa: E402

# Without a card database the host's load wait is its own default.
LOAD_WAIT_S = 10


class Run:
    def __init__(self, node, gamefile, work):
        self.node = node
        self.gamefile = gamefile
        self.work = work
        self.procs = []
        self.ck = 0
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)

    def path(self, *p):
        return os.path.join(self.work, *p)

    def spawn(self, args, **kw):
        p = subprocess.Popen([self.node] + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
        self.procs.append(p)
        return p

    def host(self, with_game=False):
        os.makedirs(self.path("H", "Games"))
        if with_game:
            self.game_into("H")
        self.hal = self.spawn(["host", "--data", self.path("H"), "--name", "Hal", "--listen", "127.0.0.1", "--port",
                               "0", "--max-player", "4", "--max-spectator", "4", "--wire-log", self.path("hal.wire"),
                               "--log", self.path("host.log")], stdin=subprocess.PIPE)
        wait_for(lambda: LISTENING.search(read(self.path("host.log"))), 10, "the host to listen")
        self.port = int(LISTENING.search(read(self.path("host.log"))).group(1))

    def game_into(self, folder):
        os.makedirs(self.path(folder, "Games"), exist_ok=True)
        shutil.copy(self.game, self.path(folder, "Games", "Sample Duel.Game"))

    def hal_line(self, line):
        self.hal.stdin.write((line + "\n").encode("utf-8"))
        self.hal.stdin.flush()

    def client(self, who, port, spectator=False, first=0):
        """A client that dumps its table at each checkpoint the host announces from `first` on."""
        lines = ["expect COMBAT 10000"]
        for n in range(first, 8):
            lines += ["expect H T=ck%d 600000" % n, "idle 30", "dump " + self.path("%s.%d.dump" % (who, n))]
        with open(self.path(who + ".script"), "w") as f:
            f.write("\n".join(lines) + "\n")
        os.makedirs(self.path(who.upper()), exist_ok=True)
        args = ["join", "--data", self.path(who.upper()), "--name", who.capitalize(), "--host", "127.0.0.1",
                "--port", str(port), "--script", self.path(who + ".script"), "--log", self.path(who + ".log"),
                "--wire-log", self.path(who + ".wire")]
        if spectator:
            args.append("--spectator")
        p = self.spawn(args)
        wait_for(lambda: "=COMBAT" in read(self.path(who + ".wire")), 20, who + " seated")
        return p

    def tables(self, who):
        """The shared sections of Hal's table and of each of `who` at the next checkpoint."""
        n = self.ck
        self.ck += 1
        hal = self.path("hal.%d.dump" % n)
        self.hal_line("/dump " + hal)
        wait_for(lambda: os.path.exists(hal) and os.path.getsize(hal) > 0, 5, "Hal's dump")
        self.hal_line("=H;T=ck%d" % n)
        out = {"hal": hal}
        for w in who:
            out[w] = self.path("%s.%d.dump" % (w, n))
            wait_for(lambda: os.path.exists(out[w]) and os.path.getsize(out[w]) > 0, 10, w + "'s dump")
        time.sleep(0.05)
        # The game state is the owner's alone: its tick sets it on that machine only.
        return {w: [re.sub(r"^(dealer state=\S+) game=-?\d+ ", r"\1 ", l) for l in shared_section(read(p))]
                for w, p in out.items()}

    def equal(self, label, tables):
        for w, t in tables.items():
            if t != tables["hal"]:
                raise Fail("%s: %s's shared table is not Hal's:\n%s" % (label, w, diff(tables["hal"], t)))

    def stop(self):
        for p in self.procs:
            if p.poll() is None:
                p.kill()
                p.wait()


def line_of(table, prefix):
    return next((l for l in table if l.startswith(prefix)), None)


def group_seats(r):
    r.host()
    relay = Relay(r.port)
    r.client("ann", relay.port)
    r.client("sam", r.port, spectator=True)
    before = r.tables(("ann", "sam"))
    seats = line_of(before["hal"], "table players=")
    if not seats:
        raise Fail("seats: no 'table players=' line in Hal's dump")
    # From a player and from a spectator: refused as a version is, the connection closed.
    peers = []
    for name, spectator in (("pia", False), ("spy", True)):
        peers.append(Relay(r.port))
        r.client(name, peers[-1].port, spectator=spectator, first=r.ck)
    for peer in peers:
        peer.to_host("=H;T=x;MAXPLAYER=1;MAXSPECTATOR=0")
    for peer in peers:
        reason = "port=%d reason=Refused: H carries seat sizes, which only the host sends" % peer.upstream_port
        wait_for(lambda: reason in read(r.path("host.log")), 5, "the host to refuse the seat sizes")
        wait_for(peer.host_closed.is_set, 5, "the refused peer to be closed")
    # Slipped in on Ann's side as if the host had forwarded a peer's line: Ann applies none of it.
    relay.to_client("=H;T=x;MAXPLAYER=1;MAXSPECTATOR=0")
    time.sleep(0.3)
    if relay.host_closed.is_set():
        raise Fail("seats: Ann left her host")
    after = r.tables(("ann", "sam"))
    r.equal("seats", after)
    if line_of(after["hal"], "table players=") != seats:
        raise Fail("seats: the host's seat sizes changed: %r" % line_of(after["hal"], "table players="))
    print("seats: %s on every machine" % seats)


def group_loadwait(r):
    r.host(with_game=True)
    # Ann has the game and loads it, but her DEALERLOADED never reaches the host.
    r.game_into("ANN")
    relay = Relay(r.port, client_filter=lambda f: None if b"DC=DEALERLOADED" in f else f)
    r.client("ann", relay.port)
    # A stray report before any game changes nothing anywhere.
    relay.to_host("=DEALER;SP=1;DC=DEALERLOADED")
    r.hal_line("=DEALER;SP=0;DC=DEALERLOADED")
    time.sleep(0.3)
    stray = r.tables(("ann",))
    r.equal("a stray DEALERLOADED", stray)
    loaded = line_of(stray["hal"], "dealer loaded ")
    if loaded is None or "1" in loaded.split(" ", 2)[2]:
        raise Fail("a stray DEALERLOADED marked a seat: %r" % loaded)

    text = open(r.game, "rb").read()
    chk = hashlib.md5(text[:text.lower().index(b"messagesection") + 1]).hexdigest()
    began = time.monotonic()
    r.hal_line("=DEALER;SP=0;DC=LOADGAME;GAMENAME=Sample Duel;FILESIZE=%d;CHK=%s" % (len(text), chk))
    wait_for(lambda: b"DC=DEALERLOADED" in b"".join(relay.from_client), 10, "Ann to load the game")
    wait_for(lambda: "did not report the game loaded in time" in read(r.path("host.log")), LOAD_WAIT_S + 5,
             "the host to stop waiting for Ann")
    waited = time.monotonic() - began
    if len([l for l in read(r.path("host.log")).splitlines() if "did not report the game loaded" in l]) != 1:
        raise Fail("loadwait: not one line for the seat that did not answer")
    r.client("sam", r.port, spectator=True, first=r.ck)
    wait_for(lambda: "DC=GAMEDATA" in read(r.path("sam.wire")), 10, "the spectator to be given the game")
    time.sleep(0.5)
    tables = r.tables(("ann", "sam"))
    # Sam took the game from GAMEDATA, which upper-cases names and leaves the file's name and a few
    # panel fields out: of the dealer's lines his seat marks and state are compared.
    kept = ("dealer loaded ", "dealer state=")
    sam = tables.pop("sam")
    r.equal("after the load", tables)
    r.equal("after the load", {w: [l for l in t if not l.startswith("dealer ") or l.startswith(kept)]
                               for w, t in (("hal", tables["hal"]), ("sam", sam))})
    state = line_of(tables["hal"], "dealer state=")
    if not state or " active=1 " not in state + " ":
        raise Fail("loadwait: the game did not start: %r" % state)
    print("loadwait: the game started %.1f s after LOADGAME; %s on every machine"
          % (waited, line_of(tables["hal"], "dealer loaded ")))


GROUPS = {"seats": group_seats, "loadwait": group_loadwait}


def main():
    group, node, gamefile, work = sys.argv[1:5]
    r = Run(node, gamefile, work)
    # Loading is what is checked: without its play logic and starting state the game does not
    # start playing on the owner's tick, so the tables hold the loaded game and nothing since.
    r.game = r.path("game.txt")
    with open(gamefile, "rb") as src, open(r.game, "wb") as dst:
        for line in src.read().split(b"\n"):
            if not line.split(b":", 1)[0] in (b"DEALERPLAYLOGIC", b"GAMEEND", b"STARTINGSTATE"):
                dst.write(line + b"\n")
    try:
        GROUPS[group](r)
        return 0
    except Fail as e:
        print("FAIL: %s: %s" % (group, e))
        for log in ("host.log", "ann.log", "sam.log"):
            print("== " + log)
            print("\n".join(read(r.path(log)).splitlines()[-8:]))
        return 1
    finally:
        r.stop()


if __name__ == "__main__":
    sys.exit(main())
