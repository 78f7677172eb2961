#!/usr/bin/env python3
"""tools/bench's measuring parts against real processes: CPU time and peak memory
read from /proc, log lines caught as they come, replay lengths read from the end line."""

import json
import os
import subprocess
import sys
import tempfile
import time
import types
import unittest
from pathlib import Path

BENCH = Path(__file__).resolve().parent.parent.parent / "tools" / "bench"
# tools/bench has no .py ending: load it as a module by hand.
bench = types.ModuleType("bench")
bench.__file__ = str(BENCH)
exec(compile(BENCH.read_text(), str(BENCH), "exec"), bench.__dict__)

# A child that names itself awkwardly (spaces and a parenthesis, as /proc/<pid>/stat shows it),
# then burns CPU or holds memory as told, and says when it is done.
CHILD = r"""
import ctypes, sys, time
ctypes.CDLL(None).prctl(15, b"a) b (c", 0, 0, 0)  # PR_SET_NAME
what, amount = sys.argv[1], float(sys.argv[2])
if what == "burn":
    end = time.process_time() + amount
    while time.process_time() < end:
        pass
elif what in ("hold", "keep"):
    block = bytearray(int(amount * 1024 * 1024))
    for i in range(0, len(block), 4096):
        block[i] = 1
    if what == "hold":
        del block
print("done", flush=True)
time.sleep(30)
"""


def start(what, amount):
    return subprocess.Popen([sys.executable, "-c", CHILD, what, str(amount)], stdout=subprocess.PIPE, text=True)


class ProcReadings(unittest.TestCase):
    def run_child(self, what, amount):
        p = start(what, amount)
        self.addCleanup(p.stdout.close)
        self.addCleanup(p.wait)
        self.addCleanup(p.kill)
        self.assertEqual(p.stdout.readline().strip(), "done")
        with open(f"/proc/{p.pid}/stat") as f:
            self.assertIn("(a) b (c)", f.read())  # the name that must not confuse the field count
        return p

    def test_cpu_time_counts_work_not_sleep(self):
        cases = [("burn", 0.6, 0.5, 0.9), ("burn", 0.0, 0.0, 0.2)]
        for what, amount, low, high in cases:
            with self.subTest(amount=amount):
                p = self.run_child(what, amount)
                before = bench.cpu_seconds(p.pid)
                self.assertGreaterEqual(before, low)
                self.assertLess(before, high)
                time.sleep(0.3)  # asleep: no CPU time added
                self.assertLess(bench.cpu_seconds(p.pid) - before, 0.05)

    def test_peak_memory_keeps_a_freed_block(self):
        small = self.run_child("hold", 0)
        big = self.run_child("hold", 64)
        self.assertGreater(bench.peak_rss_mb(big.pid) - bench.peak_rss_mb(small.pid), 60)


    def test_memory_parts_find_a_big_block_among_anonymous_pages(self):
        small = self.run_child("keep", 0)
        big = self.run_child("keep", 64)
        parts_small, parts_big = bench.memory_parts_mb(small.pid), bench.memory_parts_mb(big.pid)
        self.assertEqual(set(parts_big), set(bench.MEMORY_PARTS))
        self.assertGreater(parts_big["anonymous"] - parts_small["anonymous"], 60)
        self.assertLess(abs(parts_big["other libraries"] - parts_small["other libraries"]), 4)
        # The parts add up to the resident size (VmRSS), each page counted once.
        with open(f"/proc/{big.pid}/status") as f:
            rss = next(int(line.split()[1]) / 1024.0 for line in f if line.startswith("VmRSS:"))
        self.assertAlmostEqual(sum(parts_big.values()), rss, delta=2)
        self.assertEqual(bench.thread_names(big.pid), {"a) b (c": 1})


class ChildLines(unittest.TestCase):
    def test_first_frame_line_is_caught_with_its_time(self):
        script = ("sleep 0.2; echo 'sdl: window 405x720 on x11, renderer opengl' >&2; "
                  "echo 'first frame shown 12 ms after launch' >&2; exec sleep 30")
        child = bench.Child(["sh", "-c", script], ":0")
        found = child.wait_for(bench.FIRST_FRAME, 10)
        self.assertIsNotNone(found)
        at, m = found
        self.assertEqual(m.group(1), "12")
        self.assertGreaterEqual(at - child.started, 0.15)
        self.assertEqual(bench.renderer_of(child), "405x720 x11/opengl")
        self.assertEqual(child.stop(), -15)  # SIGTERM, which SDL turns into a clean quit

    def test_the_first_frames_steps_are_read_from_their_line(self):
        cases = [
            ("first frame: before the window 41 ms, video 9 ms, first step (the home scene) 30 ms, "
             "paint and present 212 ms",
             [("before the window", 41), ("video", 9), ("first step (the home scene)", 30),
              ("paint and present", 212)]),
            ("first frame: ", []),
            ("first frame: video soon, window 3 ms", [("window", 3)]),  # a part without its figure is left out
        ]
        for line, steps in cases:
            with self.subTest(line=line):
                m = bench.FIRST_FRAME_STEPS.search(line)
                self.assertIsNotNone(m)
                self.assertEqual(bench.parse_steps(m.group(1)), steps)
        self.assertIsNone(bench.FIRST_FRAME_STEPS.search("first frame shown 12 ms after launch"))

    def test_a_program_that_ends_without_the_line_gives_none(self):
        child = bench.Child(["sh", "-c", "echo starting >&2; exit 3"], ":0")
        self.assertIsNone(child.wait_for(bench.FIRST_FRAME, 10))
        self.assertEqual(child.stop(), 3)
        self.assertIn("starting", child.text())


class FirstFrameRuns(unittest.TestCase):
    @unittest.skipIf(bench.shutil.which("Xvfb") is None, "Xvfb is missing (tools/setup installs it)")
    def test_each_program_is_launched_with_its_own_environment(self):
        # Says the first frame came after as many ms as its environment tells it, when told.
        script = ('echo "first frame shown ${BENCH_TEST_MS:-0} ms after launch" >&2; '
                  'echo "first frame: video ${BENCH_TEST_MS:-0} ms, paint and present 2 ms" >&2; exec sleep 30')
        programs = {"told": ["sh", "-c", script], "untold": ["sh", "-c", script]}
        starts = bench.first_frame_runs(programs, 2, {"told": {"BENCH_TEST_MS": "17"}})
        self.assertEqual(starts["told"]["all"], [17, 17])
        self.assertEqual(starts["untold"]["all"], [0, 0])
        self.assertEqual(starts["told"]["steps"], {"video": 17, "paint and present": 2})


class StepTable(unittest.TestCase):
    def test_steps_of_both_programs_line_up_in_their_order_with_sums(self):
        starts = {"game": {"steps": {"before the window": 9, "video": 30, "window": 1, "renderer": 90}},
                  "floor": {"steps": {"before the window": 1, "video and window": 31, "renderer": 60}}}
        rows = [[c.strip() for c in row.split("|")] for row in bench.step_table(starts, ("game", "floor"))]
        self.assertEqual(rows[0], ["step", "game", "floor"])
        self.assertEqual([r[0] for r in rows[1:]],
                         ["before the window", "video and window", "video", "window", "renderer", "sum"])
        self.assertEqual(rows[2], ["video and window", "", "31"])
        self.assertEqual(rows[-1], ["sum", "130", "92"])


class LaunchOrder(unittest.TestCase):
    def test_each_program_comes_first_and_after_each_other_equally_often(self):
        names = ["game", "floor", "textured floor"]
        rounds = [bench.launch_order(names, run) for run in range(6)]
        for order in rounds:
            self.assertEqual(sorted(order), sorted(names))
        firsts = [order[0] for order in rounds]
        self.assertEqual({name: firsts.count(name) for name in names}, dict.fromkeys(names, 2))
        # Who each follows, the last of the round before included.
        launches = [name for order in rounds for name in order]
        follows = {}
        for before, after in zip(launches, launches[1:]):
            follows.setdefault(after, set()).add(before)
        self.assertEqual(follows["game"], {"floor", "textured floor"})


class ReplayLength(unittest.TestCase):
    def test_frames_come_from_the_end_line(self):
        header = json.dumps({"replay": "brickfall", "version": 2})
        cases = [
            ([header, '{"t":"key","f":3,"key":"Left","down":true}', '{"t":"end","frames":322,"digest":"x"}'], 322),
            ([header, '{"t":"key","f":3,"key":"Left","down":true}'], None),  # cut short: no end line
            ([header, '{"t":"crash","frame":40,"reason":"signal 11"}'], None),
        ]
        with tempfile.TemporaryDirectory() as tmp:
            for lines, frames in cases:
                with self.subTest(last=lines[-1]):
                    path = Path(tmp) / "r.jsonl"
                    path.write_text("\n".join(lines) + "\n")
                    if frames is None:
                        with self.assertRaises(SystemExit):
                            bench.replay_frames(path)
                    else:
                        self.assertEqual(bench.replay_frames(path), frames)


if __name__ == "__main__":
    unittest.main()
