#!/usr/bin/python3
"""Past one machine. Two ks-web on one classroom folder, as two servers on a shared file system
behind a proxy: students on both take the registered lesson THEMOON at once with the real KSMENU
and KSPLAY, and the record file holds each finished lesson exactly once; a student signed in on
one server is refused on the other until that session ends, and a first sign-in on both at once
makes the student's machine once. Behind a proxy that serves HTTPS: the cookie is Secure, and the
refused sign-ins count per student computer as the named proxy reports it, never as a header
from anyone else says.
Usage: two_servers_test.py BUILD-FOLDER [unittest arguments]"""
import asyncio
import datetime
import fcntl
import http.client
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

import websockets
import websockets.exceptions

BUILD = os.path.abspath(sys.argv.pop(1))
PASSPHRASE = "owls-at-midnight"
WAIT = 30  # seconds: how long an awaited screen may take before the test fails
RECORD = 72
SCREEN, KEY = 4, 8
ELSEWHERE = (b"You are signed in on another server of this classroom. "
             b"Sign out there, or wait until that session ends, then try again.")
ROSTER = {"1001": "Robin Fairweather", "1002": "Sam Oakley", "1003": "Jo Marsh", "1004": "Ash Brook"}
# What one THEMOON answered right adds to a student's totals (counter: amount): the questions
# right at the first try, the lesson itself (counter 5) ...
ONE_LESSON = {1: 1, 2: 1, 4: 2, 5: 1, 6: 1, 15: 1}


def key(data):
    return struct.pack("<BBH", KEY, 0, len(data)) + data


def screen_text(msg):
    """The rows of a Screen message as text (code page 437's printable ASCII)."""
    width, cells = msg[5], msg[13:]
    return ["".join(chr(cells[2 * (row * 80 + col)]) if 32 <= cells[2 * (row * 80 + col)] < 127 else " "
                    for col in range(width)) for row in range(25)]


def make_classroom(folder, **conf):
    """A classroom made by ks-setup in `folder`, with these keys of classroom.conf set."""
    root = os.path.join(folder, "class")
    passfile = os.path.join(folder, "pass")
    with open(passfile, "w") as f:
        f.write(PASSPHRASE + "\n")
    subprocess.run([os.path.join(BUILD, "ks-setup"), "--classroom", root, "--bin", BUILD,
                    "--courses", os.path.join(BUILD, "courses"), "--passphrase-file", passfile],
                   check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(root, "classroom.conf"), "a") as f:
        f.writelines("%s = %s\n" % entry for entry in conf.items())
    return root


class Server:
    """One ks-web of the classroom."""

    def __init__(self, root, log, origin=None):
        self.log = open(log, "w+")
        self.process = subprocess.Popen([os.path.join(BUILD, "ks-web"), "--classroom", root, "--listen", "127.0.0.1:0", "--allow-root"],
                                        stdout=subprocess.PIPE, stderr=self.log, text=True)
        found = re.search(r"http://127\.0\.0\.1:(\d+)/", self.process.stdout.readline())
        if not found:
            raise RuntimeError("ks-web did not start")
        self.port = int(found.group(1))
        self.origin = origin or "http://127.0.0.1:%d" % self.port

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(WAIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
        self.process.stdout.close()
        self.log.close()

    def logged(self):
        with open(self.log.name) as f:
            return f.read()

    def post(self, path, body="", token=None, headers=None, forwarded=()):
        """A POST; `forwarded`: X-Forwarded-For header lines, in order."""
        headers = dict(headers or {}, **{"Content-Type": "application/x-www-form-urlencoded", "Origin": self.origin})
        if token:
            headers["Cookie"] = "ks_session=" + token
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=WAIT)
        connection.putrequest("POST", path)
        for name, value in list(headers.items()) + [("X-Forwarded-For", line) for line in forwarded]:
            connection.putheader(name, value)
        connection.putheader("Content-Length", str(len(body)))
        connection.endheaders(body.encode())
        response = connection.getresponse()
        self.cookie = response.getheader("Set-Cookie", "")
        found = re.match(r"ks_session=([A-Za-z0-9_-]+);", self.cookie)
        answer = (response.status, found.group(1) if found else None, response.read())
        connection.close()
        return answer

    def sign_in(self, student, passphrase=PASSPHRASE, *forwarded):
        return self.post("/signin", "student=%s&passphrase=%s" % (student, passphrase), forwarded=forwarded)

    def sign_out(self, token):
        return self.post("/signout", token=token)[0]

    async def page(self, token, path="/ws"):
        return await websockets.connect("ws://127.0.0.1:%d%s" % (self.port, path), origin=self.origin,
                                        extra_headers={"Cookie": "ks_session=" + token}, max_size=None,
                                        open_timeout=WAIT)


async def until(ws, text, prompt=False):
    """Waits for a screen that shows `text` (and the continue prompt, before which the presenter
    takes no key typed ahead); fails with the last screen seen."""
    rows = []
    try:
        while True:
            msg = await asyncio.wait_for(ws.recv(), WAIT)
            if msg[0] == SCREEN:
                rows = screen_text(msg)
                if any(text in row for row in rows) and (not prompt or any("Press" in row for row in rows)):
                    return
    except (asyncio.TimeoutError, websockets.exceptions.ConnectionClosed) as e:
        raise AssertionError("no screen showed %r (%r); the last:\n%s" % (text, e, "\n".join(r.rstrip() for r in rows)))


async def press(ws, *keys):
    for k in keys:
        if isinstance(k, str):
            for c in k.encode():
                await ws.send(key(bytes([c])))
        else:
            await ws.send(key(k))


ENTER, RIGHT = b"\r", b"\x00\x4d"


async def take_themoon(server, student):
    """Signs in, takes THEMOON with every answer right, and signs out once KSMENU is back."""
    status, token, text = await asyncio.to_thread(server.sign_in, student)
    assert status == 204, (student, status, text)
    ws = await server.page(token)
    road = [("Version 2.00", False, [ENTER]), ("Kestrune Main Menu", False, ["1"]), ("Presenter Program", False, [ENTER]),
            ("NIGHTSKY   THEMOON", False, [RIGHT, ENTER]), ("You have chosen THEMOON", False, [ENTER]),
            ("student number:", False, [student, ENTER]), ("The Moon and Its Phases", True, [ENTER]),
            ("What is it?", False, ["waxing", ENTER]), ("Right: a waxing moon.", True, [ENTER]),
            ("True or false?", False, ["yes", ENTER]), ("True. At full moon", True, [ENTER]), ("Good night!", True, [ENTER]),
            ("Score =  100  %", True, [ENTER])]
    for shown, prompt, keys in road:
        await until(ws, shown, prompt)
        await press(ws, *keys)
    await until(ws, "Presenter Program")
    assert await asyncio.to_thread(server.sign_out, token) == 204
    await ws.close()


class TwoServers(unittest.IsolatedAsyncioTestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="ks-web-two-")
        self.root = make_classroom(self.folder)
        roster = os.path.join(self.folder, "roster")
        with open(roster, "w") as f:
            f.writelines("%s %s\n" % entry for entry in ROSTER.items())
        self.records = os.path.join(self.root, "course", "SKYCLASS")
        subprocess.run([os.path.join(BUILD, "ks-roster"), roster, self.records], check=True, stdout=subprocess.DEVNULL)
        self.servers = [Server(self.root, os.path.join(self.folder, "ks-web-%s.err" % name)) for name in "ab"]

    def tearDown(self):
        for server in self.servers:
            server.stop()
        if os.environ.get("KS_KEEP"):
            print("kept", self.folder)
        else:
            shutil.rmtree(self.folder, ignore_errors=True)

    def students(self):
        return sorted(n for n in os.listdir(os.path.join(self.root, "students")) if not n.startswith("."))

    async def test_a_first_sign_in_on_both_servers_at_once_makes_one_machine(self):
        a, b = self.servers
        answers = await asyncio.gather(*(asyncio.to_thread(server.sign_in, "1004") for server in (a, b)))
        self.assertEqual(sorted((status, text) for status, _, text in answers), [(204, b""), (409, ELSEWHERE)])
        self.assertEqual(self.students(), ["1004"])
        # The machine is the template whole, with the student's lines added to machine.conf.
        machine, template = os.path.join(self.root, "students", "1004"), os.path.join(self.root, "machine")
        for folder, _, files in os.walk(template):
            made = os.path.join(machine, os.path.relpath(folder, template))
            self.assertEqual(sorted(os.listdir(made)), sorted(os.listdir(folder)))
        with open(os.path.join(template, "machine.conf")) as t, open(os.path.join(machine, "machine.conf")) as m:
            conf, base = m.read(), t.read()
        self.assertTrue(conf.startswith(base) and "drive.B = ../../course\n" in conf[len(base):])
        # Signed out where it was signed in, the student may sign in on the other server.
        winner, loser = (a, b) if answers[0][0] == 204 else (b, a)
        self.assertEqual(winner.sign_out(answers[0 if winner is a else 1][1]), 204)
        status, token, _ = loser.sign_in("1004")
        self.assertEqual(status, 204)
        self.assertEqual(winner.sign_in("1004")[:3:2], (409, ELSEWHERE))
        self.assertEqual(loser.sign_out(token), 204)

    async def test_the_instructors_machine_runs_on_one_server_at_a_time(self):
        a, b = self.servers
        subprocess.run([os.path.join(BUILD, "ks-web"), "--classroom", self.root, "--set-instructor-password"],
                       input="teach-the-moon\n", text=True, check=True, stdout=subprocess.DEVNULL)
        tokens = [server.post("/instructor/signin", "password=teach-the-moon")[1] for server in (a, b)]
        ws = await a.page(tokens[0], "/instructor/ws")
        await until(ws, "Version 2.00")
        with self.assertRaises(websockets.exceptions.InvalidStatusCode) as refused:
            await b.page(tokens[1], "/instructor/ws")
        self.assertEqual(refused.exception.status_code, 409)
        # Signed out on the first, its programs end; then the other server may run the machine.
        self.assertEqual(a.post("/instructor/signout", token=tokens[0])[0], 204)
        await ws.close()
        for _ in range(WAIT * 10):
            if "ks-web: instructor: the programs ended" in a.logged():
                break
            await asyncio.sleep(0.1)
        ws = await b.page(tokens[1], "/instructor/ws")
        await until(ws, "Version 2.00")
        await ws.close()

    async def test_a_change_of_classroom_conf_waits_for_another_in_progress(self):
        # Another server holds classroom.conf for a change of its own; the instructor's password
        # set here waits for it, and then both changes are there.
        conf, lock_file = os.path.join(self.root, "classroom.conf"), os.path.join(self.root, ".classroom.conf.lock")
        with open(lock_file, "a+") as held:
            fcntl.lockf(held, fcntl.LOCK_EX)
            setting = subprocess.Popen([os.path.join(BUILD, "ks-web"), "--classroom", self.root, "--set-instructor-password"],
                                       stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
            setting.stdin.write("teach-the-moon\n")
            setting.stdin.close()
            inode = os.stat(lock_file).st_ino
            waiting = False
            for _ in range(WAIT * 10):  # until the kernel lists its lock as waiting for ours
                with open("/proc/locks") as f:
                    waiting = any("->" in line and (":%d " % inode) in line for line in f)
                if waiting or setting.poll() is not None:
                    break
                await asyncio.sleep(0.1)
            self.assertTrue(waiting, "ks-web changed classroom.conf while another change was in progress")
            with open(conf) as f:
                text = f.read()
            with open(conf, "w") as f:
                f.write(re.sub(r"^idle_seconds = .*$", "idle_seconds = 77", text, flags=re.M))
        self.assertEqual(setting.wait(WAIT), 0)
        with open(conf) as f:
            text = f.read()
        self.assertIn("\nidle_seconds = 77\n", text)
        self.assertRegex(text, r"\ninstructor_password = \$argon2id\$")

    async def test_lessons_on_both_servers_land_in_the_record_file_once_each(self):
        a, b = self.servers
        with open(self.records, "rb") as f:
            before = f.read()
        await asyncio.gather(take_themoon(a, "1001"), take_themoon(a, "1002"),
                             take_themoon(b, "1003"), take_themoon(b, "1004"))
        # 1001 again, now on the other server: while a page of it runs on the first, it is refused.
        status, token, _ = a.sign_in("1001")
        self.assertEqual(status, 204)
        ws = await a.page(token)
        await until(ws, "Version 2.00")
        self.assertEqual(b.sign_in("1001")[:3:2], (409, ELSEWHERE))
        self.assertIn("student 1001 is signed in on another server", b.logged())
        self.assertEqual(a.sign_out(token), 204)
        await ws.close()
        # Its program ends as Ctrl-C ends it; then the machine is the other server's to run.
        for _ in range(WAIT * 10):
            if a.logged().count("student 1001: the programs ended") == 2:
                break
            await asyncio.sleep(0.1)
        await take_themoon(b, "1001")

        with open(self.records, "rb") as f:
            after = f.read()
        self.assertEqual(len(after), len(before))
        self.assertEqual(after[:RECORD], before[:RECORD])  # the header record: the count of students
        today = datetime.date.today().strftime("%m-%d-%Y").encode()
        lessons = {"1001": 2, "1002": 1, "1003": 1, "1004": 1}
        for number, (student, name) in enumerate(ROSTER.items(), start=2):
            with self.subTest(student):
                record = after[(number - 1) * RECORD:number * RECORD]
                self.assertEqual(record[:8], before[(number - 1) * RECORD:(number - 1) * RECORD + 8])  # the number
                self.assertEqual(record[8:18], today)
                totals = struct.unpack("<17h", record[18:52])
                wanted = tuple(ONE_LESSON.get(counter, 0) * lessons[student] for counter in range(1, 18))
                self.assertEqual(totals, wanted)
                self.assertEqual(record[52:72], name.encode().ljust(20))


class BehindAProxy(unittest.TestCase):
    ORIGIN = "https://class.example.org"

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="ks-web-proxy-")
        self.servers = []

    def tearDown(self):
        for server in self.servers:
            server.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def serve(self, name, **conf):
        folder = os.path.join(self.folder, name)
        os.mkdir(folder)
        root = make_classroom(folder, origin=self.ORIGIN, sign_in_tries=2, **conf)
        self.servers.append(Server(root, os.path.join(self.folder, name + ".err"), origin=self.ORIGIN))
        return self.servers[-1]

    def test_the_cookie_is_secure_and_sign_ins_count_per_computer_the_proxy_names(self):
        proxied = self.serve("proxied", proxy="10.9.9.9, 127.0.0.1")
        status, _, _ = proxied.sign_in("1001", PASSPHRASE, "192.168.1.7")
        self.assertEqual(status, 204)
        self.assertTrue(proxied.cookie.endswith("; Secure"), proxied.cookie)
        # The browser's own word first, the proxy's after it, on the same line or a line of its own.
        wrong = [proxied.sign_in("1001", "wrong-one", *lines)[0]
                 for lines in [("6.6.6.6, 192.168.1.8",), ("6.6.6.7", "192.168.1.8"), ("192.168.1.8",)]]
        self.assertEqual(wrong, [401, 401, 429])
        self.assertIn("192.168.1.8", proxied.logged())  # the refusals are logged with the computer's address
        # The rest of the class, behind the same proxy, signs in all the same.
        self.assertEqual(proxied.sign_in("1002", PASSPHRASE, "192.168.1.8", "192.168.1.9")[0], 204)

        # With no proxy named, the header is anyone's word and counts for nothing.
        direct = self.serve("direct")
        wrong = [direct.sign_in("1001", "wrong-one", "192.168.1.%d" % n)[0] for n in range(3)]
        self.assertEqual(wrong, [401, 401, 429])
        self.assertEqual(direct.sign_in("1002", PASSPHRASE, "192.168.1.9")[0], 429)


if __name__ == "__main__":
    unittest.main()
