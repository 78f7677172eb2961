#!/usr/bin/env python3
"""tools/setup against stand-in package tools: quiet when nothing is missing,
waits out another package manager's lock within bounds, and says what to do
without root or sudo."""

import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

SETUP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "setup")

STUBS = {
    # Installed packages are listed one per line in $FAKE/installed.
    "dpkg-query": """#!/bin/bash
pkg="${@: -1}"
grep -qx "$pkg" "$FAKE/installed" && printf 'install ok installed'
exit 0
""",
    # `update` fails while $FAKE/lock_updates holds a count above 0.
    "apt-get": """#!/bin/bash
echo "apt-get $*" >> "$FAKE/calls"
for a in "$@"; do
  if [ "$a" = update ]; then
    n=$(cat "$FAKE/lock_updates" 2>/dev/null || echo 0)
    if [ "$n" -gt 0 ]; then
      echo $((n - 1)) > "$FAKE/lock_updates"
      echo "E: Could not get lock /var/lib/apt/lists/lock" >&2
      exit 100
    fi
  fi
done
exit 0
""",
    "id": """#!/bin/bash
echo "${FAKE_UID:-0}"
""",
    "sleep": """#!/bin/bash
echo "sleep $*" >> "$FAKE/calls"
""",
}
SUDO = """#!/bin/bash
echo "sudo" >> "$FAKE/calls"
exec "$@"
"""
REAL_TOOLS = ["bash", "env", "grep", "dirname", "cat"]


class SetupScript(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        self.fake = os.path.join(root, "fake")
        self.bin = os.path.join(root, "bin")
        self.tools = os.path.join(root, "tools")
        for d in (self.fake, self.bin, self.tools):
            os.mkdir(d)
        for tool in REAL_TOOLS:
            os.symlink(shutil.which(tool), os.path.join(self.bin, tool))
        for name, text in STUBS.items():
            self.write_exe(os.path.join(self.bin, name), text)
        shutil.copy(SETUP, os.path.join(self.tools, "setup"))
        with open(os.path.join(self.tools, "debian-packages.txt"), "w") as f:
            f.write("# test list\nalpha\n\nbeta\n")
        self.installed([])

    def tearDown(self):
        self.tmp.cleanup()

    @staticmethod
    def write_exe(path, text):
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)

    def installed(self, names):
        with open(os.path.join(self.fake, "installed"), "w") as f:
            f.write("".join(n + "\n" for n in names))

    def run_setup(self, uid=0, sudo=False, locked_updates=0):
        if sudo:
            self.write_exe(os.path.join(self.bin, "sudo"), SUDO)
        with open(os.path.join(self.fake, "lock_updates"), "w") as f:
            f.write(str(locked_updates))
        env = {"PATH": self.bin, "FAKE": self.fake, "FAKE_UID": str(uid)}
        return subprocess.run([os.path.join(self.tools, "setup")], env=env, capture_output=True, text=True,
                              timeout=60)

    def calls(self):
        path = os.path.join(self.fake, "calls")
        if not os.path.exists(path):
            return []
        with open(path) as f:
            return f.read().splitlines()

    def test_nothing_missing_is_silent_and_installs_nothing(self):
        self.installed(["alpha", "beta"])
        r = self.run_setup()
        self.assertEqual((r.returncode, r.stdout, r.stderr), (0, "", ""))
        self.assertEqual(self.calls(), [])

    def test_missing_packages_are_installed_after_an_index_update(self):
        self.installed(["alpha"])
        r = self.run_setup()
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout, "", "tools/play's stdout belongs to the game")
        self.assertIn("installing beta", r.stderr)
        # Each step is named, and apt's own progress lines are not swallowed.
        self.assertIn("step 1/2", r.stderr)
        self.assertIn("step 2/2", r.stderr)
        calls = self.calls()
        self.assertEqual(len(calls), 2, calls)
        self.assertIn(" update", calls[0])
        self.assertIn(" install ", calls[1])
        self.assertTrue(calls[1].endswith(" beta"), calls[1])
        self.assertNotIn("-qq", calls[1])
        for call in calls:
            self.assertIn("-o DPkg::Lock::Timeout=", call)

    def test_a_held_lock_is_waited_out(self):
        r = self.run_setup(locked_updates=2)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("another package manager", r.stderr)
        calls = self.calls()
        self.assertEqual(sum(" update" in c for c in calls), 3, calls)
        self.assertEqual(sum(c.startswith("sleep") for c in calls), 2, calls)
        self.assertIn(" install ", calls[-1])

    def test_a_lock_that_stays_gives_up_with_advice(self):
        r = self.run_setup(locked_updates=100)
        self.assertEqual(r.returncode, 1)
        self.assertIn("run tools/setup again", r.stderr)
        self.assertFalse(any(" install " in c for c in self.calls()))

    def test_without_root_and_without_sudo_it_asks_for_root(self):
        r = self.run_setup(uid=1000)
        self.assertEqual(r.returncode, 1)
        self.assertIn("run tools/setup as root", r.stderr)
        self.assertNotIn("command not found", r.stderr)
        self.assertEqual(self.calls(), [])

    def test_without_root_it_goes_through_sudo(self):
        r = self.run_setup(uid=1000, sudo=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        calls = self.calls()
        self.assertEqual([c for c in calls if c == "sudo"], ["sudo", "sudo"], calls)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
