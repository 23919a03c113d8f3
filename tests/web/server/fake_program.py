#!/usr/bin/python3
# A stand-in for KSMENU in the web classroom's tests: it talks to the monitor socket of its machine
# as the programs do, with messages the test knows byte for byte, and keeps the keys it is sent.
#   a key "x": starts itself again in its place (a hand-over, as KSMENU starts KSPLAY)
#   a key "q": ends (the programs end for good)
#   a key "b": another program comes to the socket while this one still has it, and writes
#              the kind of the answer it gets into the file "newcomer"
#   any other key: a Screen with that key in the first cell
#   Closed: ends, as a program does when its window is closed
#   Ctrl-C (SIGINT): ends, writing the file "interrupted"
import os
import socket
import struct
import sys

HELLO, WELCOME, BUSY, SCREEN, KEY, CLOSED = 1, 2, 3, 4, 8, 9


def message(kind, body):
    return struct.pack("<BBH", kind, 0, len(body)) + body


def screen(first, stage):
    # Mono, 80 columns, no burst, cursor 1,1 hidden, shape 11-12, border 0; the cells after.
    cells = bytearray(b"\x20\x07" * 25 * 80)
    cells[0] = first
    for i, c in enumerate(b"stage %d" % stage):
        cells[2 * (80 + i)] = c
    return message(SCREEN, bytes([1, 80, 0, 1, 1, 0, 11, 12, 0]) + bytes(cells))


def read_exactly(sock, n):
    data = b""
    while len(data) < n:
        piece = sock.recv(n - len(data))
        if not piece:
            sys.exit(0)
        data += piece
    return data


def newcomer(home):
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.connect(os.path.join(home, "monitor.socket"))
    sock.sendall(message(HELLO, struct.pack("<HBB", 1, 3, 0)))
    answer = sock.recv(4)
    with open(os.path.join(home, "newcomer"), "w") as f:
        f.write("%d\n" % (answer[0] if answer else 0))


def main():
    home = os.environ["KESTRUNE_HOME"]
    stage = int(os.environ.get("FAKE_STAGE", "1"))
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.connect(os.path.join(home, "monitor.socket"))
    sock.sendall(message(HELLO, struct.pack("<HBB", 1, 3, 0)))
    kind, _, length = struct.unpack("<BBH", read_exactly(sock, 4))
    if kind != WELCOME:
        sys.exit(3)
    sock.sendall(screen(ord("A"), stage))
    while True:
        kind, _, length = struct.unpack("<BBH", read_exactly(sock, 4))
        body = read_exactly(sock, length)
        if kind == CLOSED:
            with open(os.path.join(home, "closed"), "w") as f:
                f.write("closed\n")
            sys.exit(1)
        if kind != KEY:
            sys.exit(4)
        with open(os.path.join(home, "keys"), "ab") as f:
            f.write(message(kind, body))
        if body == b"x":
            sock.close()
            os.environ["FAKE_STAGE"] = str(stage + 1)
            os.execv(sys.executable, [sys.executable, os.path.abspath(__file__)])
        if body == b"q":
            sys.exit(0)
        if body == b"b":
            newcomer(home)
        sock.sendall(screen(body[-1], stage))


try:
    main()
except KeyboardInterrupt:
    with open(os.path.join(os.environ["KESTRUNE_HOME"], "interrupted"), "w") as f:
        f.write("interrupted\n")
    sys.exit(130)
