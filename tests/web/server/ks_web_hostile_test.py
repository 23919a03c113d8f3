#!/usr/bin/python3
"""ks-web against clients that mean harm: other sites' pages, guessers, slow and idle clients,
floods of connections that never sign in, made-up paths, and requests and WebSocket frames that
break the rules. Each refusal is checked by what the client gets and by what the classroom keeps
(no session, no machine, no key at the program).
Usage: ks_web_hostile_test.py BUILD-FOLDER [unittest arguments]"""
import asyncio
import base64
import os
import re
import socket
import struct
import sys
import unittest

# Takes the build folder off the command line, as the protocol test does.
from ks_web_protocol_test import FORM, PASSPHRASE, WAIT, Classroom, key, receive
import ks_web_instructor_test as instructor  # noqa: E402

FOREIGN = "http://elsewhere.example"


def raw(port, data=b"", source="127.0.0.1"):
    """A connection of our own, from `source` (any 127.x address), with `data` sent at once."""
    s = socket.create_connection(("127.0.0.1", port), timeout=WAIT, source_address=(source, 0))
    if data:
        s.sendall(data)
    return s


def read_all(s):
    """Everything the server sends until it closes; None when it did not close in WAIT seconds."""
    got = b""
    try:
        while True:
            piece = s.recv(65536)
            if not piece:
                return got
            got += piece
    except ConnectionResetError:
        return got
    except socket.timeout:
        return None
    finally:
        s.close()


def status_of(answer):
    found = re.match(rb"HTTP/1\.1 (\d{3}) ", answer or b"")
    return int(found.group(1)) if found else None


def exchange(port, data, source="127.0.0.1"):
    """One request's bytes sent whole; the status line's code of the answer (None: no answer)."""
    return status_of(read_all(raw(port, data, source)))


def get(target, extra=b""):
    return b"GET " + target + b" HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extra + b"\r\n"


def form_post(path, body, origin, content_type=FORM, cookie=None, fetch_site=None):
    headers = {}
    if origin is not None:
        headers["Origin"] = origin
    if content_type is not None:
        headers["Content-Type"] = content_type
    if cookie:
        headers["Cookie"] = "ks_session=" + cookie
    if fetch_site:
        headers["Sec-Fetch-Site"] = fetch_site
    return path, body, headers


class RawPage:
    """A WebSocket page written by hand, for frames no library sends and pings left unanswered."""

    def __init__(self, classroom, token, origin=None):
        self.sock = raw(classroom.port, ("GET /ws HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\n"
                                         "Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n"
                                         "Origin: %s\r\nCookie: ks_session=%s\r\n\r\n"
                                         % (classroom.port, base64.b64encode(os.urandom(16)).decode(),
                                            origin or classroom.origin, token)).encode())
        head = b""
        while b"\r\n\r\n" not in head:
            piece = self.sock.recv(1)
            if not piece:
                raise ConnectionError("closed during the handshake: %r" % head)
            head += piece
        self.status = status_of(head)
        self.buffer = b""

    def send_frame(self, opcode, payload, fin=True, masked=True, length=None):
        first = (0x80 if fin else 0) | opcode
        n = len(payload) if length is None else length
        mask_bit = 0x80 if masked else 0
        if n < 126:
            head = struct.pack("!BB", first, mask_bit | n)
        elif n < 65536:
            head = struct.pack("!BBH", first, mask_bit | 126, n)
        else:
            head = struct.pack("!BBQ", first, mask_bit | 127, n)
        if masked:
            mask = os.urandom(4)
            payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            head += mask
        self.sock.sendall(head + payload)

    def frames(self):
        """The frames the server sends, (opcode, payload), until it closes the connection."""
        while True:
            while True:
                frame = self._frame()
                if frame is None:
                    break
                yield frame
            try:
                piece = self.sock.recv(65536)
            except ConnectionResetError:
                piece = b""
            if not piece:
                return
            self.buffer += piece

    def _frame(self):
        b = self.buffer
        if len(b) < 2:
            return None
        n, at = b[1] & 0x7F, 2
        if n == 126:
            if len(b) < 4:
                return None
            n, at = struct.unpack("!H", b[2:4])[0], 4
        elif n == 127:
            if len(b) < 10:
                return None
            n, at = struct.unpack("!Q", b[2:10])[0], 10
        if len(b) < at + n:
            return None
        self.buffer = b[at + n:]
        return b[0] & 0x0F, b[at:at + n]

    def close_code(self):
        """The code of the server's Close frame (None when it sent none), the pings before it."""
        pings = 0
        try:
            for opcode, payload in self.frames():
                if opcode == 0x9:
                    pings += 1
                if opcode == 0x8:
                    return (struct.unpack("!H", payload[:2])[0] if len(payload) >= 2 else None), pings
            return None, pings
        finally:
            self.sock.close()


class InstructorsClassroom(instructor.Classroom):
    def instructor_bringing(self, cookie):
        """The instructor's sign-in from a browser that already holds a cookie."""
        status, headers, text = self.post("/instructor/signin", "password=" + instructor.PASSWORD, token=cookie)
        found = re.match(r"ks_session=([A-Za-z0-9_-]+);", headers.get("Set-Cookie", ""))
        return status, found.group(1) if found else None, text


class CrossSite(unittest.IsolatedAsyncioTestCase):
    def setUp(self):
        self.classroom = InstructorsClassroom()

    def tearDown(self):
        self.classroom.close()

    def test_other_sites_cannot_change_anything(self):
        c = self.classroom
        _, token, _, _ = c.sign_in("1002")
        _, teacher, _ = c.instructor()
        with open(os.path.join(c.root, "classroom.conf")) as f:
            conf = f.read()

        def signed_in(cookie, path="/session"):
            return c.request("GET", path, headers={"Cookie": "ks_session=" + cookie})[0] == 200

        def roster():
            return set(c.class_view(teacher))

        students = roster()
        # Each state-changing endpoint, the cookie it is sent with, its right body, and what shows
        # it happened.
        endpoints = [("/signin", token, "student=1001&passphrase=" + PASSPHRASE, lambda: c.students() != ["1002"]),
                     ("/signout", token, "", lambda: not signed_in(token)),
                     ("/instructor/signin", None, "password=" + instructor.PASSWORD, lambda: False),
                     ("/instructor/signout", teacher, "", lambda: not signed_in(teacher, "/instructor/session")),
                     ("/instructor/end", teacher, "student=1002", lambda: not signed_in(token)),
                     ("/instructor/roster/add", teacher, "student=1007&name=MALLORY", lambda: roster() != students),
                     ("/instructor/roster/remove", teacher, "student=1003", lambda: roster() != students),
                     ("/instructor/passphrase", teacher, "passphrase=chosen-by-another-site",
                      lambda: open(os.path.join(c.root, "classroom.conf")).read() != conf)]
        refusals = [("a foreign Origin", dict(origin=FOREIGN), 403),
                    ("no Origin", dict(origin=None), 403),
                    ("the Origin of a sandboxed frame", dict(origin="null"), 403),
                    ("our Origin, sent by another site", dict(origin=c.origin, fetch_site="cross-site"), 403),
                    ("a text body", dict(origin=c.origin, content_type="text/plain"), 415),
                    ("a JSON body", dict(origin=c.origin, content_type="application/json"), 415),
                    ("no Content-Type", dict(origin=c.origin, content_type=None), 415)]
        for path, cookie, body, happened in endpoints:
            for name, how, expected in refusals:
                with self.subTest(path=path, case=name):
                    path_, body_, headers = form_post(path, body, cookie=cookie, **how)
                    status, answer_headers, _ = c.request("POST", path_, body_, headers)
                    self.assertEqual(status, expected)
                    self.assertNotIn("Set-Cookie", answer_headers)
                    self.assertFalse(happened())
        # The WebSockets: a foreign Origin and none are refused before anything starts or is seen.
        for path, cookie in [("/ws", token), ("/instructor/ws", teacher), ("/instructor/watch?student=1002", teacher)]:
            for name, origin in [("a foreign Origin", FOREIGN), ("no Origin", "")]:
                with self.subTest(ws=path, case=name):
                    s = raw(c.port, ("GET %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n%s"
                                     "Cookie: ks_session=%s\r\n\r\n"
                                     % (path, c.port, "Origin: %s\r\n" % origin if origin else "", cookie)).encode())
                    self.assertEqual(status_of(read_all(s)), 403)
        self.assertEqual(sorted(os.listdir(c.machine("1002"))), sorted(os.listdir(os.path.join(c.root, "machine"))))
        # The same requests from our own pages do what they are for.
        for path, cookie, body, happened in endpoints[4:6]:
            path_, body_, headers = form_post(path, body, c.origin, cookie=cookie)
            self.assertEqual(c.request("POST", path_, body_, headers)[0], 204)
            self.assertTrue(happened())

    async def test_a_cookie_sent_before_sign_in_is_never_adopted(self):
        c = self.classroom
        chosen = "A" * 43
        path, body, headers = form_post("/signin", "student=1001&passphrase=" + PASSPHRASE, c.origin, cookie=chosen)
        status, answer_headers, _ = c.request("POST", path, body, headers)
        self.assertEqual(status, 204)
        given = re.match(r"ks_session=([A-Za-z0-9_-]+);", answer_headers["Set-Cookie"]).group(1)
        self.assertNotEqual(given, chosen)
        self.assertEqual(c.request("GET", "/session", headers={"Cookie": "ks_session=" + chosen})[0], 401)
        self.assertEqual(RawPage(c, chosen).status, 403)
        # Each sign-in gives a cookie of its own, and the one before it is dead.
        _, again, _, _ = c.sign_in("1001")
        self.assertNotIn(again, (given, chosen))
        self.assertEqual(c.request("GET", "/session", headers={"Cookie": "ks_session=" + given})[0], 401)
        self.assertEqual(c.request("GET", "/session", headers={"Cookie": "ks_session=" + again})[0], 200)
        # The instructor's sign-in takes on no cookie either, not even a student's live one.
        for brought in [chosen, again]:
            with self.subTest(instructor_with=brought):
                status, teacher, _ = c.instructor_bringing(brought)
                self.assertEqual(status, 204)
                self.assertNotIn(teacher, (chosen, again, given))
                self.assertEqual(c.get("/instructor/session", brought)[0], 401 if brought == chosen else 403)


class Guessing(unittest.TestCase):
    def test_an_address_that_keeps_guessing_is_paused_longer_each_time_and_logged(self):
        c = Classroom(sign_in_tries=2, sign_in_pause_seconds=1, sign_in_longest_pause_seconds=2)
        try:
            guesses = iter(["guess-%d-owls" % i for i in range(6)])
            retry_after = []
            for round in range(3):
                statuses = [c.sign_in(passphrase=next(guesses))[0] for _ in range(2)]
                self.assertEqual(statuses, [401, 401])
                status, headers, text = c.request("POST", "/signin", "student=1001&passphrase=" + PASSPHRASE,
                                                  {"Origin": c.origin, "Content-Type": FORM})
                self.assertEqual((status, text), (429, b"Too many tries. Wait a minute and try again."))
                retry_after.append(headers["Retry-After"])
                # Paused, a right passphrase is refused unheard too; the pause ends by itself.
                self.assertTrue(self._until_signed_in(c))
            self.assertEqual(retry_after, ["1", "2", "2"])
            with open(c.log.name) as f:
                log = f.read()
            self.assertEqual(log.count("a student sign-in from 127.0.0.1 was refused\n"), 6)
            self.assertEqual(len(re.findall(r"sign-ins from 127\.0\.0\.1 are refused unheard for \d s: too many were refused", log)), 3)
            self.assertIn("a student sign-in from 127.0.0.1 was refused unheard: it must wait", log)
            for secret in ["guess-%d-owls" % i for i in range(6)] + [PASSPHRASE]:
                self.assertNotIn(secret, log)
        finally:
            c.close()

    def test_the_instructors_password_and_the_passphrase_count_together(self):
        c = InstructorsClassroom(sign_in_tries=3, sign_in_pause_seconds=600)
        try:
            self.assertEqual(c.sign_in(passphrase="guess-owls")[0], 401)
            self.assertEqual(c.instructor("guess-kettle-1")[0], 401)
            self.assertEqual(c.instructor("guess-kettle-2")[0], 401)
            # Paused: the right password and the right passphrase are refused unheard alike.
            status, _, text = c.instructor()
            self.assertEqual((status, text), (429, b"Too many tries. Wait a minute and try again."))
            self.assertEqual(c.sign_in()[0], 429)
            with open(c.log.name) as f:
                log = f.read()
            self.assertEqual(log.count("an instructor sign-in from 127.0.0.1 was refused\n"), 2)
            self.assertEqual(log.count("a student sign-in from 127.0.0.1 was refused\n"), 1)
            self.assertIn("sign-ins from 127.0.0.1 are refused unheard for 600 s: too many were refused", log)
            self.assertIn("an instructor sign-in from 127.0.0.1 was refused unheard: it must wait", log)
            for secret in ["guess-owls", "guess-kettle-1", "guess-kettle-2", instructor.PASSWORD, PASSPHRASE]:
                self.assertNotIn(secret, log)
            # Another address is not held back.
            body = "password=" + instructor.PASSWORD
            answer = read_all(raw(c.port, ("POST /instructor/signin HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nConnection: close\r\n"
                                           "Origin: %s\r\nContent-Type: %s\r\nContent-Length: %d\r\n\r\n%s"
                                           % (c.port, c.origin, FORM, len(body), body)).encode(), source="127.0.0.2"))
            self.assertEqual(status_of(answer), 204)
        finally:
            c.close()

    @staticmethod
    def _until_signed_in(c):
        for _ in range(WAIT * 10):
            status = c.sign_in()[0]
            if status == 204:
                return True
            if status != 429:
                return False
            asyncio.run(asyncio.sleep(0.1))
        return False


class SlowAndIdle(unittest.IsolatedAsyncioTestCase):
    async def test_a_request_that_comes_a_byte_at_a_time_is_cut_off(self):
        c = Classroom(request_seconds=1)
        try:
            head = get(b"/", b"X-Filler: " + b"a" * 400 + b"\r\n")
            s = raw(c.port)
            s.setblocking(False)
            loop = asyncio.get_running_loop()
            sent = 0
            answer = b""
            # Every byte in good time, the whole far too slow: the server closes, unanswered.
            while sent < len(head):
                try:
                    await loop.sock_sendall(s, head[sent:sent + 1])
                except (BrokenPipeError, ConnectionResetError):
                    break
                sent += 1
                try:
                    piece = await asyncio.wait_for(loop.sock_recv(s, 65536), 0.1)
                    answer += piece
                    if not piece:
                        break
                except asyncio.TimeoutError:
                    continue
                except ConnectionResetError:
                    break
            s.close()
            self.assertLess(sent, len(head))
            self.assertEqual(answer, b"")
            # A connection that asks nothing is closed as well; an ordinary request is answered.
            self.assertEqual(read_all(raw(c.port)), b"")
            self.assertEqual(exchange(c.port, get(b"/")), 200)
        finally:
            c.close()

    async def test_a_page_that_never_answers_the_pings_is_dropped(self):
        c = Classroom(page_idle_seconds=2)
        try:
            _, token, _, _ = c.sign_in()
            page = RawPage(c, token)
            self.assertEqual(page.status, 101)
            page.sock.settimeout(10)  # far more than the 2 s, far less than the usual 40
            code, pings = page.close_code()
            self.assertGreaterEqual(pings, 1)
            # The student's session goes on: a page that does answer carries on the screen.
            ws = await c.page(token)
            self.assertEqual((await receive(ws))[0], 1)
            await ws.close()
        finally:
            c.close()


class Floods(unittest.TestCase):
    def test_connections_not_signed_in_are_bounded_in_all_and_per_address(self):
        c = Classroom(connections_before_sign_in=5, connections_before_sign_in_per_address=3)
        try:
            body = "student=1001&passphrase=" + PASSPHRASE
            answer = read_all(raw(c.port, ("POST /signin HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nConnection: close\r\nOrigin: %s\r\n"
                                           "Content-Type: %s\r\nContent-Length: %d\r\n\r\n%s" % (c.port, c.origin, FORM, len(body), body)).encode()))
            token = re.search(rb"ks_session=([A-Za-z0-9_-]+);", answer).group(1)

            def answered(s, extra=b""):
                s.sendall(b"GET /session HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + b"\r\n")
                return status_of(s.recv(65536))

            # Three from one address are taken; the fourth is closed at once, before it says a word.
            first = [raw(c.port) for _ in range(3)]
            self.assertEqual(read_all(raw(c.port)), b"")
            others = [raw(c.port, source="127.0.0.2") for _ in range(2)]
            self.assertEqual(read_all(raw(c.port, source="127.0.0.3")), b"", "a sixth in all")
            self.assertEqual([answered(s) for s in first + others], [401] * 5)
            # A connection that shows a signed-in session leaves the count: another may come.
            self.assertEqual(answered(first[0], b"Cookie: ks_session=" + token + b"\r\n"), 200)
            self.assertEqual(exchange(c.port, get(b"/"), source="127.0.0.3"), 200)
            # Closed connections leave it too.
            for s in first[1:] + others:
                s.close()
            def all_taken():
                held = [raw(c.port) for _ in range(3)] + [raw(c.port, source="127.0.0.2") for _ in range(2)]
                try:
                    return [answered(s) for s in held] == [401] * 5
                except OSError:
                    return False
                finally:
                    for s in held:
                        s.close()
            self.assertTrue(wait_until(all_taken))
            first[0].close()
            # The log says it once, not once a connection: a flood does not flood the log too.
            with open(c.log.name) as f:
                told = re.findall(r"new connections? (?:was|were) closed at once: too many not signed in yet \(the last from ([0-9.]+)\)",
                                  f.read())
            self.assertEqual(told, ["127.0.0.1"])
        finally:
            c.close()


def wait_until(condition):
    for _ in range(WAIT * 10):
        if condition():
            return True
        asyncio.run(asyncio.sleep(0.1))
    return False


class Paths(unittest.TestCase):
    def test_no_url_reaches_a_file_outside_the_page(self):
        c = InstructorsClassroom()
        try:
            with open(os.path.join(c.root, "classroom.conf"), "rb") as f:
                secret = f.read()
            targets = [b"/../classroom.conf", b"/%2e%2e/classroom.conf", b"/%2E%2E/%2E%2E/etc/passwd", b"/..%2fclassroom.conf",
                       b"/%2fetc%2fpasswd", b"/..\\classroom.conf", b"/%5c..%5cclassroom.conf", b"/%252e%252e/classroom.conf",
                       b"/%25%32%65%25%32%65/classroom.conf", b"/index.html%00.png", b"/%00", b"/%c0%ae%c0%ae/classroom.conf",
                       b"/%c0%af..%c0%afclassroom.conf", b"/\xc0\xae\xc0\xae/classroom.conf", b"/%e0%80%ae%e0%80%ae/classroom.conf",
                       b"//etc/passwd", b"/etc/passwd", b"http://127.0.0.1/../classroom.conf", b"../classroom.conf", b"*",
                       b"/./classroom.conf", b"/course/THEMOON.CBT", b"/students/", b"/machine/machine.conf", b"/.hidden",
                       b"/index.html/../../classroom.conf", b"/instructor/../classroom.conf", b"/instructor/..%2f..%2fclassroom.conf",
                       b"/instructor/%2e%2e/classroom.conf", b"/instructor/records.csv/../../classroom.conf",
                       b"/instructor.html/..%5cclassroom.conf",
                       b"/session/../classroom.conf", b"/ws/../classroom.conf"]
            for target in targets:
                with self.subTest(target=target):
                    answer = read_all(raw(c.port, get(target)))
                    self.assertIn(status_of(answer), (400, 404))
                    self.assertNotIn(b"argon2id", answer)
                    self.assertNotIn(b"root:", answer)
                    self.assertNotIn(secret[:40], answer)
            # A query string or a fragment changes nothing of which page file is served.
            index = read_all(raw(c.port, get(b"/")))
            for target in [b"/?../../classroom.conf", b"/index.html?file=../classroom.conf", b"/index.html?%2e%2e%2fclassroom.conf",
                           b"/index.html#../classroom.conf"]:
                with self.subTest(target=target):
                    self.assertEqual(read_all(raw(c.port, get(target))), index)
            # The instructor's own paths, signed in as the instructor: an endpoint with a made-up
            # query is still that endpoint, and no path under it is a file.
            _, teacher, _ = c.instructor()
            cookie = b"Cookie: ks_session=" + teacher.encode() + b"\r\n"
            for target, expected, starts in [(b"/instructor/records.csv?file=../../classroom.conf", 200, b"Record file"),
                                             (b"/instructor/roster?../../classroom.conf", 200, b'{"students":'),
                                             (b"/instructor/class?student=%2e%2e%2fclassroom.conf", 200, b'{"students":'),
                                             (b"/instructor/watch?student=../../classroom.conf", 400, None),
                                             (b"/instructor/records.csv/../../classroom.conf", 404, None),
                                             (b"/instructor/%2e%2e/classroom.conf", 404, None),
                                             (b"/instructor/..%5cclassroom.conf", 404, None),
                                             (b"/instructor/../../etc/passwd", 404, None),
                                             (b"/instructor.html%00", 404, None)]:
                with self.subTest(target=target):
                    answer = read_all(raw(c.port, get(target, cookie)))
                    self.assertEqual(status_of(answer), expected)
                    if starts:
                        self.assertTrue(answer.split(b"\r\n\r\n", 1)[1].startswith(starts), answer[-200:])
                    self.assertNotIn(b"argon2id", answer)
                    self.assertNotIn(b"root:", answer)
        finally:
            c.close()


class Malformed(unittest.IsolatedAsyncioTestCase):
    def setUp(self):
        self.classroom = Classroom()

    def tearDown(self):
        self.classroom.close()

    async def test_requests_that_break_the_rules_are_refused_and_sign_no_one_in(self):
        c = self.classroom
        # Our own page's headers, so that only what is wrong with each is refused.
        form = ("Host: 127.0.0.1:%d\r\nConnection: close\r\nOrigin: %s\r\nContent-Type: %s\r\n" % (c.port, c.origin, FORM)).encode()
        sign_in = ("student=1001&passphrase=" + PASSPHRASE).encode()
        chunked = b"POST /signin HTTP/1.1\r\nTransfer-Encoding: chunked\r\n" + form + b"\r\n"
        cases = [("a header over 8 KB", get(b"/", b"X-Large: " + b"a" * 9000 + b"\r\n"), 431),
                 ("many small headers over 8 KB", get(b"/", b"".join(b"X-%d: aaaaaaaaaa\r\n" % i for i in range(600))), 431),
                 ("a body over 4 KB", b"POST /signin HTTP/1.1\r\n" + form + b"Content-Length: 5000\r\n\r\n"
                  + b"a" * 5000, 413),
                 ("chunks over 4 KB", chunked + b"".join(b"400\r\n" + b"a" * 1024 + b"\r\n" for _ in range(5)) + b"0\r\n\r\n", 413),
                 ("a chunk size that is no number", chunked + b"zz\r\n" + sign_in + b"\r\n0\r\n\r\n", 400),
                 ("a chunk longer than it says", chunked + b"4\r\n" + sign_in + b"\r\n0\r\n\r\n", 400),
                 ("a length and chunks", b"POST /signin HTTP/1.1\r\nContent-Length: 4\r\n"
                  b"Transfer-Encoding: chunked\r\n" + form + b"\r\n" + b"%x\r\n" % len(sign_in) + sign_in + b"\r\n0\r\n\r\n", 400),
                 ("two lengths", b"POST /signin HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: %d\r\n"
                  % len(sign_in) + form + b"\r\n" + sign_in, 400),
                 ("a method not ours", b"BREW /signin HTTP/1.1\r\n" + form + b"Content-Length: %d\r\n\r\n"
                  % len(sign_in) + sign_in, 405),
                 ("a GET of the sign-in", get(b"/signin?" + sign_in, form), 405),
                 ("a PUT of the sign-out", b"PUT /signout HTTP/1.1\r\n" + form + b"Content-Length: 0\r\n\r\n", 405),
                 ("a method with a NUL", b"G\x00T / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 400),
                 ("a request line without a version", b"GET /\r\n\r\n", 400),
                 ("a header without a colon", b"GET / HTTP/1.1\r\nHost 127.0.0.1\r\n\r\n", 400),
                 ("a TLS hello to the plain port", b"\x16\x03\x01\x00\xa5\x01\x00\x00\xa1\x03\x03" + b"\x00" * 40 + b"\r\n\r\n", 400),
                 ("a form with a bad escape", b"POST /signin HTTP/1.1\r\n" + form + b"Content-Length: 27\r\n\r\n"
                  b"student=1001&passphrase=%zz", 401),
                 ("a form with the number twice", b"POST /signin HTTP/1.1\r\n" + form
                  + b"Content-Length: %d\r\n\r\n" % (len(sign_in) + 13) + sign_in + b"&student=1002", 401)]
        for name, data, expected in cases:
            with self.subTest(name):
                answer = read_all(raw(c.port, data))
                self.assertEqual(status_of(answer), expected, answer[:200] if answer else answer)
                self.assertNotIn(b"Set-Cookie", answer)
        self.assertEqual(c.students(), [])

    async def test_websocket_frames_that_break_the_rules_close_the_page_and_reach_no_program(self):
        c = self.classroom
        _, token, _, _ = c.sign_in()
        k = key(b"a")
        cases = [("a message over 64 bytes", lambda p: p.send_frame(0x2, k + b"\x00" * 61), 1008),
                 ("a message over 64 bytes in small fragments",
                  lambda p: [p.send_frame(0x2 if i == 0 else 0x0, (k + b"\x00" * 61)[i:i + 13], fin=i + 13 >= 65)
                             for i in range(0, 65, 13)], 1008),
                 ("a text frame", lambda p: p.send_frame(0x1, b"a"), 1008),
                 ("a text frame that is a key's bytes", lambda p: p.send_frame(0x1, k), 1008),
                 ("a fragmented ping", lambda p: p.send_frame(0x9, b"ping", fin=False), 1002),
                 ("a ping over 125 bytes", lambda p: p.send_frame(0x9, b"p" * 126), 1002),
                 ("a frame with no mask", lambda p: p.send_frame(0x2, k, masked=False), 1002),
                 ("a frame of an unknown kind", lambda p: p.send_frame(0x3, k), 1002),
                 ("a continuation with nothing to continue", lambda p: p.send_frame(0x0, k), 1002),
                 ("a frame that says it is 16 EB", lambda p: p.send_frame(0x2, b"", length=1 << 62), 1009),
                 ("a frame of 5 KB", lambda p: p.send_frame(0x2, b"\x00" * 5000), 1009),
                 ("reserved bits", lambda p: p.sock.sendall(b"\xf2\x86" + b"\x00" * 4 + k), 1002)]
        for name, send, expected in cases:
            with self.subTest(name):
                page = RawPage(c, token)
                self.assertEqual(page.status, 101)
                send(page)
                code, _ = page.close_code()
                self.assertEqual(code, expected)
        self.assertFalse(os.path.exists(os.path.join(c.machine("1001"), "keys")))
        # Still the student's session: a page that keeps to the rules is taken.
        ws = await c.page(token)
        await receive(ws)
        await receive(ws)
        await ws.send(key(b"k"))
        await receive(ws)
        with open(os.path.join(c.machine("1001"), "keys"), "rb") as f:
            self.assertEqual(f.read(), key(b"k"))
        await ws.close()


if __name__ == "__main__":
    unittest.main()
