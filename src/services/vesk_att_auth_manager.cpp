/*
 * The first frame starts analytics, then the social SDK, then the routine that asks for the next
 * scene. InitializeFB activates the app at once if the SDK is already initialised; otherwise it
 * starts the initialisation and leaves the activation to InitCallback. Both SDK callbacks are
 * routed through the scene's inbox, and the second one turns the SDK's hiding of the game into a
 * change of time scale.
 */
#include "services/vesk_att_auth_manager.h"

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/log.h"
#include "sdk/social/social_sdk.h"
#include "services/analytics_start.h"
#include "services/main_thread_inbox.h"

namespace {

constexpr std::string_view kSeparator = "- - - - - - - - - - - - - - -";

// Every line of the manager: the separator, a line break, then the text.
void LogLine(std::string_view text) {
  std::string message(kSeparator);
  message += '\n';
  message += text;
  engine::Log::Info(message);
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

void VESK_ATTAuth_Manager::OnFirstFrame() {
  StartAnalytics(engine());
  LogLine("[Class: VESK_ATTAuth_Manager] [Method: Start] | MESSAGE : The platform is not iOS. | InitializeFB called...");
  InitializeFB();
  StartRoutine(LoadNextScene());
}

void VESK_ATTAuth_Manager::InitializeFB() {
  const bool initialized = sdk::social::IsInitialized();
  LogLine(std::string("[Class: VESK_ATTAuth_Manager] [Method: InitializeFB] | FB.IsInitialized : ") + BoolText(initialized));
  if (initialized) {
    LogLine("[Class: VESK_ATTAuth_Manager] [Method: InitializeFB] | ActivateFB called...");
    ActivateFB();
    return;
  }
  LogLine("[Class: VESK_ATTAuth_Manager] [Method: InitializeFB] | FB.Init called...");
  // The second callback captures the engine by reference, so the engine has to outlive the SDK's
  // use of it.
  const MainThreadInbox& inbox = MainThreadInbox::Of(scene());
  engine::Engine& owner = engine();
  sdk::social::Initialize(inbox.Through<>([] { InitCallback(); }),
                          inbox.Through<bool>([&owner](bool isGameShown) { OnHideApp(owner, isGameShown); }));
}

void VESK_ATTAuth_Manager::InitCallback() {
  // The callback receives no result, so the SDK is asked again. A failure ends here with a log
  // line and no activation.
  const bool initialized = sdk::social::IsInitialized();
  LogLine(std::string("[Class: VESK_ATTAuth_Manager] [Method: InitCallback] | FB.IsInitialized : ") + BoolText(initialized));
  if (!initialized) {
    LogLine("[Class: VESK_ATTAuth_Manager] [Method: InitCallback] | ERROR : Failed to Initialize the Facebook SDK");
    return;
  }
  LogLine("[Class: VESK_ATTAuth_Manager] [Method: InitCallback] | ActivateFB called...");
  ActivateFB();
}

void VESK_ATTAuth_Manager::ActivateFB() {
  LogLine("[Class: VESK_ATTAuth_Manager] [Method: ActivateFB] | FB.ActivateApp called...");
  sdk::social::ActivateApp();
}

void VESK_ATTAuth_Manager::OnHideApp(engine::Engine& engine, bool isGameShown) {
  // The earlier scale is not remembered: showing the game again sets exactly 1.
  engine.GetTime().SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

// The status is only logged; InitializeFB follows whatever its value.
void VESK_ATTAuth_Manager::AuthorizationTrackingReceived(int status) {
  LogLine("[Class: VESK_ATTAuth_Manager] [Method: AuthorizationTrackingReceived] | Authorization Tracking Status : " +
          std::to_string(status));
  InitializeFB();
}

engine::Routine VESK_ATTAuth_Manager::LoadNextScene() {
  engine().LoadScene(kNextSceneIndex);
  // The yield makes this function a coroutine; nothing follows it, so the routine ends once
  // resumed.
  co_yield engine::NextFrame{};
}
