"""Checks of the exchange scenario on dumps and wire logs. Exits 1 with a reason on failure."""
import re
import sys


def fail(why):
    print(why)
    sys.exit(1)


def phase3(path):
    lines = open(path, encoding="utf-8").read().splitlines()
    text = "\n".join(lines)

    def need(pattern, why):
        if not re.search(pattern, text, re.M):
            fail(why)

    need(r'^zone 1 LIBRARY .* cards=\[3\]$', "library of seat 1 is not [3]")
    need(r'^zone 1 HAND .* cards=\[1\]$', "hand of seat 1 is not [1]")
    need(r'^player 1 name="Ann" .* life="17" ', "life of seat 1 is not 17")
    card = re.search(r'^card 2 id=1002 owner=1 .* tapped=1 .* counter="2" .* inplay=1 left=(-?\d+) top=(-?\d+)$',
                     text, re.M)
    if not card:
        fail("card 2 is not in play, tapped, with counter 2")
    left, top = int(card.group(1)), int(card.group(2))
    # Centred at (3000, 3000): the corner lies up and left of the centre, by less than a card.
    if not (2000 < left < 3000 and 2000 < top < 3000):
        fail("card 2 at %d,%d is not centred at 3000,3000" % (left, top))


def order(path):
    wire = open(path, encoding="utf-8").read().splitlines()

    def first(pred, why):
        for i, line in enumerate(wire):
            if pred(line):
                return i
        fail(why)

    l_at = first(lambda s: s.startswith("< 0 =L;DATA=") and "1003" in s.split("=", 2)[2].split(","), "no L")
    ask = first(lambda s: s == "> 0 =GETCARDINFO;DATA=1003", "no GETCARDINFO")
    d_at = first(lambda s: s.startswith("< 0 =D;ID=1003;"), "no D")
    if not l_at < ask < d_at:
        fail("order L %d, GETCARDINFO %d, D %d" % (l_at, ask, d_at))


def getcardinfo(path):
    wire = open(path, encoding="utf-8").read().splitlines()
    ask = [i for i, s in enumerate(wire) if s.startswith("> 0 =GETCARDINFO;DATA=1001,1) OR (1%3D1,1002")]
    if not ask:
        fail("the request was not sent")
    ids = [re.match(r"< 0 =D;ID=(\d+);", s).group(1) for s in wire[ask[0]:] if s.startswith("< 0 =D;")]
    if ids != ["1001", "1002"]:
        fail("records answered: %s" % ids)


if __name__ == "__main__":
    {"phase3": phase3, "order": order, "getcardinfo": getcardinfo}[sys.argv[1]](sys.argv[2])
