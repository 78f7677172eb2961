#include "progress/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace progress {
namespace {

constexpr double kRate = platform::SoundClip::kRate;
constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<double>;

std::size_t Samples(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Raised-cosine ramps at both ends: zero at the first sample and gone by the
// end of `length`, so nothing starts or stops with a click.
double Fade(double t, double attack, double length, double release) {
    if (t <= 0.0 || t >= length) return 0.0;
    double g = 1.0;
    if (t < attack) g *= 0.5 - 0.5 * std::cos(kPi * t / attack);
    const double left = length - t;
    if (left < release) g *= 0.5 - 0.5 * std::cos(kPi * left / release);
    return g;
}

// Noise from a fixed seed, so a clip comes out the same on every build.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

struct Partial {
    double ratio = 1.0;
    double amp = 1.0;
    double decayScale = 1.0;  // higher partials die away sooner
};

// A pitched note made of sine partials, gliding exponentially from `freq` to
// `endFreq` and decaying with time constant `decay` (0: held).
struct Tone {
    double start = 0.0;
    double length = 0.1;
    double freq = 440.0;
    double endFreq = 0.0;
    double decay = 0.0;
    double attack = 0.004;
    double release = 0.02;
    double gain = 1.0;
    std::vector<Partial> partials{{1.0, 1.0, 1.0}};
};

void AddTone(Signal& out, const Tone& tone) {
    const std::size_t first = Samples(tone.start);
    const std::size_t count = Samples(tone.length);
    if (out.size() < first + count) out.resize(first + count, 0.0);
    const double endFreq = tone.endFreq > 0.0 ? tone.endFreq : tone.freq;
    // The glide and the decay are exponential, so each is one factor per sample.
    const double glide = std::pow(endFreq / tone.freq, 1.0 / (tone.length * kRate));
    for (const Partial& p : tone.partials) {
        double phase = 0.0;
        double f = tone.freq * p.ratio;
        double level = tone.gain * p.amp;
        const double decay = tone.decay * p.decayScale;
        const double fall = decay > 0.0 ? std::exp(-1.0 / (decay * kRate)) : 1.0;
        for (std::size_t i = 0; i < count && f < 18000.0; ++i) {
            const double t = static_cast<double>(i) / kRate;
            out[first + i] += level * Fade(t, tone.attack, tone.length, tone.release) * std::sin(phase);
            phase += 2.0 * kPi * f / kRate;
            if (phase > 2.0 * kPi) phase -= 2.0 * kPi;
            f *= glide;
            level *= fall;
        }
    }
}

// Band-passed noise whose centre glides from `fromHz` to `toHz`: the air of
// a fast drop, or sparkle over a chime.
struct NoiseSweep {
    double start = 0.0;
    double length = 0.2;
    double fromHz = 2000.0;
    double toHz = 500.0;
    double damping = 0.7;  // lower is narrower
    double attack = 0.05;
    double release = 0.1;
    double gain = 1.0;
    std::uint32_t seed = 1;
};

void AddNoiseSweep(Signal& out, const NoiseSweep& sweep) {
    const std::size_t first = Samples(sweep.start);
    const std::size_t count = Samples(sweep.length);
    if (out.size() < first + count) out.resize(first + count, 0.0);
    Noise noise(sweep.seed);
    double low = 0.0, band = 0.0;  // state-variable filter
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double fc = sweep.fromHz * std::pow(sweep.toHz / sweep.fromHz, t / sweep.length);
        const double k = 2.0 * std::sin(kPi * std::min(fc, 8000.0) / kRate);
        const double high = noise.Next() - low - sweep.damping * band;
        band += k * high;
        low += k * band;
        out[first + i] += sweep.gain * band * Fade(t, sweep.attack, sweep.length, sweep.release);
    }
}

double Peak(const Signal& s) {
    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

double Rms(const Signal& s) {
    double sum = 0.0;
    for (double v : s) sum += v * v;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Rounds off the rare tall peaks of noise so a whoosh is as loud as a tone
// of the same peak: x stays as it is well below `knee` times the RMS.
void SoftLimit(Signal& s, double knee) {
    const double level = knee * Rms(s);
    if (level <= 0.0) return;
    for (double& v : s) v = level * std::tanh(v / level);
}

double FromDb(double db) { return std::pow(10.0, db / 20.0); }

// Scales to the loudness every effect shares, never past the peak ceiling,
// and quantises. A little silence at the end keeps the last sample at zero.
platform::Clip Finish(std::string name, Signal s, double rmsDb, double peakDb) {
    s.resize(s.size() + Samples(0.005), 0.0);
    const double peak = Peak(s);
    const double rms = Rms(s);
    double gain = 0.0;
    if (peak > 0.0) gain = std::min(FromDb(rmsDb) / rms, FromDb(peakDb) / peak);
    auto clip = std::make_shared<platform::SoundClip>();
    clip->name = std::move(name);
    clip->samples.reserve(s.size());
    for (double v : s) {
        const double scaled = std::clamp(std::round(v * gain * 32767.0), -32767.0, 32767.0);
        clip->samples.push_back(static_cast<short>(scaled));
    }
    return clip;
}

// Effects are matched on RMS; the ceiling holds peaks near -6 dBFS.
constexpr double kEffectRmsDb = -18.5;
constexpr double kEffectPeakDb = -6.0;
constexpr double kMusicPeakDb = -10.0;

const std::vector<Partial> kWoody{{1.0, 1.0, 1.0}, {2.0, 0.25, 0.5}, {3.01, 0.1, 0.3}};
const std::vector<Partial> kBell{{1.0, 1.0, 1.0}, {2.0, 0.35, 0.5}, {3.0, 0.12, 0.33}};
const std::vector<Partial> kChime{{1.0, 1.0, 1.0}, {2.0, 0.4, 0.6}, {3.0, 0.15, 0.4}, {4.2, 0.08, 0.3}};
const std::vector<Partial> kSoftTriangle{{1.0, 1.0, 1.0}, {3.0, 0.11, 0.7}, {5.0, 0.04, 0.5}};
const std::vector<Partial> kBuzz{{1.0, 1.0, 1.0}, {2.0, 0.15, 1.0}, {3.0, 0.33, 1.0}, {5.0, 0.2, 1.0}, {7.0, 0.14, 1.0}};
const std::vector<Partial> kMellow{{1.0, 1.0, 1.0}, {2.0, 0.25, 0.6}, {3.0, 0.1, 0.4}};

// A soft wooden tick, a step to the side.
Signal Move() {
    Signal s;
    AddTone(s, {.length = 0.07, .freq = 620, .endFreq = 560, .decay = 0.018, .attack = 0.003,
                .release = 0.02, .partials = kWoody});
    return s;
}

// A short upward blip.
Signal Rotate() {
    Signal s;
    AddTone(s, {.length = 0.11, .freq = 520, .endFreq = 880, .decay = 0.035, .attack = 0.004,
                .release = 0.03, .partials = kWoody});
    return s;
}

// A bright rising arpeggio with a little sparkle on top.
Signal ClearRow() {
    Signal s;
    const std::array<double, 5> notes{84, 88, 91, 93, 96};  // C6 E6 G6 A6 C7
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        AddTone(s, {.start = 0.055 * static_cast<double>(i), .length = last ? 0.55 : 0.42,
                    .freq = MidiHz(notes[i]), .decay = last ? 0.2 : 0.12, .attack = 0.004,
                    .release = 0.12, .gain = last ? 1.0 : 0.8, .partials = kBell});
    }
    AddNoiseSweep(s, {.start = 0.05, .length = 0.35, .fromHz = 3000, .toHz = 7500, .damping = 0.5,
                      .attack = 0.1, .release = 0.22, .gain = 0.08, .seed = 7});
    return s;
}

// Air rushing down: noise swept from high to low, with a faint falling body.
Signal FastMove() {
    Signal s;
    AddNoiseSweep(s, {.length = 0.28, .fromHz = 2800, .toHz = 350, .damping = 0.6, .attack = 0.09,
                      .release = 0.19, .gain = 1.0, .seed = 3});
    AddTone(s, {.length = 0.28, .freq = 300, .endFreq = 90, .attack = 0.09, .release = 0.19, .gain = 0.12});
    SoftLimit(s, 3.0);
    return s;
}

// A low thud whose pitch falls as it lands.
Signal BrickStop() {
    Signal s;
    AddTone(s, {.length = 0.22, .freq = 150, .endFreq = 55, .decay = 0.06, .attack = 0.003,
                .release = 0.06, .partials = {{1.0, 1.0, 1.0}, {2.0, 0.25, 0.4}}});
    AddNoiseSweep(s, {.length = 0.045, .fromHz = 900, .toHz = 200, .damping = 0.8, .attack = 0.003,
                      .release = 0.035, .gain = 0.4, .seed = 5});
    return s;
}

// Two quick rising notes: the piece is put away.
Signal Hold() {
    Signal s;
    AddTone(s, {.length = 0.12, .freq = MidiHz(79), .decay = 0.06, .attack = 0.004, .release = 0.05,
                .gain = 0.8, .partials = kSoftTriangle});
    AddTone(s, {.start = 0.07, .length = 0.16, .freq = MidiHz(86), .decay = 0.07, .attack = 0.004,
                .release = 0.08, .partials = kSoftTriangle});
    return s;
}

// A low buzz falling a third: not now.
Signal CantHold() {
    Signal s;
    AddTone(s, {.length = 0.13, .freq = 220, .decay = 0.05, .attack = 0.005, .release = 0.03,
                .partials = kBuzz});
    AddTone(s, {.start = 0.14, .length = 0.16, .freq = 175, .decay = 0.06, .attack = 0.005,
                .release = 0.06, .partials = kBuzz});
    return s;
}

// A slow phrase down the A minor scale, the last note held over its octave.
Signal EndGame() {
    Signal s;
    const std::array<double, 4> notes{76, 74, 72, 69};  // E5 D5 C5 A4
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        AddTone(s, {.start = 0.22 * static_cast<double>(i), .length = last ? 0.9 : 0.3,
                    .freq = MidiHz(notes[i]), .decay = last ? 0.45 : 0.3, .attack = 0.008,
                    .release = last ? 0.45 : 0.1, .partials = kMellow});
    }
    AddTone(s, {.start = 0.66, .length = 0.9, .freq = MidiHz(57), .decay = 0.45, .attack = 0.01,
                .release = 0.45, .gain = 0.4, .partials = kMellow});
    return s;
}

// Two clear beeps: time is running out.
Signal WarningTime() {
    Signal s;
    for (double start : {0.0, 0.15}) {
        AddTone(s, {.start = start, .length = 0.1, .freq = MidiHz(83), .decay = 0.035, .attack = 0.004,
                    .release = 0.03, .partials = {{1.0, 1.0, 1.0}, {3.0, 0.08, 1.0}}});
    }
    return s;
}

// A bell chime with a grace note a fourth below; each star rings higher.
Signal Star(int star) {
    Signal s;
    const std::array<double, 3> notes{84, 88, 91};  // C6 E6 G6
    const double f = MidiHz(notes[static_cast<std::size_t>(star)]);
    AddTone(s, {.length = 0.2, .freq = f * 0.75, .decay = 0.06, .attack = 0.004, .release = 0.1,
                .gain = 0.5, .partials = kChime});
    AddTone(s, {.start = 0.06, .length = 0.75, .freq = f, .decay = 0.22, .attack = 0.004,
                .release = 0.3, .partials = kChime});
    if (star == 2) {
        AddTone(s, {.start = 0.12, .length = 0.65, .freq = f * 2.0, .decay = 0.15, .attack = 0.004,
                    .release = 0.3, .gain = 0.3, .partials = kChime});
    }
    return s;
}

Signal Click() {
    Signal s;
    AddTone(s, {.length = 0.05, .freq = 1400, .endFreq = 1100, .decay = 0.012, .attack = 0.003,
                .release = 0.015, .partials = {{1.0, 1.0, 1.0}, {2.0, 0.2, 0.5}}});
    return s;
}

constexpr std::array<const char*, kEffectCount> kEffectNames{
    "Move", "Rotate", "ClearRow", "FastMove", "BrickStop", "Hold",
    "CantHold", "EndGame", "WarningTime", "Star1", "Star2", "Star3"};

Signal BuildEffect(int index) {
    switch (index) {
        case 0: return Move();
        case 1: return Rotate();
        case 2: return ClearRow();
        case 3: return FastMove();
        case 4: return BrickStop();
        case 5: return Hold();
        case 6: return CantHold();
        case 7: return EndGame();
        case 8: return WarningTime();
        case 9: return Star(0);
        case 10: return Star(1);
        default: return Star(2);
    }
}

// ---- Music -----------------------------------------------------------------
//
// Twelve bars at 90 bpm (exactly 32 s): a warm pad and bass under a plucked
// arpeggio on the C major pentatonic. Built as a ring, so whatever rings past
// the end would come back at the start.

constexpr double kBeat = 60.0 / 90.0;
constexpr double kBar = 4.0 * kBeat;
constexpr int kBars = 12;
constexpr double kSongLength = kBars * kBar;
constexpr int kBarsPerChord = 2;

struct Chord {
    std::array<int, 3> pad;  // close voicing around middle C
    int bass;
    std::array<int, 4> arp;  // pentatonic tones over the chord
};

constexpr std::array<Chord, kBars / kBarsPerChord> kChords{{
    {{60, 64, 67}, 48, {72, 76, 79, 84}},  // C
    {{57, 60, 64}, 45, {69, 72, 76, 81}},  // Am
    {{57, 60, 65}, 41, {69, 72, 74, 81}},  // F
    {{55, 60, 64}, 48, {67, 72, 76, 79}},  // C/G
    {{57, 62, 65}, 50, {69, 74, 76, 81}},  // Dm
    {{55, 59, 62}, 43, {67, 74, 76, 79}},  // G
}};

// Arpeggio steps per eighth note: an index into the chord's tones, or -1 to rest.
using Pattern = std::array<int, 8>;
constexpr Pattern kPatternA{0, -1, 1, 2, 3, -1, 2, 1};
constexpr Pattern kPatternB{3, -1, 2, 1, 0, -1, 1, -1};

// One cycle of a waveform, read with linear interpolation: far cheaper than
// summing partials for every sample of a 32 s track.
class Wavetable {
public:
    explicit Wavetable(const std::vector<Partial>& partials) : table_(kSize + 1, 0.0) {
        for (std::size_t i = 0; i < kSize; ++i) {
            const double x = 2.0 * kPi * static_cast<double>(i) / kSize;
            for (const Partial& p : partials) table_[i] += p.amp * std::sin(p.ratio * x);
        }
        const double peak = *std::max_element(table_.begin(), table_.end());
        for (double& v : table_) v /= peak;
        table_[kSize] = table_[0];
    }
    // `phase` in cycles, [0, 1).
    double At(double phase) const {
        const double x = phase * kSize;
        const auto i = static_cast<std::size_t>(x);
        const double frac = x - static_cast<double>(i);
        return table_[i] + (table_[i + 1] - table_[i]) * frac;
    }

private:
    static constexpr std::size_t kSize = 4096;
    std::vector<double> table_;
};

// A note of the looping track, rendered a block at a time. Anything past the
// track's end wraps to its start; that tail keeps its own place in the note's
// glide so it resumes exactly where the note was, as if rendered in one go.
class LoopNote {
public:
    LoopNote(const Wavetable& wave, double start, double length, double freq, double gain, double attack,
             double release, double decay, std::size_t trackLength)
        : wave_(&wave), first_(Samples(start)), count_(Samples(length)), step_(freq / kRate),
          fall_(decay > 0.0 ? std::exp(-1.0 / (decay * kRate)) : 1.0), attack_(attack), release_(release),
          length_(length) {
        head_ = {0, gain, 0.0};
        headEnd_ = std::min(count_, trackLength > first_ ? trackLength - first_ : 0);
        tail_ = head_;
        if (headEnd_ == count_) tail_.i = count_;  // nothing wraps
        while (tail_.i < headEnd_) Advance(tail_);
    }

    // Adds what falls on samples [from, from + block.size()) of the track.
    void AddTo(std::vector<double>& block, std::size_t from) {
        const std::size_t to = from + block.size();
        // The wrapped tail lands at the track's start.
        Render(tail_, count_, 0, headEnd_, from, to, block);
        Render(head_, headEnd_, first_, 0, from, to, block);
    }

private:
    struct State {
        std::size_t i;
        double level;
        double phase;
    };

    void Advance(State& s) const {
        s.level *= fall_;
        s.phase += step_;
        if (s.phase >= 1.0) s.phase -= 1.0;
        ++s.i;
    }

    // Renders the note's samples from s.i up to `end` whose place in the track,
    // i + add - sub, falls in [from, to).
    void Render(State& s, std::size_t end, std::size_t add, std::size_t sub, std::size_t from, std::size_t to,
                std::vector<double>& block) const {
        while (s.i < end) {
            const std::size_t at = s.i + add - sub;
            if (at >= to) return;
            if (at >= from) {
                const double t = static_cast<double>(s.i) / kRate;
                block[at - from] += s.level * Fade(t, attack_, length_, release_) * wave_->At(s.phase);
            }
            Advance(s);
        }
    }

    const Wavetable* wave_;
    std::size_t first_;
    std::size_t count_;
    double step_;
    double fall_;
    double attack_;
    double release_;
    double length_;
    std::size_t headEnd_ = 0;  // the note's samples before the track's end
    State head_{};
    State tail_{};
};

std::vector<LoopNote> MusicNotes(const Wavetable& padWave, const Wavetable& bassWave, const Wavetable& pluckWave) {
    const std::size_t track = Samples(kSongLength);
    std::vector<LoopNote> notes;
    const double chordLength = kBarsPerChord * kBar;
    for (std::size_t c = 0; c < kChords.size(); ++c) {
        const Chord& chord = kChords[c];
        const double start = static_cast<double>(c) * chordLength;
        const bool first = c == 0;
        const bool last = c + 1 == kChords.size();
        // Chords overlap by a cross-fade. At the loop point the pad instead
        // breathes out and in quickly, so the track also starts from silence.
        const double length = last ? chordLength : chordLength + 0.8;
        const double attack = first ? 0.5 : 1.2;
        const double release = last ? 0.9 : 1.2;
        for (int note : chord.pad) {
            const double f = MidiHz(note);
            // Two voices a few cents apart give the pad its slow shimmer.
            notes.emplace_back(padWave, start, length, f * 1.0017, 0.11, attack, release, 0.0, track);
            notes.emplace_back(padWave, start, length, f / 1.0017, 0.11, attack, release, 0.0, track);
        }
        notes.emplace_back(bassWave, start, length, MidiHz(chord.bass), 0.3, attack * 0.5, release, 0.0, track);

        for (int bar = 0; bar < kBarsPerChord; ++bar) {
            const Pattern& pattern = bar == 0 ? kPatternA : kPatternB;
            for (std::size_t step = 0; step < pattern.size(); ++step) {
                if (pattern[step] < 0) continue;
                const double t = start + bar * kBar + static_cast<double>(step) * kBeat / 2.0;
                const double accent = step % 2 == 0 ? 1.0 : 0.75;
                // The arpeggio keeps time across the loop point; its last
                // notes are cut short to end with the track.
                const double ring = std::min(1.2, kSongLength - t);
                notes.emplace_back(pluckWave, t, ring, MidiHz(chord.arp[static_cast<std::size_t>(pattern[step])]),
                                   0.22 * accent, 0.005, std::min(0.3, ring * 0.8), 0.35, track);
            }
        }
    }
    return notes;
}

// The track's peak before scaling, measured from the notes above (MusicPeaksAtItsLevel
// holds the clip to its level, so a change of the notes shows there). Knowing it
// ahead lets each block go straight into the 16-bit clip.
constexpr double kMusicRawPeak = 0.94878950325202971;

}  // namespace

const char* EffectName(int index) {
    if (index < 0 || index >= kEffectCount) return "";
    return kEffectNames[static_cast<std::size_t>(index)];
}

platform::Clip MakeEffectClip(int index) {
    if (index < 0 || index >= kEffectCount) return nullptr;
    // Built together once: they are small, and the set never changes.
    static const std::array<platform::Clip, kEffectCount> clips = [] {
        std::array<platform::Clip, kEffectCount> all;
        for (int i = 0; i < kEffectCount; ++i) {
            all[static_cast<std::size_t>(i)] = Finish(kEffectNames[static_cast<std::size_t>(i)], BuildEffect(i),
                                                      kEffectRmsDb, kEffectPeakDb);
        }
        return all;
    }();
    return clips[static_cast<std::size_t>(index)];
}

platform::Clip MakeButtonClip() {
    static const platform::Clip clip = Finish(kButtonName, Click(), kEffectRmsDb, kEffectPeakDb);
    return clip;
}

platform::Clip MakeMusicClip() {
    static const platform::Clip clip = [] {
        MusicMaker maker;
        maker.Finish();
        return maker.Clip();
    }();
    return clip;
}

struct MusicMaker::Notes {
    Wavetable padWave{{{1.0, 1.0}, {2.0, 0.5}, {3.0, 0.25}, {4.0, 0.12}, {5.0, 0.06}}};
    Wavetable bassWave{{{1.0, 1.0}, {2.0, 0.3}}};
    Wavetable pluckWave{{{1.0, 1.0}, {2.0, 0.2}, {3.0, 0.05}}};
    std::vector<LoopNote> notes = MusicNotes(padWave, bassWave, pluckWave);
    std::vector<double> block;
};

MusicMaker::MusicMaker(std::size_t blockSamples)
    : notes_(std::make_unique<Notes>()),
      clip_(std::make_shared<platform::SoundClip>()),
      block_(std::max<std::size_t>(1, blockSamples)) {
    clip_->name = kMusicName;
    clip_->SetReady(0);
    clip_->samples.assign(Samples(kSongLength), 0);
}

MusicMaker::~MusicMaker() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

bool MusicMaker::MakeBlock() {
    const std::lock_guard lock(mutex_);
    std::vector<short>& out = clip_->samples;
    if (made_ >= out.size()) return false;
    const double gain = FromDb(kMusicPeakDb) / kMusicRawPeak;
    std::vector<double>& block = notes_->block;
    block.assign(std::min(block_, out.size() - made_), 0.0);
    for (LoopNote& note : notes_->notes) note.AddTo(block, made_);
    for (double v : block)
        out[made_++] = static_cast<short>(std::clamp(std::lround(v * gain * 32767.0), -32767L, 32767L));
    clip_->SetReady(made_);
    if (made_ < out.size()) return true;
    // Complete: what made it is not needed any more.
    block = {};
    notes_->notes = {};
    return false;
}

bool MusicMaker::MakeInBackground() {
    if (worker_.joinable()) return true;
    try {
        worker_ = std::thread([this] {
            while (!stop_ && MakeBlock()) {
            }
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void MusicMaker::Finish() {
    if (worker_.joinable()) worker_.join();  // it runs to the end unless stopped
    while (MakeBlock()) {
    }
}

}  // namespace progress
