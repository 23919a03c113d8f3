#!/usr/bin/python3
"""ks-web's confinement of the students' programs: what a program in the sandbox can see and
change (confined_program.py tries and shows it on its screen), the limits and the close codes
they give the page, a program killed from outside, and ks-web's refusals at start (root, no
sandbox, a link out of the classroom).
Usage: ks_web_sandbox_test.py BUILD-FOLDER [unittest arguments]"""
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import unittest

import ks_web_protocol_test as web
from ks_web_protocol_test import SCREEN, Classroom, closed_with, key, receive, screen_text, wait_for

BUILD = web.BUILD
CONFINED = os.path.join(web.HERE, "confined_program.py")
START = 20  # seconds ks-web may take to refuse or to start


async def screen_rows(ws):
    while True:
        msg = await receive(ws)
        if msg[0] == SCREEN:
            return [row for row in screen_text(msg) if row]


def descendants(pid):
    """Every process under pid, by walking the process table."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                continue
            children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def planted_file():
    planted = tempfile.NamedTemporaryFile(prefix="ks-web-outside-")
    planted.write(b"not for students\n")
    planted.flush()
    return planted


class Confined(unittest.IsolatedAsyncioTestCase):
    """A classroom whose KSMENU is the confined program, beside a planted file and a server."""

    def setUp(self):
        self.outside = planted_file()
        self.server = socket.create_server(("127.0.0.1", 0))
        env = dict(os.environ, CONFINED_OUTSIDE=self.outside.name, CONFINED_PORT=str(self.server.getsockname()[1]))
        self.classroom = c = Classroom(fake=CONFINED, env=env, memory_mb=256, cpu_seconds=2)
        self.record = os.path.join(c.root, "course", "SKYCLASS")
        with open(self.record, "rb") as f:
            self.record_before = f.read()

    def tearDown(self):
        self.classroom.close()
        self.server.close()
        self.outside.close()

    async def signed_in_page(self):
        _, token, _, _ = self.classroom.sign_in("1001")
        return token, await self.classroom.page(token)

    async def test_the_program_sees_its_machine_and_the_course_and_nothing_else(self):
        c = self.classroom
        c.sign_in("1002")  # another student's machine, which this one must not see
        token, ws = await self.signed_in_page()
        self.assertEqual(await screen_rows(ws), [
            "outside: unseen",
            "network: none",
            "students: 1001",
            "record: written",
            "lesson: read-only",
            "course: read-only",
            "machine: written",
            "scratch: none",
        ])
        self.assertEqual(c.students(), ["1001", "1002"])
        with open(self.record, "rb") as f:
            self.assertEqual(f.read(), self.record_before + b"confined")
        with open(os.path.join(c.machine("1001"), "confined")) as f:
            self.assertEqual(f.read(), "written\n")
        self.assertFalse(os.path.exists(os.path.join(c.root, "course", "EXTRA.CBT")))
        # A link it leaves in its drive A to the file outside shows it nothing at its next start.
        await ws.send(key(b"l"))
        await screen_rows(ws)
        await ws.send(key(b"q"))
        self.assertEqual(await closed_with(ws), 4002)
        ws = await c.page(token)
        self.assertEqual((await screen_rows(ws))[0], "outside: unseen")
        await ws.close()

    async def test_a_program_past_its_limits_ends_and_its_page_is_told(self):
        hogs = [("memory", b"m"), ("processor time", b"c")]
        if os.environ.get("KS_WEB_NO_MEMORY_LIMIT"):
            hogs = hogs[1:]
        for name, hog in hogs:
            with self.subTest(name):
                _, ws = await self.signed_in_page()
                await screen_rows(ws)
                await ws.send(key(hog))
                self.assertEqual(await closed_with(ws), 4005)
                self.assertEqual(ws.close_reason, "the program went past its limits")

    async def test_a_program_killed_from_outside_is_told_and_starts_again(self):
        token, ws = await self.signed_in_page()
        await screen_rows(ws)
        programs = [pid for pid in descendants(self.classroom.process.pid) if not descendants(pid)]
        self.assertEqual(len(programs), 1, programs)
        os.kill(programs[0], signal.SIGKILL)
        self.assertEqual(await closed_with(ws), 4004)
        self.assertEqual(ws.close_reason, "the program stopped unexpectedly")
        # Start again: the page's next WebSocket starts the programs afresh.
        ws = await self.classroom.page(token)
        self.assertIn("machine: written", await screen_rows(ws))
        await ws.send(key(b"k"))
        self.assertIn("key: k", await screen_rows(ws))
        await ws.close()


class Unprivileged(unittest.IsolatedAsyncioTestCase):
    """ks-web as a user of its own, as it is meant to run (the tests run as root: here as nobody)."""

    def setUp(self):
        wrapper = ()
        if os.geteuid() == 0:
            wrapper = ("setpriv", "--reuid=65534", "--regid=65534", "--clear-groups")

        def hand_over(root):
            os.chmod(os.path.dirname(root), 0o755)
            for folder, _, files in os.walk(root):
                for name in [folder] + [os.path.join(folder, f) for f in files]:
                    os.lchown(name, 65534, 65534)
        self.outside = planted_file()
        self.server = socket.create_server(("127.0.0.1", 0))
        env = dict(os.environ, CONFINED_OUTSIDE=self.outside.name, CONFINED_PORT=str(self.server.getsockname()[1]))
        self.classroom = Classroom(fake=CONFINED, processes=8, env=env, wrapper=wrapper,
                                   prepare=hand_over if wrapper else None)

    def tearDown(self):
        self.classroom.close()
        self.server.close()
        self.outside.close()

    async def test_each_machine_has_a_process_limit_of_its_own(self):
        c = self.classroom
        pages = []
        for student in ["1001", "1002"]:
            _, token, _, _ = c.sign_in(student)
            pages.append(await c.page(token))
            self.assertIn("machine: written", await screen_rows(pages[-1]))
        # Both at once: the program and 7 more make the 8 of each machine.
        for ws in pages:
            await ws.send(key(b"p"))
        for ws in pages:
            self.assertIn("processes: 7", await screen_rows(ws))
            await ws.close()


class Start(unittest.IsolatedAsyncioTestCase):
    """What ks-web refuses at start, and --no-sandbox where there is no bwrap."""

    def setUp(self):
        self.outside = planted_file()
        self.server = socket.create_server(("127.0.0.1", 0))
        self.no_bwrap = tempfile.mkdtemp(prefix="ks-web-path-")  # a PATH with nothing on it
        self.env = dict(os.environ, PATH=self.no_bwrap, CONFINED_OUTSIDE=self.outside.name,
                        CONFINED_PORT=str(self.server.getsockname()[1]))
        self.classroom = Classroom(fake=CONFINED)

    def tearDown(self):
        self.classroom.close()
        self.server.close()
        self.outside.close()
        shutil.rmtree(self.no_bwrap)

    def start(self, *args, env=None):
        return subprocess.run([os.path.join(BUILD, "ks-web"), "--classroom", self.classroom.root, "--listen", "127.0.0.1:0",
                               *args], env=env, capture_output=True, text=True, timeout=START)

    def test_as_root_ks_web_keeps_only_the_capabilities_it_uses(self):
        if os.geteuid() != 0:
            self.skipTest("not root")
        with open("/proc/%d/status" % self.classroom.process.pid) as f:
            held = {line.split(":")[0]: int(line.split()[1], 16) for line in f if line.startswith("Cap")}
        # CAP_SYS_MODULE, CAP_SYS_RAWIO, CAP_SYS_PTRACE, CAP_SYS_BOOT, CAP_SYS_TIME, CAP_MKNOD, CAP_BPF
        for capability in [16, 17, 19, 22, 25, 27, 39]:
            with self.subTest(capability):
                for name in ["CapEff", "CapPrm", "CapBnd"]:
                    self.assertFalse(held[name] >> capability & 1, name)
        self.assertEqual(held["CapInh"], 0)

    def test_refusals_at_start(self):
        if os.geteuid() == 0:
            refused = self.start()
            self.assertEqual(refused.returncode, 1)
            self.assertIn("refused to run as root", refused.stderr)
            self.assertIn("--allow-root", refused.stderr)
        refused = self.start("--allow-root", env=self.env)
        self.assertEqual(refused.returncode, 1)
        self.assertIn("the students' programs cannot be confined: bwrap", refused.stderr)
        self.assertIn("--no-sandbox", refused.stderr)
        # A bwrap that cannot make a sandbox (user namespaces switched off) is tried and named.
        failing = os.path.join(self.no_bwrap, "bwrap")
        with open(failing, "w") as f:
            f.write("#!/bin/sh\necho 'bwrap: No permissions to create new namespace' >&2\nexit 1\n")
        os.chmod(failing, 0o755)
        refused = self.start("--allow-root", env=self.env)
        self.assertEqual(refused.returncode, 1)
        self.assertIn("cannot be confined: %s cannot make a sandbox here (bwrap: No permissions to create new namespace)" % failing,
                      refused.stderr)

    async def test_without_a_sandbox_the_programs_run_unconfined(self):
        c = Classroom(fake=CONFINED, args=["--no-sandbox"], env=self.env)
        try:
            with open(c.log.name) as f:
                self.assertIn("--no-sandbox: the students' programs run unconfined", f.read())
            _, token, _, _ = c.sign_in("1001")
            ws = await c.page(token)
            rows = await screen_rows(ws)
            self.assertEqual(rows[:2], ["outside: READ", "network: CONNECTED"])
            self.assertIn("lesson: WRITTEN", rows)
            self.assertIn("scratch: WRITTEN", rows)
            await ws.close()
        finally:
            c.close()


class Links(unittest.TestCase):
    """No link leads a student's machine out of the classroom."""

    def setUp(self):
        self.classroom = Classroom(fake=CONFINED)
        self.elsewhere = tempfile.mkdtemp(prefix="ks-web-elsewhere-")

    def tearDown(self):
        self.classroom.close()
        shutil.rmtree(self.elsewhere)

    def test_links_out_of_the_classroom_are_refused(self):
        c = self.classroom
        template = os.path.join(c.root, "machine")
        cannot = (500, b"The student's machine cannot be made. Ask your instructor.")
        with open(os.path.join(c.root, "note.txt"), "w") as f:
            f.write("inside\n")
        os.symlink(os.path.join(c.root, "note.txt"), os.path.join(template, "A", "NOTE.TXT"))
        # A link to a file inside the classroom is copied as that file.
        self.assertEqual(c.sign_in("1003")[0], 204)
        note = os.path.join(c.machine("1003"), "A", "NOTE.TXT")
        self.assertFalse(os.path.islink(note))
        with open(note) as f:
            self.assertEqual(f.read(), "inside\n")
        for name, make in [
            ("a student's folder that is a link", lambda: os.symlink(self.elsewhere, os.path.join(c.root, "students", "1001"))),
            ("a template link to /etc", lambda: os.symlink("/etc", os.path.join(template, "ETC"))),
            ("a template file linked out", lambda: os.symlink("/etc/passwd", os.path.join(template, "A", "VARS.BAK"))),
            ("a program link out of drive A", lambda: os.symlink(CONFINED, os.path.join(template, "KSMENU.EXE"))),
        ]:
            with self.subTest(name):
                make()
                status, _, text, _ = c.sign_in("1001" if "student" in name else "1002")
                self.assertEqual((status, text), cannot)
                self.assertEqual(os.listdir(self.elsewhere), [])
                self.assertEqual(c.students(), ["1001", "1003"])  # 1001: the planted link
        with open(c.log.name) as f:
            self.assertIn("a link out of the classroom", f.read())


if __name__ == "__main__":
    unittest.main()
