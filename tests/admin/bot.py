#!/usr/bin/env python3
"""Raw loopback peers for the administration scenarios.

bot.py silent PORT   connects, reads until the host closes; prints the number of bytes received
bot.py badcc PORT    answers the challenge with a wrong CC; prints the bytes received afterwards
"""
import os
import socket
import sys


def read_until_closed(s, limit=8.0):
    s.settimeout(limit)
    got = b""
    try:
        while True:
            chunk = s.recv(4096)
            if not chunk:
                return got, True
            got += chunk
    except socket.timeout:
        return got, False


def main():
    mode, port = sys.argv[1], int(sys.argv[2])
    s = socket.create_connection(("127.0.0.1", port), timeout=5)
    if mode == "silent":
        got, closed = read_until_closed(s)
        print(len(got) if closed else "open")
        return 0
    if mode == "badcc":
        s.settimeout(5)
        first = b""
        while b"\0" not in first:
            chunk = s.recv(4096)
            if not chunk:
                print("closed before the challenge")
                return 1
            first += chunk
        challenge = first.split(b"\0")[0].decode("latin-1")
        sr = challenge.split("SR=")[1]
        cr = os.urandom(16).hex()
        s.sendall(("=AUTHENTICATE;I=1;SR=%s;CR=%s;CC=%s\0" % (sr, cr, "0" * 32)).encode("latin-1"))
        got, closed = read_until_closed(s)
        print(len(got) if closed else "open")
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main())
