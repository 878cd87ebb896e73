/*
 * Carries out automation commands on a live engine: Run reads a line, Execute parses it and picks
 * the handler by verb, and one JSON object goes out for it. Handlers that press something, such as
 * Tap, Key and Pad, feed the input and then advance the game through Frames, so their answers
 * describe the state after the game has reacted. Queries such as Get and Find run no frame. The
 * handlers share framesRun_ and ended_: the "frame" number also counts frames run by presses, and
 * once ended_ is set no further frame runs.
 */
#include "app/console.h"

#include <istream>
#include <ostream>
#include <variant>

#include "app/console_command.h"
#include "engine/input/input.h"
#include "engine/platform/stop_signals.h"
#include "engine/platform/virtual_gamepad.h"
#include "engine/runtime/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/screen/drawing.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/pad/pad_navigator.h"

namespace app {

using Json = nlohmann::json;

namespace {

Json Error(const std::string& message) { return Json{{"error", message}}; }

// Names are case-sensitive except for P, and a digit stands for its own character code ("7" gives
// 55). Key turns the -1 into an error.
int KeyCode(const std::string& name) {
  if (name == "Escape") return engine::keys::kEscape;
  if (name == "P" || name == "p") return engine::keys::kP;
  if (name == "Space") return engine::keys::kSpace;
  if (name == "Return" || name == "Enter") return engine::keys::kReturn;
  if (name == "F11") return engine::keys::kF11;
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return name[0];
  return -1;
}

Json PathOrNull(const engine::Node* node) { return node ? Json(node->Path()) : Json(nullptr); }

}  // namespace

Console::Console(engine::Engine& engine) : engine_(engine) {}

// Defined here, where VirtualGamepad is a complete type; the header only declares it, and pad_
// needs the full type to delete it.
Console::~Console() = default;

std::string Console::AnswerText(const Json& answer) {
  // Paths, names and texts are echoed as they came; bytes that are not UTF-8 become U+FFFD so
  // every answer stays one valid JSON line.
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

long long Console::Run(std::istream& in, std::ostream& out) {
  std::string line;
  bool quit = false;
  bool cut = false;
  // A stop signal ends the reading too (it also cuts standard input off, so a wait for the next
  // line ends at once).
  while (!quit && engine::StopSignal() == 0 && ReadConsoleLine(in, line, cut)) {
    // The kept part of an overlong line is not executed, since a shortened path could name another
    // object.
    if (cut) {
      out << AnswerText(Error("a line longer than " + std::to_string(kMaxConsoleLine) + " bytes; skipped")) << "\n"
          << std::flush;
      continue;
    }
    // Blank lines get no answer, so a driver pairing answers with lines must not count them.
    if (TrimConsoleLine(line).empty()) continue;
    // Flushed each time so a program on a pipe can wait for this answer before sending its next
    // command.
    out << AnswerText(Execute(line, quit)) << "\n" << std::flush;
  }
  return framesRun_;
}

bool Console::Frames(long long n) {
  for (long long i = 0; i < n && !ended_; ++i) {
    // Counted before the engine is asked, so the frame that ends the game counts too: if the third
    // frame of Frames(10) returns false, framesRun_ rises by 3 and later calls add nothing.
    ++framesRun_;
    if (!engine_.Frame()) ended_ = true;
  }
  return !ended_;
}

Json Console::Execute(const std::string& line, bool& quit) {
  auto parsed = ParseConsoleLine(line);
  if (const std::string* error = std::get_if<std::string>(&parsed)) return Error(*error);
  const ConsoleCommand& c = std::get<ConsoleCommand>(parsed);
  using Verb = ConsoleCommand::Verb;
  // An exception from a handler becomes an error answer, so one failed command does not end the
  // session.
  try {
    switch (c.verb) {
      case Verb::Frames:
        Frames(c.count);
        // "frames" repeats the requested count even if the game ended early; "frame" and "running"
        // tell how far it got.
        return Json{{"frames", c.count}, {"frame", framesRun_}, {"running", !ended_}};
      case Verb::Tap:
        return Tap(c.text);
      case Verb::Touch:
        return Touch(c.x, c.y);
      case Verb::Key:
        return Key(c.text);
      case Verb::Pad:
        return Pad(c.text);
      case Verb::Get:
        return Get(c.text);
      case Verb::Find:
        return Find(c.text);
      case Verb::Buttons:
        return Buttons();
      case Verb::Setting:
        return Setting(c.text);
      case Verb::Scene:
        return Json{{"scene", engine_.GetWorld().ActiveSceneName()}};
      case Verb::Screenshot: {
        std::string why;
        if (!engine_.SaveScreenshot(c.text, &why))
          return Error("could not write the screenshot " + c.text + ": " + why);
        return Json{{"screenshot", c.text}};
      }
      case Verb::Quit:
        quit = true;
        return Json{{"quit", true}, {"frame", framesRun_}};
    }
  } catch (const std::exception& e) {
    const std::string_view trimmed = TrimConsoleLine(line);
    return Error(std::string(trimmed.substr(0, trimmed.find_first_of(" \t"))) + ": " + e.what());
  }
  return Error("unhandled command");
}

Json Console::PressAt(float x, float y) {
  engine::Input& input = engine_.GetInput();
  const engine::Node* hit = engine_.GetDrawing().HitTest({x, y});
  // The path is taken before the press, because the frames below may change the scene and the node
  // with it.
  const Json hitPath = PathOrNull(hit);
  input.PointerDown({x, y});
  // Press and release fall in separate frames, so the game sees the pointer held for one frame.
  Frames(1);
  input.PointerUp({x, y});
  Frames(1);
  return Json{{"at", {x, y}}, {"hit", hitPath}, {"frame", framesRun_}};
}

Json Console::Tap(const std::string& path) {
  engine::Node* node = engine_.GetWorld().FindPath(path);
  if (!node) return Error("no object at " + path);
  if (!node->ActiveInHierarchy()) return Error(path + " is not shown");
  const auto point = engine_.GetDrawing().ScreenPointOf(*node);
  if (!point) return Error(path + " is not on screen");
  // The press goes through ordinary hit testing, so a node covering this one takes it. Comparing
  // "hit" with "tap" in the answer shows that.
  Json answer = PressAt(point->x, point->y);
  answer["tap"] = path;
  return answer;
}

Json Console::Touch(float x, float y) {
  Json answer = PressAt(x, y);
  answer["touch"] = {x, y};
  return answer;
}

Json Console::Key(const std::string& name) {
  const int code = KeyCode(name);
  if (code < 0) return Error("unknown key \"" + name + "\"; keys: Escape, P, Space, Return, F11, 0-9");
  if (code == engine::keys::kF11) engine_.ToggleFullscreen();
  engine_.GetInput().KeyDown(code);
  Frames(1);
  return Json{{"key", name}, {"frame", framesRun_}};
}

Json Console::Pad(const std::string& name) {
  const auto button = engine::PadButtonNamed(name);
  if (!button) return Error("unknown pad button \"" + name + "\"; buttons: " + engine::PadButtonNames());
  // Plugged in once and kept for later presses. The name is checked first, so a mistyped button
  // attaches nothing, and a failed attach leaves pad_ null for the next command to try again.
  if (!pad_) {
    if (!engine_.StartGamepads()) return Error("SDL cannot start its gamepad layer");
    std::string error;
    pad_ = engine::VirtualGamepad::Attach(error);
    if (!pad_) return Error(error);
    Frames(1);  // the pump sees it plugged in
  }
  pad_->Set(*button, true);
  Frames(1);
  pad_->Set(*button, false);
  Frames(1);
  // Read after the release frame, so it shows where the press left the focus.
  const engine::Node* focus = game::PadNavigator::Of(engine_.GetWorld()).Focused();
  return Json{{"pad", name},
              {"pads", engine_.GetInput().Pad().Connected()},
              {"focus", PathOrNull(focus)},
              {"frame", framesRun_}};
}

Json Console::Get(const std::string& path) {
  engine::Node* node = engine_.GetWorld().FindPath(path);
  if (!node) return Error("no object at " + path);
  Json children = Json::array();
  for (const auto& c : node->Children()) children.push_back(c->name);
  // Stays null for a node without a Text component, which keeps that case apart from an empty
  // text.
  Json text = nullptr;
  if (auto* t = node->GetComponent<engine::Text>()) text = t->GetText();
  const engine::Vec2 p = node->WorldPosition();
  return Json{{"path", path},
              {"active", node->ActiveInHierarchy()},
              {"activeSelf", node->ActiveSelf()},
              {"position", {p.x, p.y}},
              {"text", text},
              {"children", children}};
}

Json Console::Find(const std::string& name) {
  // No match gives an empty array, not an error; nodes that share the name are listed one by one.
  Json paths = Json::array();
  for (engine::Node* n : engine_.GetWorld().FindAll(name)) paths.push_back(n->Path());
  return Json{{"find", name}, {"paths", paths}};
}

Json Console::Buttons() {
  Json list = Json::array();
  for (engine::Button* b : engine_.GetDrawing().ShownButtons()) {
    Json ops = Json::array();
    for (const std::string& op : b->DescribeCalls()) ops.push_back(op);
    list.push_back(Json{{"path", b->GetNode().Path()}, {"operations", ops}});
  }
  return Json{{"buttons", list}};
}

Json Console::Setting(const std::string& key) {
  engine::SettingsStore& s = engine_.Settings();
  Json answer{{"key", key}, {"int", nullptr}, {"string", nullptr}};
  if (!s.HasKey(key)) return answer;
  // A key holds one kind: the other reads back as its default, so probe with two defaults.
  const int a = s.GetInt(key, 0), b = s.GetInt(key, 1);
  // A stored 5 reads 5 twice and is reported, even a stored 0 is; a key holding a string reads 0
  // and then 1, so "int" stays null.
  if (a == b) answer["int"] = a;
  const std::string sa = s.GetString(key, "\x01"), sb = s.GetString(key, "\x02");
  if (sa == sb) answer["string"] = sa;
  return answer;
}

}  // namespace app
