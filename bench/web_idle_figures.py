#!/usr/bin/python3
"""ks-web's resident memory under connections that never sign in: N connections from loopback
that each send nothing, then N that each send most of a request head (7 KB, under the 8 KB
limit) and stop, then a flood of 3 N from one address against the default caps (only
connections_before_sign_in_per_address of them are held; the rest are closed at once). Figures:
ks-web's RSS before and with each set, and per connection. Loopback only; bounded in count and
time. Usage: web_idle_figures.py BUILD-FOLDER [N]"""
import os
import re
import resource
import shutil
import socket
import subprocess
import sys
import tempfile
import time

BUILD = os.path.abspath(sys.argv[1])
N = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
PASSPHRASE = "benchmark-class"


def rss_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def settle(pid):
    """RSS once it stops moving (the server has taken every connection and what it sent)."""
    last = -1.0
    for _ in range(100):
        time.sleep(0.1)
        now = rss_mb(pid)
        if abs(now - last) < 0.05:
            return now
        last = now
    return last


def connections(port, count, send=b""):
    held = []
    for _ in range(count):
        s = socket.create_connection(("127.0.0.1", port), timeout=10)
        if send:
            s.sendall(send)
        held.append(s)
    return held


def still_open(held):
    """How many of the connections the server keeps open (a closed one reads as EOF at once)."""
    open_ = 0
    for s in held:
        s.setblocking(False)
        try:
            open_ += 1 if s.recv(1) else 0
        except BlockingIOError:
            open_ += 1
        except ConnectionResetError:
            pass
    return open_


def main():
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, max(soft, 4 * N + 100)), hard))
    folder = tempfile.mkdtemp(prefix="ks-web-idle-")
    try:
        root = os.path.join(folder, "class")
        with open(os.path.join(folder, "pass"), "w") as f:
            f.write(PASSPHRASE + "\n")
        subprocess.run([os.path.join(BUILD, "ks-setup"), "--classroom", root, "--bin", BUILD, "--courses",
                        os.path.join(BUILD, "courses"), "--passphrase-file", os.path.join(folder, "pass")],
                       check=True, stdout=subprocess.DEVNULL)
        conf = os.path.join(root, "classroom.conf")
        with open(conf) as f:
            text = f.read()
        text = re.sub(r"^request_seconds = .*$", "request_seconds = 600", text, flags=re.M)
        with open(conf, "w") as f:
            f.write(text)
        server = subprocess.Popen([os.path.join(BUILD, "ks-web"), "--classroom", root, "--listen", "127.0.0.1:0", "--allow-root"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            port = int(re.search(r":(\d+)/", server.stdout.readline()).group(1))
            c = socket.create_connection(("127.0.0.1", port))
            c.sendall(b"GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
            while c.recv(65536):
                pass
            c.close()
            base = settle(server.pid)
            print("ks-web RSS, no connections:            %7.1f MB" % base)
            for name, send in [("sending nothing", b""),
                               ("each 7 KB of a head", b"GET / HTTP/1.1\r\nHost: x\r\nX-Filler: " + b"a" * 7000)]:
                held = connections(port, N, send)
                with_them = settle(server.pid)
                print("ks-web RSS, %d %-22s %7.1f MB  (%.1f KB a connection; %d held)"
                      % (N, name + ":", with_them, (with_them - base) * 1024 / N, still_open(held)))
                for s in held:
                    s.close()
                time.sleep(1)
            held = connections(port, 3 * N, b"GET / HTTP/1.1\r\nHost: x\r\nX-Filler: " + b"a" * 7000)
            flooded = settle(server.pid)
            print("ks-web RSS, %d from one address:      %7.1f MB  (%d held, the rest closed at once)"
                  % (3 * N, flooded, still_open(held)))
            for s in held:
                s.close()
        finally:
            server.terminate()
            server.wait(30)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
