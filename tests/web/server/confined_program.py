#!/usr/bin/python3
# A stand-in for KSMENU that tries what a student's program must not do, and shows on its screen
# what came of each try, one line each (the web classroom's sandbox tests read them):
#   outside   a file beside the classroom (CONFINED_OUTSIDE)
#   network   a TCP connection to a server on this computer's loopback (CONFINED_PORT)
#   students  the machine folders it can see in students/
#   record    an in-place write to the course's record file SKYCLASS, under its lock
#   lesson    writing into a lesson of the course; course: making a file in the course
#   machine   writing into its own machine folder; scratch: a file in /tmp or /dev/shm
# Keys: "m" takes memory until it is refused, "c" spins on the processor, "p" starts processes
# until one is refused and shows how many it started, "l" leaves a link to the file outside in
# its drive A (for its next start to see), "q" ends; any other key is shown.
import errno
import fcntl
import os
import socket
import struct
import sys
import time

HELLO, WELCOME, SCREEN, KEY = 1, 2, 4, 8


def message(kind, body):
    return struct.pack("<BBH", kind, 0, len(body)) + body


def screen(lines):
    cells = bytearray(b"\x20\x07" * 25 * 80)
    for row, line in enumerate(lines):
        for col, c in enumerate(line.encode()[:80]):
            cells[2 * (row * 80 + col)] = c
    return message(SCREEN, bytes([1, 80, 0, 1, 1, 0, 11, 12, 0]) + bytes(cells))


def attempt(action, done, refused):
    try:
        action()
        return done
    except OSError as e:
        return refused if e.errno in (errno.ENOENT, errno.EACCES, errno.EPERM, errno.EROFS, errno.ENETUNREACH,
                                      errno.ECONNREFUSED, errno.EHOSTUNREACH) else "error " + str(e.errno)


def read_outside():
    with open(os.environ["CONFINED_OUTSIDE"], "rb") as f:
        f.read()


def connect():
    socket.create_connection(("127.0.0.1", int(os.environ["CONFINED_PORT"])), timeout=5).close()


def write_record(course):
    with open(os.path.join(course, "SKYCLASS"), "r+b") as f:
        fcntl.lockf(f, fcntl.LOCK_EX)
        f.seek(0, os.SEEK_END)
        f.write(b"confined")


def write_lesson(course):
    with open(os.path.join(course, "THEMOON.CBT"), "r+b") as f:
        f.write(b"x")


def make_in_course(course):
    with open(os.path.join(course, "EXTRA.CBT"), "wb") as f:
        f.write(b"x")


def write_machine(home):
    with open(os.path.join(home, "confined"), "w") as f:
        f.write("written\n")


def scratch_written():
    written = False
    for folder in ("/tmp", "/dev/shm"):
        path = os.path.join(folder, "confined-%d" % os.getpid())
        try:
            with open(path, "w") as f:
                f.write("x")
            os.remove(path)
            written = True
        except OSError:
            pass
    return written


def findings(home):
    classroom = os.path.dirname(os.path.dirname(home))
    course = os.path.join(classroom, "course")
    return [
        "outside: " + attempt(read_outside, "READ", "unseen"),
        "network: " + attempt(connect, "CONNECTED", "none"),
        "students: " + " ".join(sorted(n for n in os.listdir(os.path.join(classroom, "students")) if not n.startswith("."))),
        "record: " + attempt(lambda: write_record(course), "written", "refused"),
        "lesson: " + attempt(lambda: write_lesson(course), "WRITTEN", "read-only"),
        "course: " + attempt(lambda: make_in_course(course), "WRITTEN", "read-only"),
        "machine: " + attempt(lambda: write_machine(home), "written", "refused"),
        "scratch: " + ("WRITTEN" if scratch_written() else "none"),
    ]


def start_processes():
    started = 0
    while started < 1000:
        try:
            if os.fork() == 0:
                while True:
                    time.sleep(60)
        except OSError:
            break
        started += 1
    return started


def read_exactly(sock, n):
    data = b""
    while len(data) < n:
        piece = sock.recv(n - len(data))
        if not piece:
            sys.exit(0)
        data += piece
    return data


def main():
    home = os.environ["KESTRUNE_HOME"]
    lines = findings(home)
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.connect(os.path.join(home, "monitor.socket"))
    sock.sendall(message(HELLO, struct.pack("<HBB", 1, 3, 0)))
    if struct.unpack("<BBH", read_exactly(sock, 4))[0] != WELCOME:
        sys.exit(3)
    sock.sendall(screen(lines))
    while True:
        kind, _, length = struct.unpack("<BBH", read_exactly(sock, 4))
        body = read_exactly(sock, length)
        if kind != KEY:
            sys.exit(4)
        if body == b"m":
            taken = []
            while True:
                taken.append(b"m" * (1 << 20))
        if body == b"c":
            while True:
                pass
        if body == b"q":
            sys.exit(0)
        if body == b"l":
            os.symlink(os.environ["CONFINED_OUTSIDE"], os.path.join(home, "A", "PEEK.EXE"))
        if body == b"p":
            lines.append("processes: %d" % start_processes())
        sock.sendall(screen(lines + ["key: " + body.decode(errors="replace")]))


main()
