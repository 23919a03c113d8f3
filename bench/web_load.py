#!/usr/bin/python3
"""A class on one ks-web: PAGES simulated pages (WebSocket clients, no browser) sign in at once
and take the sample course's lessons again and again, THEMOON and NIGHTSKY in turn, reading every
screen the server sends and answering right and wrong, so that all of them write THEMOON's record
file on the one course folder (NIGHTSKY keeps none; it shows the Plough on the colour display). At the end the record file is held against what the pages did: every lesson a
page finished is in its student's record exactly once, with the counts its answers make, and no
page saw another student's screens (the student numbers on them, its own typing echoed).

Faults during the load, each checked:
  --kill K      K students' programs SIGKILLed in a lesson: the page is told the program stopped
                unexpectedly (4004), starts again, and finishes the lesson after all.
  --drop D      D pages' WebSockets cut at random and opened again: each page is back on the
                screen it left and goes on.
  --restart     ks-web stopped and started again in the middle: the sessions end, the record
                file is whole, the pages sign in afresh and go on.
Figures: the sign-in of all, the key-to-screen time (a typed character to its echo), ks-web's
processor time and resident memory over time; --soak SECONDS walks on for that long and gives
the memory's slope.

The pages run in worker processes (--workers), so that the clients' own work does not sit in the
times measured. Everything is on loopback, in a temporary folder, bounded by --timeout.
Usage: web_load.py BUILD-FOLDER [options]   (see --help)"""
import argparse
import asyncio
import json
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

PASSPHRASE = "class-of-two-hundred"
FIRST_STUDENT = 70001
RECORD_FILE = "SKYCLASS"
RECORD = 72
HELLO, SCREEN, GRAPHICS, ACTIVE, TONES, KEY = 1, 4, 5, 6, 7, 8
TICKS = os.sysconf("SC_CLK_TCK")
PROGRAM_NAMES = {"KSMENU.EXE", "KSPLAY.EXE", "ksmenu", "ksplay"}
# Code page 437 as plain text: printable ASCII kept, the chooser's pointer (16) as '>', the rest
# a blank.
CP437 = bytes((c if 32 <= c < 127 else (ord(">") if c == 16 else 32)) for c in range(256))

# The first question of THEMOON: what each way of answering types, what it answers, and the
# counters (record totals 1-17, from 1) the way adds. A run also adds what every run adds.
EVERY_RUN = {1: 1, 2: 1, 4: 2, 5: 1}
QUESTION_WAYS = {
    "right": ([("waxing", "Right: a waxing moon.")], {6: 1}),
    "wrong, then right": ([("waning", "Waning is the other half"), ("waxing", "Right: a waxing moon.")], {7: 1, 6: 1}),
    "hint, then right": ([("hint", "It rhymes with relaxing."), ("waxingmoon", "Right: a waxing moon.")], {6: 1}),
    "unanticipated, then right": ([("crescent", "Not quite. Think of the opposite"), ("waxing", "Right: a waxing moon.")], {8: 1, 6: 1}),
    "given up": ([("crescent", "Not quite. Think of the opposite"), ("gibbous", "The word is waxing: a waxing moon grows")], {8: 2, 9: 1}),
}
TRUE_FALSE_WAYS = {
    "yes": ("True. At full moon", {15: 1}),
    "true": ("True. At full moon", {15: 1}),
    "no": ("It is true. At full moon", {16: 1}),
    "false": ("It is true. At full moon", {16: 1}),
}
# NIGHTSKY, taken between two runs of THEMOON (it keeps no record): the picture of the Plough on the
# colour display or skipped, the true-or-false question (right: the video disc it then asks for is
# not there) and the matching question, right or wrong.
SKY_WAYS = [(picture, tf, matching) for picture in (True, False) for tf in ("false", "true") for matching in ("cabd", "abcd")]
# Where a fault may strike a run: the steps at which a page is waiting to go on.
FAULT_STEPS = ["title", "chooser", "number", "opening", "question", "true or false", "good night"]
SKY_FAULT_STEPS = ["title", "chooser", "star", "picture", "matching"]
KILL_STEPS = ["question", "true or false", "good night"]
SKY_KILL_STEPS = ["star", "picture", "matching"]


def is_sky_run(run, nightsky):
    return nightsky and run % 2 == 1


def sky_ways(run, student):
    return SKY_WAYS[(run // 2 + student) % len(SKY_WAYS)]


def fault_steps(run, student, nightsky, kill):
    """The steps of the run where the fault can be made."""
    if not is_sky_run(run, nightsky):
        return KILL_STEPS if kill else FAULT_STEPS
    steps = SKY_KILL_STEPS if kill else SKY_FAULT_STEPS
    return steps if sky_ways(run, student)[0] else [s for s in steps if s != "picture"]


def key(data):
    return struct.pack("<BBH", KEY, 0, len(data)) + data


class Lost(Exception):
    """The page's WebSocket closed (code, or None for a connection lost without a close)."""

    def __init__(self, code, why=""):
        super().__init__("closed %s %s" % (code, why))
        self.code = code


class Failed(Exception):
    pass


# -- the worker: pages ---------------------------------------------------------------------------

class Page:
    def __init__(self, worker, student, plan):
        self.w = worker
        self.student = student
        self.plan = plan  # {"runs": n, "kill": run or None, "drop": [(run, step)], "ways": [[q, tf]...]}
        self.cookie = None
        self.ws = None
        self.screens = {}  # adapter -> rows
        self.cursor = {}
        self.active = None
        self.seq = 0  # Screen messages of the adapter shown
        self.actives = 0
        self.changed = asyncio.Event()
        self.closed = None  # set when the socket closed: ("code", n)
        self.reader = None
        self.totals = [0] * 18  # index 1-17: what this page's finished runs add to its record
        self.doubt = []  # the counts of runs cut off while their record was being written
        self.recorded = 0
        self.errors = []
        self.crossed = []
        self.echo = []  # ms, typed character to the screen that shows it
        self.first = []  # ms, any key to the first screen after it
        self.faults = {"kill": [], "drop": [], "restart": []}
        self.signed_at = None
        self.graphics = None
        self.phase = "start"
        self.run = 0

    # -- the connection --
    async def request(self, method, path, body=b"", cookie=None):
        try:
            reader, writer = await asyncio.wait_for(asyncio.open_connection("127.0.0.1", self.w.port), self.w.wait)
        except (OSError, asyncio.TimeoutError) as e:
            raise Lost(None, "%s %s: %r" % (method, path, e))
        try:
            head = "%s %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nOrigin: %s\r\nContent-Length: %d\r\nConnection: close\r\n" % (
                method, path, self.w.port, self.w.origin, len(body))
            if body:
                head += "Content-Type: application/x-www-form-urlencoded\r\n"
            if cookie:
                head += "Cookie: %s\r\n" % cookie
            writer.write(head.encode() + b"\r\n" + body)
            answer = await asyncio.wait_for(reader.read(), self.w.wait)
        except (OSError, asyncio.TimeoutError) as e:
            raise Lost(None, "%s %s: %r" % (method, path, e))
        finally:
            writer.close()
        if not answer.startswith(b"HTTP/1.1 "):
            raise Lost(None, "%s %s: no answer" % (method, path))
        status = int(answer.split(b" ", 2)[1])
        found = re.search(rb"\r\nSet-Cookie: (ks_session=[^;]*);", answer, re.I)
        return status, found.group(1).decode() if found else None

    async def sign_in(self):
        body = ("student=%d&passphrase=%s" % (self.student, PASSPHRASE)).encode()
        status, cookie = await self.request("POST", "/signin", body)
        if status != 204 or not cookie:
            raise Failed("sign-in answered %d" % status)
        self.cookie = cookie

    async def open(self):
        import websockets
        import websockets.exceptions
        self.screens, self.cursor, self.active = {}, {}, None
        self.closed = None
        try:
            self.ws = await websockets.connect("ws://127.0.0.1:%d/ws" % self.w.port, origin=self.w.origin,
                                               extra_headers={"Cookie": self.cookie}, max_size=None,
                                               open_timeout=self.w.wait, compression="deflate", ping_interval=None)
        except (OSError, asyncio.TimeoutError, websockets.exceptions.WebSocketException) as e:
            raise Lost(None, "opening: %r" % e)
        self.reader = asyncio.ensure_future(self.read(self.ws))
        self.generation = self.w.generation

    async def read(self, ws):
        import websockets.exceptions
        try:
            while True:
                msg = await ws.recv()
                now = time.perf_counter()
                kind = msg[0]
                if kind == SCREEN:
                    adapter = msg[4]
                    cells = msg[13:].translate(CP437)
                    chars = cells[0::2].decode("latin-1")
                    width = msg[5]
                    rows = [chars[80 * r:80 * r + width].rstrip() for r in range(25)]
                    self.screens[adapter] = rows
                    self.cursor[adapter] = msg[7]
                    if self.active is None:
                        self.active = adapter
                    if adapter == self.active:
                        self.seq += 1
                        self.seen_at = now
                        self.look_for_others(rows)
                elif kind == GRAPHICS:
                    self.graphics = msg
                elif kind == ACTIVE:
                    self.active = msg[4]
                    self.actives += 1
                    self.seq += 1
                    self.seen_at = now
                self.changed.set()
        except websockets.exceptions.ConnectionClosed as closed:
            self.closed = closed.rcvd.code if closed.rcvd else None
        except Exception as e:  # noqa: BLE001 - a broken reader is this page's failure only
            self.closed = None
            self.errors.append("reader: %r" % e)
        self.changed.set()

    def look_for_others(self, rows):
        for row in rows:
            for number in re.findall(r"\b7\d{4}\b", row):
                n = int(number)
                if n != self.student and FIRST_STUDENT <= n < FIRST_STUDENT + self.w.class_size:
                    self.crossed.append(row.strip())

    def text(self):
        return "\n".join(self.screens.get(self.active, []))

    def row(self, number):
        rows = self.screens.get(self.active, [])
        return rows[number - 1] if len(rows) >= number else ""

    async def until(self, check, what, after=None):
        deadline = time.perf_counter() + self.w.wait
        while True:
            if (after is None or self.seq > after) and check():
                return
            if self.closed is not None or (self.reader and self.reader.done()):
                raise Lost(self.closed, "waiting for " + what)
            remaining = deadline - time.perf_counter()
            if remaining <= 0:
                raise Failed("no screen with %s in %d s; the screen:\n%s" % (what, self.w.wait, self.text()))
            self.changed.clear()
            try:
                await asyncio.wait_for(self.changed.wait(), remaining)
            except asyncio.TimeoutError:
                pass

    async def send(self, data):
        import websockets.exceptions
        try:
            await self.ws.send(key(data))
        except websockets.exceptions.ConnectionClosed as closed:
            raise Lost(closed.rcvd.code if closed.rcvd else None, "sending")

    async def press(self, data, *texts):
        """A key, then a screen that shows every one of the texts."""
        await self.think()
        before = self.seq
        sent = time.perf_counter()
        await self.send(data)
        await self.until(lambda: True, "any screen", before)
        self.first.append((self.seen_at - sent) * 1000)
        await self.until(lambda: all(t in self.text() for t in texts), " and ".join(repr(t) for t in texts), before)

    async def type(self, word):
        """Typed a character at a time, each waited for on the cursor's row."""
        for i in range(len(word)):
            await self.think()
            before = self.seq
            sent = time.perf_counter()
            await self.send(word[i].encode())
            typed = word[:i + 1]
            await self.until(lambda: typed in self.row(self.cursor.get(self.active, 0)), "the echo of %r" % typed, before)
            self.echo.append((self.seen_at - sent) * 1000)

    async def think(self):
        low, high = self.w.think
        if high > 0:
            await asyncio.sleep(random.uniform(low, high))

    # -- faults --
    async def fault_point(self, step):
        """The faults planned for this step of this run. One that a restart of ks-web overlaps
        says nothing of its own: it is made again when the run comes to the step again."""
        if self.w.restarting.is_set():
            return
        for i, (run, at) in enumerate(self.plan["drop"]):
            if run == self.run and at == step:
                await self.drop(step)
                del self.plan["drop"][i]
                break
        if self.plan.get("kill") == self.run and step == self.plan.get("kill_step"):
            await self.kill(step)

    async def drop(self, step):
        before = self.text()
        self.ws.transport.abort()
        await asyncio.wait([self.reader], timeout=self.w.wait)
        self.actives = 0
        await self.open()
        await self.until(lambda: self.actives > 0 and self.active in self.screens, "the screens again")
        self.actives = 0
        same = self.text() == before
        self.faults["drop"].append({"run": self.run, "step": step, "same screen": same})
        if not same:
            self.errors.append("after the drop at %s the page was on another screen:\n%s\n--- not ---\n%s" % (step, self.text(), before))

    async def kill(self, step):
        pids = self.w.programs_of(self.student)
        if not pids:
            self.errors.append("no program of the student to kill")
            return
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        try:
            await self.until(lambda: False, "the close after the kill")
        except Lost as lost:
            if self.w.restarting.is_set() or self.w.generation > self.generation:
                raise
            self.plan["kill"] = None
            self.faults["kill"].append({"run": self.run, "step": step, "close": lost.code})
            raise Lost(lost.code, "killed")

    # -- the walk --
    async def to_chooser(self):
        """From whatever screen the programs show to the lesson chooser."""
        for _ in range(8):
            await self.until(lambda: self.active in self.screens and ("Press" in self.text() or "These lessons" in self.text()
                                                                      or "Main Menu" in self.text()), "a screen to go on from")
            text = self.text()
            if "These lessons are on drive" in text:
                return
            if "Score =" in text:
                await self.press(b"\r", "Presenter Program")
                continue
            if "Now we're going to" in text:
                # Written on the display being left (a start after a program was killed on the
                # other one); the front end goes on there at once.
                await self.until(lambda: "Now we're going to" not in self.text(), "the other display")
                continue
            if "Presenter Program" in text:
                self.phase = "title"
                await self.fault_point("title")
                await self.press(b"\r", "These lessons are on drive")
            elif "Kestrune Main Menu" in text:
                await self.press(b"1", "Presenter Program")
            elif "Version 2.00" in text:
                await self.press(b"\r", "Kestrune Main Menu")
            else:
                raise Failed("a screen the walk does not know:\n" + text)
        raise Failed("the chooser did not come")

    async def lesson(self, ways):
        q, tf = ways
        counts = dict(EVERY_RUN)
        answers, adds = QUESTION_WAYS[q]
        for n, c in adds.items():
            counts[n] = counts.get(n, 0) + c
        tf_text, adds = TRUE_FALSE_WAYS[tf]
        for n, c in adds.items():
            counts[n] = counts.get(n, 0) + c
        right = (1 if 6 in QUESTION_WAYS[q][1] else 0) + (1 if 15 in adds else 0)

        await self.to_chooser()
        self.phase = "chooser"
        await self.fault_point("chooser")
        if ">THEMOON" not in self.text():
            await self.press(b"\x00\x4d", ">THEMOON")
        await self.press(b"\r", "You have chosen THEMOON")
        await self.press(b"\r", "student number:")
        self.phase = "number"
        await self.fault_point("number")
        await self.type(str(self.student))
        await self.press(b"\r", "The Moon and Its Phases", "Press")
        self.phase = "opening"
        await self.fault_point("opening")
        await self.press(b"\r", "What is it?")
        self.phase = "question"
        await self.fault_point("question")
        for typed, answer in answers:
            await self.type(typed)
            await self.press(b"\r", answer)
        await self.until(lambda: "Press" in self.row(25), "the continue prompt")
        await self.press(b"\r", "True or false?")
        self.phase = "true or false"
        await self.fault_point("true or false")
        await self.type(tf)
        await self.press(b"\r", tf_text)
        await self.until(lambda: "Press" in self.row(25), "the continue prompt")
        await self.press(b"\r", "Good night!", "Press")
        self.phase = "good night"
        await self.fault_point("good night")
        self.phase = "recording"
        self.pending = counts
        await self.press(b"\r", "Score =", "to continue.")
        self.phase = "recorded"
        self.pending = None
        text = self.text()
        if not re.search(r"Number Correct  =  +%d\b" % right, text) or not re.search(r"Number Questions =  +2\b", text):
            self.errors.append("run %d (%s, %s): the summary is not %d of 2:\n%s" % (self.run, q, tf, right, text))
        for n, c in counts.items():
            self.totals[n] += c
        self.recorded += 1
        self.run += 1

    async def nightsky(self, ways):
        picture, tf, matching = ways
        right = 1 + (tf == "false") + (matching == "cabd")
        await self.to_chooser()
        self.phase = "chooser"
        await self.fault_point("chooser")
        if ">NIGHTSKY" not in self.text():
            await self.press(b"\x00\x4b", ">NIGHTSKY")
        await self.press(b"\r", "You have chosen NIGHTSKY")
        await self.press(b"\r", "Finding Your Way Among the Stars", "Press")
        await self.until(lambda: "Press" in self.row(25), "the continue prompt")
        await self.press(b"\r", "The Plough", "Merak and Dubhe, are the Pointers")
        await self.until(lambda: "Press" in self.row(25), "the continue prompt")
        await self.press(b"\r", "What is the name of that star?")
        self.phase = "star"
        await self.fault_point("star")
        await self.type("polaris")
        await self.press(b"\r", "Or press `S' to skip graphics")
        if picture:
            mono = self.active
            await self.press(b"\r", "Press [Enter]")
            # The colour display in a graphics mode (not TEXT_MODE, 0) with the picture in its memory.
            if self.active == mono or not self.graphics or self.graphics[4] == 0 or not any(self.graphics[7:]):
                raise Failed("the picture did not come on the colour display:\n" + self.text())
            self.phase = "picture"
            await self.fault_point("picture")
            await self.press(b"\r", "Right: Polaris, the Pole Star.")
        else:
            await self.press(b"s", "Right: Polaris, the Pole Star.")
        await self.until(lambda: "Press" in self.row(25), "the continue prompt")
        await self.press(b"\r", "The Pole Star is the brightest star in the night sky.")
        await self.type(tf)
        await self.press(b"\r", "Right, it is false." if tf == "false" else "No, it is false.")
        await self.until(lambda: "Press" in self.row(25), "the continue prompt")
        await self.press(b"\r", "Which letter matches Item")
        self.phase = "matching"
        await self.fault_point("matching")
        await self.type(matching)
        await self.press(b"\r", "Well matched." if matching == "cabd" else "Not quite. The right letters")
        await self.until(lambda: "Press" in self.row(25), "the continue prompt")
        await self.press(b"\r", "Clear skies!", "Press")
        self.phase = "good night"
        await self.press(b"\r", "Score =", "to continue.")
        text = self.text()
        if not re.search(r"Number Correct  =  +%d\b" % right, text) or not re.search(r"Number Questions =  +3\b", text):
            self.errors.append("run %d (NIGHTSKY %s): the summary is not %d of 3:\n%s" % (self.run, ways, right, text))
        self.phase = "recorded"
        self.run += 1

    async def live(self):
        try:
            await self.w.go.wait()
            self.generation = self.w.generation
            again = "sign in"  # how to (come back): "start again" or "sign in"
            tries = 0
            while True:
                more = self.run < self.plan["runs"] or (self.w.deadline and time.time() < self.w.deadline)
                if not more and not again:
                    break
                sky = is_sky_run(self.run, self.w.nightsky)
                ways = sky_ways(self.run, self.student) if sky else self.plan["ways"][self.run % len(self.plan["ways"])]
                try:
                    if again:
                        await self.come_back(again)
                        again, tries = None, 0
                    if not more:
                        continue
                    await (self.nightsky(ways) if sky else self.lesson(ways))
                    self.w.say({"event": "run", "student": self.student})
                except Lost as lost:
                    tries += 1
                    if tries > 10:
                        raise Failed("could not come back after %d tries (%s)" % (tries, lost))
                    again = self.lost(lost, again)
        except Failed as failed:
            self.errors.append("run %d at %s: %s" % (self.run, self.phase, failed))
        except Exception as e:  # noqa: BLE001
            self.errors.append("run %d at %s: %r" % (self.run, self.phase, e))
        finally:
            if self.ws:
                self.ws.transport.abort()

    def lost(self, lost, again):
        """What the page does after its WebSocket closed."""
        if self.phase == "start" and again == "sign in" and self.w.restarting.is_set():
            return "sign in"
        if self.phase == "recording":
            # Whether the record was written before the program went cannot be seen from here.
            self.doubt.append(self.pending)
            self.phase = "cut off"
        if str(lost).endswith("killed"):
            return "start again"  # the page offers it: a new WebSocket starts the programs afresh
        if self.w.restarting.is_set() or self.w.generation > self.generation:
            if again is None:
                self.faults["restart"].append({"run": self.run, "phase": self.phase, "close": lost.code})
            return "sign in"
        self.errors.append("run %d at %s: closed %s without a fault" % (self.run, self.phase, lost.code))
        return "sign in"

    async def come_back(self, again):
        import websockets.exceptions
        try:
            if self.w.restarting.is_set():
                await self.w.wait_up(self.generation)
            if again == "sign in":
                status, _ = await self.request("GET", "/session", cookie=self.cookie) if self.cookie else (401, None)
                if status == 200 and self.w.generation > self.generation:
                    self.errors.append("the old cookie was still signed in after the restart")
                if status != 200:
                    await self.sign_in()
                    self.signed_at = self.signed_at or time.time()
            await self.open()
            if not getattr(self, "opened_at", None):
                await self.until(lambda: self.active in self.screens, "the first screen")
                self.opened_at = time.time()
        except (OSError, asyncio.TimeoutError, websockets.exceptions.WebSocketException) as e:
            raise Lost(None, "coming back: %r" % e)

    def result(self):
        return {"student": self.student, "totals": self.totals, "doubt": self.doubt, "recorded": self.recorded,
                "runs": self.run, "errors": self.errors, "crossed": self.crossed[:5], "echo": [round(x, 3) for x in self.echo],
                "first": [round(x, 3) for x in self.first], "faults": self.faults, "signed_at": self.signed_at,
                "opened_at": getattr(self, "opened_at", None)}


class Worker:
    def __init__(self, config):
        self.port = config["port"]
        self.origin = "http://127.0.0.1:%d" % self.port
        self.wait = config["wait"]
        self.think = config["think"]
        self.class_size = config["class_size"]
        self.log = config["log"]
        self.nightsky = config["nightsky"]
        self.deadline = None
        self.go = asyncio.Event()
        self.restarting = asyncio.Event()
        self.generation = 0
        self.up = asyncio.Event()
        self.pages = [Page(self, p["student"], p) for p in config["pages"]]
        random.seed(config["seed"])

    def say(self, event):
        sys.stdout.write(json.dumps(event) + "\n")
        sys.stdout.flush()

    async def wait_up(self, generation):
        while self.generation <= generation and self.restarting.is_set():
            self.up.clear()
            await asyncio.wait_for(self.up.wait(), self.wait * 3)

    def programs_of(self, student):
        """The student's programs: the processes under the one ks-web started for the student."""
        started = None
        with open(self.log) as f:
            for line in f:
                found = re.search(r"student %d: KSMENU started \(process (\d+)\)" % student, line)
                if found:
                    started = int(found.group(1))
        if started is None:
            return []
        children = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open("/proc/%s/stat" % entry) as f:
                        parent = int(f.read().rsplit(")", 1)[1].split()[1])
                    children.setdefault(parent, []).append(int(entry))
                except (OSError, ValueError, IndexError):
                    pass
        found, todo = [], [started]
        while todo:
            pid = todo.pop()
            try:
                with open("/proc/%d/comm" % pid) as f:
                    if f.read().strip() in PROGRAM_NAMES:
                        found.append(pid)
            except OSError:
                pass
            todo += children.get(pid, [])
        return found or [started]

    async def commands(self):
        loop = asyncio.get_running_loop()
        reader = asyncio.StreamReader()
        await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)
        while True:
            line = await reader.readline()
            if not line:
                return
            command = json.loads(line)
            if command["do"] == "go":
                self.deadline = command.get("deadline")
                self.go.set()
            elif command["do"] == "restarting":
                self.restarting.set()
                self.say({"event": "restarting"})
            elif command["do"] == "up":
                self.port = command["port"]
                self.generation += 1
                self.restarting.clear()
                self.up.set()

    async def main(self):
        commands = asyncio.ensure_future(self.commands())
        self.say({"event": "ready"})
        await asyncio.gather(*(p.live() for p in self.pages))
        commands.cancel()
        self.say({"event": "done", "pages": [p.result() for p in self.pages]})


# -- the conductor -------------------------------------------------------------------------------

def mbf_double(b):
    if b[7] == 0:
        return 0.0
    mantissa = int.from_bytes(b[0:7], "little") & ~(1 << 55)
    value = (1 + mantissa / float(1 << 55)) * 2.0 ** (b[7] - 129)
    return -value if b[6] & 0x80 else value


def read_records(data):
    """The record file: the count and each student's record, or a sentence saying what is wrong."""
    if len(data) % RECORD or len(data) < RECORD:
        return None, "the file is %d bytes, not whole records" % len(data)
    count = mbf_double(data[0:8])
    if count != int(count) or (int(count) + 1) * RECORD > len(data):
        return None, "the count %r does not fit the file's %d records" % (count, len(data) // RECORD)
    students = {}
    for r in range(1, int(count) + 1):
        rec = data[r * RECORD:(r + 1) * RECORD]
        number = mbf_double(rec[0:8])
        if number in students:
            return None, "student %r is in the file twice" % number
        students[int(number)] = {"date": rec[8:18], "totals": list(struct.unpack("<17h", rec[18:52])), "text": rec[52:72]}
    return students, None


def memory_mb(pid, name):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(name + ":"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return 0.0


def cpu_ticks(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except OSError:
        return 0


def available_gb():
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemAvailable:"):
                return int(line.split()[1]) / 1024.0 / 1024.0
    return 0.0


def percentile(values, p):
    if not values:
        return float("nan")
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p / 100.0 * (len(values) - 1))))]


def slope(samples):
    """Least squares: MB per minute over (seconds, MB) samples."""
    if len(samples) < 2:
        return 0.0
    n = len(samples)
    mx = sum(t for t, _ in samples) / n
    my = sum(m for _, m in samples) / n
    sxx = sum((t - mx) ** 2 for t, _ in samples)
    if sxx == 0:
        return 0.0
    return 60.0 * sum((t - mx) * (m - my) for t, m in samples) / sxx


class Server:
    def __init__(self, program, root, log):
        self.program, self.root, self.log = program, root, log
        self.process = None
        self.port = 0
        self.generation = -1

    def start(self):
        command = [self.program, "--classroom", self.root, "--listen", "127.0.0.1:%d" % self.port]
        # A ks-web that refuses to serve as root unless told is told so when the load runs as root.
        if os.geteuid() == 0 and "--allow-root" in subprocess.run([self.program, "--help"], capture_output=True, text=True).stdout:
            command.append("--allow-root")
        with open(self.log, "a") as err:
            self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=err, text=True)
        line = self.process.stdout.readline()
        found = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
        if not found:
            raise RuntimeError("ks-web did not start: %r (see %s)" % (line, self.log))
        self.port = int(found.group(1))
        self.generation += 1

    def stop(self, wait):
        """SIGTERM, as systemd stops it; the time it took, or None when it had to be killed."""
        began = time.perf_counter()
        self.process.terminate()
        try:
            self.process.wait(wait)
            return time.perf_counter() - began
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None


def make_classroom(build, folder, pages):
    root = os.path.join(folder, "class")
    passfile = os.path.join(folder, "pass")
    with open(passfile, "w") as f:
        f.write(PASSPHRASE + "\n")
    subprocess.run([os.path.join(build, "ks-setup"), "--classroom", root, "--bin", build, "--courses",
                    os.path.join(build, "courses"), "--passphrase-file", passfile], check=True, stdout=subprocess.DEVNULL)
    roster = os.path.join(folder, "class.roster")
    with open(roster, "w") as f:
        for i in range(pages):
            f.write("%d Student %d\n" % (FIRST_STUDENT + i, i + 1))
    subprocess.run([os.path.join(build, "ks-roster"), roster, os.path.join(root, "course", RECORD_FILE)],
                   check=True, stdout=subprocess.DEVNULL)
    conf = os.path.join(root, "classroom.conf")
    with open(conf) as f:
        text = f.read()
    for name, value in [("sign_in_tries", pages + 10), ("max_sessions", pages + 10)]:
        text = re.sub(r"^%s = .*$" % name, "%s = %d" % (name, value), text, flags=re.M)
    with open(conf, "w") as f:
        f.write(text)
    return root


def plans(args, rng):
    students = [FIRST_STUDENT + i for i in range(args.pages)]
    ways = [(q, tf) for q in QUESTION_WAYS for tf in TRUE_FALSE_WAYS]
    pages = []
    for i, student in enumerate(students):
        # Every way of answering is taken by someone; each page's own order.
        own = ways[i % len(ways):] + ways[:i % len(ways)]
        rng.shuffle(own[1:])
        pages.append({"student": student, "runs": args.lessons, "ways": own, "kill": None, "drop": []})
    # In a soak the faults are spread over it (a lesson takes some ten seconds).
    runs = max(args.lessons, args.soak // 10)
    for page in rng.sample(pages, min(args.kill, len(pages))):
        page["kill"] = rng.randrange(runs)
        page["kill_step"] = rng.choice(fault_steps(page["kill"], page["student"], args.nightsky, True))
    for page in rng.sample(pages, min(args.drop, len(pages))):
        run = rng.randrange(runs)
        page["drop"].append((run, rng.choice(fault_steps(run, page["student"], args.nightsky, False))))
    return pages


async def conduct(args, build, root, log):
    server = Server(args.ks_web or os.path.join(build, "ks-web"), root, log)
    server.start()
    record_path = os.path.join(root, "course", RECORD_FILE)
    with open(record_path, "rb") as f:
        before, trouble = read_records(f.read())
    assert before is not None, trouble
    rng = random.Random(args.seed)
    page_plans = plans(args, rng)
    per = (len(page_plans) + args.workers - 1) // args.workers
    workers = []
    for n in range(args.workers):
        mine = page_plans[n * per:(n + 1) * per]
        if not mine:
            continue
        config = {"port": server.port, "wait": args.wait, "nightsky": args.nightsky, "think": args.think, "class_size": args.pages, "log": log,
                  "pages": mine, "seed": args.seed + n}
        process = await asyncio.create_subprocess_exec(sys.executable, os.path.abspath(__file__), "--worker", json.dumps(config),
                                                       stdin=asyncio.subprocess.PIPE, stdout=asyncio.subprocess.PIPE,
                                                       limit=1 << 30)
        workers.append(process)
    events = asyncio.Queue()

    async def listen(process):
        while True:
            line = await process.stdout.readline()
            if not line:
                await events.put({"event": "gone"})
                return
            await events.put(json.loads(line))

    for process in workers:
        asyncio.ensure_future(listen(process))

    def tell(command):
        for process in workers:
            process.stdin.write((json.dumps(command) + "\n").encode())

    ready = 0
    while ready < len(workers):
        if (await events.get())["event"] == "ready":
            ready += 1
    rss = []  # (seconds since go, MB)
    cpu = []
    began = time.time()
    deadline = began + args.soak if args.soak else None
    tell({"do": "go", "deadline": deadline})
    ticks_at_go = cpu_ticks(server.process.pid)
    cpu_spent = 0
    results = []
    done = 0
    runs = 0
    restart = {"wanted": args.restart, "at": max(1, args.pages // 2)}
    restart_report = None
    limit = began + args.timeout

    async def sample():
        while True:
            rss.append((time.time() - began, memory_mb(server.process.pid, "VmRSS"), server.generation, cpu_ticks(server.process.pid)))
            await asyncio.sleep(1)

    sampler = asyncio.ensure_future(sample())
    while done < len(workers):
        try:
            event = await asyncio.wait_for(events.get(), max(1, limit - time.time()))
        except asyncio.TimeoutError:
            raise Failed("the load did not end within --timeout %d s" % args.timeout)
        if event["event"] == "done":
            results += event["pages"]
        elif event["event"] == "gone":
            done += 1
        elif event["event"] == "run":
            runs += 1
            if restart["wanted"] and runs >= restart["at"]:
                restart["wanted"] = False
                restart_report = await restart_server(server, tell, events, workers, record_path, args, results)
                cpu_spent += restart_report["ticks"] - ticks_at_go
                done += restart_report["gone"]
                ticks_at_go = restart_report["ticks_at_start"]
    walked = time.time() - began
    cpu_spent += cpu_ticks(server.process.pid) - ticks_at_go
    sampler.cancel()
    rss_end = memory_mb(server.process.pid, "VmRSS")
    hwm = memory_mb(server.process.pid, "VmHWM")
    for process in workers:
        process.stdin.close()
        await process.wait()
    stopped = server.stop(args.wait)
    with open(record_path, "rb") as f:
        after, trouble = read_records(f.read())
    return report(args, before, after, trouble, results, rss, rss_end, hwm, cpu_spent, walked, began, restart_report, stopped)


async def restart_server(server, tell, events, workers, record_path, args, results):
    """ks-web stopped (as systemd stops it) with the class in the middle of its lessons, the
    record file read while nothing runs, and a new ks-web on the same port."""
    tell({"do": "restarting"})
    acks = gone = 0
    while acks < len(workers):
        event = await events.get()
        if event["event"] == "restarting":
            acks += 1
        elif event["event"] == "done":
            results += event["pages"]
        elif event["event"] == "gone":
            acks += 1
            gone += 1
    ticks = cpu_ticks(server.process.pid)
    logged = os.path.getsize(server.log)
    took = await asyncio.get_running_loop().run_in_executor(None, server.stop, args.wait)
    with open(record_path, "rb") as f:
        _, trouble = read_records(f.read())
    with open(server.log) as f:
        f.seek(logged)
        stopping = f.read()
    server.start()
    tell({"do": "up", "port": server.port})
    return {"stopped in": took, "record file": trouble or "whole", "ticks": ticks, "ticks_at_start": cpu_ticks(server.process.pid),
            "gone": gone, "ended": len(re.findall(r"the programs ended \(status", stopping)),
            "termed": len(re.findall(r"the program did not end: SIGTERM", stopping)),
            "slow": [int(n) for n in re.findall(r"student (\d+): the program did not end: SIGTERM", stopping)],
            "killed": len(re.findall(r"the program did not end: SIGKILL", stopping))}


def report(args, before, after, trouble, results, rss, rss_end, hwm, cpu_spent, walked, began, restart, stopped):
    failures = []
    results.sort(key=lambda r: r["student"])
    if len(results) != args.pages:
        failures.append("%d of %d pages reported" % (len(results), args.pages))
    for r in results:
        for e in r["errors"]:
            failures.append("student %d: %s" % (r["student"], e))
        if r["crossed"]:
            failures.append("student %d saw another student's screen: %s" % (r["student"], r["crossed"]))
    if after is None:
        failures.append("the record file at the end: " + trouble)
    else:
        if sorted(after) != sorted(before):
            failures.append("the record file holds other students than before")
        today = time.strftime("%m-%d-%Y").encode()
        in_doubt = 0
        for r in results:
            number = r["student"]
            was, now = before.get(number), after.get(number)
            if not was or not now:
                continue
            expected = [was["totals"][i] + r["totals"][i + 1] for i in range(17)]
            possible = [expected]
            for counts in r["doubt"]:
                possible += [[p[i] + counts.get(str(i + 1), 0) for i in range(17)] for p in possible]
            if now["totals"] not in possible:
                failures.append("student %d: the record holds %s, the page finished %d lessons that make %s"
                                % (number, now["totals"], r["recorded"], expected))
            elif now["totals"] != expected:
                in_doubt += 1
            if now["text"] != was["text"]:
                failures.append("student %d: the record's text changed: %r" % (number, now["text"]))
            if now["totals"] != was["totals"] and now["date"] != today:
                failures.append("student %d: the record's date is %r" % (number, now["date"]))
    recorded = sum(r["recorded"] for r in results)
    echo = [x for r in results for x in r["echo"]]
    first = [x for r in results for x in r["first"]]
    signed = [r["signed_at"] for r in results if r["signed_at"]]
    opened = [r["opened_at"] for r in results if r.get("opened_at")]
    print("ks-web, a class of %d pages on %s (%d workers, think %.2f-%.2f s between keys)"
          % (args.pages, "THEMOON and NIGHTSKY" if args.nightsky else "THEMOON", args.workers, args.think[0], args.think[1]))
    if signed:
        print("  sign-in of all at once: the last answered after %.2f s; every page on its first screen after %.2f s"
              % (max(signed) - began, (max(opened) - began) if opened else float("nan")))
    print("  lessons taken: %d, %d of them THEMOON's, recorded, in %.1f s; record file %s; every record exactly once: %s%s"
          % (sum(r["runs"] for r in results), recorded, walked, "whole" if after is not None else "NOT whole",
             "no" if any("the record holds" in f for f in failures) else "yes",
             " (%d cut off while recording, found written or not, never half)" % in_doubt if after is not None and in_doubt else ""))
    print("  key to screen, typed character to its echo: p50 %.2f ms, p99 %.2f ms, max %.2f ms (%d keys; goal p99 < 20 ms)"
          % (percentile(echo, 50), percentile(echo, 99), max(echo) if echo else float("nan"), len(echo)))
    print("  any key to the next screen: p50 %.2f ms, p99 %.2f ms (%d keys)" % (percentile(first, 50), percentile(first, 99), len(first)))
    # The walk alone, without the sign-ins' hashing: from the first sample after every page was
    # on its screens to the last, of one ks-web.
    keys_per_second = (len(first) + len(echo)) / walked
    walking = [(t, k) for t, _, g, k in rss if g == 0 and opened and t >= max(opened) - began + 1]
    if len(walking) >= 2 and walking[-1][0] > walking[0][0]:
        core = (walking[-1][1] - walking[0][1]) / TICKS / (walking[-1][0] - walking[0][0])
        print("  ks-web's processor time: %.1f s in all, %.1f s of it until every page was in; in the lessons %.1f %% of a core, "
              "%.3f ms per key (%.0f keys/s)" % (cpu_spent / TICKS, (walking[0][1] - rss[0][3]) / TICKS, 100 * core,
                                                 1000 * core / keys_per_second, keys_per_second))
    else:
        print("  ks-web's processor time: %.1f s in %.1f s" % (cpu_spent / TICKS, walked))
    # The memory of the last ks-web, from when the class is in its lessons.
    last = max(g for _, _, g, _ in rss) if rss else 0
    samples = [(t, m) for t, m, g, _ in rss if g == last and m > 0]
    if samples:
        warm = samples[0][0] + min(60.0, (samples[-1][0] - samples[0][0]) / 4)
        settled = [(t, m) for t, m in samples if t >= warm] or samples
        growth = slope(settled)
        first = [m for _, m, g, _ in rss if g == 0 and m > 0]
        print("  ks-web resident: start %.1f MB, %.1f MB when the class was in, end %.1f MB, peak %.1f MB; slope %+.3f MB/min over %.0f s"
              % (first[0] if first else 0, settled[0][1], rss_end, hwm, growth, settled[-1][0] - settled[0][0]))
        series = settled[::max(1, len(settled) // 10)]
        print("  resident over time: " + ", ".join("%.0f s %.1f MB" % (t, m) for t, m in series))
        if args.soak and growth * (settled[-1][0] - settled[0][0]) / 60.0 > max(5.0, 0.1 * settled[0][1]):
            failures.append("ks-web's memory grew %.1f MB/min in the soak" % growth)
    kills = [k for r in results for k in r["faults"]["kill"]]
    drops = [d for r in results for d in r["faults"]["drop"]]
    if args.kill:
        codes = sorted(set(k["close"] for k in kills))
        print("  SIGKILL of %d programs: pages closed with %s, every one started again and finished its lessons: %s"
              % (len(kills), codes, "yes" if len(kills) == args.kill and not failures else "no"))
        if len(kills) != args.kill:
            failures.append("%d of %d kills were made" % (len(kills), args.kill))
        for k in kills:
            if k["close"] != 4004:  # "the program stopped unexpectedly"
                failures.append("a killed program's page was closed with %s" % k["close"])
    if args.drop:
        print("  %d WebSockets dropped and opened again: %d back on the screen they left"
              % (len(drops), sum(1 for d in drops if d["same screen"])))
        if len(drops) != args.drop:
            failures.append("%d of %d drops were made" % (len(drops), args.drop))
    if args.restart:
        if restart:
            resumed = sum(1 for r in results if r["faults"]["restart"])
            print("  ks-web restarted: stopped in %s s, %d programs ended (%d of them told again with SIGTERM, %d killed); "
                  "record file %s; %d pages cut off and signed in afresh"
                  % ("%.2f" % restart["stopped in"] if restart["stopped in"] is not None else "(killed)", restart["ended"],
                     restart["termed"], restart["killed"], restart["record file"], resumed))
            for number in restart["slow"]:
                where = [f for r in results if r["student"] == number for f in r["faults"]["restart"]]
                print("    student %d's program was told again: the page was at %s" % (number, where[0]["phase"] if where else "?"))
            # A program that does not end when told twice is stopped short of tidying up.
            if restart["killed"]:
                failures.append("%d programs had to be killed when ks-web stopped" % restart["killed"])
            if restart["record file"] != "whole":
                failures.append("the record file after the restart: " + restart["record file"])
            if restart["stopped in"] is None:
                failures.append("ks-web did not stop on SIGTERM")
        else:
            failures.append("the restart was not made")
    if stopped is None:
        failures.append("ks-web did not stop on SIGTERM at the end")
    for f in failures[:40]:
        print("FAILED: " + f)
    if len(failures) > 40:
        print("FAILED: ... and %d more" % (len(failures) - 40))
    return 1 if failures else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--worker":
        worker = Worker(json.loads(sys.argv[2]))
        asyncio.run(worker.main())
        return 0
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0], formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="the build folder (ks-web, ks-setup, ks-roster, the courses)")
    parser.add_argument("--pages", type=int, default=200)
    parser.add_argument("--lessons", type=int, default=3, help="lessons each page finishes (at least; 0: sign in only)")
    parser.add_argument("--themoon-only", dest="nightsky", action="store_false",
                        help="THEMOON alone, not NIGHTSKY between two of its runs")
    parser.add_argument("--soak", type=int, default=0, help="seconds the pages walk on after that")
    parser.add_argument("--kill", type=int, default=0)
    parser.add_argument("--drop", type=int, default=0)
    parser.add_argument("--restart", action="store_true")
    parser.add_argument("--think", type=float, nargs=2, default=(0.05, 0.25), metavar=("MIN", "MAX"),
                        help="seconds between two keys of a page (0 0: none)")
    parser.add_argument("--workers", type=int, default=0, help="client processes (default: one per 50 pages)")
    parser.add_argument("--wait", type=int, default=60, help="seconds a page waits for a screen before it fails")
    parser.add_argument("--timeout", type=int, default=900, help="seconds the whole load may take")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--ks-web", help="another ks-web to serve the class (to compare two)")
    parser.add_argument("--force", action="store_true", help="run more than 50 pages with less than 8 GB available")
    args = parser.parse_args()
    args.workers = args.workers or max(1, (args.pages + 49) // 50)
    if args.pages > 50 and available_gb() < 8 and not args.force:
        print("web_load: %.1f GB available, fewer than the 8 GB %d pages need: not run" % (available_gb(), args.pages))
        return 2
    build = os.path.abspath(args.build)
    folder = tempfile.mkdtemp(prefix="ks-web-load-")
    try:
        root = make_classroom(build, folder, args.pages)
        log = os.path.join(folder, "ks-web.log")
        status = asyncio.run(conduct(args, build, root, log))
        # KS_KEEP=1 keeps the classroom and ks-web's log of a load that failed, KS_KEEP=always any.
        if (status or os.environ.get("KS_KEEP") == "always") and os.environ.get("KS_KEEP"):
            print("kept", folder)
            folder = None
        return status
    finally:
        if folder:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
