#include "game/core/saved_progress.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/real_chars.h"
#include "engine/settings/settings_store.h"

namespace game {

namespace {

constexpr std::string_view kStage1Default = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
constexpr std::string_view kStage2Default = "0,0,0,0,0,0,0,0,0,0,0,0";
constexpr std::string_view kHiddenDefault = "0,0,0";
// The one default that differs from the 0 ParseList gives for missing entries: truck 0 is owned
// from the start.
constexpr std::string_view kTruckDefault = "1,0,0,0,0";
constexpr std::string_view kTutorialDefault = "0";

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // Line breaks are dropped only at the end, so a number followed by one still reads, while a
  // break in front of it leaves the text unreadable.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// How a stored number is read, for every kind of value the progress keeps (money, counts,
// list entries alike):
//   - the number must make up the whole text; spaces and tabs around it are ignored;
//   - a decimal integer, with or without a sign ("3", "+3", "-3"), is that integer;
//   - a finite decimal fraction or exponent ("3.0", "3.7", "3e0") counts as its whole part,
//     truncated toward zero;
//   - a number beyond the 32-bit range stops at its edge (99999999999999999999 reads as
//     2147483647, "1e400" too; "1e-400" is 0);
//   - anything else ("x", "", "0x10", "nan", "inf", "1,5") holds no number.
// Each field then brings the number into its own range: star counts 0-3, flags 0 or 1 (any
// other number counts as set), the chosen truck one that is owned. A value that was read in
// any way other than as a plain decimal integer within range is logged as mended.
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

std::optional<int> ReadNumber(std::string_view text) {
  text = Trim(text);
  const bool negative = !text.empty() && text.front() == '-';
  // from_chars takes a minus sign but not a plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+' || (text.front() == '-' && !negative)) return std::nullopt;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  long long whole = 0;
  if (auto [end, error] = std::from_chars(first, last, whole); end == last) {
    if (error == std::errc()) return static_cast<int>(std::clamp<long long>(whole, kIntMin, kIntMax));
    if (error == std::errc::result_out_of_range) return negative ? kIntMin : kIntMax;
  }
  double real = 0.0;
  const auto [end, error] = engine::RealFromChars(first, last, real);
  if (end != last) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: a negative exponent only makes it vanish.
    const std::size_t e = text.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
    return tiny ? 0 : negative ? kIntMin : kIntMax;
  }
  if (error != std::errc() || !std::isfinite(real)) return std::nullopt;
  if (real <= static_cast<double>(kIntMin)) return kIntMin;
  if (real >= static_cast<double>(kIntMax)) return kIntMax;
  return static_cast<int>(std::trunc(real));
}

// Whether `text` is written the way the game writes numbers: a plain decimal 32-bit integer.
bool IsPlainInteger(std::string_view text) {
  text = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A stored value quoted for a log line, cut short when long.
std::string Shown(std::string_view text) {
  constexpr std::size_t kLongest = 40;
  std::string out = "\"";
  out.append(text.substr(0, kLongest));
  if (text.size() > kLongest) out += "...";
  out += "\"";
  return out;
}

// Logs a repair and changes nothing itself. The key comes first, so `what` must read on from it,
// as in: STAGE1SC has 2 entries outside 0-3.
void Mended(std::string_view key, const std::string& what) {
  engine::Log::Warning("Saved progress: " + std::string(key) + " " + what);
}

// Entries outside [low, high] are brought into range; returns how many were.
int KeepInRange(std::vector<int>& list, int low, int high) {
  int mended = 0;
  for (int& entry : list) {
    if (entry >= low && entry <= high) continue;
    entry = std::clamp(entry, low, high);
    ++mended;
  }
  return mended;
}

// Flags (0 or 1): anything else that is not 0 counts as set.
int KeepFlags(std::vector<int>& list) {
  int mended = 0;
  for (int& entry : list) {
    if (entry == 0 || entry == 1) continue;
    // Both 7 and -1 become 1 here, whereas a clamp to 0-1 would turn the -1 into 0 and lose the
    // flag.
    entry = 1;
    ++mended;
  }
  return mended;
}

std::string Entries(int count) { return std::to_string(count) + (count == 1 ? " entry" : " entries"); }

// Each call makes a separate array; everyone who holds the returned pointer sees changes made
// through it.
ProgressList MakeList(std::vector<int> values) { return std::make_shared<std::vector<int>>(std::move(values)); }

}  // namespace

std::vector<int> SavedProgress::ParseList(std::string_view text, int length) {
  std::vector<int> out(static_cast<std::size_t>(std::max(length, 0)), 0);
  std::size_t start = 0;
  for (std::size_t i = 0; i < out.size() && start <= text.size(); ++i) {
    const std::size_t comma = text.find(',', start);
    const std::size_t stop = comma == std::string_view::npos ? text.size() : comma;
    out[i] = ReadNumber(text.substr(start, stop - start)).value_or(0);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

std::string SavedProgress::FormatList(const std::vector<int>& list, int length) {
  std::string out;
  for (int i = 0; i < length; ++i) {
    if (i > 0) out += ',';
    // The values 2, 3 at length 4 become "2,3,0,0". Entries past `length` are left out.
    out += std::to_string(static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : 0);
  }
  return out;
}

// For collections 1 and 2 this must give the same text as keys::kStage1N and keys::kStage2N, which
// Load reads; otherwise a written list would not be found again. The star keys below follow the
// same rule.
std::string SavedProgress::ClearListKey(int collection) { return "STAGE" + std::to_string(collection) + "N"; }
std::string SavedProgress::StarListKey(int collection) { return "STAGE" + std::to_string(collection) + "SC"; }

int SavedProgress::CollectionLength(int collection) {
  switch (collection) {
    case 1:
      return kStage1Length;
    case 2:
      return kStage2Length;
    default:
      return 0;
  }
}

std::vector<int> SavedProgress::ReadList(const engine::SettingsStore& store, std::string_view key,
                                         std::string_view defaultValue, int length) {
  // No kind check and no log line here, unlike ReadListLeniently, which Load uses.
  return ParseList(store.GetString(key, defaultValue), length);
}

int SavedProgress::ReadInt(const engine::SettingsStore& store, std::string_view key, int defaultValue) {
  const std::optional<engine::SettingsStore::StoredValue> stored = store.Lookup(key);
  if (!stored) return defaultValue;
  constexpr int kIntKind = 1;
  if (stored->kind == kIntKind && stored->intValueIsInteger && stored->intValue) {
    const std::optional<int> value = ReadNumber(*stored->intValue);
    if (value && IsPlainInteger(*stored->intValue)) return *value;
    if (value) Mended(key, "is " + *stored->intValue + ", beyond a 32-bit count; read it as " + std::to_string(*value));
    return value.value_or(defaultValue);
  }
  // Text, a foreign kind, or an integer row whose value is not an integer: any number there is
  // what the player had, so it is kept rather than reset.
  for (const std::optional<std::string>& column : {stored->intValue, stored->textValue}) {
    if (!column) continue;
    if (const std::optional<int> value = ReadNumber(*column)) {
      Mended(key, "was stored as " + Shown(*column) + " (kind " + std::to_string(stored->kind) + "); read it as " +
                      std::to_string(*value));
      return *value;
    }
  }
  Mended(key, "holds no number (" + Shown(stored->textValue.value_or(stored->intValue.value_or(""))) + ", kind " +
                  std::to_string(stored->kind) + "); using " + std::to_string(defaultValue));
  return defaultValue;
}

namespace {

// A list key read leniently: one log line when it is of the wrong kind or has entries that hold
// no number (those read as 0) or are numbers written in another form (read as those numbers).
std::vector<int> ReadListLeniently(const engine::SettingsStore& store, std::string_view key,
                                   std::string_view defaultValue, int length) {
  const std::optional<engine::SettingsStore::StoredValue> stored = store.Lookup(key);
  constexpr int kTextKind = 2;
  if (!stored) return SavedProgress::ParseList(defaultValue, length);
  if (stored->kind != kTextKind || !stored->textValue) {
    Mended(key, "is not a list (" + Shown(stored->intValue.value_or(stored->textValue.value_or(""))) + ", kind " +
                    std::to_string(stored->kind) + "); using " + Shown(defaultValue));
    return SavedProgress::ParseList(defaultValue, length);
  }
  const std::string& text = *stored->textValue;
  int bad = 0;
  int reread = 0;
  std::size_t start = 0;
  // An empty list is a short one (every entry missing), not a list of bad entries.
  for (int i = 0; i < length && start <= text.size() && !text.empty(); ++i) {
    const std::size_t comma = text.find(',', start);
    const std::size_t stop = comma == std::string::npos ? text.size() : comma;
    const std::string_view entry = std::string_view(text).substr(start, stop - start);
    if (!ReadNumber(entry))
      ++bad;
    else if (!IsPlainInteger(entry))
      ++reread;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (bad > 0 || reread > 0) {
    std::string what = "has ";
    if (bad > 0) what += Entries(bad) + " that hold no number, read as 0";
    if (bad > 0 && reread > 0) what += ", and ";
    if (reread > 0) what += Entries(reread) + " not written as whole numbers, read as their whole part";
    Mended(key, what + ": " + Shown(text));
  }
  return SavedProgress::ParseList(text, length);
}

void CheckRange(std::string_view key, std::vector<int>& list, int low, int high) {
  // One log line covers the list: 5, 2, -1 against 0-3 becomes 3, 2, 0 and is logged as 2 entries.
  if (const int n = KeepInRange(list, low, high); n > 0)
    Mended(key, "has " + Entries(n) + " outside " + std::to_string(low) + "-" + std::to_string(high) +
                    "; brought into range");
}

void CheckFlags(std::string_view key, std::vector<int>& list) {
  if (const int n = KeepFlags(list); n > 0) Mended(key, "has " + Entries(n) + " that are neither 0 nor 1; read as 1");
}

// The stars of the stages `clears` marks cleared. Stars on a stage that is not cleared stay in
// the list, as a settlement keeps them, but count toward nothing.
int ClearedStars(std::string_view key, const std::vector<int>& stars, const std::vector<int>& clears) {
  int sum = 0;
  int uncounted = 0;
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (i < clears.size() && clears[i] == 1)
      sum += stars[i];
    else if (stars[i] > 0)
      ++uncounted;
  }
  if (uncounted > 0)
    Mended(key, "has stars on " + std::to_string(uncounted) + (uncounted == 1 ? " stage" : " stages") +
                    " not cleared; they count toward no total");
  return sum;
}

}  // namespace

ProgressRecord SavedProgress::Fresh() {
  ProgressRecord r;
  r.money = kDefaultMoney;
  r.tutorial = MakeList(std::vector<int>(kTutorialLength, 0));
  r.stage1Clear = MakeList(std::vector<int>(kStage1Length, 0));
  r.stage2Clear = MakeList(std::vector<int>(kStage2Length, 0));
  r.stage1Stars = MakeList(std::vector<int>(kStage1Length, 0));
  r.stage2Stars = MakeList(std::vector<int>(kStage2Length, 0));
  r.stage1Hidden = MakeList(std::vector<int>(kHiddenLength, 0));
  r.truckInventory = MakeList(std::vector<int>{1, 0, 0, 0, 0});
  return r;
}

ProgressRecord SavedProgress::Load(const engine::SettingsStore& store) {
  // The order the game has always read them in.
  ProgressRecord r;
  r.money = ReadInt(store, keys::kPlayerMoney, kDefaultMoney);
  r.diamond = ReadInt(store, keys::kPlayerDiamond, 0);
  r.tutorial = MakeList(ReadListLeniently(store, keys::kTutorialSave, kTutorialDefault, kTutorialLength));
  const int storedStarTotal = ReadInt(store, keys::kStarAllCount, 0);
  r.stagePage = ReadInt(store, keys::kStagePage, 0);
  std::vector<int> stage1Clear = ReadListLeniently(store, keys::kStage1N, kStage1Default, kStage1Length);
  std::vector<int> stage2Clear = ReadListLeniently(store, keys::kStage2N, kStage2Default, kStage2Length);
  std::vector<int> stage1Stars = ReadListLeniently(store, keys::kStage1SC, kStage1Default, kStage1Length);
  std::vector<int> stage2Stars = ReadListLeniently(store, keys::kStage2SC, kStage2Default, kStage2Length);
  r.stage1Hidden = MakeList(ReadListLeniently(store, keys::kStage1Hidden, kHiddenDefault, kHiddenLength));
  const int storedTruck = ReadInt(store, keys::kNowTruckType, 0);
  std::vector<int> trucks = ReadListLeniently(store, keys::kTruckType, kTruckDefault, kTruckLength);

  CheckFlags(keys::kStage1N, stage1Clear);
  CheckFlags(keys::kStage2N, stage2Clear);
  CheckRange(keys::kStage1SC, stage1Stars, 0, 3);
  CheckRange(keys::kStage2SC, stage2Stars, 0, 3);
  CheckFlags(keys::kTruckType, trucks);
  // The default skin is everyone's from the start, whatever an empty or short list says.
  if (trucks[0] != 1) {
    trucks[0] = 1;
    Mended(keys::kTruckType, "did not own the default truck 0; it is owned again");
  }
  r.nowTruckSkin = storedTruck;
  if (storedTruck < 0 || storedTruck >= kTruckLength || trucks[static_cast<std::size_t>(storedTruck)] != 1) {
    r.nowTruckSkin = 0;
    Mended(keys::kNowTruckType, "is " + std::to_string(storedTruck) + ", not a truck that is owned; using truck 0");
  }
  // The star lists are the truth: the total is only ever their sum over the cleared stages.
  const int starSum =
      ClearedStars(keys::kStage1SC, stage1Stars, stage1Clear) + ClearedStars(keys::kStage2SC, stage2Stars, stage2Clear);
  r.starAllCount = starSum;
  if (storedStarTotal != starSum)
    Mended(keys::kStarAllCount, "is " + std::to_string(storedStarTotal) + " but the star lists add up to " +
                                    std::to_string(starSum) + "; using " + std::to_string(starSum));

  r.stage1Clear = MakeList(std::move(stage1Clear));
  r.stage2Clear = MakeList(std::move(stage2Clear));
  r.stage1Stars = MakeList(std::move(stage1Stars));
  r.stage2Stars = MakeList(std::move(stage2Stars));
  r.truckInventory = MakeList(std::move(trucks));
  return r;
}

// This goes straight to the store's GetInt, so ReadInt's mending and log lines do not apply to
// this key.
int SavedProgress::ReadBestScore(const engine::SettingsStore& store) { return store.GetInt(keys::kBestScore, 0); }

void SavedProgress::WriteStageClearList(engine::SettingsStore& store, int collection, const std::vector<int>& list) {
  const int length = CollectionLength(collection);
  // An unknown collection has length 0 and writes nothing, so no key such as STAGE3N is created.
  if (length == 0) return;
  store.SetString(ClearListKey(collection), FormatList(list, length));
}

void SavedProgress::WriteStageStarList(engine::SettingsStore& store, int collection, const std::vector<int>& list) {
  const int length = CollectionLength(collection);
  if (length == 0) return;
  store.SetString(StarListKey(collection), FormatList(list, length));
}

void SavedProgress::WriteMoneyAndStars(engine::SettingsStore& store, int money, int starAllCount) {
  auto batch = store.BeginBatch();
  store.SetInt(keys::kPlayerMoney, money);
  // Load replaces this total with the sum of the star lists when the two differ, so a new total
  // lasts only if the matching lists are written as well.
  store.SetInt(keys::kStarAllCount, starAllCount);
  batch.Commit();
}

void SavedProgress::WriteMoney(engine::SettingsStore& store, int money) { store.SetInt(keys::kPlayerMoney, money); }

void SavedProgress::WriteTutorial(engine::SettingsStore& store, const std::vector<int>& tutorial) {
  // An empty list is written as "0". The bare number is also a valid one-entry list, which is how
  // Load reads it.
  store.SetString(keys::kTutorialSave, std::to_string(tutorial.empty() ? 0 : tutorial[0]));
}

void SavedProgress::WriteBestScore(engine::SettingsStore& store, int score) { store.SetInt(keys::kBestScore, score); }

void SavedProgress::WriteTruckInventory(engine::SettingsStore& store, const std::vector<int>& owned) {
  store.SetString(keys::kTruckType, FormatList(owned, kTruckLength));
}

void SavedProgress::WriteNowTruck(engine::SettingsStore& store, int skin) { store.SetInt(keys::kNowTruckType, skin); }

void SavedProgress::DeleteAll(engine::SettingsStore& store) { store.DeleteAll(); }

bool SavedProgress::WriteAll(engine::SettingsStore& store, const ProgressRecord& r, int bestScore) {
  // A null pointer, as in a ProgressRecord that was never filled, becomes an empty list and is
  // written as zeros. Fill the record before saving, or stored stars and clears are overwritten
  // with 0.
  const auto listOr = [](const ProgressList& list) { return list ? *list : std::vector<int>(); };
  // Opened before any writer runs, so the inner batch of WriteMoneyAndStars joins this one and its
  // two keys do not land ahead of the rest.
  auto batch = store.BeginBatch();
  WriteMoneyAndStars(store, r.money, r.starAllCount);
  WriteTutorial(store, listOr(r.tutorial));
  WriteStageClearList(store, 1, listOr(r.stage1Clear));
  WriteStageClearList(store, 2, listOr(r.stage2Clear));
  WriteStageStarList(store, 1, listOr(r.stage1Stars));
  WriteStageStarList(store, 2, listOr(r.stage2Stars));
  std::vector<int> trucks = listOr(r.truckInventory);
  // FormatList would turn an empty inventory into "0,0,0,0,0", without even the default truck;
  // this makes it "1,0,0,0,0".
  if (trucks.empty()) trucks.push_back(1);
  WriteTruckInventory(store, trucks);
  WriteNowTruck(store, r.nowTruckSkin);
  WriteBestScore(store, bestScore);
  return batch.Commit();
}

}  // namespace game
