/*
 * Turns tween progress into eased progress. evaluateEase() is the way in: it answers the two ends
 * itself, computes the sine eases in float and passes the others to evaluate() in double. Except
 * for sine, the in-out eases use one formula before the middle and another after it, and the two
 * meet at 0.5. Progress isn't clamped, so callers keep it within 0..1.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine::tween {

namespace {

constexpr double kPi = std::numbers::pi;

// Four parabolas with the same steepness, 7.5625 = 2.75 squared. Each later one is shifted to its
// own low point and raised so that it touches 1 at both ends: the second spans 0.5 / 2.75 to each
// side, where 7.5625 * t * t is 0.25, and 0.25 + 0.75 = 1. Changing one constant alone opens a
// jump between bounces.
double outBounce(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

// Penner's elastic with amplitude 1: period 0.3 for in and out, 0.45 for in-out.
double elasticWave(double t, double period) {
    // A quarter period of shift puts the sine at -1 when t is 0, so the negated wave ends the in
    // ease at exactly 1.
    double s = period / 4;
    return std::exp2(10 * t) * std::sin((t - s) * 2 * kPi / period);
}

double evaluate(Ease ease, double t, double s) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // Both halves give 0.5 at t = 0.5: 2 * 0.25, and -1 + 3 * 0.5.
            return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            double u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5) return 4 * t * t * t;
            double u = 2 * t - 2;
            return u * u * u / 2 + 1;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            double u = t - 1;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5) return 8 * t * t * t * t;
            double u = 2 * t - 2;
            return 1 - u * u * u * u / 2;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            double u = t - 1;
            return u * u * u * u * u + 1;
        }
        case Ease::InOutQuint: {
            if (t < 0.5) return 16 * t * t * t * t * t;
            double u = 2 * t - 2;
            return u * u * u * u * u / 2 + 1;
        }
        case Ease::InExpo:
            // The power alone would give 2^-10, about 0.001, at t = 0, hence the explicit 0;
            // OutExpo needs its explicit 1 for the same reason.
            return t <= 0 ? 0 : std::exp2(10 * (t - 1));
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            if (t < 0.5) return std::exp2(20 * t - 10) / 2;
            return (2 - std::exp2(-20 * t + 10)) / 2;
        case Ease::InCirc:
            // Needs t no greater than 1, or the root is taken of a negative number and gives NaN.
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: {
            double u = t - 1;
            return std::sqrt(1 - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
            double u = 2 * t - 2;
            return (std::sqrt(1 - u * u) + 1) / 2;
        }
        case Ease::InBack:
            // Negative while t is below s / (s + 1), about 0.63 for the default overshoot; at t =
            // 0.5 the result is about -0.088.
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            double u = t - 1;
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would halve the swing; the larger k, about
            // 2.595 by default, brings it back to about 0.1, as in InBack.
            double k = s * 1.525;
            if (t < 0.5) {
                double u = 2 * t;
                return u * u * ((k + 1) * u - k) / 2;
            }
            double u = 2 * t - 2;
            return (u * u * ((k + 1) * u + k) + 2) / 2;
        }
        case Ease::InElastic:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return -elasticWave(t - 1, 0.3);
        case Ease::OutElastic:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            // Here the swing dies out as t grows, so elasticWave(), whose swing grows with t,
            // doesn't fit; 0.075 is again a quarter of the period.
            return 1 + std::exp2(-10 * t) * std::sin((t - 0.075) * 2 * kPi / 0.3);
        case Ease::InOutElastic: {
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            double u = 2 * t - 1;
            if (u < 0) return -elasticWave(u, 0.45) / 2;
            return std::exp2(-10 * u) * std::sin((u - 0.1125) * 2 * kPi / 0.45) / 2 + 1;
        }
        case Ease::InBounce:
            // The out bounce turned round in both time and value.
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1 - outBounce(1 - 2 * t)) / 2 : outBounce(2 * t - 1) / 2 + 0.5;
    }
    // Reached only by a value that is none of the enumerators, which then acts as Linear.
    return t;
}

}  // namespace

float evaluateEase(Ease ease, float t, float overshoot) {
    // The ends are exact for every ease, so a tween lands exactly on its values.
    if (t == 0.f) return 0.f;
    if (t == 1.f) return 1.f;
    // Single precision is exact enough for the sines and cheaper; the rest stay in double.
    constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
    switch (ease) {
        case Ease::InSine:
            return 1.f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return (1.f - std::cos(std::numbers::pi_v<float> * t)) / 2;
        default:
            return float(evaluate(ease, double(t), double(overshoot)));
    }
}

}  // namespace engine::tween
