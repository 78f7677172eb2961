#!/usr/bin/env python3
"""The curve's rules of tools/level-report on small made-up measurements of one or several players."""

import importlib.machinery
import os
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
report = importlib.machinery.SourceFileLoader(
    "level_report", os.path.join(HERE, "..", "..", "tools", "level-report")).load_module()


def game(world, level, pace, seed, used, pieces=10, continues=0, completed=True, model="careful"):
    return {"world": world, "level": level, "pace": pace, "seed": seed, "usedTime": used, "pieces": pieces,
            "continues": continues, "completed": completed, "model": model}


def world_games(world, limits, ordinary_used, strong_used=None, model="careful", **ordinary_extra):
    """Three seeds a level, the same figures on each unless a list per seed is given."""
    games = []
    for l, used in enumerate(ordinary_used, start=1):
        for s in range(1, 4):
            u = used[s - 1] if isinstance(used, list) else used
            extra = {k: (v[l - 1][s - 1] if isinstance(v[l - 1], list) else v[l - 1])
                     for k, v in ordinary_extra.items()}
            games.append(game(world, l, "ordinary", s, u, model=model, **extra))
            strong = strong_used[l - 1] if strong_used else min(u, limits[(world, l)]) * 0.7
            games.append(game(world, l, "strong", s, strong, model=model))
    return games


class CurveRules(unittest.TestCase):
    def problems(self, games, limits):
        return report.check(report.summarise(games, limits))

    def test_a_falling_curve_keeps_the_rules(self):
        limits = {(1, l): 40 for l in (1, 2, 3)}
        # Spare per piece 2.0, 1.8, 1.6 over 10 pieces.
        self.assertEqual(self.problems(world_games(1, limits, [20, 22, 24]), limits), [])

    def test_each_broken_rule_names_its_level(self):
        cases = [
            # (what, ordinary time played per level, extra, the problem expected)
            ("a rise past the wobble", [20, 24, 19], {}, "1-3 careful: 2.10 s to spare per piece, more than 1.60"),
            ("a cliff", [10, 30, 31], {}, "1-2 careful: 1.00 s to spare per piece after 3.00: a cliff"),
            ("world 1 with a continue", [20, 22, 24], {"continues": [0, [0, 1, 0], 0]},
             "1-2 careful: world 1 failed the ordinary player"),
        ]
        for what, used, extra, expected in cases:
            with self.subTest(what):
                limits = {(1, l): 40 for l in (1, 2, 3)}
                found = self.problems(world_games(1, limits, used, **extra), limits)
                self.assertTrue(any(p.startswith(expected) for p in found), found)

    def test_the_strong_player_must_finish_with_time_left(self):
        limits = {(2, 1): 40}
        found = self.problems(world_games(2, limits, [30], strong_used=[39]), limits)
        self.assertIn("2-1 careful: the strong player had only 1.0 s left", found)

    def test_the_last_five_of_world_4_need_one_continue_for_the_ordinary_player(self):
        limits = {(4, l): 60 for l in range(1, 21)}
        # Falling spare everywhere; level 16 gives the ordinary player enough time, 17 needs a continue.
        used = [20 + l for l in range(1, 21)]
        continues = [0] * 16 + [1, 1, 1, 1]
        found = self.problems(world_games(4, limits, used, continues=continues), limits)
        self.assertIn("4-16 careful: the ordinary player should need one continue, took [0, 0, 0]", found)
        self.assertFalse(any(p.startswith("4-17") for p in found), found)

    def test_one_continue_on_most_seeds_and_never_two_for_each_model(self):
        limits = {(4, l): 60 for l in range(1, 21)}
        used = [20 + l for l in range(1, 21)]
        cases = [
            # (continues per seed on 4-17, kept)
            ([1, 1, 1], True),
            ([0, 1, 1], True),
            ([1, 0, 1], True),
            ([0, 0, 1], False),  # one seed of three is not most
            ([0, 0, 0], False),
            ([1, 1, 2], False),  # never two, even on one seed
            ([0, 1, 2], False),
        ]
        for took, kept in cases:
            with self.subTest(took=took):
                # The careful player takes one on every seed; the greedy one takes the case's.
                games = world_games(4, limits, used, continues=[0] * 15 + [1] * 5)
                games += world_games(4, limits, used, model="greedy", continues=[0] * 15 + [1, took, 1, 1, 1])
                found = [p for p in self.problems(games, limits) if "continue" in p]
                expected = [] if kept else ["4-17 greedy: the ordinary player should need one continue, took %s" % took]
                self.assertEqual(found, expected)

    def test_a_world_must_start_easier_than_the_last_one_ended(self):
        limits = {(1, 20): 40, (2, 1): 40}
        games = [g for g in world_games(1, {(1, l): 40 for l in range(1, 21)}, [20] * 20) if g["level"] == 20]
        games += world_games(2, limits, [25])
        found = self.problems(games, limits)
        self.assertIn("2-1 careful: starts no easier (1.50 s per piece) than world 1 ended (2.00)", found)


    def test_every_model_is_held_to_the_rules_and_named(self):
        limits = {(1, l): 40 for l in (1, 2, 3)}
        # Three players on the same levels: the careful one sees a falling curve, the greedy one finds
        # level 3 easier than level 2, and the holder runs out of time on level 2.
        games = world_games(1, limits, [20, 22, 24])
        games += world_games(1, limits, [18, 24, 21], model="greedy")
        games += world_games(1, limits, [21, 23, 25], model="holder", continues=[0, [1, 1, 0], 0])
        found = self.problems(games, limits)
        self.assertIn("1-3 greedy: 1.90 s to spare per piece, more than 1.60 before it", found)
        self.assertTrue(any(p.startswith("1-2 holder: world 1 failed the ordinary player") for p in found), found)
        self.assertFalse(any(" careful: " in p for p in found), found)
        self.assertFalse(any(p.startswith("1-3 holder") or p.startswith("1-2 greedy") for p in found), found)

    def test_the_strong_margin_and_the_world_start_hold_for_each_model(self):
        cases = [
            # (what, the greedy player's strong time on 2-1, its ordinary time on 2-1, the problem expected)
            ("too little left", [39], 15, "2-1 greedy: the strong player had only 1.0 s left"),
            ("no easier than world 1 ended", None, 21, "2-1 greedy: starts no easier (1.90 s per piece) than "
                                                       "world 1 ended (2.00)"),
        ]
        for what, strong, used, expected in cases:
            with self.subTest(what):
                limits = {(1, 20): 40, (2, 1): 40}
                games = []
                for model, world_2 in (("careful", 15), ("greedy", used)):
                    games += [g for g in world_games(1, {(1, l): 40 for l in range(1, 21)}, [20] * 20, model=model)
                              if g["level"] == 20]
                    games += world_games(2, limits, [world_2], strong_used=strong if model == "greedy" else None,
                                         model=model)
                found = self.problems(games, limits)
                self.assertEqual(found, [expected])

    def test_known_breaks_are_named_and_the_list_kept_exact(self):
        limits = {(1, l): 40 for l in (1, 2, 3)}
        # The greedy player finds 1-3 easier than 1-2; nothing else breaks.
        games = world_games(1, limits, [20, 22, 24]) + world_games(1, limits, [18, 24, 21], model="greedy")
        problems = self.problems(games, limits)
        cases = [
            # (what, the known list, breaks not on it, known entries that no longer happen)
            ("nothing known", [], problems, []),
            ("the break known", ["1-3 greedy: "], [], []),
            ("known for another model", ["1-3 careful: "], problems, ["1-3 careful: "]),
            ("a mended level still listed", ["1-3 greedy: ", "1-2 greedy: "], [], ["1-2 greedy: "]),
        ]
        for what, known, new, gone in cases:
            with self.subTest(what):
                self.assertEqual(report.against_known(problems, known), (new, gone))

    def test_the_known_list_reads_entries_and_skips_comments(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "known.txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write("# why these are open\n\n4-16 greedy: the ordinary player should need one continue  # seed 3\n")
            self.assertEqual(report.read_known(path), ["4-16 greedy: the ordinary player should need one continue"])

    def test_a_stored_game_takes_the_continues_the_limit_leaves_it_short_of(self):
        cases = [
            # (time played without a limit, limit, continues, completed)
            (35.0, 40, 0, True),
            (40.5, 40, 1, True),
            (70.0, 40, 1, True),
            (70.5, 40, 2, True),
            (130.0, 40, 3, True),
            (131.0, 40, 3, False),  # four are needed, three are taken
        ]
        for used, limit, continues, completed in cases:
            with self.subTest(used=used):
                g = report.from_stored(game(4, 16, "ordinary", 2, used), 4, 16, limit)
                self.assertEqual((g["continues"], g["completed"]), (continues, completed))

    def test_played_games_must_agree_with_the_stored_measurement(self):
        stored = {(2, 5): {(1, "careful", "strong"): game(2, 5, "strong", 1, 30.0, pieces=14)}}
        cases = [
            # (what, the played game, disagrees)
            ("the same game", game(2, 5, "strong", 1, 30.0, pieces=14), False),
            ("a few frames apart", game(2, 5, "strong", 1, 30.0 + report.STORED_SLACK / 2, pieces=14), False),
            ("other pieces", game(2, 5, "strong", 1, 30.0, pieces=15), True),
            ("longer", game(2, 5, "strong", 1, 30.0 + 2 * report.STORED_SLACK, pieces=14), True),
            ("not stored", game(2, 6, "strong", 1, 99.0, pieces=40), False),
        ]
        for what, played, disagrees in cases:
            with self.subTest(what):
                found = report.disagreements([played], stored)
                self.assertEqual(bool(found), disagrees, found)
                if disagrees:
                    self.assertTrue(found[0].startswith("2-5 careful strong seed 1: played"), found)

    def test_a_level_is_taken_from_the_measurement_only_as_it_was_measured(self):
        measurement = {"drawings": [{"world": 1, "bricks": "x o", "games": [game(1, 1, "strong", 1, 9.0)]}]}
        self.assertEqual(list(report.stored_games(measurement, 1, "x o")), [(1, "careful", "strong")])
        self.assertIsNone(report.stored_games(measurement, 1, "o x"))
        self.assertIsNone(report.stored_games(measurement, 2, "x o"))

    def test_the_table_and_the_chart_show_every_model(self):
        limits = {(1, l): 40 for l in (1, 2)}
        games = world_games(1, limits, [20, 22]) + world_games(1, limits, [24, 26], model="greedy")
        rows = report.summarise(games, limits)
        lines = report.table(rows).splitlines()
        self.assertIn("careful", lines[1])
        self.assertIn("greedy", lines[1])
        # Level 1-1: ordinary spare 2.00 (careful) and 1.60 (greedy) s per piece.
        self.assertRegex(lines[2], r"^1-1 .*\| +2\.00 +1\.60 +\|")
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "curve.png")
            report.chart(rows, path)
            with open(path, "rb") as f:
                png = f.read()
        self.assertTrue(png.startswith(b"\x89PNG"))
        pixels = zlib.decompress(png[png.index(b"IDAT") + 4:-16])
        for model in ("careful", "greedy"):
            colour = bytes(report.COLOURS[(model, "ordinary")])
            self.assertIn(colour, pixels, model)
        self.assertNotIn(bytes(report.COLOURS[("holder", "ordinary")]), pixels)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
