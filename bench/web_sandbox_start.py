#!/usr/bin/python3
"""How long a student waits for KSMENU's first screen, with the programs in their sandboxes and
without (--no-sandbox): one ks-web each way on a classroom of the sample course, the page of
student 1001 opened ROUNDS times (signed out in between, so that KSMENU starts afresh each time),
from the WebSocket's opening to the first Screen. Prints the median and the spread of each and
their ratio. Loopback only.
Usage: web_sandbox_start.py BUILD-FOLDER [ROUNDS]"""
import asyncio
import os
import statistics
import sys
import time

BUILD = os.path.abspath(sys.argv[1])
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 20
sys.argv = [sys.argv[0], BUILD]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web", "server"))
import ks_web_protocol_test as web  # noqa: E402  (the classroom and page helpers of the tests)


async def first_screens(args):
    c = web.Classroom(fake=False, args=args)
    try:
        times = []
        for _ in range(ROUNDS):
            _, token, _, _ = c.sign_in("1001")
            began = time.monotonic()
            ws = await c.page(token)
            while (await web.receive(ws))[0] != web.SCREEN:
                pass
            times.append(time.monotonic() - began)
            c.request("POST", "/signout", headers={"Cookie": "ks_session=" + token, "Origin": c.origin})
            await web.closed_with(ws)
            # The next start waits for this program's end.
            while True:
                with open(c.log.name) as f:
                    if f.read().count("the programs ended") == len(times):
                        break
                await asyncio.sleep(0.01)
        return times
    finally:
        c.close()


def summary(name, times):
    ms = sorted(t * 1000 for t in times)
    print("  %-12s median %.1f ms (min %.1f, max %.1f) over %d starts" % (name, statistics.median(ms), ms[0], ms[-1], len(ms)))
    return statistics.median(ms)


async def main():
    print("KSMENU's first screen after the page opens, real KSMENU of the sample classroom:")
    confined = summary("sandboxed", await first_screens([]))
    unconfined = summary("--no-sandbox", await first_screens(["--no-sandbox"]))
    print("  ratio sandboxed / unconfined: %.2f" % (confined / unconfined))


asyncio.run(main())
