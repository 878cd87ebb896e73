/*
 * Turns a JSON sound table into Sound values in one pass down the tree. ParseTable checks each
 * output path and hands the entry to ParseSound, which lays every track's defaults into a Style,
 * has ParseNotes expand the notes into a flat list of Steps, and walks that list with a time
 * cursor while MakeNote converts each sounding step. Lengths stay in table units (beats or
 * seconds) until MakeNote and the end of ParseSound scale them. Nothing is kept between calls, and
 * the first mistake throws, so a caller gets the whole result or none of it.
 */
#include "tools/synth/recipe.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

namespace synth {
namespace {

using nlohmann::json;

// `where` grows on the way down, as in "bell: tracks[0]: notes[3]", so the message points at the
// faulty place. ParseWave relies on [[noreturn]]: it ends in this call without a return value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

// What a track gives each of its notes and a note object may change for itself.
struct Style {
  Wave wave = Wave::Square;
  double duty = 0.5;
  double volume = 1.0;
  Envelope envelope;
  double gate = 1.0;                   // part of the note's length it is held
  double slide = 0.0;                  // semitones
  // When set, it wins over `slide` in MakeNote, so ApplyStyle has to clear it when a number takes
  // its place.
  std::optional<std::string> slideTo;  // or a target note name
  // Stays in seconds even when the sound has a bpm, unlike arpStep, which MakeNote scales.
  double slideTime = 0.0;              // seconds
  std::vector<double> arp;             // semitone offsets that make the note a chord
  double arpStep = 0.0;                // time units
  double vibrato = 0.0;                // semitones
  double vibratoRate = 5.5;            // Hz
};

using Keys = std::span<const std::string_view>;
// These lists decide what CheckKeys lets through. A new key that ApplyStyle reads must be added
// here too, or every table using it is rejected.
constexpr std::string_view kStyleKeys[] = {"wave",      "duty", "volume",  "envelope", "gate",       "slide",
                                           "slideTime", "arp",  "arpStep", "vibrato",  "vibratoRate"};
constexpr std::string_view kTrackKeys[] = {"notes", "repeat", "at", "len", "lowpass"};
constexpr std::string_view kNoteKeys[] = {"note", "len"};
constexpr std::string_view kSoundKeys[] = {"bpm", "format", "loop", "length", "peak", "seed", "tracks"};
constexpr std::string_view kEnvelopeKeys[] = {"attack", "decay", "sustain", "release"};

bool Listed(Keys keys, const std::string& key) {
  for (std::string_view k : keys)
    if (k == key) return true;
  return false;
}

// Catches typos: a misspelt key would otherwise be ignored without a word.
void CheckKeys(const json& obj, const std::string& where, Keys a, Keys b = {}) {
  if (!obj.is_object()) Fail(where, "expected an object");
  for (const auto& [key, value] : obj.items()) {
    // Keys starting with "_" are skipped, so notes for readers may stand in any object checked
    // here, not just at the top of the table.
    if (!key.empty() && key.front() == '_') continue;
    if (!Listed(a, key) && !Listed(b, key)) Fail(where, "unknown key \"" + key + "\"");
  }
}

// The fallback stands in for an absent key only; a key that is present with null or a string is an
// error. The fallback itself is not held to lo..hi, so a caller can pass one outside the range to
// mean "not given", as ParseSound does with bpm.
double Number(const json& obj, const char* key, double fallback, const std::string& where, double lo, double hi) {
  if (!obj.contains(key)) return fallback;
  const json& v = obj.at(key);
  if (!v.is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
  const double d = v.get<double>();
  // NaN would pass both comparisons, hence the separate test for finite values. Both bounds are
  // allowed values.
  if (!std::isfinite(d) || d < lo || d > hi)
    Fail(where, std::string("\"") + key + "\" must be within " + std::to_string(lo) + " .. " + std::to_string(hi));
  return d;
}

double ParseDouble(std::string_view text, const std::string& where) {
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "0.5x" fails instead of reading as 0.5, and empty text
  // fails too. Negative numbers pass; callers check the range.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    Fail(where, "\"" + std::string(text) + "\" is not a number");
  return value;
}

Wave ParseWave(const json& v, const std::string& where) {
  const std::string name = v.is_string() ? v.get<std::string>() : "";
  if (name == "sine") return Wave::Sine;
  if (name == "square") return Wave::Square;
  if (name == "triangle") return Wave::Triangle;
  if (name == "noise") return Wave::Noise;
  Fail(where, "\"wave\" must be sine, square, triangle or noise");
}

// Overlays the keys present in obj on s and leaves the rest alone. It runs once on a fresh Style
// for the track and again on a copy of that for each note object, which is how a note inherits
// what it does not set.
void ApplyStyle(const json& obj, Style& s, const std::string& where) {
  if (obj.contains("wave")) s.wave = ParseWave(obj.at("wave"), where);
  s.duty = Number(obj, "duty", s.duty, where, 0.01, 0.99);
  s.volume = Number(obj, "volume", s.volume, where, 0.0, 16.0);
  s.gate = Number(obj, "gate", s.gate, where, 0.0, 1.0);
  s.slideTime = Number(obj, "slideTime", s.slideTime, where, 0.0, 60.0);
  s.arpStep = Number(obj, "arpStep", s.arpStep, where, 0.0, 60.0);
  s.vibrato = Number(obj, "vibrato", s.vibrato, where, 0.0, 12.0);
  s.vibratoRate = Number(obj, "vibratoRate", s.vibratoRate, where, 0.0, 100.0);
  if (obj.contains("envelope")) {
    const json& e = obj.at("envelope");
    const std::string here = where + ": envelope";
    CheckKeys(e, here, kEnvelopeKeys);
    // Each part falls back to its current value, so a note with just {"release": 0.3} keeps the
    // attack, decay and sustain of its track.
    s.envelope.attack = Number(e, "attack", s.envelope.attack, here, 0.0, 60.0);
    s.envelope.decay = Number(e, "decay", s.envelope.decay, here, 0.0, 60.0);
    s.envelope.sustain = Number(e, "sustain", s.envelope.sustain, here, 0.0, 1.0);
    s.envelope.release = Number(e, "release", s.envelope.release, here, 0.0, 60.0);
  }
  if (obj.contains("slide")) {
    const json& v = obj.at("slide");
    if (v.is_string()) {
      // Only stored here; the name is checked in MakeNote, where the starting pitch needed to turn
      // it into semitones is known.
      s.slideTo = v.get<std::string>();
      s.slide = 0.0;
    } else {
      s.slide = Number(obj, "slide", 0.0, where, -96.0, 96.0);
      s.slideTo.reset();
    }
  }
  if (obj.contains("arp")) {
    const json& v = obj.at("arp");
    if (!v.is_array()) Fail(where, "\"arp\" must be a list of semitone offsets, like [0, 4, 7]");
    // A note's list replaces the track's instead of adding to it, so "arp": [] switches an
    // inherited arpeggio off.
    s.arp.clear();
    for (const json& o : v) {
      if (!o.is_number()) Fail(where, "\"arp\" must be a list of semitone offsets, like [0, 4, 7]");
      s.arp.push_back(o.get<double>());
    }
  }
}

// A note name, a frequency in Hz, or several joined by "+" (a chord). "r" or "-" is a rest.
std::vector<double> ParsePitches(std::string_view text, const std::string& where) {
  std::vector<double> pitches;
  if (text == "r" || text == "-") return pitches;
  std::size_t start = 0;
  // With <= a trailing "+" gets one more round: for "C4+" start becomes 3, the part is empty and
  // the error below is raised. With < it would pass as plain C4.
  while (start <= text.size()) {
    const std::size_t plus = text.find('+', start);
    const std::string_view part =
        text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
    if (part.empty()) Fail(where, "empty pitch in \"" + std::string(text) + "\"");
    double hz;
    // Note names start with a letter, so a leading digit or dot is enough to tell "440" from "A4".
    if ((part.front() >= '0' && part.front() <= '9') || part.front() == '.') {
      hz = ParseDouble(part, where);
    } else {
      // NoteFrequency knows nothing of the place in the table, so its error is caught and thrown
      // again with `where` in front.
      try {
        hz = NoteFrequency(std::string(part));
      } catch (const std::runtime_error& e) {
        Fail(where, e.what());
      }
    }
    // Every pitch that leaves here is above 0, which MakeNote needs for its division and
    // logarithm.
    if (hz <= 0.0 || hz > 96000.0) Fail(where, "pitch \"" + std::string(part) + "\" is out of range");
    pitches.push_back(hz);
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  return pitches;
}

// One step of a track: what sounds (nothing for a rest), for how long, and how.
struct Step {
  std::vector<double> pitches;
  double len = 0.0;  // time units
  Style style;
};

// Without a "*" at pos the count is 1 and pos stays put; otherwise pos ends just after the last
// digit. A "*" with no digits, or with a number too big for int, fails in from_chars.
int ParseCount(std::string_view text, std::size_t& pos, const std::string& where) {
  if (pos >= text.size() || text[pos] != '*') return 1;
  const std::size_t from = ++pos;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
  int count = 0;
  const auto [end, ec] = std::from_chars(text.data() + from, text.data() + pos, count);
  if (ec != std::errc() || end != text.data() + pos || count < 1 || count > 1000)
    Fail(where, "a repeat count after \"*\" must be 1 .. 1000");
  return count;
}

// A bar line counts as a blank: it may stand anywhere between notes, and the length of a bar is
// not checked.
bool Separator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '|'; }

// The compact form: "C5:0.5 E5 (G5:0.25 r:0.25)*2 | C4+E4+G4:2". See README.md.
void ParseSteps(std::string_view text, std::size_t& pos, bool inGroup, const Style& style, double defaultLen,
                std::vector<Step>& out, const std::string& where) {
  // Recursive descent over one shared position. A nested call returns with pos just past its ")",
  // so the caller finds a following "*" right there.
  for (;;) {
    while (pos < text.size() && Separator(text[pos])) ++pos;
    if (pos >= text.size()) {
      if (inGroup) Fail(where, "a \"(\" is never closed");
      return;
    }
    if (text[pos] == ')') {
      if (!inGroup) Fail(where, "a \")\" without its \"(\"");
      ++pos;
      return;
    }
    // Holds a single note or a whole bracket, so the repeat below treats both alike: "(A4 r)*2"
    // adds four steps, and nested counts multiply.
    std::vector<Step> group;
    if (text[pos] == '(') {
      ++pos;
      ParseSteps(text, pos, true, style, defaultLen, group, where);
    } else {
      const std::size_t from = pos;
      // The token may come out empty, as for the "*2" in "A4 *2", where the blank has already
      // ended the note. ParsePitches then throws, which also keeps this loop from standing still.
      while (pos < text.size() && !Separator(text[pos]) && text[pos] != '(' && text[pos] != ')' && text[pos] != '*')
        ++pos;
      const std::string_view token = text.substr(from, pos - from);
      const std::size_t colon = token.find(':');
      Step step;
      step.style = style;
      step.pitches = ParsePitches(token.substr(0, colon), where);
      // The length belongs to the whole chord, as in "C4+E4:2". Zero and negative values get
      // through here and are refused in ParseSound.
      step.len = colon == std::string_view::npos ? defaultLen : ParseDouble(token.substr(colon + 1), where);
      group.push_back(std::move(step));
    }
    const int count = ParseCount(text, pos, where);
    for (int i = 0; i < count; ++i) out.insert(out.end(), group.begin(), group.end());
  }
}

std::vector<Step> ParseNotes(const json& notes, const Style& trackStyle, double defaultLen, const std::string& where) {
  std::vector<Step> steps;
  // One list item can expand to many steps, so the index in an error message counts items of the
  // list, not notes.
  auto add = [&](const json& item, const std::string& here) {
    if (item.is_string()) {
      const std::string text = item.get<std::string>();
      std::size_t pos = 0;
      ParseSteps(text, pos, false, trackStyle, defaultLen, steps, here);
      return;
    }
    CheckKeys(item, here, kNoteKeys, kStyleKeys);
    Step step;
    step.style = trackStyle;
    ApplyStyle(item, step.style, here);
    step.len = Number(item, "len", defaultLen, here, 0.0, 3600.0);
    if (!item.contains("note")) Fail(here, "a note object needs \"note\"");
    const json& n = item.at("note");
    if (n.is_number()) {
      // Goes through text so that ParsePitches applies the same range check; 261.63 becomes
      // "261.630000", with six decimals kept.
      step.pitches = ParsePitches(std::to_string(n.get<double>()), here);
    } else if (n.is_string()) {
      step.pitches = ParsePitches(n.get<std::string>(), here);
    } else if (n.is_array()) {
      for (const json& p : n) {
        if (!p.is_string() && !p.is_number()) Fail(here, "\"note\" lists note names or Hz");
        // Each item may itself be a chord, and all are joined into one. A rest adds no pitch, so
        // ["C4", "r"] is just C4 and ["r"] is a rest.
        const auto one = ParsePitches(p.is_string() ? p.get<std::string>() : std::to_string(p.get<double>()), here);
        step.pitches.insert(step.pitches.end(), one.begin(), one.end());
      }
    } else {
      Fail(here, "\"note\" must be a note name, Hz, or a list of them");
    }
    steps.push_back(std::move(step));
  };
  if (notes.is_string()) {
    add(notes, where);
  } else if (notes.is_array()) {
    for (std::size_t i = 0; i < notes.size(); ++i) add(notes[i], where + ": notes[" + std::to_string(i) + "]");
  } else {
    Fail(where, "\"notes\" must be a string or a list");
  }
  return steps;
}

// The step must have at least one pitch, since front() is read below; ParseSound leaves rests out.
// At 120 bpm (unit 0.5) a step of length 2 with gate 0.5 is held for 0.5 s, while the cursor still
// moves on by the full length.
Note MakeNote(const Step& step, double start, double unit, const std::string& where) {
  const Style& s = step.style;
  Note n;
  n.start = start * unit;
  n.gate = step.len * s.gate * unit;
  n.pitches = step.pitches;
  if (!s.arp.empty()) {
    if (n.pitches.size() != 1) Fail(where, "\"arp\" builds a chord from one note, not from a chord");
    const double root = n.pitches.front();
    n.pitches.clear();
    // Twelve semitones double the frequency: a root of 440 with [0, 12] gives 440 and 880.
    for (double offset : s.arp) n.pitches.push_back(root * std::exp2(offset / 12.0));
  }
  n.arpStep = s.arpStep * unit;
  n.slideSemitones = s.slide;
  if (s.slideTo) {
    double target = 0.0;
    try {
      target = NoteFrequency(*s.slideTo);
    } catch (const std::runtime_error& e) {
      Fail(where, e.what());
    }
    // Measured from the first pitch, after any arp has been applied. From A4 to A5 this is 12 *
    // log2(880 / 440) = 12. A chord gets this one amount for all its pitches.
    n.slideSemitones = 12.0 * std::log2(target / n.pitches.front());
  }
  n.slideTime = s.slideTime;
  n.vibratoDepth = s.vibrato;
  n.vibratoRate = s.vibratoRate;
  n.volume = s.volume;
  n.wave = s.wave;
  n.duty = s.duty;
  n.envelope = s.envelope;
  return n;
}

std::uint64_t HashPath(const std::string& path) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a: the same seed on every platform
  // The unsigned char keeps bytes above 127 from being sign-extended where char is signed, which
  // would change the seed. As the path is the input, renaming a sound changes its seed unless the
  // entry sets one.
  for (unsigned char c : path) h = (h ^ c) * 1099511628211ull;
  return h;
}

// A relative path of plain names, so no entry can write outside the output folder.
bool SafePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Compares whole parts, so "a..b" is accepted while "a/../b" and "a//b" are not.
    if (part.empty() || part == "." || part == "..") return false;
    // Backslash and colon are refused because Windows reads them as a separator and a drive mark.
    // Without the cast, bytes of UTF-8 names could be negative and fall below 0x20.
    for (char c : part)
      if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

}  // namespace

double NoteFrequency(const std::string& name) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const auto bad = [&] { return std::runtime_error("\"" + name + "\" is not a note name like C4, F#5 or Bb3"); };
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw bad();
  int semitone = kSemitone[name[0] - 'A'];
  std::size_t pos = 1;
  // Steps over the sign as it reads it. The result may leave 0..11 and still comes out right: Cb4
  // gives 60 - 1 = 59, the same as B3.
  if (name[pos] == '#' || name[pos] == 'b') semitone += name[pos++] == '#' ? 1 : -1;
  int octave = 0;
  const auto [end, ec] = std::from_chars(name.data() + pos, name.data() + name.size(), octave);
  if (pos == name.size() || ec != std::errc() || end != name.data() + name.size() || octave < -1 || octave > 10)
    throw bad();
  // MIDI numbering, where C4 is 60 and A4 is 5 * 12 + 9 = 69, the 440 Hz reference. C-1 is 0.
  const int midi = (octave + 1) * 12 + semitone;
  return 440.0 * std::exp2((midi - 69) / 12.0);
}

Sound ParseSound(const json& entry, const std::string& path) {
  CheckKeys(entry, path, kSoundKeys);
  Sound sound;
  const double bpm = Number(entry, "bpm", 0.0, path, 1.0, 1000.0);
  // The fallback 0 lies below the allowed minimum, so it can only mean that no bpm was given. At
  // 120 bpm one unit is 0.5 s.
  const double unit = bpm > 0.0 ? 60.0 / bpm : 1.0;  // beats or seconds
  // Checked first because value() would throw the library's own type error, which does not name
  // the sound.
  if (entry.contains("loop") && !entry.at("loop").is_boolean()) Fail(path, "\"loop\" must be true or false");
  sound.loop = entry.value("loop", false);
  sound.peak = Number(entry, "peak", 0.8, path, 0.0, 1.0);
  sound.seed = entry.contains("seed") ? static_cast<std::uint64_t>(Number(entry, "seed", 0, path, 0, 4294967295.0))
                                      : HashPath(path);
  if (!entry.contains("tracks") || !entry.at("tracks").is_array() || entry.at("tracks").empty())
    Fail(path, "needs \"tracks\", a list of at least one track");

  double end = 0.0;  // time units
  const json& tracks = entry.at("tracks");
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    const std::string where = path + ": tracks[" + std::to_string(t) + "]";
    const json& tj = tracks[t];
    CheckKeys(tj, where, kTrackKeys, kStyleKeys);
    Style style;
    ApplyStyle(tj, style, where);
    const double defaultLen = Number(tj, "len", 1.0, where, 0.0, 3600.0);
    const int repeat = static_cast<int>(Number(tj, "repeat", 1, where, 1, 1000));
    // The offset applies once, before the first pass; repeats follow on from where the cursor
    // stands.
    double cursor = Number(tj, "at", 0.0, where, 0.0, 3600.0);
    if (!tj.contains("notes")) Fail(where, "needs \"notes\"");
    const std::vector<Step> steps = ParseNotes(tj.at("notes"), style, defaultLen, where);

    Track track;
    track.lowpassHz = Number(tj, "lowpass", 0.0, where, 0.0, 22050.0);
    for (int r = 0; r < repeat; ++r) {
      for (const Step& step : steps) {
        // The one check that covers both note forms: the compact form takes any finite length, and
        // "len" allows 0.
        if (!(step.len > 0.0)) Fail(where, "every note and rest needs a length above 0");
        if (!step.pitches.empty()) track.notes.push_back(MakeNote(step, cursor, unit, where));
        cursor += step.len;
      }
    }
    // Counts the offset and rests but not the release of the last note.
    end = std::max(end, cursor);
    sound.tracks.push_back(std::move(track));
  }
  sound.length = Number(entry, "length", 0.0, path, 0.0, 3600.0) * unit;
  // A loop lasts as long as its longest track, rests included, unless told otherwise.
  if (sound.loop && sound.length <= 0.0) sound.length = end * unit;
  // Still 0 when no track has a step or an offset, so there is nothing to take a length from.
  if (sound.loop && sound.length <= 0.0) Fail(path, "a loop needs a length");
  return sound;
}

const char* Extension(OutputFormat format) { return format == OutputFormat::OggVorbis ? ".ogg" : ".wav"; }

std::vector<NamedSound> ParseTable(const json& table) {
  if (!table.is_object() || !table.contains("sounds") || !table.at("sounds").is_object())
    throw std::runtime_error("the sound table needs a \"sounds\" object");
  std::vector<NamedSound> sounds;
  // The library's default object type is sorted by key, so sounds come out in that order, not in
  // the order of the table.
  for (const auto& [path, entry] : table.at("sounds").items()) {
    if (!path.empty() && path.front() == '_') continue;
    if (!SafePath(path))
      throw std::runtime_error("\"" + path + "\" is not a relative path like Sound/EffectSound/bell");
    NamedSound named{path, ParseSound(entry, path)};
    // Must follow ParseSound, which has made sure that entry is an object; value() throws on
    // anything else. Asking for a json value lets a wrong type such as 3 reach the error below
    // that names the sound.
    const json format = entry.value("format", json("wav"));
    if (format == "ogg")
      named.format = OutputFormat::OggVorbis;
    else if (format != "wav")
      Fail(path, "\"format\" must be \"wav\" or \"ogg\"");
    sounds.push_back(std::move(named));
  }
  return sounds;
}

}  // namespace synth
