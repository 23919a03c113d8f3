#!/usr/bin/python3
"""ks-web under a class: N simulated pages (a small WebSocket client each, no browser) sign in at
once and walk the sample course's registered lesson THEMOON in KSMENU and KSPLAY: the opening
screen, the main menu, the chooser, the registration, the answers typed a character at a time,
the summary. Figures: key-to-screen time (a typed character to its echo), ks-web's processor time
and resident memory, idle processor time, and the bytes on the wire per typed character and per
new frame, with permessage-deflate as ks-web negotiates it.
Usage: web_bench.py BUILD-FOLDER [PAGES]"""
import asyncio
import http.client
import os
import random
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

import websockets

BUILD = os.path.abspath(sys.argv[1])
PAGES = int(sys.argv[2]) if len(sys.argv) > 2 else 200
PASSPHRASE = "benchmark-class"
THINK = (0.05, 0.25)  # seconds between two keys of one student
WAIT = 60
TICKS = os.sysconf("SC_CLK_TCK")
SCREEN, KEY = 4, 8


def key(data):
    return struct.pack("<BBH", KEY, 0, len(data)) + data


def screen_text(msg):
    width = msg[5]
    cells = msg[13:]
    return "\n".join("".join(chr(c) if 32 <= c < 127 else " " for c in cells[2 * 80 * row:2 * 80 * row + 2 * width:2])
                     for row in range(25))


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def memory(pid, name):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(name + ":"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def make_classroom(folder):
    root = os.path.join(folder, "class")
    with open(os.path.join(folder, "pass"), "w") as f:
        f.write(PASSPHRASE + "\n")
    subprocess.run([os.path.join(BUILD, "ks-setup"), "--classroom", root, "--bin", BUILD, "--courses",
                    os.path.join(BUILD, "courses"), "--passphrase-file", os.path.join(folder, "pass")],
                   check=True, stdout=subprocess.DEVNULL)
    # A class of PAGES students in the lesson's record file.
    roster = os.path.join(folder, "class.roster")
    with open(roster, "w") as f:
        for i in range(PAGES):
            f.write("%d Student %d\n" % (5001 + i, i))
    subprocess.run([os.path.join(BUILD, "ks-roster"), roster, os.path.join(root, "course", "SKYCLASS")],
                   check=True, stdout=subprocess.DEVNULL)
    conf = os.path.join(root, "classroom.conf")
    with open(conf) as f:
        text = f.read()
    text = re.sub(r"^sign_in_tries = .*$", "sign_in_tries = %d" % (PAGES + 10), text, flags=re.M)
    text = re.sub(r"^max_sessions = .*$", "max_sessions = %d" % (PAGES + 10), text, flags=re.M)
    with open(conf, "w") as f:
        f.write(text)
    return root


class Page:
    def __init__(self, port, student):
        self.port = port
        self.student = student
        self.received = 0
        self.typed = []      # (seconds to the echo, bytes on the wire) per typed character
        self.frames = []     # bytes on the wire per key that brought a new frame
        self.raw = 0

    async def sign_in(self):
        def post():
            c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=WAIT)
            c.request("POST", "/signin", "student=%d&passphrase=%s" % (self.student, PASSPHRASE),
                      {"Content-Type": "application/x-www-form-urlencoded", "Origin": "http://127.0.0.1:%d" % self.port})
            r = c.getresponse()
            r.read()
            return r.status, r.getheader("Set-Cookie", "")
        status, cookie = await asyncio.get_running_loop().run_in_executor(None, post)
        if status != 204:
            raise RuntimeError("sign-in %d: %d" % (self.student, status))
        self.cookie = cookie.split(";")[0]

    async def open(self):
        self.ws = await websockets.connect("ws://127.0.0.1:%d/ws" % self.port, origin="http://127.0.0.1:%d" % self.port,
                                           extra_headers={"Cookie": self.cookie}, max_size=None, open_timeout=WAIT,
                                           compression="deflate", ping_interval=None)
        protocol = self.ws
        original = protocol.data_received

        def counted(data):
            self.received += len(data)
            original(data)
        protocol.data_received = counted
        self.screen = ""

    async def until(self, text):
        while text not in self.screen:
            msg = await asyncio.wait_for(self.ws.recv(), WAIT)
            self.raw += len(msg)
            if msg[0] == SCREEN:
                self.screen = screen_text(msg)

    async def think(self):
        await asyncio.sleep(random.uniform(*THINK))

    async def press(self, data, then, frame=True):
        await self.think()
        before = self.received
        self.screen = ""
        await self.ws.send(key(data))
        await self.until(then)
        if frame:
            await asyncio.sleep(0.05)  # what else the new frame brings
            self.frames.append(self.received - before)

    async def type(self, word):
        for ch in word.encode():
            await self.think()
            before = self.received
            await self.ws.send(key(bytes([ch])))
            started = time.perf_counter()
            while True:
                msg = await asyncio.wait_for(self.ws.recv(), WAIT)
                self.raw += len(msg)
                if msg[0] == SCREEN:
                    break
            self.typed.append((time.perf_counter() - started, self.received - before))

    async def walk(self):
        await self.until("Version 2.00")
        await self.press(b"\r", "Kestrune Main Menu")
        await self.press(b"1", "Presenter Program")
        await self.press(b"\r", "THEMOON")
        await self.press(b"\x00\x4d", "THEMOON", frame=False)  # Right
        await self.press(b"\r", "You have chosen THEMOON")
        await self.press(b"\r", "student number:")
        await self.type(str(self.student))
        await self.press(b"\r", "The Moon and Its Phases")
        await self.press(b"\r", "What is it?")
        await self.type("waxing")
        await self.press(b"\r", "Right: a waxing moon.")
        await self.press(b"\r", "True or false?")
        await self.type("yes")
        await self.press(b"\r", "True. At full moon")
        await self.press(b"\r", "Good night!")
        await self.press(b"\r", "Score =")
        await self.press(b"\r", "Presenter Program")


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p / 100.0 * (len(values) - 1))))]


async def run(port, pid):
    pages = [Page(port, 5001 + i) for i in range(PAGES)]
    started = time.perf_counter()
    await asyncio.gather(*(p.sign_in() for p in pages))
    signed = time.perf_counter() - started
    await asyncio.gather(*(p.open() for p in pages))
    ticks = cpu_ticks(pid)
    started = time.perf_counter()
    await asyncio.gather(*(p.walk() for p in pages))
    walked = time.perf_counter() - started
    walk_ticks = cpu_ticks(pid) - ticks
    rss_walk = memory(pid, "VmRSS")
    # Everyone stays at the title screen, connected and idle.
    await asyncio.sleep(1)
    ticks = cpu_ticks(pid)
    idle_seconds = 5
    await asyncio.sleep(idle_seconds)
    idle_ticks = cpu_ticks(pid) - ticks
    rss_idle = memory(pid, "VmRSS")
    hwm = memory(pid, "VmHWM")
    typed = [t for p in pages for t in p.typed]
    frames = [f for p in pages for f in p.frames]
    latencies = [t[0] * 1000 for t in typed]
    wire = [t[1] for t in typed]
    print("ks-web, %d pages signed in at once walking THEMOON (sign-in of all: %.1f s, the walk: %.1f s)" % (PAGES, signed, walked))
    print("  key to screen, a typed character to its echo: p50 %.2f ms, p99 %.2f ms, max %.2f ms (limit p99 < 10 ms; %d keys)"
          % (percentile(latencies, 50), percentile(latencies, 99), max(latencies), len(latencies)))
    print("  ks-web's processor time in the walk: %.1f ms per session (%.1f %% of a core for the class)"
          % (walk_ticks * 1000.0 / TICKS / PAGES, 100.0 * walk_ticks / TICKS / walked))
    print("  ks-web idle with %d pages connected: %.2f %% of a core over %d s (limit 0.0 %%)"
          % (PAGES, 100.0 * idle_ticks / TICKS / idle_seconds, idle_seconds))
    print("  ks-web resident: %.1f MB walking, %.1f MB idle, %.2f MB per session; peak %.1f MB with the sign-ins' hashing (limit < 50 MB)"
          % (rss_walk, rss_idle, rss_idle / PAGES, hwm))
    print("  on the wire (TCP payload to the page, deflated): per typed character median %.0f B, p99 %.0f B (limit < 400 B); per new frame median %.0f B"
          % (statistics.median(wire), percentile(wire, 99), statistics.median(frames)))
    print("  the same messages undeflated: %.0f B per session" % (sum(p.raw for p in pages) / PAGES))
    for p in pages:
        await p.ws.close()


def main():
    folder = tempfile.mkdtemp(prefix="ks-web-bench-")
    try:
        root = make_classroom(folder)
        server = subprocess.Popen([os.path.join(BUILD, "ks-web"), "--classroom", root, "--listen", "127.0.0.1:0", "--allow-root"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        port = int(re.search(r":(\d+)/", server.stdout.readline()).group(1))
        try:
            asyncio.run(run(port, server.pid))
        finally:
            server.terminate()
            server.wait(30)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


main()
