// The stand-in card: its texts, the countdown and the one report of how it ended.
#include "bridges/desktop/AdCard.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

#include <string>
#include <utility>

namespace {

constexpr float kPanelWidth = 620, kPanelHeight = 600;
constexpr const char* kCountdownKey = "rewardVideoCountdown";

engine::Label* addLabel(engine::Node* parent, const char* font, const std::string& text, float x, float y,
                        float scale) {
    engine::Label* label = engine::Label::createWithBMFont(font, text, engine::TextHAlignment::Center);
    label->setPosition(x, y);
    label->setScale(scale);
    parent->addChild(label);
    return label;
}

}  // namespace

AdCard* AdCard::create(Result onResult, Kind kind) {
    auto* card = new AdCard(std::move(onResult), kind);
    card->autorelease();
    return card;
}

AdCard::AdCard(Result onResult, Kind kind)
    : _onResult(std::move(onResult)), _secondsLeft(kind == Kind::RewardVideo ? kSeconds : kInterstitialSeconds) {
    initWithMask(true, Popup::kMaskColor);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2, cy = win.height / 2;

    // The panel, and the texts beside it rather than in it: a layer passes its colour on.
    auto* panel = engine::LayerColor::create(engine::Color4B(36, 44, 86, 255), kPanelWidth, kPanelHeight);
    panel->setPosition(cx - kPanelWidth / 2, cy - kPanelHeight / 2);
    addChild(panel);
    auto* band = engine::LayerColor::create(engine::Color4B(230, 180, 40, 255), kPanelWidth, 12);
    band->setPosition(cx - kPanelWidth / 2, cy + kPanelHeight / 2 - 12);
    addChild(band);

    const bool video = kind == Kind::RewardVideo;
    addLabel(this, "Font/title.fnt", video ? "Reward video" : "Advertisement", cx, cy + 225, 1.0f);
    addLabel(this, "Font/text.fnt", "This card stands in for", cx, cy + 145, 1.0f);
    addLabel(this, "Font/text.fnt", video ? "a reward video: the desktop" : "an ad: the desktop", cx, cy + 100, 1.0f);
    addLabel(this, "Font/text.fnt", video ? "has no video ads." : "has no ads to show.", cx, cy + 55, 1.0f);
    _countdown = addLabel(this, "Font/title.fnt", std::to_string(_secondsLeft), cx, cy - 60, 2.2f);
    addLabel(this, "Font/text.fnt", video ? "Let it run for the reward." : "It goes by itself.", cx, cy - 175, 1.0f);
    addLabel(this, "Font/text.fnt", video ? "Esc skips it: no reward." : "Esc closes it.", cx, cy - 225, 1.0f);
}

void AdCard::onEnter() {
    Popup::onEnter();
    if (_secondsLeft > 0 && !isClosing()) schedule([this](float) { tick(); }, 1.0f, kCountdownKey);
}

void AdCard::tick() {
    if (_secondsLeft <= 0 || isClosing()) return;
    _countdown->setString(std::to_string(--_secondsLeft));
    if (_secondsLeft > 0) return;
    unschedule(kCountdownKey);
    _completed = true;
    close();
}

void AdCard::onExit() {
    // Every way off the screen ends here: the close after the countdown, a skip, or the scene
    // going away under the card before the count was done.
    report(_completed);
    Popup::onExit();
}

void AdCard::report(bool completed) {
    if (_reported) return;
    _reported = true;
    if (_onResult) _onResult(completed);
}
