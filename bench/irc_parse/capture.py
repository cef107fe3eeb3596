#!/usr/bin/env python3
"""Records a busy channel from an IRC server on loopback for the irc_parse benchmark.

Start a server first (tests/tools/ngircd-loopback PORT), then:
    capture.py PORT busy_channel.log
A recorder joins #bench and writes every byte it receives to the log. Scripted peers then join,
talk, change nicks, set modes, part and quit; 500 more peers join at once and the recorder asks
for the NAMES list. Only loopback is used; every wait is bounded.
"""
import random
import socket
import sys
import time

HOST = "127.0.0.1"


class Client:
    def __init__(self, port, nick):
        self.nick = nick
        self.sock = socket.create_connection((HOST, port), timeout=10)
        self.buf = b""
        self.send("NICK " + nick)
        self.send("USER " + nick[:8] + " 0 * :bench peer")

    def send(self, line):
        self.sock.sendall(line.encode("latin-1") + b"\r\n")

    def read_until(self, token, limit=10.0, sink=None):
        end = time.time() + limit
        while token not in self.buf and time.time() < end:
            self.sock.settimeout(max(0.05, end - time.time()))
            try:
                data = self.sock.recv(65536)
            except socket.timeout:
                break
            if not data:
                break
            if sink:
                sink.write(data)
            self.buf += data
            for line in self.buf.split(b"\r\n")[:-1]:
                if line.startswith(b"PING "):
                    self.sock.sendall(b"PONG " + line[5:] + b"\r\n")
        found = token in self.buf
        self.buf = b""
        return found

    def drain(self, sink=None, quiet=0.3):
        self.read_until(b"\x00never\x00", quiet, sink)

    def close(self):
        self.sock.close()


def main():
    port = int(sys.argv[1])
    out = open(sys.argv[2], "wb")
    rng = random.Random(1216)
    rec = Client(port, "recorder")
    rec.read_until(b" 376 ", sink=out)
    rec.send("JOIN #bench")
    rec.read_until(b" 366 ", sink=out)

    peers = []
    for i in range(40):
        p = Client(port, "peer%02d" % i)
        p.read_until(b" 376 ")
        p.send("JOIN #bench")
        peers.append(p)
        rec.drain(out, 0.02)
    for p in peers:
        p.drain()
    rec.send("MODE #bench +nt")
    words = "deal shuffle draw discard attack block tap untap mana graveyard library sideboard".split()
    for rnd in range(200):
        for p in rng.sample(peers, 10):
            text = " ".join(rng.choice(words) for _ in range(rng.randint(3, 12)))
            p.send("PRIVMSG #bench :" + text)
        who = rng.choice(peers)
        action = rnd % 6
        if action == 0:
            rec.send("MODE #bench +o " + who.nick)
        elif action == 1:
            rec.send("MODE #bench +v-o " + who.nick + " " + who.nick)
        elif action == 2:
            new = who.nick + "x" if len(who.nick) < 20 else "peer%02dr" % rnd
            who.send("NICK " + new)
            who.nick = new
        elif action == 3:
            who.send("PART #bench :back soon")
            who.send("JOIN #bench")
        elif action == 4:
            rec.send("TOPIC #bench :Round %d of the bench" % rnd)
        else:
            rec.send("MODE #bench +l %d" % (100 + rnd))
        rec.drain(out, 0.05)
        for p in peers:
            p.drain(None, 0.01)
    for p in peers[:10]:
        p.send("QUIT :done for today")
        p.close()
    rec.drain(out, 0.5)

    rec.send("MODE #bench -l")  # the rounds above left a member limit
    crowd = []
    for i in range(500):
        c = Client(port, "crowd%03d" % i)
        crowd.append(c)
    # ngircd lets new connections in at its own pace: wait for every welcome before joining.
    waiting = list(crowd)
    deadline = time.time() + 240
    while waiting and time.time() < deadline:
        late = []
        for c in waiting:
            if c.read_until(b" 376 ", 0.2):
                c.send("JOIN #bench")
            else:
                late.append(c)
        waiting = late
        rec.drain(out, 0.01)
    rec.drain(out, 3.0)
    for c in crowd:
        c.drain(None, 0.01)
    rec.send("NAMES #bench")
    rec.read_until(b" 366 ", sink=out)
    for c in crowd:
        c.send("QUIT :crowd leaves")
    rec.drain(out, 2.0)
    rec.send("QUIT :recorded")
    rec.drain(out, 0.5)
    out.close()


if __name__ == "__main__":
    main()
