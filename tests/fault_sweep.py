#!/usr/bin/env python3
"""Fails, then kills, each program at every system call that touches the
user's files, one call per run, and checks that nothing is lost.

One clean run of a scenario is traced first; every call it made on the
scenario's folders (the user's folder, the data folder, the temporary
folder) is a point K. Each point is then run once with an error injected
there and once with the process killed there, and after each run:
  - the source is intact;
  - an older output is whole, old or new, and an older content of the
    window's output that is gone from its name is in the trash (or, after
    a kill, beside it under a temporary name, on its way there);
  - no temporary is left in the user's folder (after a kill, at most a
    whole one: the older file on its way to the trash, or the new output);
  - a failure is a non-zero exit, or the window's failure box, with a
    message on standard error that names the file;
  - a success leaves an output that gives the source back.

The *_rewritten scenarios inject nothing: another process rewrites the
source in place meanwhile, between two versions of one length, and each
run must give the output of a content the file held, one version or
the first part of one and the rest of the other (a write under way), or
fail naming the file.

Usage: fault_sweep.py --dun DUN [--dunra DUNRA] SCENARIO...
  --long          every point, every error kind (else EIO at a sample)
  --points N      points per scenario in the short run (default 40); runs
                  of a *_rewritten scenario (its long run: ten times more)
  --kinds E,...   what to inject instead (errno names, KILL)
  --no-exchange   every renameat2 fails with EINVAL, as on file systems
                  without it (exFAT, many NFS and FUSE mounts)
Prints per scenario the runs, those that held, and the kill points that
left any stray file (in the user's folder or the data folder).
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ERRORS_SHORT = ["EIO"]
ERRORS_LONG = ["EIO", "ENOSPC", "EACCES", "EXDEV", "EPERM"]
RUN_TIMEOUT = 30  # seconds; a run that takes longer has hung

# Content with runs and with text, so that both kinds of code are written.
SOURCE = (b"ABBBBC" + b"\0" * 300 + bytes(range(256)) +
          b"the quick brown fox " * 40)
OLDER = b"an older file of the same name, edited by hand\n"

SCENARIOS = {
    # name: (program, compressed source?, older output?, extra arguments)
    "dun_new": ("dun", False, False, []),
    "dun_force": ("dun", False, True, ["-f"]),
    "dun_extract": ("dun", True, False, ["-d"]),
    "dun_extract_force": ("dun", True, True, ["-d", "-f"]),
    "dun_rm": ("dun", False, False, ["--rm"]),
    "dun_filter": ("filter", False, False, []),
    "window_fresh": ("dunra", False, True, []),
    "window_registered": ("dunra", False, True, []),
}

# Sources rewritten in place while the program reads them.
# name: (program, compressed source?, extra arguments)
REWRITTEN = {
    "dun_rewritten": ("dun", False, []),
    "dun_extract_rewritten": ("dun", True, ["-d"]),
    "window_rewritten": ("dunra", False, []),
    "window_extract_rewritten": ("dunra", True, []),
}
# Two versions of one length, every byte different, the same runs: their
# compressed forms differ only in the literals, and have one length too.
# Large enough to be mapped and to take a while to read.
VERSION_A = SOURCE * 1000  # about 1.3 MB, within the format's control bytes
VERSION_B = bytes(b ^ 0xFF for b in VERSION_A)

# Writes the file at argv[1] in place, alternating the contents of
# argv[2] and argv[3], until stopped; says "go" after the first write.
REWRITER = """
import os, sys
versions = [open(sys.argv[2], "rb").read(), open(sys.argv[3], "rb").read()]
fd = os.open(sys.argv[1], os.O_WRONLY)
i = 0
while True:
    os.pwrite(fd, versions[i % 2], 0)
    if i == 0:
        print("go", flush=True)
    i += 1
"""


def held_at_once(content, a, b):
    """Whether content is a, b, or the first part of one and the rest of
    the other: what a file written over from one to the other holds at
    some moment. Every byte of a differs from b's."""
    if len(content) != len(a):
        return False
    for first, rest in ((a, b), (b, a)):
        # The longest common prefix, by halving: prefixes match or not in order.
        low, high = 0, len(content)
        while low < high:
            middle = (low + high + 1) // 2
            if content[:middle] == first[:middle]:
                low = middle
            else:
                high = middle - 1
        if content[low:] == rest[low:]:
            return True
    return False


class Sweep:
    def __init__(self, args, root):
        self.args = args
        self.root = root
        self.display = None
        self.main_size = None  # the window's, from the first clean run

    # --- the scenario's folders -------------------------------------------

    def layout(self, name):
        if name in REWRITTEN:
            program, compressed, extra = REWRITTEN[name]
            older = False
        else:
            program, compressed, older, extra = SCENARIOS[name]
        run = os.path.join(self.root, "run")
        files = os.path.join(run, "files")
        home = os.path.join(run, "home")
        return {
            "program": program, "compressed": compressed, "older": older,
            "extra": extra, "run": run, "files": files, "home": home,
            "data": os.path.join(home, ".local/share"),
            "tmp": os.path.join(run, "tmp"),
            "source": os.path.join(files, "a.dun" if compressed else "a.txt"),
            "output": os.path.join(files, "a.txt" if compressed else
                                   ("out.dun" if program == "filter" else "a.dun")),
        }

    def prepare(self, name, lay):
        shutil.rmtree(lay["run"], ignore_errors=True)
        template = os.path.join(self.root, "template-" + name)
        if os.path.isdir(template):
            shutil.copytree(template, lay["run"], symlinks=True)
            return
        for folder in ("files", "home", "tmp", "runtime", "config", "cache"):
            os.makedirs(os.path.join(lay["run"], folder), mode=0o700)
        with open(lay["source"], "wb") as f:
            f.write(self.compressed_source if lay["compressed"] else SOURCE)
        if lay["older"]:
            with open(lay["output"], "wb") as f:
                f.write(OLDER)
        if name == "window_registered":
            # One clean start registers; its output is put back as it was.
            result = self.run_window(lay, [])
            if result["state"] != "window":
                raise SystemExit("the registering start failed: " + result["stderr"])
            with open(lay["output"], "wb") as f:
                f.write(OLDER)
            shutil.rmtree(os.path.join(lay["data"], "Trash"), ignore_errors=True)
        shutil.copytree(lay["run"], template, symlinks=True)

    def environment(self, lay):
        env = dict(os.environ)
        for variable in ("DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP",
                         "DESKTOP_SESSION", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
            env.pop(variable, None)
        env.update(HOME=lay["home"], XDG_DATA_HOME=lay["data"],
                   XDG_RUNTIME_DIR=os.path.join(lay["run"], "runtime"),
                   XDG_CONFIG_HOME=os.path.join(lay["run"], "config"),
                   XDG_CACHE_HOME=os.path.join(self.root, "cache"),
                   TMPDIR=lay["tmp"])
        if self.display:
            env["DISPLAY"] = self.display
        return env

    # --- running ----------------------------------------------------------

    def strace_prefix(self, lay, inject):
        # No -f: only the main thread, where every file step runs; the
        # toolkit's own threads and the desktop's refreshers go untouched.
        trace = os.path.join(self.root, "trace")
        prefix = ["strace", "-qq", "-y", "-o", trace]
        if inject is None:
            prefix += ["-e", "trace=%file,%desc"]
        else:
            syscall, k, what = inject
            action = "signal=KILL" if what == "KILL" else "error=" + what
            traced = syscall + (",renameat2" if self.args.no_exchange else "")
            prefix += ["-e", "trace=" + traced,
                       "-e", "inject=%s:%s:when=%d" % (syscall, action, k)]
        if self.args.no_exchange:
            # Only a traced call can be made to fail.
            prefix += ["-e", "inject=renameat2:error=EINVAL"]
        return prefix, trace

    def run(self, lay, inject):
        prefix, trace = self.strace_prefix(lay, inject)
        if lay["program"] == "dunra":
            result = self.run_window(lay, prefix)
        else:
            result = self.run_dun(lay, prefix)
        result["trace"] = open(trace, errors="replace").read() if os.path.exists(trace) else ""
        result["inject"] = inject
        return result

    def run_dun(self, lay, prefix):
        env = self.environment(lay)
        if lay["program"] == "filter":
            with open(lay["source"], "rb") as src, open(lay["output"], "wb") as out:
                proc = subprocess.run(prefix + [self.args.dun], stdin=src, stdout=out,
                                      stderr=subprocess.PIPE, env=env,
                                      timeout=RUN_TIMEOUT)
        else:
            proc = subprocess.run(prefix + [self.args.dun] + lay["extra"] + [lay["source"]],
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, env=env, timeout=RUN_TIMEOUT)
        killed = proc.returncode == -signal.SIGKILL
        state = "success" if proc.returncode == 0 else ("killed" if killed else "failure")
        return {"state": state, "stderr": proc.stderr.decode(errors="replace"),
                "status": proc.returncode}

    def window_titles(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                "^(Dunra|File Error)$", "getwindowname", "%@"],
                               capture_output=True, text=True, env=self.environment_x())
        return found.stdout.split("\n")

    def window_size(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Dunra$",
                                "getwindowgeometry", "%@"],
                               capture_output=True, text=True, env=self.environment_x())
        return re.findall(r"Geometry: (\S+)", found.stdout)[:1]

    def environment_x(self):
        return dict(os.environ, DISPLAY=self.display)

    def run_window(self, lay, prefix):
        env = self.environment(lay)
        err_path = os.path.join(self.root, "stderr")
        with open(err_path, "wb") as err:
            proc = subprocess.Popen(prefix + [self.args.dunra, lay["source"]],
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=err, env=env, cwd=lay["files"],
                                    start_new_session=True)
        state = None
        deadline = time.monotonic() + RUN_TIMEOUT
        # The command runs while the window is built: a visible window means
        # it is over, a box means it failed.
        while state is None:
            if proc.poll() is not None:
                state = "exited"
                break
            titles = self.window_titles()
            if "File Error" in titles:
                state = "box"
            elif "Dunra" in titles:
                # The start-up failure box has the window's title: told
                # apart by its size, the window's being that of a clean run.
                size = self.window_size()
                if self.main_size is None:
                    self.main_size = size
                state = "window" if size == self.main_size else "box"
            elif time.monotonic() > deadline:
                state = "hung"
            else:
                time.sleep(0.02)
        if proc.poll() is None:
            os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
        # Box or window closed by us: wait until the display has forgotten
        # them, so that the next run sees only its own.
        for _ in range(200):
            if not [t for t in self.window_titles() if t]:
                break
            time.sleep(0.02)
        stderr = open(err_path, errors="replace").read()
        if state == "exited":
            state = "killed" if proc.returncode in (-signal.SIGKILL, 128 + 9) else "failure"
        return {"state": state, "stderr": stderr, "status": proc.returncode}

    # --- the invariants ---------------------------------------------------

    def decoded(self, path):
        proc = subprocess.run([self.args.dun, "-d", "-c", path], capture_output=True)
        return proc.stdout if proc.returncode == 0 else None

    def check(self, lay, result, expected_output):
        """Returns (faults, strays): what broke an invariant, and stray files."""
        faults, strays = [], []
        program = lay["program"]
        output = None
        if os.path.lexists(lay["output"]):
            with open(lay["output"], "rb") as f:
                output = f.read()
        state = result["state"]
        source_then = self.compressed_source if lay["compressed"] else SOURCE
        if os.path.lexists(lay["source"]):
            with open(lay["source"], "rb") as f:
                if f.read() != source_then:
                    faults.append("the source changed")
        elif not ("--rm" in lay["extra"] and state in ("success", "killed") and
                  output == expected_output):
            faults.append("the source is gone")
        inject = result.get("inject")
        if ("--rm" in lay["extra"] and state == "success" and inject and
                inject[0] in ("fsync", "fdatasync", "syncfs") and inject[2] != "KILL"):
            # Removed only once its output and the output's name are on disk.
            faults.append("a failed flush ended in success")
        if program != "filter":
            allowed = [expected_output] + ([OLDER] if lay["older"] else [])
            if output is None and lay["older"]:
                faults.append("the older output's name is empty")
            elif output is not None and output not in allowed:
                faults.append("the output is neither the older file nor the new one")
            if program == "dunra" and lay["older"] and output != OLDER:
                # A crash may leave the older file under a temporary name
                # beside its output, kept from loss on its way to the trash.
                if not (self.in_trash(lay, OLDER) or
                        (state == "killed" and self.in_folder(lay["files"], OLDER))):
                    faults.append("the older output is lost, not in the trash")
        if state in ("success", "window"):
            if program == "filter":
                if output is None or self.decoded(lay["output"]) != SOURCE:
                    faults.append("success, but the output does not give the source back")
            elif output != expected_output:
                faults.append("success, but the output is not the new one")
        elif state in ("failure", "box"):
            if program == "dunra" and state == "failure":
                faults.append("ended without a box (status %s)" % result["status"])
            named = [os.path.basename(lay["source"]), os.path.basename(lay["output"]),
                     "(stdin)", "(stdout)", lay["data"]]
            if not any(n in result["stderr"] for n in named):
                faults.append("failure message names no file: %r" % result["stderr"][-300:])
        elif state == "hung":
            faults.append("hung")
        expected_names = {os.path.basename(lay["source"]), os.path.basename(lay["output"])}
        if "--rm" in lay["extra"] and state == "success":
            expected_names.discard(os.path.basename(lay["source"]))
        for entry in sorted(os.listdir(lay["files"])):
            if entry not in expected_names:
                strays.append("files/" + entry)
        for folder, _, names in os.walk(lay["data"]):
            for entry in names:
                path = os.path.join(folder, entry)
                if entry.startswith(".dunra-") or (
                        entry.endswith(".trashinfo") and not os.path.lexists(
                            os.path.join(os.path.dirname(folder), "files", entry[:-10]))):
                    strays.append(os.path.relpath(path, lay["run"]))
        for entry in os.listdir(lay["tmp"]):
            strays.append("tmp/" + entry)
        user_strays = [s for s in strays if s.startswith("files/")]
        if user_strays and state != "killed":
            faults.append("left in the user's folder: " + ", ".join(user_strays))
        # A crash may still leave a whole file under a temporary name: the
        # older file on its way to the trash, or the new output made from
        # the source that is kept. Never anything else.
        for stray in user_strays:
            path = os.path.join(lay["run"], stray)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    if f.read() not in (OLDER, expected_output):
                        faults.append("a partial file was left: " + stray)
        return faults, strays

    @staticmethod
    def in_folder(folder, content):
        for entry in os.listdir(folder):
            path = os.path.join(folder, entry)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    if f.read() == content:
                        return True
        return False

    def in_trash(self, lay, content):
        for top in (lay["data"], lay["run"]):
            for folder, _, names in os.walk(top):
                if "/files" not in folder or "Trash" not in folder:
                    continue
                for entry in names:
                    try:
                        with open(os.path.join(folder, entry), "rb") as f:
                            if f.read() == content:
                                return True
                    except OSError:
                        pass
        return False

    # --- the sweep --------------------------------------------------------

    def points(self, lay, trace):
        """(syscall, k) for every call of the main thread on our folders."""
        counts, points = {}, []
        for line in trace.splitlines():
            match = re.match(r"([a-z0-9_]+)\(", line)
            if not match:
                continue
            syscall = match.group(1)
            counts[syscall] = counts.get(syscall, 0) + 1
            # Failing every time already: no point of its own.
            if syscall == "renameat2" and self.args.no_exchange:
                continue
            if self.touches(lay, line):
                points.append((syscall, counts[syscall]))
        return points

    @staticmethod
    def watched(lay):
        return (lay["files"], lay["data"], lay["tmp"])

    def touches(self, lay, line):
        # -y shows the current folder beside AT_FDCWD: not a file touched.
        line = re.sub(r"AT_FDCWD<[^>]*>", "AT_FDCWD", line)
        return any(w in line for w in self.watched(lay))

    def hit(self, lay, trace, what):
        """Whether the call injected at was one on the scenario's folders."""
        lines = trace.splitlines()
        if what == "KILL":
            if not any("killed by SIGKILL" in line for line in lines):
                return False
            calls = [line for line in lines if re.match(r"[a-z0-9_]+\(", line)]
        else:
            calls = [line for line in lines if line.endswith("(INJECTED)") and not (
                self.args.no_exchange and line.startswith("renameat2("))]
            calls = calls[:1]
        return bool(calls) and self.touches(lay, calls[-1])

    def sweep(self, name):
        lay = self.layout(name)
        self.prepare(name, lay)
        reference = self.run(lay, None)
        if reference["state"] not in ("success", "window"):
            raise SystemExit("%s: the clean run failed: %s" % (name, reference["stderr"]))
        with open(lay["output"], "rb") as f:
            expected_output = f.read()
        faults, _ = self.check(lay, reference, expected_output)
        if faults:
            raise SystemExit("%s: the clean run broke: %s" % (name, "; ".join(faults)))
        points = self.points(lay, reference["trace"])
        chosen = points
        if not self.args.long and len(points) > self.args.points:
            # The same sample every time, spread over the whole run.
            chosen = random.Random(name).sample(points, self.args.points)
            chosen.sort(key=points.index)
        kinds = self.args.kinds or (ERRORS_LONG if self.args.long else ERRORS_SHORT) + ["KILL"]
        runs = held = missed = 0
        stray_points = 0
        failures = []
        for syscall, k in chosen:
            for what in kinds:
                self.prepare(name, lay)
                result = self.run(lay, (syscall, k, what))
                runs += 1
                faults, strays = self.check(lay, result, expected_output)
                if not self.hit(lay, result["trace"], what):
                    # The run took another path before K and met its K-th
                    # call elsewhere: only the source is judged.
                    missed += 1
                    faults = [f for f in faults if "source" in f]
                    strays = []
                if what == "KILL" and strays:
                    stray_points += 1
                    if self.args.verbose:
                        print("  stray at %s#%d: %s" % (syscall, k, ", ".join(strays)))
                if faults:
                    failures.append("%s %s#%d %s: %s" % (name, syscall, k, what,
                                                         "; ".join(faults)))
                else:
                    held += 1
        print("%s: %d points of %d, %d runs, %d held, %d kill points left a stray file, "
              "%d runs missed their point" % (name, len(chosen), len(points), runs, held,
                                              stray_points, missed))
        for failure in failures:
            print("  FAILED " + failure)
        sys.stdout.flush()
        return not failures

    def rewritten(self, name):
        """Runs the program while another process rewrites its source."""
        lay = self.layout(name)
        if lay["compressed"]:
            versions = [self.compress(VERSION_A), self.compress(VERSION_B)]
        else:
            versions = [VERSION_A, VERSION_B]
        if len(versions[0]) != len(versions[1]):
            raise SystemExit("%s: the two versions differ in length" % name)
        runs = held = refused = 0
        failures = []
        count = self.args.points * (10 if self.args.long else 1)
        for _ in range(count):
            self.prepare_rewritten(lay, versions)
            writer = subprocess.Popen(
                [sys.executable, "-c", REWRITER, lay["source"], lay["versions"][0],
                 lay["versions"][1]], stdout=subprocess.PIPE)
            try:
                writer.stdout.readline()  # the first version is written
                if lay["program"] == "dunra":
                    result = self.run_window(lay, [])
                else:
                    result = self.run_dun(lay, [])
            finally:
                writer.kill()
                writer.wait()
            runs += 1
            faults = []
            output = None
            if os.path.lexists(lay["output"]):
                with open(lay["output"], "rb") as f:
                    output = f.read()
            if result["state"] in ("success", "window"):
                content = self.decoded(lay["output"]) if not lay["compressed"] else output
                if content is None or not held_at_once(content, VERSION_A, VERSION_B):
                    faults.append("success, but the output is no content the source held")
            elif result["state"] in ("failure", "box"):
                refused += 1
                if output is not None:
                    faults.append("a failure left an output")
                if lay["program"] == "dunra" and result["state"] == "failure":
                    faults.append("ended without a box (status %s)" % result["status"])
                named = [os.path.basename(lay["source"]), os.path.basename(lay["output"])]
                if not any(n in result["stderr"] for n in named):
                    faults.append("failure message names no file: %r" % result["stderr"][-300:])
            else:
                faults.append(result["state"])
            strays = [e for e in os.listdir(lay["files"])
                      if e not in (os.path.basename(lay["source"]),
                                   os.path.basename(lay["output"]))]
            if strays:
                faults.append("left in the user's folder: " + ", ".join(strays))
            if faults:
                failures.append("%s run %d: %s" % (name, runs, "; ".join(faults)))
            else:
                held += 1
        print("%s: %d runs, %d held, %d refused the changing source" % (name, runs, held, refused))
        for failure in failures:
            print("  FAILED " + failure)
        sys.stdout.flush()
        return not failures

    def compress(self, content):
        # Named a.txt, as the scenarios' sources: -d restores that name.
        named = os.path.join(self.root, "a.txt")
        with open(named, "wb") as f:
            f.write(content)
        proc = subprocess.run([self.args.dun, "-c", named], capture_output=True, check=True)
        os.remove(named)
        return proc.stdout

    def prepare_rewritten(self, lay, versions):
        shutil.rmtree(lay["run"], ignore_errors=True)
        for folder in ("files", "home", "tmp", "runtime", "config", "cache", "versions"):
            os.makedirs(os.path.join(lay["run"], folder), mode=0o700)
        lay["versions"] = []
        for i, version in enumerate(versions):
            path = os.path.join(lay["run"], "versions", str(i))
            with open(path, "wb") as f:
                f.write(version)
            lay["versions"].append(path)
        with open(lay["source"], "wb") as f:
            f.write(versions[0])

    def start_display(self):
        # Under ctest the run's display for this test; run by hand, a
        # server of our own.
        self.xvfb = None
        given = os.environ.get("DUNRA_DISPLAY_FILE")
        if given:
            with open(given) as f:
                self.display = ":" + f.readline().strip()
            if not self.display_answers():
                raise SystemExit("display %s (from %s) does not answer" % (self.display, given))
            return
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x600x24",
             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = os.read(read_end, 64).decode().strip()
        # Kept open: the server's write of its closing newline would
        # end it with SIGPIPE.
        self.display_pipe = read_end
        if not number:
            raise SystemExit("Xvfb did not start")
        self.display = ":" + number
        if not self.display_answers():
            raise SystemExit("display %s does not answer" % self.display)

    def display_answers(self):
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if subprocess.run(["xdpyinfo"], env=self.environment_x(),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
                return True
            time.sleep(0.05)
        return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dun", required=True)
    parser.add_argument("--dunra")
    parser.add_argument("--long", action="store_true")
    parser.add_argument("--points", type=int, default=40)
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--kinds", type=lambda text: text.split(","),
                        help="what to inject, e.g. EIO,KILL (else by --long)")
    parser.add_argument("--no-exchange", action="store_true",
                        help="every renameat2 fails, as without RENAME_EXCHANGE")
    parser.add_argument("scenarios", nargs="+", choices=sorted(SCENARIOS) + sorted(REWRITTEN))
    args = parser.parse_args()
    args.dun = os.path.abspath(args.dun)
    if args.dunra:
        args.dunra = os.path.abspath(args.dunra)
    for tool in ["strace"] + (["Xvfb", "xdotool", "xdpyinfo"] if args.dunra else []):
        if shutil.which(tool) is None:
            raise SystemExit("missing: %s (scripts/install-deps.sh)" % tool)
    root = tempfile.mkdtemp(prefix="dunra-sweep.")
    sweep = Sweep(args, root)
    ok = True
    try:
        # Compressed from a name with the extension that -d restores.
        named = os.path.join(root, "a.txt")
        with open(named, "wb") as f:
            f.write(SOURCE)
        compressed = subprocess.run([args.dun, "-c", named], capture_output=True, check=True)
        sweep.compressed_source = compressed.stdout
        os.remove(named)
        if any((SCENARIOS.get(s) or REWRITTEN[s])[0] == "dunra" for s in args.scenarios):
            if not args.dunra:
                raise SystemExit("window scenarios need --dunra")
            sweep.start_display()
        for name in args.scenarios:
            if name in REWRITTEN:
                ok = sweep.rewritten(name) and ok
            else:
                ok = sweep.sweep(name) and ok
    finally:
        if sweep.display and sweep.xvfb:
            sweep.xvfb.terminate()
            sweep.xvfb.wait()
        shutil.rmtree(root, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
