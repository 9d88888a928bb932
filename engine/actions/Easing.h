// Easing curves as pure functions of t in 0..1; the ease actions apply them to an inner action.
#pragma once

namespace engine::easing {

float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float backIn(float t);
float backOut(float t);
/// Overshoots and settles on 1; `period` defaults to 0.3 in EaseElasticOut.
float elasticOut(float t, float period);

}  // namespace engine::easing
