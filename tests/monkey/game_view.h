#pragma once
// What the monkey reads of the game after a frame: the scene and stage state it can see, the
// progress held in memory and the progress as saved in the settings store. Read-only; the
// invariants compare two of these. Cost: a handful of lookups and settings reads per frame.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace monkey {

// A saved or in-memory copy of the progress the invariants look at.
struct Progress {
  int money = 0;
  int starTotal = 0;
  // Collection 1 clears, collection 1 stars, collection 2 clears, collection 2 stars.
  std::array<std::vector<int>, 4> lists;
  std::vector<int> trucks;
  int tutorial = 0;
  bool operator==(const Progress&) const = default;
};

struct GameView {
  std::string scene;
  bool inStage = false;      // the game scene, playing or ended (not loading or leaving to the map)
  bool resultShown = false;  // the result panel is up
  bool gameOver = false;
  bool fading = false;  // a scene fade the game started (a leave, or the result's buttons)
  bool paused = false;  // the clock stands still (the pause menu)
  bool scoreMode = false;
  bool cleared = false;  // the stage manager's verdict of the settlement
  int resultStars = 0;
  int collection = 1;  // of the stage being played
  int stageIndex = 0;
  float clock = 0.0f;      // seconds left on the stage clock
  bool lastGuest = false;  // the stage's last guest has been called
  int reputation = 0;
  // Every guest shown, by object: its verdict (5 while none) and whether its patience ran out.
  struct Guest {
    const void* id;
    int judgment;
    bool timedOut;
  };
  std::vector<Guest> guests;  // sorted by id
  std::string tally;          // the result panel's guest tallies, as drawn
  int tutorialPage = -1;      // the first-stage tutorial page shown, -1 for none

  bool havePlayer = false;
  int stageMoney = 0;
  int bonusMoney = 0;
  Progress memory;
  bool haveSaved = false;
  Progress saved;
  int savedStarTotalRaw = 0;  // STARALLCOUNT as stored, before any mending
  int savedBestScore = 0;
  // Shown labels that must read as a number or a clock: (path, text, kind).
  struct Label {
    std::string path;
    std::string text;
    char kind;  // 'm' money (may be negative), 'n' count, 'b' bonus (+N), 'c' clock (M : S)
  };
  std::vector<Label> labels;
  // Any shown text anywhere that reads as a negative or broken number.
  std::vector<std::string> badTexts;
};

// Reads the state after the last frame. The saved progress is taken over from `previous` when
// nothing it could follow changed, unless `readSaved`.
[[nodiscard]] GameView ReadGameView(engine::Engine& engine, const GameView* previous, bool readSaved);

}  // namespace monkey
