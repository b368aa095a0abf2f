#pragma once
// Inside the ad network stand-in: the shared pieces behind AdNetwork, for the ad classes.
#include "sdk/ads/ad_network.h"

namespace sdk::ads::detail {

class HouseAdScreen;

AdNetworkOptions CurrentOptions();
HouseAdScreen& Screen();

}  // namespace sdk::ads::detail
