#!/usr/bin/env python3
"""Hostile peers against a tavik-node table on loopback. Every case checks the reason the host
logs, that a new client still gets a seat afterwards and that the shared tables of the host and
its seated clients are those of the start; at the end no log holds a secret.

Usage: hostile.py GROUP NODE WORKDIR   (the host and the relays listen on ports the system picks)"""

import os
import re
import sys
import time

from harness import PASSWORD, Fail, Table, md5, read, run_group, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
MIB = 1024 * 1024

# Ann's table: a few cards in her library and hand, a counter and her life.
ANN_SETUP = [
    "=C;ID=1001;I=101;P=1",
    "=C;ID=1002;I=102;P=1",
    "=C;ID=1003;I=103;P=1",
    "=LIBRARY;P=1;CONTENTS=101,102,103",
    "=M;SP=1;F=LIBRARY;T=HAND;P=1;S=1;C=1",
    "=SETCOUNTER;I=102;TEXT=+1/+1",
    "=SETLIFE;I=1;VALUE=17",
]


def keyword_table():
    """(word, host only, acting-seat fields) of every keyword the dispatcher knows."""
    text = read(os.path.join(SOURCE, "session", "dispatch", "Keywords.cpp"))
    rows = re.findall(r'\{u"(\w+)",\s*[\w:]+,\s*After::\w,\s*(true|false),\s*"([^"]*)"', text)
    if len(rows) < 50:
        raise Fail("cannot read the keyword table (%d rows)" % len(rows))
    return [(w, host == "true", acting) for w, host, acting in rows]


def spectator_seat(bot):
    frame = next(f for f in bot.relay.from_host if f.startswith(b"=GOTSPECTATORINDEX;I="))
    return int(frame.split(b"I=", 1)[1].split(b";")[0])


# ---------------------------------------------------------------------------------------------
# Before authentication: raw sockets.

def group_auth(t):
    t.start()
    silent = t.raw()
    silent_start = time.monotonic()

    for text, reason in (("=T;I=5", "Invalid command: T"), ("=authenticate;I=1", "Invalid command: authenticate")):
        p = t.raw()
        p.challenge()
        p.send(text)
        t.host_reason(p.port, reason, label=text)
        if not p.closed.wait(3):
            raise Fail(text + ": the socket stayed open")
        p.close()
        t.after_case(text)

    # A seat request and an administration command before the handshake.
    request = ("CMD=GETPLAYERINDEX;NAME=Eve;ID=1;COLOR=0;WIDTH=100;HEIGHT=100;PICW=10;PASSWORD=%s;VER=1.3.533;"
               "RESWIDTH=1152;MALE=1" % PASSWORD)
    for label, text, reason in (
            ("seat request before authentication", request, "Not authenticated"),
            ("SRVCOMMAND before authentication", "=SRVCOMMAND;VALUE=%s:%s" % (md5("ADMIN"), md5("")),
             "Invalid command: SRVCOMMAND")):
        p = t.raw()
        p.challenge()
        p.send(text)
        t.host_reason(p.port, reason, label=label)
        p.closed.wait(3)
        p.close()
        t.after_case(label)

    # A wrong CC: refused, nothing sent after the challenge.
    p = t.raw()
    sr = p.challenge()
    p.send("=AUTHENTICATE;I=1;SR=%s;CR=%s;CC=%s" % (sr, "ab" * 16, "0" * 32))
    t.host_reason(p.port, "Authentication failed", label="wrong CC")
    p.closed.wait(3)
    if len(p.frames()) != 1:
        raise Fail("wrong CC: the host sent %r" % p.frames()[1:])
    p.close()
    t.after_case("wrong CC")

    # An I=1 recorded on one connection and replayed on another.
    bot = t.bot("Rex")
    answer = next(f for f in bot.relay.from_client if f.startswith(b"=AUTHENTICATE;I=1;"))
    p = t.raw()
    p.challenge()
    p.send(answer)
    t.host_reason(p.port, "Authentication failed", label="replayed I=1")
    p.closed.wait(3)
    if len(p.frames()) != 1:
        raise Fail("replayed I=1: the host sent %r" % p.frames()[1:])
    p.close()
    bot.close()
    t.after_case("replayed I=1")

    # 4 KiB before authentication: a frame of 4096 bytes is read, one byte more drops the peer.
    p = t.raw()
    p.challenge()
    p.send("=" + "x" * 4095)
    t.host_reason(p.port, "Invalid command: " + "x" * 4095, label="4096 bytes")
    p.close()
    p = t.raw()
    p.challenge()
    p.send("=" + "x" * 4096, nul=False)
    t.host_reason(p.port, "Frame too large", label="4097 bytes")
    p.close()
    t.after_case("4 KiB cap")

    # The silent connection is closed after the authentication timeout.
    if not silent.closed.wait(max(0.1, 8 - (time.monotonic() - silent_start))):
        raise Fail("silent connection: still open after 8 s")
    took = time.monotonic() - silent_start
    t.host_reason(silent.port, "Authentication Timeout", label="silent connection")
    if took < 2.5:
        raise Fail("silent connection: closed after %.2f s" % took)
    t.after_case("silent connection")

    # A flood of connections: the host keeps 5 + 15 + 3 (Ann and Sam hold two) and closes every
    # further one at once, without a byte.
    flood = [t.raw() for _ in range(30)]
    wait_for(lambda: all(p.closed.is_set() or p.frames() for p in flood), 5, "every flooding socket answered")
    greeted = [p for p in flood if p.frames()]
    silent_closed = [p for p in flood if not p.frames() and not p.received]
    if len(greeted) != 21 or len(silent_closed) != 9:
        raise Fail("flood: %d greeted, %d closed without a byte" % (len(greeted), len(silent_closed)))
    for p in flood:
        p.close()
    t.after_case("connection flood")


# ---------------------------------------------------------------------------------------------
# Seated bots: words only a host sends, and a version from a peer.

def group_hostonly(t):
    t.start(ann_setup=ANN_SETUP)
    words = [w for w, host, _ in keyword_table() if host]
    for n, word in enumerate(words):
        # Players and spectators in turn; a player bot's seat 2 is unloaded by the host after.
        player = n % 2 == 0
        bot = t.bot("Pia", spectator=not player)
        bot.send("=%s;I=1;NAME=Evil;WIDTH=10;HEIGHT=10;CC=0;SR=0;CR=0" % word)
        t.host_reason(bot.port, "Refused: %s is sent by the host only" % word, label=word)
        bot.close()
        if player:
            t.host_line("=UNLOADPLAYER;I=2")
        t.after_case(word)

    # The banned-server notice is only logged; the bot stays.
    for word in ("GOTPLAYERINDEX", "GOTSPECTATORINDEX"):
        bot = t.bot()
        reason = "1.3.533 is a Banned Server, Check the site"
        bot.send("=%s;I=-1;REASON=%s" % (word, reason.replace(" ", " ")))
        t.host_logged("reports a banned server: " + reason, label=word + " notice")
        time.sleep(0.2)
        if bot.relay.host_closed.is_set():
            raise Fail(word + " notice: the bot was dropped")
        t.no_reason(bot.port)
        bot.close()
        t.after_case(word + " notice")

    # A switch to the kind of seat the bot already holds would bind a second seat to it.
    for word, spectator in (("GETPLAYERINDEXSWITCH", False), ("GETSPECTATORINDEXSWITCH", True)):
        bot = t.bot("Pia", spectator=spectator)
        bot.send("=%s;NAME=Pia;COLOR=0;WIDTH=100;HEIGHT=100;PICW=10;PASSWORD=%s" % (word, PASSWORD))
        kind = "spectator" if spectator else "player"
        t.host_reason(bot.port, "Refused: %s from a connection that holds a %s seat" % (word, kind), label=word)
        bot.close()
        if not spectator:
            t.host_line("=UNLOADPLAYER;I=2")
        t.after_case(word + " to the same kind of seat")

    bot = t.bot()
    seat = spectator_seat(bot)
    bot.send("=SETSPECTATORCOLOR;I=%d;VALUE=3;VER=9.9.9" % seat)
    t.host_reason(bot.port, "Refused: SETSPECTATORCOLOR carries a version, which only the host sends", label="VER")
    bot.close()
    t.after_case("VER from a peer")


# ---------------------------------------------------------------------------------------------
# Seated bots: every acting-seat field naming another seat.

def acting_cases():
    """(word, message, reason, spectator bot) for every acting-seat field of every word."""
    out = []
    for word, _, acting in keyword_table():
        if not acting:
            continue
        items = acting.split(",")
        for i, item in enumerate(items):
            key = item.rstrip("?^~")
            spectator = item.endswith("~")
            fields = []
            for j, other in enumerate(items):
                k = other.rstrip("?^~")
                if j == i:
                    value = "OTHER"
                else:
                    value = "OWN" if not other.endswith("~") else "OWNS"
                fields.append("%s=%s" % (k, value))
            if word == "IMAGE":
                fields.append("ID=AVATAR")
            message = "=%s;%s" % (word, ";".join(fields))
            kind = "spectator seat" if spectator else "seat"
            out.append((word + " " + item, message, key, kind, spectator))
    return out


def group_acting(t):
    t.start(ann_setup=ANN_SETUP)
    for label, message, key, kind, spectator in acting_cases():
        # A player bot takes seat 2; a spectator bot a spectator seat. The other seat is Ann's
        # seat 1 or Sam's spectator seat 0.
        bot = t.bot("Pia", spectator=spectator)
        own = spectator_seat(bot) if spectator else 2
        other = 0 if spectator else 1
        text = message.replace("OTHER", str(other)).replace("OWNS", str(own)).replace("OWN", str(own))
        bot.send(text)
        t.host_reason(bot.port, "Refused: %s=%d of %s is not the sender's %s" % (key, other, label.split()[0], kind),
                      label=label)
        bot.close()
        if not spectator:
            t.host_line("=UNLOADPLAYER;I=2")
        t.after_case(label)

    # A missing seat field is read as seat 1.
    bot = t.bot("Pia", spectator=False)
    bot.send("=SETPLAYERNAME;TEXT=Evil")
    t.host_reason(bot.port, "Refused: I=1 of SETPLAYERNAME is not the sender's seat", label="missing I")
    bot.close()
    t.host_line("=UNLOADPLAYER;I=2")
    t.after_case("missing I")


# ---------------------------------------------------------------------------------------------
# Seated bots: malformed fields are dropped and the bot stays; the frame cap after authentication.

MALFORMED = [
    ("I=99", "=SETLIFE;I=99;VALUE=1", "SETLIFE"),
    ("I=-7", "=SETLIFE;I=-7;VALUE=1", "SETLIFE"),
    ("B=70000", "=S;I=101;B=70000", "S"),
    ("C=-1", "=M;SP=2;P=2;F=LIBRARY;T=HAND;S=2;C=-1", "M"),
    ("C=40000", "=M;SP=2;P=2;F=LIBRARY;T=HAND;S=2;C=40000", "M"),
    ("I=x", "=T;I=x", "T"),
    ("%zz in a name", "=SETPLAYERNAME;I=2;TEXT=%zz", "SETPLAYERNAME"),
    ("%00 in a name", "=SETPLAYERNAME;I=2;TEXT=Pi%00a", "SETPLAYERNAME"),
    ("no target zone", "=M;SP=2;P=2;F=LIBRARY;S=2;C=1", "M"),
    ("no VISIBLE zone", "=VISIBLE;P=2;F=-1", "VISIBLE"),
    ("two command fields", "=SETLIFE;I=2;VALUE=3;CMD=UNLOADPLAYER", "SETLIFE"),
    ("two empty command keys", "=SETLIFE;=T;I=2;VALUE=4", "SETLIFE"),
    ("VISIBLE T=99", "=VISIBLE;P=2;T=99;F=-1", "VISIBLE"),
]


def malformed_lines():
    return [l for l in read_host_log().splitlines() if l.startswith("Malformed ")]


def group_malformed(t):
    global read_host_log
    read_host_log = lambda: read(t.host_log)
    t.start(ann_setup=ANN_SETUP)
    bot = t.bot("Pia", spectator=False)
    before = t.host_dump("pia.before.dump")
    for label, text, word in MALFORMED:
        seen = len(malformed_lines())
        bot.send(text)
        try:
            line = wait_for(lambda: malformed_lines()[seen:], 3, label)[0]
        except Fail:
            raise Fail("%s: %r was not dropped as malformed (host: %r)" % (label, text, read(t.host_log).splitlines()[-3:]))
        if not line.startswith("Malformed %s dropped: " % word):
            raise Fail("%s: logged %r" % (label, line))
    time.sleep(0.2)
    if bot.relay.host_closed.is_set():
        raise Fail("malformed fields: the bot was dropped")
    t.no_reason(bot.port)
    for who in ("ann", "sam"):
        got = [text for _, text, _ in MALFORMED if "< 0 " + text in read(t.path(who + ".wire")).splitlines()]
        if got:
            raise Fail("malformed fields reached %s: %r" % (who, got))
    after = t.host_dump("pia.after.dump")
    if after != before:
        from harness import diff
        raise Fail("malformed fields changed the host's table:\n" + diff(before, after))
    bot.close()
    t.host_line("=UNLOADPLAYER;I=2")
    t.after_case("malformed fields")

    # 1 MiB after authentication: a frame of exactly 1 MiB is read, one byte more drops the bot.
    # A player's: a spectator's SETLIFE is dropped for its seat before its fields are read.
    bot = t.bot("Pia", spectator=False)
    head = "=SETLIFE;I=99;X="
    seen = len(malformed_lines())
    bot.send(head + "x" * (MIB - len(head)))
    wait_for(lambda: malformed_lines()[seen:], 5, "the 1 MiB frame read")
    t.no_reason(bot.port)
    bot.send("x" * (MIB + 1), nul=False)
    t.host_reason(bot.port, "Frame too large", label="1 MiB + 1")
    bot.close()
    t.host_line("=UNLOADPLAYER;I=2")
    t.after_case("1 MiB cap")


# ---------------------------------------------------------------------------------------------
# A hostile host: a relay in front of a client speaks for the host.

def group_host(t):
    t.start()

    def victim_log(bot):
        return read(bot.log)

    # An unknown word once seated: a log line, and the client leaves.
    bot = t.bot("Uma")
    bot.relay.to_client("=ZORBLAT;X=1")
    wait_for(lambda: bot.relay.client_closed.is_set(), 5, "the client to leave after an unknown word")
    line = wait_for(lambda: [l for l in victim_log(bot).splitlines() if "ZORBLAT" in l], 3, "the log line")[0]
    if not line.startswith("Table: "):
        raise Fail("unknown word: logged as %r" % line)
    bot.close()
    t.after_case("unknown word from the host")

    # An unknown word in place of the challenge.
    bot = t.bot("Uma", seated=False,
                host_filter=lambda f: b"=ZORBLAT;Y=2" if f.startswith(b"=AUTHENTICATE;I=0") else f)
    wait_for(lambda: bot.relay.client_closed.is_set(), 5, "the client to leave after an unknown first word")
    wait_for(lambda: "ZORBLAT" in victim_log(bot), 3, "the log line")
    bot.close()
    t.after_case("unknown word before authentication")

    # A refusal in place of the seat reply: a log line, no seat, the run ends.
    reason = "Go away; hostile host"

    def refuse(frame):
        if frame.startswith(b"=GOTSPECTATORINDEX;"):
            return b"CMD=GOTSPECTATORINDEX;I=-1;REASON=Go away%3B hostile host"
        return frame

    bot = t.bot("Uma", seated=False, host_filter=refuse)
    rc = bot.proc.wait(timeout=15)
    if rc == 0:
        raise Fail("refusal: the client reported a seat")
    if not [l for l in victim_log(bot).splitlines() if l.startswith("Table: ") and reason in l]:
        raise Fail("refusal: no log line with the reason: %r" % victim_log(bot)[-500:])
    bot.close()
    t.after_case("refusal from the host")

    # Table messages out of every range from the host: the client stays up and reads on.
    bot = t.bot("Uma")
    for text in ("=H;T=x;MAXPLAYER=-5;MAXSPECTATOR=2000000000", "=LOADPLAYER;I=99;NAME=X", "=LOADPLAYER;I=-3;NAME=X",
                 "=LOADSPECTATOR;I=40000;NAME=X", "=UNLOADSPECTATOR;I=1", "=UNLOADPLAYER;I=0", "=SETACTIVEPLAYER;I=-9",
                 "=C;ID=1;I=0;P=1", "=C;ID=1;I=32768;P=7", "=M;SP=1;F=LIBRARY;T=HAND;P=1;S=1;C=2147483647",
                 "=LIBRARY;P=1;CONTENTS=1,-1,99999999999,x,,", "=PLAY;I=5;X=2147483647;Y=-2147483648",
                 "=TURN;NB=99999", "=EOT;eot=-1", "=DISCONNECTED;I=1", "=RECONNECTED;I=5;WIDTH=-1;HEIGHT=0",
                 "=GOTPLAYERINDEX;I=7", "=H;T=" + "%" * 3000,
                 "=SETPLAYERNAME;I=0;TEXT=" + "%zz" * 100, "=VISIBLE;P=1;T=99;F=-2"):
        bot.relay.to_client(text)
    bot.relay.to_client("=H;T=still-alive")
    wait_for(lambda: "still-alive" in victim_log(bot), 5, "the client reads on after hostile table messages")
    if bot.proc.poll() is not None:
        raise Fail("hostile table messages: the client ended (%s)" % bot.proc.returncode)
    bot.close()
    t.after_case("table messages out of range from the host")

    # 64 MiB without NUL are kept; one byte more makes the client leave.
    bot = t.bot("Uma")
    bot.relay.to_client(b"x" * (64 * MIB), nul=False)
    time.sleep(1.0)
    if bot.relay.client_closed.is_set():
        raise Fail("64 MiB: the client left early")
    bot.relay.to_client(b"x", nul=False)
    wait_for(lambda: bot.relay.client_closed.is_set(), 10, "the client to leave after 64 MiB + 1")
    wait_for(lambda: "Frame too large" in victim_log(bot), 3, "the client's log line")
    bot.close()
    t.after_case("64 MiB cap")


# ---------------------------------------------------------------------------------------------
# Administration by connections.

def srv(word, argument=None):
    value = md5(word)
    if argument is not None:
        value += ":" + argument
    return "=SRVCOMMAND;VALUE=" + value


def command_only(t, name="Bob"):
    """A command-only administration connection (join --admin-only), greeted by the host."""
    bot = t.bot(name, seated=False, extra=["--admin-only"])
    wait_for(lambda: replied(bot, 9122, "Please send Admin password"), 5, "the greeting")
    return bot


def replied(bot, text_id, literal):
    """The host's reply to one connection: the literal H message, or the numbered text."""
    frames = list(bot.relay.from_host)
    return (b"=H;T=" + literal.encode("latin-1")) in frames or any(
        f.startswith(b"=H;T=\xb7%d:" % text_id) for f in frames)


def refused_admin(t, bot, argument, label):
    bot.send(srv("ADMIN", argument))
    t.host_reason(bot.port, "Admim Password Incorrect" + md5("ADMIN"), label=label)
    wait_for(lambda: replied(bot, 9085, "Password Incorrect"), 3, label + ": the reply")


def group_admin_nopass(t):
    # Replies as numbered texts here, as literal messages in the other group.
    t.start(host_args=["--allow-commands", "--numbered-texts"])
    for kind in ("seated", "command-only"):
        bot = t.bot() if kind == "seated" else command_only(t)
        refused_admin(t, bot, md5(""), "ADMIN with an empty password (%s)" % kind)
        t.host_logged("ADMIN refused: no administration password is set")
        bot.close()
        t.after_case("empty ADMIN " + kind)


def group_admin(t):
    t.start(host_args=["--serverpass", "Adm-93", "--allow-commands"], ann_setup=ANN_SETUP + [
        "=SETCOUNTER;I=103;TEXT=a%0D%0Ab"])
    for kind in ("seated", "command-only"):
        bot = t.bot() if kind == "seated" else command_only(t)
        refused_admin(t, bot, md5("Adm-94"), "wrong password (%s)" % kind)
        bot.close()
        t.after_case("wrong password " + kind)

        bot = t.bot() if kind == "seated" else command_only(t)
        bot.send(srv("LISTUSERS"))
        t.host_reason(bot.port, "Invalid command: " + md5("LISTUSERS"), label="command before ADMIN")
        wait_for(lambda: replied(bot, 9083, "Client Not Authorized"), 3, "9083")
        bot.close()
        t.after_case("command before ADMIN " + kind)

    # Remote save names stay in Saved Games.
    saved = os.path.join(t.data, "Saved Games")
    outside = t.path("outside")
    os.makedirs(outside, exist_ok=True)
    marker = t.path("marker")
    with open(marker, "w") as f:
        f.write("x")
    time.sleep(0.05)
    admin = t.bot("Ada")
    admin.send(srv("ADMIN", md5("Adm-93")))
    wait_for(lambda: replied(admin, 9084, "Admin Password Accepted"), 3, "ADMIN accepted")
    names = {"../up1": "up1", outside + "/abs2": "abs2", "..\\..\\back3": "back3", "C:\\drive4": "drive4",
             "D:drive5": "drive5", "crlf": "crlf"}
    for given, bare in names.items():
        admin.send(srv("SAVE", given))
        t.host_logged("Saved " + given, label="SAVE " + given)
    created = new_files(t.work, marker)
    expected = {os.path.join(saved, b + ".sav") for b in names.values()}
    stray = sorted(f for f in created if f not in expected and not re.search(r"\.(log|wire|dump)$", f))
    if stray:
        raise Fail("SAVE wrote outside Saved Games: %r" % stray)
    missing = sorted(expected - set(created))
    if missing:
        raise Fail("SAVE did not write %r" % missing)

    # The counter with CR LF is one line of the file.
    lines = read_sav(os.path.join(saved, "crlf.sav"))
    hits = [l for l in lines if "a%0D%0Ab" in l]
    if not hits or [l for l in lines if l == "b" or l.startswith("b;")]:
        raise Fail("the counter with CR LF is not one line: %r" % [l for l in lines if "103" in l])

    # LOAD names: a bare name inside Saved Games only; a file outside is never read.
    with open(os.path.join(outside, "only6.sav"), "wb") as f:
        f.write(open(os.path.join(saved, "crlf.sav"), "rb").read())
    for given in ("../../outside/only6", outside + "/only6", "..\\outside\\only6", "D:\\outside\\only6", "E:only6"):
        admin.send(srv("LOAD", given))
        t.host_logged("Failed Loading " + given, label="LOAD " + given)
    admin.close()
    t.after_case("SAVE and LOAD names")

    # The saved table with its CR LF counter loads back as it was, on every machine, after the
    # host's user changed the counter.
    t.host_line("=SETCOUNTER;I=103;TEXT=changed")
    for who in ("ann", "sam"):
        wait_for(lambda: "< 0 =SETCOUNTER;I=103;TEXT=changed" in read(t.path(who + ".wire")), 5, who + " sees the change")
    admin = t.bot("Ada")
    admin.send(srv("ADMIN", md5("Adm-93")))
    wait_for(lambda: replied(admin, 9084, "Admin Password Accepted"), 3, "ADMIN accepted")
    admin.send(srv("LOAD", "crlf"))
    t.host_logged("Loaded crlf", label="LOAD crlf")
    admin.close()
    t.after_case("LOAD of a counter with CR LF")

    # A new game password: the reply carries it to the administrator alone, no log holds it, and
    # new clients need it.
    admin = t.bot("Ada")
    admin.send(srv("ADMIN", md5("Adm-93")))
    wait_for(lambda: replied(admin, 9084, "Admin Password Accepted"), 3, "ADMIN accepted")
    admin.send(srv("SETPASSWORD", "Nu-Pass-4"))
    wait_for(lambda: admin.relay.host_said("=H;T=Password Set:Nu-Pass-4"), 3, "the SETPASSWORD reply")
    for who in ("ann", "sam"):
        if "Nu-Pass-4" in read(t.path(who + ".wire")) or "Password Set" in read(t.path(who + ".wire")):
            raise Fail("SETPASSWORD: %s saw the reply" % who)
    admin.close()
    t.password = "Nu-Pass-4"
    t.after_case("SETPASSWORD")


def new_files(root, marker):
    out = []
    stamp = os.path.getmtime(marker)
    for base, _, files in os.walk(root):
        for name in files:
            p = os.path.join(base, name)
            if p != marker and os.path.getmtime(p) >= stamp:
                out.append(p)
    return out


def read_sav(path):
    data = open(path, "rb").read()
    if not data.startswith(b"\xff\xfe"):
        raise Fail("%s has no BOM" % path)
    return data[2:].decode("utf-16-le").split("\r\n")


# ---------------------------------------------------------------------------------------------
# Random messages from a seated player: every machine stays up.

FUZZ_KEYS = ["I", "P", "S", "C", "B", "SP", "F", "T", "X", "Y", "ID", "TEXT", "VALUE", "CONTENTS", "NB", "D", "TI",
             "N", "DATA", "NAME", "SOURCE", "L", "TAP", "TOK", "eot", "LARGE", "COLOR", "WIDTH", "HEIGHT"]
FUZZ_VALUES = ["2", "2", "2", "0", "1", "-1", "-2", "99", "32767", "32768", "2147483647", "-2147483648",
               "99999999999", "LIBRARY", "HAND", "PLAY", "VOID", "GRAVEYARD", "SIDEBOARD", "TEMP STACK", "%25",
               "%3B", "1,2,3", "", "x" * 300, "-0", "+5", " 7", "0x10", "1e3", "AVATAR", "101", "102,103,101"]


def group_fuzz(t):
    import random
    t.start(ann_setup=ANN_SETUP)
    rng = random.Random(int(os.environ.get("HOSTILE_SEED", "71")))
    words = [w for w, host, _ in keyword_table() if not host and w not in ("SRVCOMMAND",)]
    bot = t.bot("Pia", spectator=False)
    drops = 0
    for n in range(600):
        word = rng.choice(words)
        fields = ["%s=%s" % (rng.choice(FUZZ_KEYS), rng.choice(FUZZ_VALUES)) for _ in range(rng.randint(0, 6))]
        if bot.relay.host_closed.is_set():
            bot.close()
            drops += 1
            # The dropped bot's kept seat goes, so that the next one is a new player.
            t.host_line("=UNLOADPLAYER;I=2")
            time.sleep(0.05)
            bot = t.bot("Pia", spectator=False)
        bot.send(";".join(["=" + word] + fields))
        if n % 50 == 49:
            time.sleep(0.05)
    bot.send("=H;T=fuzz-done")
    time.sleep(0.5)
    bot.close()
    for who, proc in (("host", t.host), ("ann", t.ann), ("sam", t.sam)):
        if proc.poll() is not None:
            raise Fail("fuzz: %s ended (%s)" % (who, proc.returncode))
    t.cases += 1
    t.probe("fuzz")
    time.sleep(0.3)
    hal, ann, sam = t.tables("fuzz")
    from harness import diff
    for who, table in (("Ann", ann), ("Sam", sam)):
        if table != hal:
            raise Fail("fuzz: %s's shared table differs from the host's:\n%s" % (who, diff(hal, table)))
    print("fuzz: %d bots dropped" % drops)


# ---------------------------------------------------------------------------------------------
# SQL and paths through card ids, card records and pictures.

CANARY_ROW = "CANARY-ROW-5d1e"
CANARY_FILE = "CANARY-FILE-91c4"


def sha256(path):
    import hashlib
    return hashlib.sha256(open(path, "rb").read()).hexdigest()


def make_card_db(t, folder):
    gen = os.path.join(os.path.dirname(t.node), "carddb-gen")
    os.makedirs(os.path.join(folder, "db"), exist_ok=True)
    os.makedirs(os.path.join(folder, "Avatars"), exist_ok=True)
    lookups = t.path("lookups.sql")
    with open(lookups, "w") as f:
        f.writelines(l for l in open(os.path.join(SOURCE, "data", "db", "seed.sql")) if l.startswith("INSERT INTO tlkp"))
    import subprocess
    rc = subprocess.call([gen, "db", "--out", os.path.join(folder, "db", "Cards.mdb"), "--password", "k5?z27wq_?",
                          "--schema", os.path.join(SOURCE, "data", "db", "schema.sql"), "--seed", lookups,
                          "--seed", os.path.join(HERE, "cards.sql")],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if rc != 0:
        raise Fail("carddb-gen failed (%d)" % rc)


def no_canary(t, bots, label):
    """No answer to a bot and no message on any wire carries a canary."""
    for bot in bots:
        for frame in bot.relay.from_host:
            if CANARY_ROW.encode() in frame or CANARY_FILE.encode() in frame:
                raise Fail("%s: a canary in an answer: %r" % (label, frame[:200]))
    for name in os.listdir(t.work):
        if name.endswith(".wire") and (CANARY_ROW in read(t.path(name)) or CANARY_FILE in read(t.path(name))):
            raise Fail("%s: a canary in %s" % (label, name))


def group_sql(t):
    make_card_db(t, t.data)
    db = os.path.join(t.data, "db", "Cards.mdb")
    with open(t.path("canary.txt"), "w") as f:
        f.write(CANARY_FILE + "\n")
    # Ann's cards are all in the host's database.
    t.start(ann_setup=[l.replace("ID=1002", "ID=1001").replace("ID=1003", "ID=1001") for l in ANN_SETUP])
    dbsum = sha256(db)
    marker = t.path("marker")
    with open(marker, "w") as f:
        f.write("x")
    time.sleep(0.05)

    # Ids that are no numbers are skipped; the number among them is answered alone.
    bot = t.bot()
    time.sleep(0.3)
    seen = len(bot.relay.from_host)
    bot.send("=GETCARDINFO;DATA=1) OR (1%3D1,1001,4242' OR '1'%3D'1,0 UNION SELECT CardTitle FROM tblCards,"
             "1%3B DELETE FROM tblCards")
    wait_for(lambda: [f for f in bot.relay.from_host[seen:] if f.startswith(b"=D;ID=1001;")], 5, "the record of 1001")
    t.host_logged("Card ids skipped, not numbers: 4, first: 1) OR (1=1", label="GETCARDINFO")
    time.sleep(0.3)
    answers = [f for f in bot.relay.from_host[seen:] if f.startswith(b"=D;")]
    if len(answers) != 1:
        raise Fail("GETCARDINFO: %d records answered: %r" % (len(answers), [a[:60] for a in answers]))
    no_canary(t, [bot], "GETCARDINFO")
    t.no_reason(bot.port)
    bot.close()
    t.after_case("SQL through card ids")

    # A count that is no number is refused.
    bot = t.bot()
    bot.send("=GETCARDNUMBERS;N=1 OR 1=1")
    t.host_logged("GETCARDNUMBERS refused: N is not a number", label="GETCARDNUMBERS")
    no_canary(t, [bot], "GETCARDNUMBERS")
    bot.close()
    t.after_case("SQL through a count")

    # A card record whose picture paths lead outside, and pictures asked for it; a picture and
    # an avatar whose names lead outside.
    bot = t.bot("Pia", spectator=False)
    seat = 2
    bot.send("=D;ID=5555;TITLE=x') OR ('1'%3D'1;SMALLIMAGE=../../../canary.txt;LARGEIMAGE=" + t.path("canary.txt"))
    bot.send("=SENDIMAGE;I=2;ID=5555;LARGE=-1")
    bot.send("=SENDIMAGE;I=2;ID=5555;LARGE=0")
    bot.send("=SENDIMAGE;I=2;ID=../../canary.txt;LARGE=-1")
    bot.send("=IMAGE;I=%d;ID=../../evil;LARGE=-1;DATA=EVIL" % seat)
    bot.send("=IMAGE;I=%d;ID=5555;LARGE=-1;DATA=EVIL" % seat)
    t.host_logged("SENDIMAGE ignored, card id is not a number: ../../canary.txt", label="SENDIMAGE path")
    t.host_logged("IMAGE ignored, card id is not a number: ../../evil", label="IMAGE path")
    wait_for(lambda: len([f for f in bot.relay.from_host if f.startswith(b"=IMAGE;")]) >= 2, 5, "picture answers")
    time.sleep(0.3)
    for f in bot.relay.from_host:
        if f.startswith(b"=IMAGE;") and not f.endswith(b";DATA="):
            raise Fail("picture paths: an answer with data: %r" % f[:200])
    no_canary(t, [bot], "picture paths")
    t.no_reason(bot.port)
    bot.close()
    t.host_line("=UNLOADPLAYER;I=2")
    t.after_case("picture paths")

    # Avatars are saved by the seat's name.
    for name in ("../../Evil", "..\\..\\Evil", "C:Evil", "/tmp/Evil"):
        bot = t.bot(name, spectator=False)
        seen = read(t.host_log).count("Avatar")
        bot.send("=IMAGE;I=2;ID=AVATAR;DATA=EVIL-AVATAR")
        wait_for(lambda: read(t.host_log).count("Avatar") > seen, 5, "the avatar handled")
        line = [l for l in read(t.host_log).splitlines() if "Avatar" in l][-1]
        if line.startswith("Saving Avatar: "):
            where = os.path.realpath(line[len("Saving Avatar: "):])
            if not where.startswith(os.path.realpath(os.path.join(t.data, "Avatars")) + os.sep):
                raise Fail("the avatar of %s saved as %s" % (name, where))
        t.no_reason(bot.port)
        bot.close()
        t.host_line("=UNLOADPLAYER;I=2")
        t.after_case("avatar of " + name)

    import glob
    outside = glob.glob("/tmp/*Evil*") + glob.glob(os.path.join(os.path.dirname(t.work), "*Evil*"))
    if outside:
        raise Fail("avatars outside: %r" % outside)
    allowed = re.compile(r"/(Avatars|db/largejpg|db/smalljpg)/|\.(log|wire|dump|script)$")
    stray = sorted(f for f in new_files(t.work, marker) if not allowed.search(f))
    if stray:
        raise Fail("files outside the picture and avatar folders: %r" % stray)
    if sha256(db) != dbsum:
        raise Fail("the host's card database changed")


GROUPS = {
    "auth": group_auth,
    "hostonly": group_hostonly,
    "acting": group_acting,
    "malformed": group_malformed,
    "host": group_host,
    "admin_nopass": group_admin_nopass,
    "admin": group_admin,
    "sql": group_sql,
    "fuzz": group_fuzz,
}


def main():
    return run_group(GROUPS, Table, sys.argv)


if __name__ == "__main__":
    sys.exit(main())
