#pragma once
// The social network SDK as the game calls it: one process-wide SocialClient. The program calls
// Configure (data directory, whether initialisation fails) before the game initialises; until
// then the client has no data directory and the default delay.
#include "sdk/social/social_client.h"

namespace sdk::social {

// Replaces the process-wide client; callbacks of the old one that are not due yet are dropped.
// Not from inside one of its callbacks.
void Configure(SocialOptions options);

void Initialize(SocialClient::InitCallback onInitComplete, SocialClient::HideCallback onHideApp);
bool IsInitialized();
void ActivateApp();
void RaiseGameShown(bool isGameShown);

}  // namespace sdk::social
