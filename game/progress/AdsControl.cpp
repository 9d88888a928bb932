// Delayed full-screen ads, forwarded to the host bridge.
#include "game/progress/AdsControl.h"

#include "game/progress/NuboBridge.h"

void AdsControl::delayFullAds(float seconds, int kind) { NuboBridge::delayShowInterstitialAd(seconds, kind); }
