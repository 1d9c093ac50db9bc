#!/usr/bin/python3
"""The call-out check reads the table's rows from its code: what it reads must be what the test program instantiates,
row for row. Takes the test program (lifetime_tests) and the check's build folder."""
import collections
import pathlib
import re
import subprocess
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "scripts" / "checks" / "callouts"
PROGRAM, BUILD = sys.argv[1:3]


class CalloutsRows(unittest.TestCase):
    def test_reads_the_rows_the_program_instantiates(self):
        listing = subprocess.run([PROGRAM, "--gtest_list_tests"], capture_output=True, text=True, check=True).stdout
        instantiated = collections.Counter(re.findall(r"# GetParam\(\) = (.*)", listing))
        run = subprocess.run([str(CHECK), "--rows", "--build", BUILD], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        read = collections.Counter(run.stdout.splitlines())
        self.assertTrue(instantiated)
        self.assertEqual(read, instantiated)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
