// ropefall in the browser: the game's program for the page. Keeps its data folder in the
// browser's storage, builds the engine with the game's scenes once the folder is loaded and hands
// it to the browser host, which runs a frame per animation frame from then on. The session is
// kept as a replay among the recent ones in the data folder, and offered as a download when the
// player saves it from the settings panel. main returns at once: the game lives on the heap for
// as long as the page.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "compat/thread_cpu_clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_hash.h"
#include "framework/core/singleton_scene.h"
#include "gameplay/ball_spawner.h"
#include "host/press_mapping.h"
#include "host/web/web_download.h"
#include "host/web/web_host.h"
#include "host/web/web_saves.h"
#include "program/away_play.h"
#include "program/game_controls.h"
#include "program/game_report.h"
#include "program/run_report.h"
#include "program/scene_registry.h"
#include "program/session/session_keeper.h"
#include "scenes/game_engine_settings.h"
#include "scenes/play_area.h"
#include "services/sdk_setup.h"
#include "game/play_keeper.h"
#include "gfx/scene/screen_ui.h"
#include "ui/notice_panel.h"
#include "ui/ui_settings.h"

namespace {

// The data folder in the page's file system, kept in the browser's storage.
constexpr const char* kDataFolder = "/ropefall";

// The CPU time of the last frames (their steps, the drawing, then the sound), from before the
// frame's events to its end: what a frame costs at whatever the game shows now.
class RecentFrames {
 public:
  void Start() { start_ = compat::ThreadCpuMilliseconds(); }
  void End() {
    times_[next_++ % times_.size()] = compat::ThreadCpuMilliseconds() - start_;
  }
  nlohmann::json Figures() const {
    const std::size_t count = std::min<std::size_t>(next_, times_.size());
    std::vector<double> sorted(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(count));
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double fraction) {
      return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1))];
    };
    return {{"frames", count}, {"p50", at(0.5)}, {"p90", at(0.9)}, {"max", at(1.0)}};
  }

 private:
  std::array<double, 120> times_{};  // two seconds at 60 frames a second
  std::size_t next_ = 0;
  double start_ = 0.0;
};

struct BrowserGame {
  explicit BrowserGame(const engine::EngineSettings& settings) : engine(settings), singletonScene(engine.GetScene()) {}

  engine::Engine engine;
  vesk::framework::core::SingletonScene::Scope singletonScene;
  std::unique_ptr<host::WebHost> host;
  std::unique_ptr<program::SessionKeeper> session;
  host::WebSaves saves;
  nlohmann::json savedSession;  // the last session the player saved: its file, steps and stateHash
  program::GameWatch watch;
  program::AwayPlay away;
  RecentFrames recentFrames;
  double realSeconds = 0.0;
  bool pictureShown = false;
  std::string state;  // the last answer of ropefall_state
};

BrowserGame* game = nullptr;

// The first picture is on the canvas: the page's loading screen goes. The page's tests and the
// first-frame figure time it by the mark.
void ShowFirstPicture() {
  if (game->pictureShown) return;
  game->pictureShown = true;
  EM_ASM(performance.mark('ropefall-first-frame'); if (window.ropefallLoaded) ropefallLoaded(););
}

void OnKey(std::string_view key) {
  if (program::PlayKey(key, game->engine, *game->host) == program::KeyAction::Sell) game->session->Sold();
}

// The session the player saved: kept in the browser's storage and handed over as a download.
void SessionSaved(const std::filesystem::path& file, const std::string& bytes) {
  game->saves.Write();
  host::OfferDownload("ropefall-" + file.filename().string(), bytes);
  game->savedSession = {{"file", file.string()},
                        {"steps", game->engine.GetTime().FrameCount()},
                        {"stateHash", std::to_string(engine::HashSceneState(game->engine.GetScene()))},
                        {"bytes", bytes.size()}};
}

void StartGame() {
  game = new BrowserGame(scenes::GameEngineSettings(kDataFolder, false));
  game->engine.App().dataPlace = "this browser's storage for this site";
  game->engine.App().howToClearData = "clear this site's data in the browser";
  const SdkSettings sdk;
  const program::ReplayStart start = program::SessionStart(game->engine, program::kBrowserSession, false, sdk, {});
  ConfigureSdks(sdk, kDataFolder, false);
  program::RegisterScenes(game->engine);
  game->engine.LoadSceneNow(program::kFirstScene);
  program::SessionKeeping keeping;
  keeping.dataDir = kDataFolder;
  keeping.saved = SessionSaved;
  game->session = std::make_unique<program::SessionKeeper>(game->engine, start, std::move(keeping));

  host::WebHostSettings hostSettings;
  hostSettings.fontPath = ROPEFALL_BROWSER_FONT;
  hostSettings.frame.uiPoses = program::GameUiPoses();
  host::HostHooks hooks;
  hooks.onKey = OnKey;
  game->away.onPlayed = [](std::uint64_t steps) { game->session->Away(steps); };
  hooks.onAway = [](double seconds) { game->away.Begin(seconds); };
  hooks.playForward = [](std::uint64_t) {
    const bool played = game->away.Continue(game->engine);
    if (played) ShowFirstPicture();  // the play coming back draws its progress
    return played;
  };
  hooks.beforeFrame = [](std::uint64_t) { game->recentFrames.Start(); };
  hooks.afterStep = [](std::uint64_t) {
    game->realSeconds += static_cast<double>(game->engine.GetTime().RealFrameDelta());
    game->watch.AfterTick(game->engine);
    game->session->AfterStep();
  };
  hooks.afterFrame = [](std::uint64_t) {
    ShowFirstPicture();
    game->recentFrames.End();
  };
  // Before the host writes the saves to the browser's storage: the session goes with them.
  hooks.onBackground = [] { game->session->WriteNow(); };
  std::string error;
  game->host = host::WebHost::Create(game->engine, std::move(hostSettings), std::move(hooks), error);
  if (!game->host) {
    engine::Log::Error("cannot start the game in this browser: " + error);
    return;
  }
  game->host->StartFrameLoop();
}

// The notice on screen (the privacy notice, what the time away brought), if any.
const NoticePanel* ShownNotice() {
  for (const NoticePanel* notice : game->engine.GetScene().FindAll<NoticePanel>())
    if (notice->Showing()) return notice;
  return nullptr;
}

const engine::Button* BannerButton() {
  const engine::SceneObject* strip = game->engine.GetScene().FindByName("Banner Strip");
  return strip ? strip->Find<engine::Button>() : nullptr;
}

nlohmann::json PlayFigures(const vesk::game::KeptPlay& play) {
  return {{"balls", play.TotalBalls()}, {"countValue", play.countValue}, {"ropesCut", play.ropesCut}};
}

// The CSS height of a screen element found by its name; null when it is not on screen.
nlohmann::json CssHeightOf(const char* name) {
  const engine::SceneObject* object = game->engine.GetScene().FindByName(name);
  if (!object) return nullptr;
  const std::optional<engine::Rect> rect = gfx::ScreenRectOf(*object, game->engine.ScreenSize());
  if (!rect) return nullptr;
  return static_cast<double>(rect->Size().y) / game->host->PixelRatio();
}

// Where a press on each of the game's buttons lands, in CSS pixels from the canvas's top-left
// corner; null while the button cannot be pressed (hidden, greyed out or covered). playArea: where
// a tap on the play area lands.
nlohmann::json PressPoints() {
  const engine::Engine& engine = game->engine;
  const engine::Scene& scene = game->engine.GetScene();
  const UiSettings* shop = scene.FindFirst<UiSettings>();
  const std::pair<const char*, const engine::Button*> buttons[] = {
      {"sell", program::SellButton(scene)},
      {"buyBall", shop ? shop->buyBallButton.Get() : nullptr},
      {"incomeUpgrade", shop ? shop->incomeUpgradeButton.Get() : nullptr},
      {"settings", program::SettingsButton(scene)},
      {"closeSettings", shop ? shop->closeSettingsButton.Get() : nullptr},
      {"saveSession", shop ? shop->saveSessionButton.Get() : nullptr},
      {"houseAdClose", program::HouseAdCloseButton(scene)},
      {"privacyPolicy", shop ? shop->privacyPolicyButton.Get() : nullptr},
      {"noticeClose", ShownNotice() ? ShownNotice()->closeButton.Get() : nullptr},
      {"banner", BannerButton()},
      {"soundOff", shop ? shop->openSoundButton.Get() : nullptr},  // in the settings panel
      {"soundOn", shop ? shop->closeSoundButton.Get() : nullptr},
  };
  const auto css = [](glm::vec2 press) {
    const glm::vec2 point = host::WindowPointFromPress(press, game->host->CssSize(), game->host->Drawable());
    return nlohmann::json{point.x, point.y};
  };
  nlohmann::json points = nlohmann::json::object();
  for (const auto& [name, button] : buttons) {
    const std::optional<glm::vec2> point = program::PressPoint(engine, button);
    points[name] = point ? css(*point) : nlohmann::json(nullptr);
  }
  points["playArea"] = css(scenes::PlayAreaPoint(engine.ScreenSize()));
  return points;
}

}  // namespace

// The game's state for the page's tests, as the JSON of a headless run's report (see the README)
// with the frame's drawing (drawCalls; drawable and cssSize, width and height; pixelRatio, the
// drawable pixels per CSS pixel, and devicePixelRatio), audioPlaying, savesSettled (every change
// of the saves is in the browser's storage), presses (handed to the game so far), pageColour (red,
// green, blue the page around the canvas was given; null before the first frame), the haptic
// presets played (softHaptics, heavyHaptics) and the motor profile they play on (hapticProfile),
// pressPoints, ballCap, recentFrameMs (the CPU time of the last two seconds' frames: p50, p90,
// max), savedSession (the session the player saved last: file, steps, stateHash, bytes; null
// before), the CSS heights of the banner and the top bar, the notice on screen (its text, or
// null), the unsold play in the store (kept) and the one this visit brought back (restored),
// whether it is still coming back (restoring), whether time away is being played (awayPlaying)
// and what the last time away brought (awayGains). Empty before the game has started.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ropefall_state() {
  if (!game || !game->host) return "";
  host::WebHost& host = *game->host;
  nlohmann::json state = program::BaseReport(host.FrameCount(), host.StepCount(), game->realSeconds, host.Ticks(),
                                             engine::Log::Counts(), engine::HashSceneState(game->engine.GetScene()));
  game->watch.AddTo(state, game->engine);
  state["drawCalls"] = host.LastFrameStats().drawCalls;
  state["drawable"] = {host.Drawable().width, host.Drawable().height};
  state["cssSize"] = {host.CssSize().width, host.CssSize().height};
  state["audioPlaying"] = host.AudioPlaying();
  state["savesSettled"] = !game->engine.Prefs().Dirty() && host::WebSaves::Settled();
  state["presses"] = host.PressCount();
  if (const std::uint32_t colour = host.PageColour(); colour != host::WebHost::kNoPageColour)
    state["pageColour"] = {colour >> 16, colour >> 8 & 0xFF, colour & 0xFF};
  else
    state["pageColour"] = nullptr;
  const haptics::Haptics& haptics = game->engine.Haptics();
  state["softHaptics"] = haptics.PlayedCount(haptics::Preset::SoftImpact);
  state["heavyHaptics"] = haptics.PlayedCount(haptics::Preset::HeavyImpact);
  state["hapticProfile"] = haptics.GetMotor().Profile().name;
  state["pressPoints"] = PressPoints();
  if (const BallSpawner* spawner = game->engine.GetScene().FindFirst<BallSpawner>()) state["ballCap"] = spawner->BallCap();
  state["recentFrameMs"] = game->recentFrames.Figures();
  state["savedSession"] = game->savedSession;
  state["pixelRatio"] = host.PixelRatio();
  state["devicePixelRatio"] = emscripten_get_device_pixel_ratio();
  state["bannerCssHeight"] = CssHeightOf("Banner Strip");
  state["topBarCssHeight"] = CssHeightOf("Top Bar");
  const NoticePanel* notice = ShownNotice();
  state["notice"] = notice ? nlohmann::json(notice->Text()) : nlohmann::json(nullptr);
  const auto* keeper = game->engine.GetScene().FindFirst<vesk::game::PlayKeeper>();
  state["restoring"] = keeper && keeper->Restoring();
  // The unsold play in the store now, and the one this visit brought back.
  state["kept"] = PlayFigures(vesk::game::KeptPlay::Read(game->engine.Prefs()));
  if (keeper) state["restored"] = PlayFigures(keeper->Kept());
  state["awayPlaying"] = game->away.Playing();
  if (game->away.LastGains()) {
    const program::AwayGains& gains = *game->away.LastGains();
    state["awayGains"] = {{"balls", gains.balls}, {"ropesTorn", gains.ropesTorn}, {"depth", gains.depth},
                          {"seconds", gains.seconds}};
  }
  game->state = state.dump();
  return game->state.c_str();
}

int main() {
  host::WebSaves::Open(kDataFolder, [](bool) { StartGame(); });
  return 0;
}
