/*
 * Turns a JSON sound description into a definition with its notes laid out in seconds. Parse reads
 * the instruments first, because tracks name them and take gate and frequency from them, then lays
 * out the tracks and reads the effects. The length and tail come last, since they depend on the
 * notes, the releases and both effects. Times in patterns, track starts and the echo delay are in
 * beats and are converted with the tempo, while envelope times are in seconds. Input that breaks a
 * checked rule ends in Fail, which throws with the path of the field.
 */
#include "engine/SynthDefinition.h"

#include "engine/AudioClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

using nlohmann::json;

constexpr double MAX_SECONDS = 600.0;
// Counts the notes of the whole sound, as the tracks append to one shared list.
constexpr std::size_t MAX_NOTES = 200000;
// NaN, because finite values are real pitches (0 is A4). Test for it with std::isnan: NaN does not
// compare equal even to itself.
constexpr float UNPITCHED = std::numeric_limits<float>::quiet_NaN();

// Being noreturn, it can end a function that has a return value, as in ParseAmount.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Makes a misspelt field an error instead of a silent default, so a new field must also be added
// to its caller's list. The callers also rely on it to prove that the value is an object before
// they look fields up.
void CheckKeys(const json& object, const std::string& where, std::initializer_list<const char*> allowed) {
    if (!object.is_object()) {
        Fail(where, "expected an object");
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* key) { return it.key() == key; })) {
            Fail(where, "unknown field '" + it.key() + "'");
        }
    }
}

// The fallback is returned without a range check, so a caller can pass a value outside the range
// to recognise a missing field, as the low-pass `from` does with 0.
float Number(const json& object, const char* key, float fallback, const std::string& where, double low,
             double high) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    const std::string field = where + "." + key;
    if (!it->is_number()) {
        Fail(field, "expected a number");
    }
    const double value = it->get<double>();
    // Written as a negated test so that NaN fails too. The check is done on the double, before it
    // is narrowed to float.
    if (!(value >= low && value <= high)) {
        std::ostringstream range;
        range << "must be between " << low << " and " << high;
        Fail(field, range.str());
    }
    return static_cast<float>(value);
}

SynthInstrument::Wave ParseWave(const json& value, const std::string& where) {
    static const std::map<std::string, SynthInstrument::Wave> waves = {
        {"sine", SynthInstrument::Wave::SINE},     {"triangle", SynthInstrument::Wave::TRIANGLE},
        {"square", SynthInstrument::Wave::SQUARE}, {"saw", SynthInstrument::Wave::SAW},
        {"noise", SynthInstrument::Wave::NOISE}};
    // A value that is not a string counts as an unknown name, so both mistakes give the same
    // message. Names are case-sensitive.
    const auto found = value.is_string() ? waves.find(value.get<std::string>()) : waves.end();
    if (found == waves.end()) {
        Fail(where, "expected one of sine, triangle, square, saw, noise");
    }
    return found->second;
}

SynthInstrument ParseInstrument(const json& object, const std::string& where) {
    CheckKeys(object, where,
              {"wave", "duty", "attack", "decay", "sustain", "release", "gate", "gain", "pan", "pitch",
               "vibrato", "lowpass", "highpass", "fm", "detune", "freq", "echo", "reverb"});
    // Starts from the struct's own defaults; where a field is passed as its own fallback below,
    // leaving it out keeps that default.
    SynthInstrument in;
    if (object.contains("wave")) {
        in.wave = ParseWave(object["wave"], where + ".wave");
    }
    in.duty = Number(object, "duty", in.duty, where, 0.01, 0.99);
    // The lower limits of attack, decay and release are above 0, so a given stage always has some
    // length.
    in.attack = Number(object, "attack", in.attack, where, 0.001, 10.0);
    in.decay = Number(object, "decay", in.decay, where, 0.001, 10.0);
    in.sustain = Number(object, "sustain", in.sustain, where, 0.0, 1.0);
    in.release = Number(object, "release", in.release, where, 0.003, 10.0);
    in.gate = Number(object, "gate", in.gate, where, 0.01, 1.0);
    in.gain = Number(object, "gain", in.gain, where, 0.0, 4.0);
    in.pan = Number(object, "pan", in.pan, where, -1.0, 1.0);
    // Once the object is present, its missing parts take the fallbacks written here: {"from": 12,
    // "time": 0.1} glides from 12 to 0.
    if (const auto it = object.find("pitch"); it != object.end()) {
        const std::string at = where + ".pitch";
        CheckKeys(*it, at, {"from", "to", "time"});
        in.pitchFrom = Number(*it, "from", 0.0f, at, -96.0, 96.0);
        in.pitchTo = Number(*it, "to", 0.0f, at, -96.0, 96.0);
        in.pitchTime = Number(*it, "time", 0.0f, at, 0.0, 10.0);
    }
    // An empty object is enough to ask for vibrato, with rate 5 and depth 0.2.
    if (const auto it = object.find("vibrato"); it != object.end()) {
        const std::string at = where + ".vibrato";
        CheckKeys(*it, at, {"rate", "depth", "delay"});
        in.vibratoRate = Number(*it, "rate", 5.0f, at, 0.0, 40.0);
        in.vibratoDepth = Number(*it, "depth", 0.2f, at, 0.0, 12.0);
        in.vibratoDelay = Number(*it, "delay", 0.0f, at, 0.0, 10.0);
    }
    if (const auto it = object.find("lowpass"); it != object.end()) {
        // A plain number sets just the cutoff; the object form can also move it and choose the
        // poles. The number is read through the parent object, so an error names the field itself.
        if (it->is_number()) {
            in.lowpass = Number(object, "lowpass", 0.0f, where, 20.0, 20000.0);
        } else {
            const std::string at = where + ".lowpass";
            CheckKeys(*it, at, {"from", "to", "time", "poles"});
            in.lowpass = Number(*it, "from", 0.0f, at, 20.0, 20000.0);
            // Falls back to `from`, so the cutoff stays put when no target is given.
            in.lowpassTo = Number(*it, "to", in.lowpass, at, 20.0, 20000.0);
            in.lowpassTime = Number(*it, "time", 0.0f, at, 0.0, 10.0);
            // The cast drops the fraction, so 1.5 poles become 1.
            in.lowpassPoles = static_cast<int>(Number(*it, "poles", 1.0f, at, 1.0, 2.0));
            // A given `from` is at least 20, so 0 here means that it was left out.
            if (in.lowpass <= 0.0f) {
                Fail(at, "needs 'from'");
            }
        }
    }
    in.highpass = Number(object, "highpass", in.highpass, where, 0.0, 20000.0);
    if (const auto it = object.find("fm"); it != object.end()) {
        const std::string at = where + ".fm";
        CheckKeys(*it, at, {"ratio", "index", "decay"});
        in.fmRatio = Number(*it, "ratio", 1.0f, at, 0.0, 32.0);
        in.fmIndex = Number(*it, "index", 1.0f, at, 0.0, 32.0);
        in.fmDecay = Number(*it, "decay", 0.0f, at, 0.0, 10.0);
    }
    in.detune = Number(object, "detune", in.detune, where, 0.0, 100.0);
    in.frequency = Number(object, "freq", in.frequency, where, 10.0, 20000.0);
    in.echoSend = Number(object, "echo", in.echoSend, where, 0.0, 1.0);
    in.reverbSend = Number(object, "reverb", in.reverbSend, where, 0.0, 1.0);
    return in;
}

double ParseAmount(const std::string& text, const std::string& where) {
    // A plain number or a fraction such as 1/3 (triplets).
    const auto slash = text.find('/');
    // stod stops quietly at the first character it can't use, so `used` is compared with the full
    // length: "1.5x" is refused and "1/3" gives 0.333. What stod throws is swallowed here, so bad
    // texts share the message at the end. The sign is not checked; limits are up to the caller.
    try {
        std::size_t used = 0;
        if (slash == std::string::npos) {
            const double value = std::stod(text, &used);
            if (used == text.size()) {
                return value;
            }
        } else {
            const double top = std::stod(text.substr(0, slash), &used);
            if (used == slash) {
                const std::string bottomText = text.substr(slash + 1);
                const double bottom = std::stod(bottomText, &used);
                if (used == bottomText.size() && bottom > 0.0) {
                    return top / bottom;
                }
            }
        }
    } catch (const std::exception&) {
    }
    Fail(where, "'" + text + "' is not a number");
}

// Semitones from A4, or UNPITCHED for "x".
float ParsePitch(const std::string& text, const std::string& where) {
    if (text == "x") {
        return UNPITCHED;
    }
    // Indexed by letter from A, while octaves start at C, which is why A and B have the largest
    // steps.
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (text.empty() || text[0] < 'A' || text[0] > 'G') {
        Fail(where, "'" + text + "' is not a note (C4, F#5, Bb3, x)");
    }
    int semitone = steps[text[0] - 'A'];
    std::size_t at = 1;
    // Takes one sign at most: in "F##4" the second # ends up in the octave text and is refused.
    // The flat is a small b, so "Bb3" is not ambiguous.
    if (at < text.size() && (text[at] == '#' || text[at] == 'b')) {
        semitone += text[at] == '#' ? 1 : -1;
        ++at;
    }
    const std::string octaveText = text.substr(at);
    if (octaveText.empty() || octaveText.find_first_not_of("-0123456789") != std::string::npos) {
        Fail(where, "'" + text + "' has no octave");
    }
    const int octave = std::stoi(octaveText);
    if (octave < -1 || octave > 9) {
        Fail(where, "'" + text + "' is out of range");
    }
    // Octave -1 starts at 0, so C4 is 5 * 12 + 0 = 60 and the result is -9; A4 is 69 and gives 0.
    // A sign may cross the octave without special care: Cb4 is 59, the same as B3.
    const int midi = (octave + 1) * 12 + semitone;
    return static_cast<float>(midi - 69);
}

// What LayOut needs to know about a track. `sound` points into the definition's instrument list,
// which must not grow while tracks are being laid out.
struct TrackContext {
    int instrument = 0;
    const SynthInstrument* sound = nullptr;
    double secondsPerBeat = 1.0;
    float transpose = 0.0f;
    float gain = 1.0f;
};

// Lays one pattern out from `cursor` (beats), which it moves past the pattern's end.
// Tokens: PITCH[+PITCH...][:BEATS][*VELOCITY]; "r" or "." rests; "|" is a bar line for the eye.
// A token without a duration keeps the previous one (1 beat at the start of a pattern).
void LayOut(const std::string& pattern, const std::string& where, const TrackContext& track, double& cursor,
            std::vector<SynthDefinition::Note>& notes) {
    std::istringstream tokens(pattern);
    std::string token;
    // Declared outside the loop so a duration carries over: "C4:2 D4 E4:1/2" lasts 2, 2 and 0.5
    // beats. Velocity, in contrast, goes back to 1 for each token.
    double beats = 1.0;
    while (tokens >> token) {
        // Recognised only as a token of its own, so a bar line needs spaces around it.
        if (token == "|") {
            continue;
        }
        const std::string at = where + " '" + token + "'";
        std::string pitches = token;
        float velocity = 1.0f;
        // The parts are cut off from the back: "C4+E4:1/2*0.8" gives velocity 0.8, then 0.5 beats,
        // then the pitches "C4+E4". With the two suffixes swapped, the velocity text would hold
        // the colon and be refused.
        if (const auto star = pitches.find('*'); star != std::string::npos) {
            velocity = static_cast<float>(ParseAmount(pitches.substr(star + 1), at));
            pitches.resize(star);
            if (!(velocity >= 0.0f && velocity <= 4.0f)) {
                Fail(at, "velocity must be between 0 and 4");
            }
        }
        if (const auto colon = pitches.find(':'); colon != std::string::npos) {
            // Read before the test for a rest, so "r:2" is a rest of 2 beats and also sets the
            // duration for the tokens after it.
            beats = ParseAmount(pitches.substr(colon + 1), at);
            pitches.resize(colon);
            if (!(beats > 0.0 && beats <= 1000.0)) {
                Fail(at, "duration must be above 0");
            }
        }
        if (pitches != "r" && pitches != ".") {
            std::size_t begin = 0;
            // Runs once more when `begin` equals the size, so a trailing "+" yields an empty
            // pitch, which ParsePitch refuses.
            while (begin <= pitches.size()) {
                const std::size_t plus = std::min(pitches.find('+', begin), pitches.size());
                const float semis = ParsePitch(pitches.substr(begin, plus - begin), at);
                SynthDefinition::Note note;
                // The cursor stands still within a token, so the notes of a chord start together.
                // At 0.5 seconds per beat, beat 4 starts at 2 seconds.
                note.start = cursor * track.secondsPerBeat;
                // The gate shortens the sounding part without moving the next note: 1 beat of 0.5
                // seconds with gate 0.9 is held for 0.45.
                note.hold = beats * track.secondsPerBeat * track.sound->gate;
                // An unpitched note takes the instrument's frequency and ignores the
                // transposition. For the others 12 semitones double the frequency: 0 gives 440 and
                // 12 gives 880.
                note.frequency = std::isnan(semis)
                                     ? track.sound->frequency
                                     : 440.0f * std::exp2((semis + track.transpose) / 12.0f);
                note.velocity = velocity * track.gain;
                note.instrument = track.instrument;
                notes.push_back(note);
                // Checked at every note, so a pattern repeated too often stops here instead of
                // filling memory first.
                if (notes.size() > MAX_NOTES) {
                    Fail(where, "too many notes");
                }
                begin = plus + 1;
            }
        }
        // Rests advance the cursor as well, so a rest at the end of a pattern delays whatever
        // follows it.
        cursor += beats;
        if (cursor * track.secondsPerBeat > MAX_SECONDS) {
            Fail(where, "longer than 10 minutes");
        }
    }
}

// "NAME", "NAME*REPEATS", "NAME^SEMITONES" or "NAME^SEMITONES*REPEATS".
void PlayEntry(const std::string& entry, const std::string& where, const json& patterns, TrackContext track,
               double& cursor, std::vector<SynthDefinition::Note>& notes) {
    std::string name = entry;
    int repeats = 1;
    // The repeat count is cut off first because it comes last: "A^12*2" gives 2 repeats, then 12
    // semitones, then the name "A".
    if (const auto star = name.find('*'); star != std::string::npos) {
        // The fraction is dropped before the range test, so 2.5 plays twice and 0.5 is refused as
        // 0.
        repeats = static_cast<int>(ParseAmount(name.substr(star + 1), where));
        name.resize(star);
        if (repeats < 1 || repeats > 1000) {
            Fail(where, "repeat count must be between 1 and 1000");
        }
    }
    if (const auto caret = name.find('^'); caret != std::string::npos) {
        // Adds to the track's own transposition. `track` is a copy, so the next entry starts again
        // from the track's value.
        track.transpose += static_cast<float>(ParseAmount(name.substr(caret + 1), where));
        name.resize(caret);
    }
    const auto found = patterns.find(name);
    if (found == patterns.end() || !found->is_string()) {
        Fail(where, "no pattern named '" + name + "'");
    }
    // The cursor is passed by reference, so repeats follow one another: 3 times 4 beats moves it
    // by 12. A duration left over from one repeat does not reach the next.
    for (int i = 0; i < repeats; ++i) {
        LayOut(found->get<std::string>(), "patterns." + name, track, cursor, notes);
    }
}

} // namespace

double SynthDefinition::Length() const {
    // Computed from the frame count, so it is the length after rounding to whole frames.
    return static_cast<double>(frameCount) / AudioClip::SAMPLE_RATE;
}

SynthDefinition SynthDefinition::ParseText(const std::string& text, const std::string& name) {
    json document;
    // Only syntax errors are caught here, to put the sound's name in front of the parser's
    // message.
    try {
        document = json::parse(text);
    } catch (const json::exception& error) {
        Fail(name, std::string("not valid JSON: ") + error.what());
    }
    return Parse(document, name);
}

SynthDefinition SynthDefinition::Parse(const json& document, const std::string& name) {
    CheckKeys(document, name,
              {"about", "tempo", "loop", "length", "gain", "peak", "seed", "instruments", "patterns", "tracks",
               "echo", "reverb"});
    SynthDefinition def;
    def.name = name;
    // Without a tempo a beat lasts one second, so such a sound can be written in seconds. A tempo
    // of 120 gives 0.5.
    const double secondsPerBeat = 60.0 / Number(document, "tempo", 60.0f, name, 20.0, 400.0);
    if (const auto it = document.find("loop"); it != document.end()) {
        if (!it->is_boolean()) {
            Fail(name + ".loop", "expected true or false");
        }
        def.loop = it->get<bool>();
    }
    def.gainDb = Number(document, "gain", 0.0f, name, -60.0, 24.0);
    // Giving a peak at all turns normalising on, and the renderer then sets the level from the
    // peak instead of from `gain`.
    if (document.contains("peak")) {
        def.normalize = true;
        def.peakDb = Number(document, "peak", -1.0f, name, -40.0, -0.1);
    }
    // A float holds whole numbers up to a million exactly, so no seed is rounded to its neighbour;
    // a fraction is dropped.
    def.seed = static_cast<std::uint32_t>(Number(document, "seed", 1.0f, name, 0.0, 1.0e6));

    const auto instruments = document.find("instruments");
    if (instruments == document.end() || !instruments->is_object() || instruments->empty()) {
        Fail(name + ".instruments", "needs at least one instrument");
    }
    // Both lists grow together, so an index found among the names is also valid among the
    // instruments. The JSON library iterates keys in sorted order, not in the order of the text.
    for (auto it = instruments->begin(); it != instruments->end(); ++it) {
        def.instrumentNames.push_back(it.key());
        def.instruments.push_back(ParseInstrument(it.value(), name + ".instruments." + it.key()));
    }

    // Gives the reference below something lasting to bind to when there are no patterns, which is
    // fine for tracks that use just `notes`.
    static const json noPatterns = json::object();
    const json& patterns = document.contains("patterns") ? document["patterns"] : noPatterns;
    if (!patterns.is_object()) {
        Fail(name + ".patterns", "expected an object of pattern texts");
    }
    const auto tracks = document.find("tracks");
    if (tracks == document.end() || !tracks->is_array() || tracks->empty()) {
        Fail(name + ".tracks", "needs at least one track");
    }
    double musicEnd = 0.0;
    for (std::size_t t = 0; t < tracks->size(); ++t) {
        const json& entry = (*tracks)[t];
        const std::string where = name + ".tracks[" + std::to_string(t) + "]";
        CheckKeys(entry, where, {"instrument", "notes", "play", "transpose", "gain", "start"});
        TrackContext track;
        const auto instrument = entry.find("instrument");
        // A missing name or one that is not a string becomes end(), the same as an unknown name,
        // so one test covers the three cases.
        const auto found = instrument == entry.end() || !instrument->is_string()
                               ? def.instrumentNames.end()
                               : std::find(def.instrumentNames.begin(), def.instrumentNames.end(),
                                           instrument->get<std::string>());
        if (found == def.instrumentNames.end()) {
            Fail(where + ".instrument", "names no instrument of this sound");
        }
        track.instrument = static_cast<int>(found - def.instrumentNames.begin());
        track.sound = &def.instruments[static_cast<std::size_t>(track.instrument)];
        track.secondsPerBeat = secondsPerBeat;
        track.transpose = Number(entry, "transpose", 0.0f, where, -48.0, 48.0);
        track.gain = Number(entry, "gain", 1.0f, where, 0.0, 4.0);
        // Every track has its own cursor, so tracks sound at the same time unless `start`, in
        // beats, shifts them.
        double cursor = Number(entry, "start", 0.0f, where, 0.0, 10000.0);
        if (const auto notes = entry.find("notes"); notes != entry.end()) {
            if (!notes->is_string()) {
                Fail(where + ".notes", "expected a pattern text");
            }
            LayOut(notes->get<std::string>(), where + ".notes", track, cursor, def.notes);
        }
        // Carries on from where `notes` left the cursor: after 4 beats of notes the first pattern
        // starts 4 beats into the track.
        if (const auto play = entry.find("play"); play != entry.end()) {
            if (!play->is_array()) {
                Fail(where + ".play", "expected a list of pattern names");
            }
            for (const json& item : *play) {
                if (!item.is_string()) {
                    Fail(where + ".play", "expected a list of pattern names");
                }
                PlayEntry(item.get<std::string>(), where + ".play", patterns, track, cursor, def.notes);
            }
        }
        // Uses the cursor, not the last note, so closing rests count towards the length of the
        // music.
        musicEnd = std::max(musicEnd, cursor * secondsPerBeat);
    }

    if (const auto it = document.find("echo"); it != document.end()) {
        const std::string at = name + ".echo";
        CheckKeys(*it, at, {"delay", "feedback", "mix", "pingpong"});
        def.echo.delay = static_cast<float>(Number(*it, "delay", 0.5f, at, 0.01, 16.0) * secondsPerBeat);
        def.echo.feedback = Number(*it, "feedback", 0.3f, at, 0.0, 0.9);
        def.echo.mix = Number(*it, "mix", 0.3f, at, 0.0, 1.0);
        def.echo.pingPong = it->value("pingpong", false);
        // Can be tested only after the conversion, as it depends on the tempo: 16 beats are 2.4
        // seconds at tempo 400 but 16 seconds at 60.
        if (def.echo.delay > 4.0f) {
            Fail(at + ".delay", "longer than 4 seconds");
        }
    }
    if (const auto it = document.find("reverb"); it != document.end()) {
        const std::string at = name + ".reverb";
        CheckKeys(*it, at, {"decay", "mix", "damp"});
        def.reverb.decay = Number(*it, "decay", 1.0f, at, 0.1, 6.0);
        def.reverb.mix = Number(*it, "mix", 0.2f, at, 0.0, 1.0);
        def.reverb.damp = Number(*it, "damp", def.reverb.damp, at, 0.0, 0.95);
    }

    // How long the sound rings on after its last note: until the echo and reverb have
    // fallen by 60 dB.
    double effectTail = 0.0;
    if (def.echo.mix > 0.0f) {
        const double quiet = std::min(1.0, 0.001 / def.echo.mix); // a repeat this loud is inaudible
        // Finds the first repeat at which feedback to that power is down to `quiet`. With mix and
        // feedback 0.3, quiet is 0.0033 and log(quiet) / log(0.3) is 4.7, so 5 repeats; a delay of
        // 0.5 seconds then gives a tail of 3 seconds. Feedback 0 is handled apart because its
        // logarithm is infinite.
        const double repeats =
            def.echo.feedback > 0.0f
                ? std::max(1.0, std::ceil(std::log(quiet) / std::log(static_cast<double>(def.echo.feedback))))
                : 1.0;
        effectTail = std::min(6.0, def.echo.delay * (repeats + 1.0));
    }
    if (def.reverb.mix > 0.0f) {
        // The longer of the two, not their sum, since echo and reverb ring at the same time.
        effectTail = std::max(effectTail, static_cast<double>(def.reverb.decay));
    }
    double contentEnd = 0.0;
    for (const Note& note : def.notes) {
        const auto& sound = def.instruments[static_cast<std::size_t>(note.instrument)];
        // Looks at every note, as an early one with a long release may end after the last one to
        // start.
        contentEnd = std::max(contentEnd, note.start + note.hold + sound.release);
    }
    double length = 0.0;
    // Say the music ends at 4.0 seconds, the last release at 4.3, and the effects ring for 1. A
    // loop is 4.0 long, so that it repeats in time, with a tail of 0.3 + 1 = 1.3 to fold back; a
    // single pass is 5.3 long. An explicit length, in beats, overrides both.
    if (document.contains("length")) {
        length = Number(document, "length", 1.0f, name, 0.001, 100000.0) * secondsPerBeat;
    } else if (def.loop) {
        length = musicEnd;
    } else {
        length = std::max(musicEnd, contentEnd + effectTail);
    }
    // The limit on beats above is loose, so the length is tested here in seconds. This also covers
    // releases and effect tails that run past the music.
    if (length > MAX_SECONDS) {
        Fail(name, "longer than 10 minutes");
    }
    // At least one frame, even for a loop whose patterns are empty: the renderer divides by the
    // frame count when it folds the tail.
    def.frameCount = std::max<std::int64_t>(1, std::llround(length * AudioClip::SAMPLE_RATE));
    // A loop renders what rings past its end and folds it onto its start, so the seam is
    // inaudible; a single pass is simply cut (and faded) at its length.
    def.tailSeconds = def.loop ? std::max(0.0, contentEnd - def.Length()) + effectTail : 0.0;
    return def;
}

} // namespace engine
