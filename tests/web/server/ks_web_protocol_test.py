#!/usr/bin/python3
"""ks-web at the protocol level, without a browser: sign-in, the WebSocket relay, reconnecting,
taking a session over, and every refusal. The student's program is a stand-in
(fake_program.py) whose messages are known byte for byte, except in the test of the real KSMENU.
Usage: ks_web_protocol_test.py BUILD-FOLDER [unittest arguments]"""
import asyncio
import http.client
import os
import re
import shutil
import ssl
import struct
import subprocess
import sys
import tempfile
import unittest

import websockets
import websockets.exceptions

BUILD = os.path.abspath(sys.argv.pop(1))
HERE = os.path.dirname(os.path.abspath(__file__))
FAKE = os.path.join(HERE, "fake_program.py")
PASSPHRASE = "owls-at-midnight"
FORM = "application/x-www-form-urlencoded"
WAIT = 20  # seconds: how long an awaited event may take before the test fails

HELLO, SCREEN, KEY, CLOSED = 1, 4, 8, 9


def message(kind, body):
    return struct.pack("<BBH", kind, 0, len(body)) + body


def key(text):
    return message(KEY, text)


def screen_text(msg):
    """The rows of a Screen message as text (code page 437's printable ASCII)."""
    width = msg[5]
    cells = msg[13:]
    rows = []
    for row in range(25):
        rows.append("".join(chr(cells[2 * (row * 80 + col)]) if 32 <= cells[2 * (row * 80 + col)] < 127 else " "
                            for col in range(width)).rstrip())
    return rows


class Classroom:
    """A classroom made by ks-setup, served by a ks-web of its own. `fake` is the stand-in for
    KSMENU (True: fake_program.py, False: the real one); `args` and `env` go to ks-web, which
    starts under `wrapper` (a command that runs another, such as setpriv) when one is given."""

    def __init__(self, fake=True, tls=False, prepare=None, args=(), env=None, wrapper=(), **conf):
        self.folder = tempfile.mkdtemp(prefix="ks-web-test-")
        self.tls = tls
        root = os.path.join(self.folder, "class")
        passfile = os.path.join(self.folder, "pass")
        with open(passfile, "w") as f:
            f.write(PASSPHRASE + "\n")
        subprocess.run([os.path.join(BUILD, "ks-setup"), "--classroom", root, "--bin", BUILD,
                        "--courses", os.path.join(BUILD, "courses"), "--passphrase-file", passfile],
                       check=True, stdout=subprocess.DEVNULL)
        self.root = root
        if fake:
            menu = os.path.join(root, "machine", "A", "KSMENU.EXE")
            os.remove(menu)
            os.symlink(FAKE if fake is True else fake, menu)
        conf.setdefault("sign_in_tries", 1000)
        path = os.path.join(root, "classroom.conf")
        with open(path) as f:
            text = f.read()
        for name, value in conf.items():
            text = re.sub(r"^%s = .*$" % name, "%s = %s" % (name, value), text, flags=re.M)
        with open(path, "w") as f:
            f.write(text)
        if prepare:
            prepare(root)  # what the test sets up in the folder before ks-web reads it
        self.log = open(os.path.join(self.folder, "ks-web.err"), "w+")
        # The tests run as root on CI and on the build machines.
        command = [*wrapper, os.path.join(BUILD, "ks-web"), "--classroom", root, "--listen", "127.0.0.1:0", "--allow-root", *args]
        scheme = "http"
        if tls:
            cert, key_file = os.path.join(self.folder, "cert.pem"), os.path.join(self.folder, "key.pem")
            subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
                            "-days", "1", "-keyout", key_file, "-out", cert], check=True, capture_output=True)
            command += ["--tls-cert", cert, "--tls-key", key_file]
            scheme = "https"
            self.context = ssl.create_default_context(cafile=cert)
            self.context.check_hostname = False
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=self.log, text=True, env=env)
        line = self.process.stdout.readline()
        found = re.search(scheme + r"://127\.0\.0\.1:(\d+)/", line)
        if not found:
            raise RuntimeError("ks-web did not start: " + line)
        self.port = int(found.group(1))
        self.origin = "%s://127.0.0.1:%d" % (scheme, self.port)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(WAIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
        self.log.close()
        if os.environ.get("KS_KEEP"):
            print("kept", self.folder)
        else:
            shutil.rmtree(self.folder, ignore_errors=True)

    def request(self, method, path, body=None, headers=None):
        if self.tls:
            connection = http.client.HTTPSConnection("127.0.0.1", self.port, timeout=WAIT, context=self.context)
        else:
            connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=WAIT)
        connection.request(method, path, body=body, headers=headers or {})
        response = connection.getresponse()
        answer = (response.status, dict(response.getheaders()), response.read())
        connection.close()
        return answer

    def sign_in(self, student="1001", passphrase=PASSPHRASE, origin=None):
        body = "student=%s&passphrase=%s" % (student, passphrase)
        headers = {"Content-Type": "application/x-www-form-urlencoded", "Origin": origin or self.origin}
        status, headers, text = self.request("POST", "/signin", body, headers)
        cookie = headers.get("Set-Cookie", "")
        found = re.match(r"ks_session=([A-Za-z0-9_-]+);", cookie)
        return status, (found.group(1) if found else None), text, cookie

    def students(self):
        return sorted(n for n in os.listdir(os.path.join(self.root, "students")) if not n.startswith("."))

    def machine(self, student):
        return os.path.join(self.root, "students", student)

    async def page(self, token, origin=None):
        return await websockets.connect("%s://127.0.0.1:%d/ws" % ("wss" if self.tls else "ws", self.port),
                                        ssl=self.context if self.tls else None, origin=origin or self.origin,
                                        extra_headers={"Cookie": "ks_session=" + token} if token else {},
                                        max_size=None, open_timeout=WAIT)


async def receive(ws):
    return await asyncio.wait_for(ws.recv(), WAIT)


async def closed_with(ws):
    try:
        while True:
            await asyncio.wait_for(ws.recv(), WAIT)
    except websockets.exceptions.ConnectionClosed as closed:
        return closed.rcvd.code if closed.rcvd else None


async def wait_for(condition):
    for _ in range(WAIT * 50):
        if condition():
            return True
        await asyncio.sleep(0.02)
    return False


def fake_screen(first, stage):
    cells = bytearray(b"\x20\x07" * 25 * 80)
    cells[0] = first
    for i, c in enumerate(b"stage %d" % stage):
        cells[2 * (80 + i)] = c
    return message(SCREEN, bytes([1, 80, 0, 1, 1, 0, 11, 12, 0]) + bytes(cells))


FAKE_HELLO = message(HELLO, struct.pack("<HBB", 1, 3, 0))


class Relay(unittest.IsolatedAsyncioTestCase):
    def setUp(self):
        self.classroom = Classroom()

    def tearDown(self):
        self.classroom.close()

    async def test_sign_in_relay_hand_over_and_reconnect(self):
        c = self.classroom
        status, token, _, cookie = c.sign_in()
        self.assertEqual(status, 204)
        self.assertIn("HttpOnly", cookie)
        self.assertIn("SameSite=Strict", cookie)
        self.assertGreaterEqual(len(token), 22)  # 128 bits and more, base64url
        status, _, body = c.request("GET", "/session", headers={"Cookie": "ks_session=" + token})
        self.assertEqual((status, body), (200, b'{"student":"1001"}'))

        ws = await c.page(token)
        self.assertEqual(await receive(ws), FAKE_HELLO)
        self.assertEqual(await receive(ws), fake_screen(ord("A"), 1))
        await ws.send(key(b"k"))
        self.assertEqual(await receive(ws), fake_screen(ord("k"), 1))
        await ws.send(key(b"\x00\x3b"))  # F1: NUL and the scan code
        self.assertEqual(await receive(ws), fake_screen(0x3B, 1))
        # The program starts another in its place: the page stays, and gets the newcomer's hello.
        await ws.send(key(b"x"))
        self.assertEqual(await receive(ws), FAKE_HELLO)
        self.assertEqual(await receive(ws), fake_screen(ord("A"), 2))
        # A program that comes while this one still has the displays is told they are busy.
        await ws.send(key(b"b"))
        self.assertEqual(await receive(ws), fake_screen(ord("b"), 2))
        with open(os.path.join(c.machine("1001"), "newcomer")) as f:
            self.assertEqual(f.read(), "3\n")
        await ws.send(key(b"m"))
        self.assertEqual(await receive(ws), fake_screen(ord("m"), 2))
        with open(os.path.join(c.machine("1001"), "keys"), "rb") as f:
            self.assertEqual(f.read(), key(b"k") + key(b"\x00\x3b") + key(b"x") + key(b"b") + key(b"m"))

        # A page that comes back is on the same screen at once.
        await ws.close()
        ws = await c.page(token)
        self.assertEqual(await receive(ws), FAKE_HELLO)
        self.assertEqual(await receive(ws), fake_screen(ord("m"), 2))
        # The programs end for good: the page is told.
        await ws.send(key(b"q"))
        self.assertEqual(await closed_with(ws), 4002)

    async def test_second_sign_in_takes_the_session_over(self):
        c = self.classroom
        _, first, _, _ = c.sign_in()
        ws1 = await c.page(first)
        self.assertEqual(await receive(ws1), FAKE_HELLO)
        await receive(ws1)
        await ws1.send(key(b"z"))
        self.assertEqual(await receive(ws1), fake_screen(ord("z"), 1))
        _, second, _, _ = c.sign_in()
        self.assertNotEqual(first, second)
        self.assertEqual(await closed_with(ws1), 4001)
        # The first cookie names no session any more.
        self.assertEqual(c.request("GET", "/session", headers={"Cookie": "ks_session=" + first})[0], 401)
        with self.assertRaises(websockets.exceptions.InvalidStatusCode) as refused:
            await c.page(first)
        self.assertEqual(refused.exception.status_code, 403)
        ws2 = await c.page(second)
        self.assertEqual(await receive(ws2), FAKE_HELLO)
        self.assertEqual(await receive(ws2), fake_screen(ord("z"), 1))
        await ws2.close()

    async def test_malformed_page_messages_close_the_page_and_reach_no_program(self):
        c = self.classroom
        _, token, _, _ = c.sign_in()
        cases = [
            ("a text message", "k"),
            ("a Screen from the page", fake_screen(ord("A"), 1)[:64]),
            ("Closed from the page", message(CLOSED, b"")),
            ("a key of three bytes", message(KEY, b"abc")),
            ("NUL alone", message(KEY, b"\x00")),
            ("two bytes not led by NUL", message(KEY, b"ab")),
            ("two keys in one message", key(b"a") + key(b"b")),
            ("half a key", key(b"a")[:4]),
            ("a length that lies", struct.pack("<BBH", KEY, 0, 1) + b"ab"),
            ("an oversized message", key(b"a") + b"\x00" * 100),
        ]
        for name, bad in cases:
            with self.subTest(name):
                ws = await c.page(token)
                await ws.send(bad)
                self.assertEqual(await closed_with(ws), 1008)
        self.assertFalse(os.path.exists(os.path.join(c.machine("1001"), "keys")))


class Refusals(unittest.IsolatedAsyncioTestCase):
    def setUp(self):
        self.classroom = Classroom()

    def tearDown(self):
        self.classroom.close()

    async def test_refused_sign_ins_and_websockets_write_nothing(self):
        c = self.classroom
        not_right = b"The student number or the class passphrase is not right."
        for name, student, passphrase in [("wrong passphrase", "1001", "owls-at-noon"),
                                          ("unknown student", "1009", PASSPHRASE),
                                          ("no number", "", PASSPHRASE),
                                          ("a path for a number", "..%2F1001", PASSPHRASE),
                                          ("a number with letters", "1001a", PASSPHRASE)]:
            with self.subTest(name):
                status, token, text, _ = c.sign_in(student, passphrase)
                self.assertEqual((status, token, text), (401, None, not_right))
        status, token, _, _ = c.sign_in(origin="http://elsewhere.example")
        self.assertEqual((status, token), (403, None))
        self.assertEqual(c.students(), [])

        for name, token, origin in [("no cookie", None, None), ("a made-up cookie", "A" * 43, None)]:
            with self.subTest(name):
                with self.assertRaises(websockets.exceptions.InvalidStatusCode) as refused:
                    await c.page(token, origin)
                self.assertEqual(refused.exception.status_code, 403)
        self.assertEqual(c.students(), [])

        # A signed-in student's cookie from a foreign page, and once signed out.
        _, token, _, _ = c.sign_in()
        self.assertEqual(c.students(), ["1001"])
        with self.assertRaises(websockets.exceptions.InvalidStatusCode) as refused:
            await c.page(token, "http://elsewhere.example")
        self.assertEqual(refused.exception.status_code, 403)
        status, _, _ = c.request("POST", "/signout", headers={"Cookie": "ks_session=" + token, "Origin": c.origin,
                                                        "Content-Type": FORM})
        self.assertEqual(status, 204)
        with self.assertRaises(websockets.exceptions.InvalidStatusCode) as refused:
            await c.page(token)
        self.assertEqual(refused.exception.status_code, 403)
        self.assertEqual(c.request("GET", "/session", headers={"Cookie": "ks_session=" + token})[0], 401)
        # Nothing ran: the program never started for a refused page.
        self.assertEqual(sorted(os.listdir(c.machine("1001"))), sorted(os.listdir(os.path.join(c.root, "machine"))))

    def test_only_the_page_files_are_served_and_requests_are_bounded(self):
        c = self.classroom
        status, headers, body = c.request("GET", "/")
        self.assertEqual(status, 200)
        self.assertIn("frame-ancestors 'none'", headers["Content-Security-Policy"])
        self.assertEqual(headers["X-Content-Type-Options"], "nosniff")
        for target in ["/../classroom.conf", "/%2e%2e/classroom.conf", "/..%2fclassroom.conf", "/index.html/../index.html",
                       "/.%2e/.%2e/etc/passwd", "//etc/passwd", "/..\\classroom.conf", "/classroom.conf", "/students/"]:
            with self.subTest(target):
                status, headers, body = c.request("GET", target)
                self.assertEqual(status, 404)
                self.assertNotIn(b"argon2id", body)
                self.assertIn("Content-Security-Policy", headers)
        # A body or a header too large is not read.
        self.assertEqual(c.request("POST", "/signin", "student=1001&passphrase=" + "a" * 5000,
                                   {"Origin": c.origin})[0], 413)
        self.assertEqual(c.request("GET", "/", headers={"X-Large": "a" * 9000})[0], 431)
        self.assertEqual(c.students(), [])

    def test_sign_in_attempts_are_limited_per_address(self):
        c = self.classroom
        c.close()
        self.classroom = c = Classroom(sign_in_tries=3)
        # Right sign-ins do not count: a class behind one address signs in at once.
        statuses = [c.sign_in(student)[0] for student in ["1001", "1002", "1003", "1001"]]
        statuses += [c.sign_in(passphrase="wrong")[0] for _ in range(3)]
        self.assertEqual(statuses, [204, 204, 204, 204, 401, 401, 401])
        status, token, text, _ = c.sign_in()
        self.assertEqual((status, token, text), (429, None, b"Too many tries. Wait a minute and try again."))


class Tls(unittest.IsolatedAsyncioTestCase):
    async def test_under_tls_the_cookie_is_secure_and_the_relay_the_same(self):
        c = Classroom(tls=True)
        try:
            status, token, _, cookie = c.sign_in()
            self.assertEqual(status, 204)
            self.assertTrue(cookie.endswith("; Secure"), cookie)
            # The origin of a plain page of the same address is another's.
            self.assertEqual(c.sign_in(origin="http://127.0.0.1:%d" % c.port)[0], 403)
            ws = await c.page(token)
            self.assertEqual(await receive(ws), FAKE_HELLO)
            self.assertEqual(await receive(ws), fake_screen(ord("A"), 1))
            await ws.send(key(b"t"))
            self.assertEqual(await receive(ws), fake_screen(ord("t"), 1))
            await ws.close()
        finally:
            c.close()


class Idle(unittest.IsolatedAsyncioTestCase):
    async def test_a_page_away_too_long_ends_the_program_and_the_session(self):
        c = Classroom(idle_seconds=1)
        try:
            _, token, _, _ = c.sign_in()
            ws = await c.page(token)
            await receive(ws)
            await receive(ws)
            await ws.close()
            # The program is ended as Ctrl-C ends it.
            self.assertTrue(await wait_for(lambda: os.path.exists(os.path.join(c.machine("1001"), "interrupted"))))
            self.assertTrue(await wait_for(lambda: c.request("GET", "/session", headers={"Cookie": "ks_session=" + token})[0] == 401))
            # A sign-in whose page never comes ends as well.
            _, token, _, _ = c.sign_in("1002")
            self.assertTrue(await wait_for(lambda: c.request("GET", "/session", headers={"Cookie": "ks_session=" + token})[0] == 401))
        finally:
            c.close()


class RealFrontEnd(unittest.IsolatedAsyncioTestCase):
    async def test_ksmenu_in_the_browser_takes_keys(self):
        c = Classroom(fake=False)
        try:
            _, token, _, _ = c.sign_in("1002")
            ws = await c.page(token)
            self.assertEqual((await receive(ws))[0], HELLO)
            seen = []

            async def until(text):
                while True:
                    msg = await receive(ws)
                    if msg[0] == SCREEN:
                        rows = screen_text(msg)
                        seen.append(rows)
                        if any(text in row for row in rows):
                            return rows

            await until("Press")
            await ws.send(key(b"\r"))
            rows = await until("Quit")
            self.assertTrue(any("Presenter" in row for row in rows), rows)
            # Signing out ends KSMENU as Ctrl-C does: an ordinary end, the next start a fresh one.
            status, _, _ = c.request("POST", "/signout", headers={"Cookie": "ks_session=" + token, "Origin": c.origin,
                                                        "Content-Type": FORM})
            self.assertEqual(status, 204)
            self.assertEqual(await closed_with(ws), 4003)

            def ended():
                with open(c.log.name) as f:
                    return "student 1002: the programs ended (status 130)" in f.read()
            self.assertTrue(await wait_for(ended))
            with open(os.path.join(c.machine("1002"), "bios"), "rb") as f:
                self.assertEqual(f.read()[0xF0], 0)
        finally:
            c.close()


if __name__ == "__main__":
    unittest.main()
