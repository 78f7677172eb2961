#include "progress/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Clip;
using platform::SoundClip;

double Db(double linear) { return 20.0 * std::log10(linear); }

double PeakOf(const SoundClip& c, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, c.samples.size());
    double peak = 0.0;
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(c.samples[i] / 32768.0));
    return peak;
}

double RmsOf(const SoundClip& c, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, c.samples.size());
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += (c.samples[i] / 32768.0) * (c.samples[i] / 32768.0);
    return std::sqrt(sum / static_cast<double>(to - from));
}

std::size_t At(double seconds) { return static_cast<std::size_t>(seconds * SoundClip::kRate); }

// Fundamental between `from` and `to` seconds, by autocorrelation: the
// shortest lag that matches nearly as well as the best one.
double PitchHz(const SoundClip& c, double from, double to) {
    const std::size_t a = At(from), b = std::min(At(to), c.samples.size());
    const std::size_t minLag = SoundClip::kRate / 4000, maxLag = SoundClip::kRate / 40;
    std::vector<double> score(maxLag + 1, 0.0);
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (std::size_t i = a; i + lag < b; ++i) {
            const double x = c.samples[i], y = c.samples[i + lag];
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        score[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
    }
    const double best = *std::max_element(score.begin(), score.end());
    for (std::size_t lag = minLag + 1; lag < maxLag; ++lag) {
        if (score[lag] >= 0.9 * best && score[lag] >= score[lag - 1] && score[lag] >= score[lag + 1]) {
            return static_cast<double>(SoundClip::kRate) / static_cast<double>(lag);
        }
    }
    return 0.0;
}

// Zero crossings per second: how bright a noise is.
double CrossingsPerSecond(const SoundClip& c, double from, double to) {
    int count = 0;
    for (std::size_t i = At(from) + 1; i < At(to); ++i) {
        if ((c.samples[i - 1] < 0) != (c.samples[i] < 0)) ++count;
    }
    return count / (to - from);
}

std::vector<Clip> AllClips() {
    std::vector<Clip> clips;
    for (int i = 0; i < progress::kEffectCount; ++i) clips.push_back(progress::MakeEffectClip(i));
    clips.push_back(progress::MakeButtonClip());
    clips.push_back(progress::MakeMusicClip());
    return clips;
}

TEST(Synth, EveryClipIsCleanAtBothEnds) {
    for (const Clip& clip : AllClips()) {
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->name);
        ASSERT_GT(clip->samples.size(), At(0.03));
        EXPECT_LE(std::abs(clip->samples.front()), 100);
        EXPECT_LE(std::abs(clip->samples.back()), 100);
        // A soft attack: the first millisecond stays well under the peak.
        const double peak = PeakOf(*clip);
        EXPECT_LT(PeakOf(*clip, 0, At(0.001)), 0.3 * peak);
        EXPECT_LT(PeakOf(*clip, clip->samples.size() - At(0.001)), 0.3 * peak);
        const auto [lo, hi] = std::minmax_element(clip->samples.begin(), clip->samples.end());
        EXPECT_GT(*lo, -32767) << "clipped";
        EXPECT_LT(*hi, 32767) << "clipped";
    }
}

TEST(Synth, EffectsPeakNearMinusSixAndShareOneLoudness) {
    std::vector<Clip> effects = AllClips();
    effects.pop_back();  // the music has its own level; the click counts as an effect
    std::vector<double> rms;
    for (const Clip& clip : effects) rms.push_back(Db(RmsOf(*clip)));
    const double mean = std::accumulate(rms.begin(), rms.end(), 0.0) / static_cast<double>(rms.size());
    for (std::size_t i = 0; i < effects.size(); ++i) {
        SCOPED_TRACE(effects[i]->name);
        const double peak = Db(PeakOf(*effects[i]));
        EXPECT_LE(peak, -5.5);
        EXPECT_GE(peak, -10.0);
        EXPECT_NEAR(rms[i], mean, 2.5);
    }
}

TEST(Synth, EffectsAreNamedInTheirPlayOrder) {
    std::set<std::string> names;
    for (int i = 0; i < progress::kEffectCount; ++i) {
        EXPECT_EQ(progress::MakeEffectClip(i)->name, progress::EffectName(i));
        names.insert(progress::EffectName(i));
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(progress::kEffectCount));
    EXPECT_STREQ(progress::EffectName(0), "Move");
    EXPECT_STREQ(progress::EffectName(11), "Star3");
    EXPECT_STREQ(progress::EffectName(12), "");
    EXPECT_STREQ(progress::EffectName(-1), "");
    EXPECT_EQ(progress::MakeEffectClip(12), nullptr);
    EXPECT_EQ(progress::MakeEffectClip(-1), nullptr);
}

TEST(Synth, ClipsAreBuiltOnce) {
    const std::vector<Clip> first = AllClips();
    const std::vector<Clip> again = AllClips();
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].get(), again[i].get()) << first[i]->name;
}

// Each effect moves the way its moment does: a rotation goes up, a landing
// thuds down, a refused hold and the game over fall, the stars climb.
TEST(Synth, EffectsMoveInTheirDirection) {
    struct Case {
        const char* name;
        int clip;
        double a0, a1, b0, b1;  // early and late windows, seconds
        bool rises;
    };
    const Case cases[] = {
        {"Rotate", 1, 0.005, 0.04, 0.07, 0.105, true},
        {"BrickStop", 4, 0.005, 0.05, 0.12, 0.2, false},
        {"Hold", 5, 0.01, 0.065, 0.12, 0.2, true},
        {"CantHold", 6, 0.01, 0.12, 0.16, 0.28, false},
        {"EndGame", 7, 0.02, 0.2, 0.8, 1.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Clip clip = progress::MakeEffectClip(c.clip);
        const double early = PitchHz(*clip, c.a0, c.a1), late = PitchHz(*clip, c.b0, c.b1);
        ASSERT_GT(early, 0.0);
        ASSERT_GT(late, 0.0);
        if (c.rises) EXPECT_GT(late, early * 1.1);
        else EXPECT_LT(late, early / 1.1);
    }
    double last = 0.0;
    for (int star = 9; star <= 11; ++star) {
        const double pitch = PitchHz(*progress::MakeEffectClip(star), 0.1, 0.3);
        EXPECT_GT(pitch, last * 1.1) << progress::EffectName(star);
        last = pitch;
    }
    const Clip drop = progress::MakeEffectClip(3);
    EXPECT_GT(CrossingsPerSecond(*drop, 0.02, 0.1), 1.5 * CrossingsPerSecond(*drop, 0.18, 0.26))
        << "the whoosh falls from bright to dull";
}

TEST(Synth, MusicIsAQuietSeamlessLoop) {
    const Clip music = progress::MakeMusicClip();
    ASSERT_GE(music->Length(), 30.0f);
    EXPECT_LT(Db(PeakOf(*music)), -9.0);
    EXPECT_GT(Db(PeakOf(*music)), -20.0);
    // Played on repeat, the last sample runs into the first.
    EXPECT_LE(std::abs(music->samples.back() - music->samples.front()), 200);
    // No dropout anywhere, the seam included: every half second carries sound.
    const std::size_t half = At(0.5);
    for (std::size_t from = 0; from + half <= music->samples.size(); from += half) {
        EXPECT_GT(Db(RmsOf(*music, from, from + half)), -36.0) << "at " << from / SoundClip::kRate << " s";
    }
}

// The music is written into its 16-bit clip a block at a time with a gain set
// from its known peak: the clip must still peak at its level, neither quieter
// nor clipped, or that peak no longer matches the notes.
TEST(Synth, MusicPeaksAtItsLevel) {
    const Clip music = progress::MakeMusicClip();
    EXPECT_NEAR(Db(PeakOf(*music) * 32768.0 / 32767.0), -10.0, 0.01);
}

// Made a block at a time, the track is sample for sample the one made in a
// single block over its whole length, whatever the block's size; each block
// makes the samples after the last ready, and nothing else.
TEST(Synth, MusicMadeInBlocksIsTheTrackMadeInOne) {
    progress::MusicMaker whole(std::numeric_limits<std::size_t>::max());
    EXPECT_FALSE(whole.MakeBlock()) << "one block makes it all";
    const std::vector<short>& reference = whole.Clip()->samples;
    ASSERT_TRUE(whole.Clip()->Complete());
    ASSERT_GE(reference.size(), At(30.0));

    progress::MusicMaker odd(4999);  // a size that divides nothing of the track
    const Clip clip = odd.Clip();
    ASSERT_EQ(clip->samples.size(), reference.size()) << "its whole length from the start";
    EXPECT_EQ(clip->Ready(), 0u);
    std::size_t blocks = 0;
    for (bool more = true; more;) {
        more = odd.MakeBlock();
        ++blocks;
        ASSERT_EQ(clip->Ready(), std::min(blocks * 4999, reference.size()));
        ASSERT_EQ(more, clip->Ready() < reference.size());
    }
    EXPECT_FALSE(odd.MakeBlock()) << "a complete clip takes no more";
    EXPECT_TRUE(clip->samples == reference);
    // What the game plays, made in the shipped block size.
    EXPECT_TRUE(progress::MakeMusicClip()->samples == reference);
}

// Made on its own thread while read on this one: every sample counted ready is
// final (the thread sanitizer sees the hand-over), and a maker dropped while
// its thread works stops it.
TEST(Synth, MusicMadeOnAThreadIsReadyInOrder) {
    const Clip reference = progress::MakeMusicClip();
    progress::MusicMaker maker;
    const Clip clip = maker.Clip();
    ASSERT_TRUE(maker.MakeInBackground());
    EXPECT_TRUE(maker.MakeInBackground()) << "started once";
    std::size_t checked = 0;
    while (checked < reference->samples.size()) {
        const std::size_t ready = clip->Ready();
        ASSERT_GE(ready, checked);
        for (; checked < ready; ++checked) ASSERT_EQ(clip->samples[checked], reference->samples[checked]) << checked;
        std::this_thread::yield();
    }
    maker.Finish();
    EXPECT_TRUE(clip->Complete());

    Clip unfinished;
    {
        progress::MusicMaker dropped;
        unfinished = dropped.Clip();
        ASSERT_TRUE(dropped.MakeInBackground());
    }
    const std::size_t ready = unfinished->Ready();
    for (std::size_t i = 0; i < ready; ++i) ASSERT_EQ(unfinished->samples[i], reference->samples[i]) << i;
}

}  // namespace
