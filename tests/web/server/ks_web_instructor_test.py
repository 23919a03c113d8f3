#!/usr/bin/python3
"""ks-web's instructor side at the protocol level: the instructor's password and sign-in, the role
checked on every endpoint, the class view and its event stream, watching and ending a student's
session, the records as CSV, the roster and the class passphrase.
Usage: ks_web_instructor_test.py BUILD-FOLDER [unittest arguments]"""
import asyncio
import fcntl
import http.client
import json
import os
import struct
import subprocess
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ks_web_protocol_test as base  # noqa: E402  (takes BUILD from the command line)
from ks_web_protocol_test import (FAKE_HELLO, PASSPHRASE, SCREEN, WAIT, closed_with, fake_screen, key,  # noqa: E402
                                  receive, screen_text, wait_for)

import websockets  # noqa: E402
import websockets.exceptions  # noqa: E402

PASSWORD = "staffroom-kettle"
FORM = "application/x-www-form-urlencoded"
RECORD = 72


def set_password(root, password):
    return subprocess.run([os.path.join(base.BUILD, "ks-web"), "--classroom", root, "--set-instructor-password"],
                          input=password + "\n", capture_output=True, text=True)


class Classroom(base.Classroom):
    """A classroom made by ks-setup with the instructor's password set before ks-web starts."""

    def __init__(self, prepare=None, **kwargs):
        def set_up(root):
            result = set_password(root, PASSWORD)
            assert result.returncode == 0, result.stderr
            if prepare:
                prepare(root)
        super().__init__(prepare=set_up, **kwargs)

    def post(self, path, body="", token=None, origin=None, content_type=FORM):
        headers = {"Origin": origin or self.origin}
        if content_type:
            headers["Content-Type"] = content_type
        if token:
            headers["Cookie"] = "ks_session=" + token
        return self.request("POST", path, body, headers)

    def get(self, path, token=None):
        return self.request("GET", path, headers={"Cookie": "ks_session=" + token} if token else {})

    def instructor(self, password=PASSWORD):
        status, headers, text = self.post("/instructor/signin", "password=" + password)
        cookie = headers.get("Set-Cookie", "")
        token = cookie.split("ks_session=", 1)[1].split(";", 1)[0] if "ks_session=" in cookie else None
        return status, token, text

    def class_view(self, token):
        status, _, body = self.get("/instructor/class", token)
        assert status == 200, status
        return {s["student"]: s for s in json.loads(body)["students"]}

    async def socket(self, path, token, origin=None):
        return await websockets.connect("ws://127.0.0.1:%d%s" % (self.port, path), origin=origin or self.origin,
                                        extra_headers={"Cookie": "ks_session=" + token} if token else {},
                                        max_size=None, open_timeout=WAIT)

    def record_file(self):
        return os.path.join(self.root, "course", "SKYCLASS")


class EventStream:
    """GET /instructor/events read line by line on a socket of its own."""

    def __init__(self, port, token):
        self.connection = http.client.HTTPConnection("127.0.0.1", port, timeout=WAIT)
        self.connection.request("GET", "/instructor/events", headers={"Cookie": "ks_session=" + token})
        self.response = self.connection.getresponse()

    def next_class(self):
        """The data of the next `event: class`."""
        event = None
        while True:
            line = self.response.fp.readline().decode()
            if not line:
                raise EOFError("the event stream ended")
            line = line.rstrip("\n")
            if line.startswith("event: "):
                event = line[7:]
            elif line.startswith("data: ") and event == "class":
                return {s["student"]: s for s in json.loads(line[6:])["students"]}

    def close(self):
        self.connection.close()


class Base(unittest.IsolatedAsyncioTestCase):
    fake = True

    def setUp(self):
        self.classroom = Classroom(fake=self.fake)

    def tearDown(self):
        self.classroom.close()


class Password(unittest.TestCase):
    def test_set_instructor_password_keeps_only_a_hash_and_refuses_a_short_one(self):
        c = base.Classroom()
        try:
            conf = os.path.join(c.root, "classroom.conf")
            # With none set, the page is told what to run.
            status, _, text = c.request("POST", "/instructor/signin", "password=" + PASSWORD,
                                        {"Origin": c.origin, "Content-Type": FORM})
            self.assertEqual((status, text), (403, b"No instructor password is set: run ks-web --set-instructor-password."))
            with open(conf) as f:
                before = f.read()
            short = set_password(c.root, "seven77")
            self.assertEqual(short.returncode, 1)
            with open(conf) as f:
                self.assertEqual(f.read(), before)
            done = set_password(c.root, PASSWORD)
            self.assertEqual((done.returncode, done.stdout), (0, "The instructor password is set.\n"))
            with open(conf) as f:
                text = f.read()
            self.assertNotIn(PASSWORD, text)
            self.assertRegex(text, r"(?m)^instructor_password = \$argon2id\$")
            self.assertRegex(text, r"(?m)^passphrase = \$argon2id\$")  # the class passphrase kept
            self.assertEqual(os.stat(conf).st_mode & 0o777, 0o600)
            # The running server takes the new password at once.
            status, _, _ = c.request("POST", "/instructor/signin", "password=" + PASSWORD,
                                     {"Origin": c.origin, "Content-Type": FORM})
            self.assertEqual(status, 204)
        finally:
            c.close()


class Roles(Base):
    async def test_every_instructor_endpoint_checks_the_role(self):
        c = self.classroom
        status, token, text = c.instructor("not-the-password")
        self.assertEqual((status, token, text), (401, None, b"The password is not right."))
        self.assertEqual(c.post("/instructor/signin", "password=" + PASSWORD, origin="http://elsewhere.example")[0], 403)
        self.assertEqual(c.post("/instructor/signin", "password=" + PASSWORD, content_type="text/plain")[0], 415)
        status, teacher, _ = c.instructor()
        self.assertEqual(status, 204)
        _, again, _ = c.instructor()
        self.assertNotEqual(teacher, again)  # a new cookie at every sign-in
        _, student, _, _ = c.sign_in("1001")

        gets = ["/instructor/session", "/instructor/class", "/instructor/records.csv", "/instructor/roster",
                "/instructor/events"]
        posts = [("/instructor/end", "student=1001"), ("/instructor/roster/add", "student=1007&name=X"),
                 ("/instructor/roster/remove", "student=1007"), ("/instructor/passphrase", "passphrase=0123456789"),
                 ("/instructor/signout", "")]
        for who, cookie, expected in [("nobody", None, 401), ("a student", student, 403)]:
            for path in gets:
                with self.subTest(who=who, path=path):
                    self.assertEqual(c.get(path, cookie)[0], expected)
            for path, body in posts:
                with self.subTest(who=who, path=path):
                    self.assertEqual(c.post(path, body, cookie)[0], expected)
            for path in ["/instructor/ws", "/instructor/watch?student=1001"]:
                with self.subTest(who=who, path=path):
                    with self.assertRaises(websockets.exceptions.InvalidStatusCode) as refused:
                        await c.socket(path, cookie)
                    self.assertEqual(refused.exception.status_code, expected)
        # Nothing of those reached anything: the student's session is there, the roster as it was.
        self.assertEqual(c.get("/session", student)[0], 200)
        self.assertNotIn("1007", c.class_view(teacher))

        # The instructor's own requests: from a foreign page, or not a form, refused.
        self.assertEqual(c.post("/instructor/end", "student=1001", teacher, origin="http://elsewhere.example")[0], 403)
        self.assertEqual(c.post("/instructor/end", "student=1001", teacher, content_type="application/json")[0], 415)
        with self.assertRaises(websockets.exceptions.InvalidStatusCode) as refused:
            await c.socket("/instructor/watch?student=1001", teacher, origin="http://elsewhere.example")
        self.assertEqual(refused.exception.status_code, 403)
        self.assertEqual(c.get("/session", student)[0], 200)
        # The instructor's cookie is no student's.
        self.assertEqual(c.get("/session", teacher)[0], 401)
        with self.assertRaises(websockets.exceptions.InvalidStatusCode) as refused:
            await c.page(teacher)
        self.assertEqual(refused.exception.status_code, 403)
        status, _, body = c.get("/instructor/session", teacher)
        self.assertEqual((status, json.loads(body)), (200, {"role": "instructor"}))
        # Signed out, the cookie opens nothing.
        status, headers, _ = c.post("/instructor/signout", "", teacher)
        self.assertEqual(status, 204)
        self.assertIn("Max-Age=0", headers["Set-Cookie"])
        self.assertEqual(c.get("/instructor/class", teacher)[0], 401)
        self.assertEqual(c.get("/instructor/session", again)[0], 200)


class WatchAndEnd(Base):
    async def test_a_watcher_sees_the_students_screen_and_cannot_type_and_end_closes_both(self):
        c = self.classroom
        _, teacher, _ = c.instructor()
        with self.assertRaises(websockets.exceptions.InvalidStatusCode) as refused:
            await c.socket("/instructor/watch?student=1001", teacher)
        self.assertEqual(refused.exception.status_code, 404)  # no session yet
        _, student, _, _ = c.sign_in("1001")
        page = await c.page(student)
        self.assertEqual(await receive(page), FAKE_HELLO)
        await receive(page)
        await page.send(key(b"k"))
        self.assertEqual(await receive(page), fake_screen(ord("k"), 1))

        watcher = await c.socket("/instructor/watch?student=1001", teacher)
        # The current screen at once, then whatever the student's page gets, byte for byte.
        self.assertEqual(await receive(watcher), FAKE_HELLO)
        self.assertEqual(await receive(watcher), fake_screen(ord("k"), 1))
        await page.send(key(b"w"))
        self.assertEqual(await receive(page), fake_screen(ord("w"), 1))
        self.assertEqual(await receive(watcher), fake_screen(ord("w"), 1))
        # A watcher that sends a key is closed, and the key never reaches the program.
        await watcher.send(key(b"z"))
        self.assertEqual(await closed_with(watcher), 1008)
        with open(os.path.join(c.machine("1001"), "keys"), "rb") as f:
            self.assertEqual(f.read(), key(b"k") + key(b"w"))
        self.assertTrue(c.class_view(teacher)["1001"]["connected"])

        # Ending the session closes the student's page 4006 and every watcher, and signs out.
        watcher = await c.socket("/instructor/watch?student=1001", teacher)
        await receive(watcher)
        status, _, _ = c.post("/instructor/end", "student=1001", teacher)
        self.assertEqual(status, 204)
        self.assertEqual(await closed_with(page), 4006)
        self.assertEqual(await closed_with(watcher), 4006)
        self.assertEqual(c.get("/session", student)[0], 401)
        self.assertTrue(await wait_for(lambda: os.path.exists(os.path.join(c.machine("1001"), "interrupted"))))
        self.assertFalse(c.class_view(teacher)["1001"]["signedIn"])
        status, _, text = c.post("/instructor/end", "student=1001", teacher)
        self.assertEqual((status, text), (404, b"Student 1001 has no session."))


class Records(Base):
    def write_totals(self, c, record, date, counters):
        with open(c.record_file(), "r+b") as f:
            f.seek(RECORD * (record - 1) + 8)
            f.write(date.encode().ljust(10))
            for counter, value in counters.items():
                f.seek(RECORD * (record - 1) + 2 * counter + 16)
                f.write(struct.pack("<h", value))

    async def test_csv_and_class_view_carry_the_reporters_figures_of_the_record_file(self):
        c = self.classroom
        # Student 1001 (record 2): 10 questions shown, 2 lessons, 7 right, 2 wrong, 1 unanticipated;
        # 1003 (record 4): 4 true/false frames, 3 of them right, 1 lesson.
        self.write_totals(c, 2, "12-31-2026", {1: 10, 5: 2, 6: 7, 7: 2, 8: 1})
        self.write_totals(c, 4, "12-30-2026", {2: 4, 5: 1, 15: 3, 16: 1})
        _, teacher, _ = c.instructor()
        status, headers, body = c.get("/instructor/records.csv", teacher)
        self.assertEqual(status, 200)
        self.assertEqual(headers["Content-Type"], "text/csv; charset=utf-8")
        self.assertEqual(headers["Content-Disposition"], 'attachment; filename="records.csv"')
        rows = body.decode().split("\r\n")
        self.assertEqual(rows[0], "Record file,Student number,Last lesson,Question frames shown,True/false frames shown,"
                                  "Matching frames shown,Text frames shown,Lessons finished,Questions right,Questions wrong,"
                                  "Unanticipated answers,Questions given up,Spare 10,Spare 11,Matching passed,Matching failed,"
                                  "Lesson defects,True/false right,True/false wrong,Spare 17,Score,Text")
        self.assertEqual(rows[1:], ["SKYCLASS,1001,12-31-2026,10,0,0,0,2,7,2,1,0,0,0,0,0,0,0,0,0,70,Robin Fairweather",
                                    "SKYCLASS,1002,,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,Sam Oakley",
                                    "SKYCLASS,1003,12-30-2026,0,4,0,0,1,0,0,0,0,0,0,0,0,0,3,1,0,75,Jo Marsh",
                                    ""])
        view = c.class_view(teacher)
        self.assertEqual(list(view), ["1001", "1002", "1003"])
        ada = view["1001"]
        self.assertEqual((ada["name"], ada["signedIn"], ada["program"], ada["idleSeconds"], ada["lessonsFinished"], ada["score"]),
                         ("Robin Fairweather", False, None, None, 2, 70))
        self.assertEqual(ada["records"], [{"file": "SKYCLASS", "lessons": ["THEMOON"], "date": "12-31-2026",
                                           "lessonsFinished": 2, "right": 7, "wrong": 2, "unanticipated": 1,
                                           "givenUp": 0, "score": 70}])
        self.assertEqual((view["1003"]["records"][0]["right"], view["1003"]["records"][0]["wrong"], view["1003"]["score"]),
                         (3, 1, 75))

    async def test_a_student_of_two_record_files_is_one_row_with_the_figures_of_each(self):
        c = self.classroom
        # A second lesson keeping its records in a file of its own, holding the same students.
        course = os.path.join(c.root, "course")
        with open(os.path.join(course, "MOONTWO.CBT"), "w") as f:
            f.write("r=SKYTWO,\r\n")
        with open(c.record_file(), "rb") as f:
            data = f.read()
        with open(os.path.join(course, "SKYTWO"), "wb") as f:
            f.write(data)
        self.write_totals(c, 2, "12-31-2026", {1: 10000, 5: 2, 6: 7000})
        two = os.path.join(course, "SKYTWO")
        with open(two, "r+b") as f:  # 1001 there: 32000 questions, all right (more than 16 bits hold, summed)
            f.seek(RECORD + 8)
            f.write(b"12-29-2026")
            for counter, value in {1: 32000, 5: 1, 6: 32000}.items():
                f.seek(RECORD + 2 * counter + 16)
                f.write(struct.pack("<h", value))
        _, teacher, _ = c.instructor()
        view = c.class_view(teacher)
        self.assertEqual(list(view), ["1001", "1002", "1003"])
        ada = view["1001"]
        self.assertEqual([(r["file"], r["lessons"], r["date"], r["lessonsFinished"], r["score"]) for r in ada["records"]],
                         [("SKYTWO", ["MOONTWO"], "12-29-2026", 1, 100), ("SKYCLASS", ["THEMOON"], "12-31-2026", 2, 70)])
        self.assertEqual((ada["lessonsFinished"], ada["score"]), (3, 93))  # 39000 right of 42000
        rows = c.get("/instructor/records.csv", teacher)[2].decode().split("\r\n")
        self.assertEqual([row.split(",")[:3] for row in rows[1:-1]],
                         [["SKYTWO", "1001", "12-29-2026"], ["SKYTWO", "1002", ""], ["SKYTWO", "1003", ""],
                          ["SKYCLASS", "1001", "12-31-2026"], ["SKYCLASS", "1002", ""], ["SKYCLASS", "1003", ""]])

    async def test_roster_add_and_remove_show_in_the_class_and_at_sign_in(self):
        c = self.classroom
        _, teacher, _ = c.instructor()
        events = EventStream(c.port, teacher)
        try:
            self.assertEqual(sorted(events.next_class()), ["1001", "1002", "1003"])
            self.assertEqual(c.sign_in("1009")[0], 401)
            self.assertEqual(c.post("/instructor/roster/add", "student=1009&name=Zo%C3%AB+Bront%C3%AB", teacher)[0], 204)
            # The name is kept in the record as the PC's letters, shown as typed.
            with open(c.record_file(), "rb") as f:
                data = f.read()
            self.assertEqual(data[RECORD * 4 + 52:RECORD * 5], b"Zo\x89 Bront\x89".ljust(20))
            added = events.next_class()
            self.assertEqual(added["1009"]["name"], "Zoë Brontë")
            self.assertFalse(added["1009"]["signedIn"])
            status, _, body = c.get("/instructor/roster", teacher)
            self.assertEqual(json.loads(body)["students"][-1], {"student": "1009", "name": "Zoë Brontë"})
            status, student, _, _ = c.sign_in("1009")
            self.assertEqual(status, 204)
            self.assertTrue(events.next_class()["1009"]["signedIn"])

            for name, body, expected in [
                    ("twice", "student=1009&name=Again", (409, b"Student 1009 is already on the roster.")),
                    ("a name too long", "student=1010&name=" + "A" * 21,
                     (400, b"The text after the number is longer than 20 characters.")),
                    ("not a number", "student=10x&name=Al", (400, b"A student number is digits only, at most 15 of them.")),
                    ("a name of two lines", "student=1010&name=Al%0A1011", (400, b"The name is one line of letters, with no control characters.")),
                    ("a letter the PC lacks", "student=1010&name=%E2%82%AC", (400, "The name cannot hold \"€\": the PC has no such letter.".encode())),
            ]:
                with self.subTest(name):
                    status, _, text = c.post("/instructor/roster/add", body, teacher)
                    self.assertEqual((status, text), expected)
            self.assertNotIn("1010", c.class_view(teacher))

            self.assertEqual(c.post("/instructor/roster/remove", "student=1002", teacher)[0], 204)
            removed = events.next_class()
            self.assertEqual(list(removed), ["1001", "1009", "1003"])  # the last record took its place
            self.assertEqual(c.sign_in("1002")[0], 401)
            status, _, text = c.post("/instructor/roster/remove", "student=1002", teacher)
            self.assertEqual((status, text), (404, b"Student 1002 is not on the roster."))
        finally:
            events.close()

    async def test_a_record_file_in_use_refuses_the_change_and_holds_up_no_sign_in(self):
        c = self.classroom
        _, teacher, _ = c.instructor()
        # A presenter elsewhere holds the file's first record, as it does while it adds a lesson.
        with open(c.record_file(), "r+b") as held:
            fcntl.lockf(held, fcntl.LOCK_EX, RECORD, 0)
            answer = {}
            adding = threading.Thread(target=lambda: answer.update(
                add=c.post("/instructor/roster/add", "student=1009&name=Kit", teacher)))
            adding.start()
            try:
                # The change waits for the lock; the students sign in meanwhile.
                self.assertEqual(c.sign_in("1001")[0], 204)
                self.assertTrue(adding.is_alive())
            finally:
                adding.join(WAIT)
            status, _, text = answer["add"]
            self.assertEqual((status, text), (503, b"The student records are in use. Try again."))
        self.assertNotIn("1009", c.class_view(teacher))
        self.assertEqual(c.post("/instructor/roster/add", "student=1009&name=Kit", teacher)[0], 204)

    async def test_a_new_passphrase_keeps_running_sessions_and_refuses_the_old_one(self):
        c = self.classroom
        _, teacher, _ = c.instructor()
        _, student, _, _ = c.sign_in("1001")
        page = await c.page(student)
        self.assertEqual(await receive(page), FAKE_HELLO)
        await receive(page)
        status, _, text = c.post("/instructor/passphrase", "passphrase=short", teacher)
        self.assertEqual((status, text), (400, b"The passphrase must be at least 8 characters long."))
        self.assertEqual(c.sign_in("1002")[0], 204)
        self.assertEqual(c.post("/instructor/passphrase", "passphrase=moths-at-dawn", teacher)[0], 204)
        # The student signed in goes on typing.
        await page.send(key(b"p"))
        self.assertEqual(await receive(page), fake_screen(ord("p"), 1))
        self.assertEqual(c.get("/session", student)[0], 200)
        self.assertEqual(c.sign_in("1003")[0], 401)
        self.assertEqual(c.sign_in("1003", "moths-at-dawn")[0], 204)
        with open(os.path.join(c.root, "classroom.conf")) as f:
            self.assertNotIn("moths-at-dawn", f.read())
        await page.close()


class RealLesson(Base):
    fake = False

    async def test_the_class_view_follows_a_student_into_a_lesson(self):
        c = self.classroom
        _, teacher, _ = c.instructor()
        events = EventStream(c.port, teacher)
        try:
            first = events.next_class()
            self.assertEqual((first["1003"]["signedIn"], first["1003"]["program"]), (False, None))
            _, student, _, _ = c.sign_in("1003")
            ws = await c.page(student)

            async def until(text):
                while True:
                    msg = await receive(ws)
                    if msg[0] == SCREEN and any(text in row for row in screen_text(msg)):
                        return

            await until("Version 2.00")
            menu = events
            seen = menu.next_class()
            while seen["1003"]["program"] != "KSMENU":
                seen = menu.next_class()
            self.assertEqual((seen["1003"]["signedIn"], seen["1003"]["connected"], seen["1003"]["lesson"]), (True, True, None))
            for keys, text in [(b"\r", "Kestrune Main Menu"), (b"1", "Presenter Program"), (b"\r", "NIGHTSKY   THEMOON"),
                               (b"\x00\x4d", None), (b"\r", "You have chosen THEMOON"), (b"\r", "student number:")]:
                await ws.send(key(keys))
                if text:
                    await until(text)
            for k in [b"1", b"0", b"0", b"3", b"\r"]:
                await ws.send(key(k))
            await until("The Moon and Its Phases")
            seen = menu.next_class()
            while seen["1003"]["program"] != "KSPLAY":
                seen = menu.next_class()
            self.assertEqual(seen["1003"]["lesson"], "THEMOON")
            self.assertLess(seen["1003"]["idleSeconds"], WAIT)
            await ws.close()
        finally:
            events.close()


def drive_a(root, machine):
    return sorted(os.listdir(os.path.join(root, machine, "A")))


class InstructorMachine(Base):
    fake = False

    async def until(self, ws, text):
        while True:
            msg = await receive(ws)
            if msg[0] == SCREEN and any(text in row for row in screen_text(msg)):
                return

    async def test_the_instructors_machine_runs_the_reporter_and_a_students_has_no_such_program(self):
        c = self.classroom
        self.assertEqual(drive_a(c.root, "machine"), ["KS.VID", "KSMENU.EXE", "KSPLAY.EXE", "VARS"])
        self.assertEqual(drive_a(c.root, "instructor"),
                         ["KS.VID", "KSAUTH.EXE", "KSMENU.EXE", "KSPLAY.EXE", "KSPREP.EXE", "KSREP.EXE", "VARS"])
        self.assertFalse([f for f in os.listdir(os.path.join(c.root, "course")) if f.endswith(".EXE")])
        _, teacher, _ = c.instructor()
        machine = await c.socket("/instructor/ws", teacher)
        await self.until(machine, "Version 2.00")
        await machine.send(key(b"\r"))
        await self.until(machine, "Kestrune Main Menu")
        await machine.send(key(b"2"))
        await self.until(machine, "Which drive holds the course?")
        await machine.send(key(b"\r"))
        await self.until(machine, "SKYCLASS")
        await machine.send(key(b"\r"))
        await self.until(machine, "3 students, as in the file")  # the classroom's own record file
        self.assertEqual(c.class_view(teacher)["1001"]["signedIn"], False)  # the instructor is no student

        # A student's main menu offers the same choices, and answers each as a PC without its file.
        for student, choice in [("1001", b"2"), ("1002", b"3"), ("1003", b"4")]:
            with self.subTest(choice=choice):
                _, token, _, _ = c.sign_in(student)
                page = await c.page(token)
                await self.until(page, "Version 2.00")
                await page.send(key(b"\r"))
                await self.until(page, "Kestrune Main Menu")
                await page.send(key(choice))
                await self.until(page, "I am having trouble finding the")
                await page.close()
        # A second page of the instructor's takes the machine over.
        second = await c.socket("/instructor/ws", teacher)
        self.assertEqual(await closed_with(machine), 4001)
        await second.close()


class OldClassroom(unittest.TestCase):
    def test_a_classroom_made_before_the_instructors_machine_is_mended_by_ks_setup(self):
        def old_style(root):
            # As the older ks-setup made it: the instructor's programs in the students' template
            # (and so in the machine of every student who signed in), no instructor's machine.
            for program, binary in [("KSREP.EXE", "ksrep"), ("KSAUTH.EXE", "ksauth"), ("KSPREP.EXE", "ksprep")]:
                os.symlink(os.path.join(base.BUILD, binary), os.path.join(root, "machine", "A", program))
            subprocess.run(["rm", "-r", os.path.join(root, "instructor")], check=True)
        c = Classroom(prepare=old_style)
        try:
            with open(c.log.name) as f:
                said = f.read()
            self.assertIn("ks-web: the students can reach the instructor's programs (machine/A/KSREP.EXE, machine/A/KSAUTH.EXE, "
                          "machine/A/KSPREP.EXE): run ks-setup --classroom %s again to take them off" % c.root, said)
            self.assertIn("ks-web: the classroom has no instructor's machine", said)
            self.assertEqual(c.sign_in("1002")[0], 204)
            self.assertIn("KSREP.EXE", drive_a(c.root, os.path.join("students", "1002")))
            subprocess.run([os.path.join(base.BUILD, "ks-setup"), "--classroom", c.root, "--bin", base.BUILD,
                            "--courses", os.path.join(base.BUILD, "courses")], check=True, stdout=subprocess.DEVNULL)
            self.assertEqual(drive_a(c.root, "machine"), ["KS.VID", "KSMENU.EXE", "KSPLAY.EXE", "VARS"])
            self.assertEqual(drive_a(c.root, os.path.join("students", "1002")), ["KS.VID", "KSMENU.EXE", "KSPLAY.EXE", "VARS"])
            self.assertIn("KSREP.EXE", drive_a(c.root, "instructor"))
            with open(os.path.join(c.root, "instructor", "machine.conf")) as f:
                self.assertIn("\ndrive.B = ../course\n", f.read())
        finally:
            c.close()


if __name__ == "__main__":
    unittest.main()
