// Delayed full-screen ads, forwarded to the host bridge.
#include "game/meta/AdsControl.h"

#include "game/meta/NuboBridge.h"

void AdsControl::delayFullAds(float seconds, int kind) { NuboBridge::delayShowInterstitialAd(seconds, kind); }
