/*
 * Compares the engine's easing functions and animation curves with independently written formulas.
 * Each reference function takes the elapsed time, start value, total change and duration, and a
 * table pairs it with the ease it checks. One test walks that table over fixed sample points, with
 * exact equality required at both ends. The remaining tests cover the adjustable overshoot and the
 * interpolation, key order and limits of keyed curves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

using namespace engine::tween;

namespace {

// Penner's equations in their published (t, b, c, d) form, used with b = 0, c = 1, d = 1 (the
// in-expression updates of t are split into statements).
constexpr double kPi = std::numbers::pi;
double linear(double t, double b, double c, double d) {
    return c * t / d + b;
}
double inQuad(double t, double b, double c, double d) {
    t /= d;
    return c * t * t + b;
}
// At half time this gives -0.5 * (0.5 - 2) = 0.75, the mirror image of 0.25 from the ease-in.
double outQuad(double t, double b, double c, double d) {
    t /= d;
    return -c * t * (t - 2) + b;
}
double inOutQuad(double t, double b, double c, double d) {
    // Dividing by half the duration makes t run from 0 to 2, so 1 is the midpoint where the two
    // halves meet. At 0.75 of the time t is 1.5, then 0.5, and the result is 0.875.
    t /= d / 2;
    if (t < 1) return c / 2 * t * t + b;
    --t;
    return -c / 2 * (t * (t - 2) - 1) + b;
}
double inCubic(double t, double b, double c, double d) {
    t /= d;
    return c * t * t * t + b;
}
double outCubic(double t, double b, double c, double d) {
    t = t / d - 1;
    return c * (t * t * t + 1) + b;
}
double inOutCubic(double t, double b, double c, double d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t + b;
    // Shifting by 2 makes t run from -1 to 0, so the second half is the first one turned around
    // the midpoint: at 0.75 it gives 0.5 * (-0.125 + 2) = 0.9375.
    t -= 2;
    return c / 2 * (t * t * t + 2) + b;
}
double inQuart(double t, double b, double c, double d) {
    t /= d;
    return c * t * t * t * t + b;
}
double outQuart(double t, double b, double c, double d) {
    t = t / d - 1;
    // An even power loses the sign of the negative t, so the whole term is negated here, unlike in
    // the cubic and quintic versions.
    return -c * (t * t * t * t - 1) + b;
}
double inOutQuart(double t, double b, double c, double d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t + b;
    t -= 2;
    return -c / 2 * (t * t * t * t - 2) + b;
}
double inQuint(double t, double b, double c, double d) {
    t /= d;
    return c * t * t * t * t * t + b;
}
double outQuint(double t, double b, double c, double d) {
    t = t / d - 1;
    return c * (t * t * t * t * t + 1) + b;
}
double inOutQuint(double t, double b, double c, double d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t * t * t + 2) + b;
}
double inSine(double t, double b, double c, double d) {
    return -c * std::cos(t / d * (kPi / 2)) + c + b;
}
double outSine(double t, double b, double c, double d) {
    return c * std::sin(t / d * (kPi / 2)) + b;
}
double inOutSine(double t, double b, double c, double d) {
    return -c / 2 * (std::cos(kPi * t / d) - 1) + b;
}
double inExpo(double t, double b, double c, double d) {
    // The power is 2^-10, about 0.001, at time 0 and never reaches 0, so the start needs its own
    // case. The end needs none, because 2^0 is exactly 1.
    return t == 0 ? b : c * std::pow(2, 10 * (t / d - 1)) + b;
}
double outExpo(double t, double b, double c, double d) {
    return t == d ? b + c : c * (-std::pow(2, -10 * t / d) + 1) + b;
}
double inOutExpo(double t, double b, double c, double d) {
    // Each half misses its outer end by a small remainder, so both ends are returned directly.
    if (t == 0) return b;
    if (t == d) return b + c;
    t /= d / 2;
    if (t < 1) return c / 2 * std::pow(2, 10 * (t - 1)) + b;
    --t;
    return c / 2 * (-std::pow(2, -10 * t) + 2) + b;
}
double inCirc(double t, double b, double c, double d) {
    t /= d;
    // This follows a quarter circle: at 0.6 it gives 1 - 0.8 = 0.2. Beyond the duration the root
    // would be of a negative number.
    return -c * (std::sqrt(1 - t * t) - 1) + b;
}
double outCirc(double t, double b, double c, double d) {
    t = t / d - 1;
    return c * std::sqrt(1 - t * t) + b;
}
double inOutCirc(double t, double b, double c, double d) {
    t /= d / 2;
    if (t < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
    t -= 2;
    return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
}
double inBack(double t, double b, double c, double d) {
    double s = 1.70158;
    t /= d;
    // The bracket is negative for small t, so the curve first dips below its start: at 0.5 it is
    // 0.25 * (1.35079 - 1.70158), about -0.088.
    return c * t * t * ((s + 1) * t - s) + b;
}
double outBack(double t, double b, double c, double d) {
    double s = 1.70158;
    t = t / d - 1;
    return c * (t * t * ((s + 1) * t + s) + 1) + b;
}
double inOutBack(double t, double b, double c, double d) {
    // The larger factor deepens the swing, as each half covers only half of the change.
    double s = 1.70158 * 1.525;
    t /= d / 2;
    if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
    t -= 2;
    return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}
double inElastic(double t, double b, double c, double d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    // The shift of a quarter period puts the sine at -1 when t reaches the end, so the swing
    // closes at the full value. At the start a small remainder of the 2^-10 factor is left, hence
    // the early return.
    double p = d * .3, a = c, s = p / 4;
    t -= 1;
    return -(a * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
}
double outElastic(double t, double b, double c, double d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    double p = d * .3, a = c, s = p / 4;
    return a * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
}
double inOutElastic(double t, double b, double c, double d) {
    if (t == 0) return b;
    // After this scaling the end is at 2, not 1, which is why the next check differs from the
    // other elastic eases.
    t /= d / 2;
    if (t == 2) return b + c;
    double p = d * (.3 * 1.5), a = c, s = p / 4;
    if (t < 1) {
        t -= 1;
        return -.5 * (a * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
    }
    // At the midpoint t becomes 0 and the sine is -1, giving -0.5 + 1 = 0.5, where the first half
    // also arrives.
    t -= 1;
    return a * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) * .5 + c + b;
}
double outBounce(double t, double b, double c, double d) {
    t /= d;
    // 7.5625 is 2.75 squared, so the first arc reaches exactly 1 at t = 1/2.75.
    if (t < (1 / 2.75)) return c * (7.5625 * t * t) + b;
    if (t < (2 / 2.75)) {
        // Each later arc is centred on its lowest point. This one bottoms out at 0.75 and is back
        // at 1 when t = 2/2.75, since 7.5625 * (0.5/2.75)^2 = 0.25.
        t -= 1.5 / 2.75;
        return c * (7.5625 * t * t + .75) + b;
    }
    if (t < (2.5 / 2.75)) {
        t -= 2.25 / 2.75;
        return c * (7.5625 * t * t + .9375) + b;
    }
    t -= 2.625 / 2.75;
    return c * (7.5625 * t * t + .984375) + b;
}
double inBounce(double t, double b, double c, double d) {
    // The ease-out is played backwards and subtracted from the change. It gets 0 as its start
    // because b is added once, outside.
    return c - outBounce(d - t, 0, c, d) + b;
}
double inOutBounce(double t, double b, double c, double d) {
    // Each half runs a full bounce at double speed and half height. At 0.75 that is outBounce(0.5)
    // = 0.765625, halved and raised by 0.5 to 0.8828125.
    if (t < d / 2) return inBounce(t * 2, 0, c, d) * .5 + b;
    return outBounce(t * 2 - d, 0, c, d) * .5 + c * .5 + b;
}

struct Reference {
    Ease ease;
    const char* name;
    double (*fn)(double, double, double, double);
};

// Only eases listed here are compared, so a new ease needs a row of its own.
const Reference kReferences[] = {
    {Ease::Linear, "Linear", linear},
    {Ease::InSine, "InSine", inSine},
    {Ease::OutSine, "OutSine", outSine},
    {Ease::InOutSine, "InOutSine", inOutSine},
    {Ease::InQuad, "InQuad", inQuad},
    {Ease::OutQuad, "OutQuad", outQuad},
    {Ease::InOutQuad, "InOutQuad", inOutQuad},
    {Ease::InCubic, "InCubic", inCubic},
    {Ease::OutCubic, "OutCubic", outCubic},
    {Ease::InOutCubic, "InOutCubic", inOutCubic},
    {Ease::InQuart, "InQuart", inQuart},
    {Ease::OutQuart, "OutQuart", outQuart},
    {Ease::InOutQuart, "InOutQuart", inOutQuart},
    {Ease::InQuint, "InQuint", inQuint},
    {Ease::OutQuint, "OutQuint", outQuint},
    {Ease::InOutQuint, "InOutQuint", inOutQuint},
    {Ease::InExpo, "InExpo", inExpo},
    {Ease::OutExpo, "OutExpo", outExpo},
    {Ease::InOutExpo, "InOutExpo", inOutExpo},
    {Ease::InCirc, "InCirc", inCirc},
    {Ease::OutCirc, "OutCirc", outCirc},
    {Ease::InOutCirc, "InOutCirc", inOutCirc},
    {Ease::InBack, "InBack", inBack},
    {Ease::OutBack, "OutBack", outBack},
    {Ease::InOutBack, "InOutBack", inOutBack},
    {Ease::InElastic, "InElastic", inElastic},
    {Ease::OutElastic, "OutElastic", outElastic},
    {Ease::InOutElastic, "InOutElastic", inOutElastic},
    {Ease::InBounce, "InBounce", inBounce},
    {Ease::OutBounce, "OutBounce", outBounce},
    {Ease::InOutBounce, "InOutBounce", inOutBounce},
};

TEST(EaseTest, EveryEaseMatchesPennersEquationsAndHitsItsEndsExactly) {
    // Points inside every piece of the piecewise eases (bounce breaks at 1/2.75, 2/2.75, 2.5/2.75).
    const float points[] = {0.f, 0.05f, 0.1f, 0.25f, 0.3f, 0.4f, 0.5f, 0.6f, 0.75f, 0.8f, 0.9f, 0.95f, 1.f};
    for (const Reference& ref : kReferences) {
        for (float t : points) {
            // The reference gets the same float widened to double, so the rounding of a value like
            // 0.1 does not count as a difference.
            EXPECT_NEAR(evaluateEase(ref.ease, t), ref.fn(double(t), 0, 1, 1), 1e-6)
                << ref.name << " at " << t;
        }
        // The ends must match exactly, with no tolerance.
        EXPECT_EQ(evaluateEase(ref.ease, 0.f), 0.f) << ref.name;
        EXPECT_EQ(evaluateEase(ref.ease, 1.f), 1.f) << ref.name;
    }
}

TEST(EaseTest, OutBackFollowsItsPolynomialAndTakesAnOvershoot) {
    for (float x : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        // This is the ease-out back formula multiplied out, with u running from -1 to 0. At 0.5 it
        // gives 1 - 0.3376975 + 0.425395 = 1.0876975.
        double u = double(x) - 1;
        EXPECT_NEAR(evaluateEase(Ease::OutBack, x), 1 + 2.70158 * u * u * u + 1.70158 * u * u, 1e-6);
    }
    EXPECT_NEAR(evaluateEase(Ease::OutBack, 0.5f), 1.0876975, 1e-6);
    // No overshoot makes it an out-cubic.
    EXPECT_NEAR(evaluateEase(Ease::OutBack, 0.5f, 0.f), 0.875, 1e-6);
}

// A key holds its time, value, incoming slope and outgoing slope. A span uses the outgoing slope
// of its left key and the incoming slope of its right key, both multiplied by the span's length.
TEST(AnimationCurveTest, EvaluatesTheCubicHermiteBetweenKeysAndHoldsOutside) {
    // The coin flip's default curve.
    AnimationCurve curve{{0.f, 0.f, 0.f, 1.f}, {0.5f, 0.5f, 0.53f, 0.53f}, {1.f, 1.f, 1.f, 0.f}};
    EXPECT_FLOAT_EQ(curve.evaluate(0.f), 0.f);
    EXPECT_FLOAT_EQ(curve.evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.evaluate(1.f), 1.f);
    // u = 0.5 in a span of 0.5: 0.125 * 0.5 * 1 + 0.5 * 0.5 - 0.125 * 0.5 * 0.53.
    EXPECT_NEAR(curve.evaluate(0.25f), 0.279375, 1e-6);
    EXPECT_NEAR(curve.evaluate(0.75f), 0.5 * 0.5 + 0.125 * 0.5 * 0.53 + 0.5 * 1 - 0.125 * 0.5 * 1, 1e-6);
    // Outside the keys the first or last value is held, and the end slopes are not continued.
    EXPECT_FLOAT_EQ(curve.evaluate(-3.f), 0.f);
    EXPECT_FLOAT_EQ(curve.evaluate(7.f), 1.f);

    AnimationCurve line = AnimationCurve::linear(1.f, 2.f, 3.f, 6.f);
    // From (1, 2) to (3, 6) the slope is 2, so 2.5 gives 2 + 1.5 * 2 = 5.
    EXPECT_FLOAT_EQ(line.evaluate(2.5f), 5.f);

    // Keys added out of order are kept in time order; an infinite slope holds the value.
    AnimationCurve step;
    step.addKey({1.f, 1.f, 0.f, 0.f});
    step.addKey({0.f, 0.f, 0.f, std::numeric_limits<float>::infinity()});
    ASSERT_EQ(step.length(), 2);
    EXPECT_EQ(step.keys()[0].time, 0.f);
    EXPECT_FLOAT_EQ(step.evaluate(0.99f), 0.f);
    // The step happens exactly at the later key, whose own value applies from its time on.
    EXPECT_FLOAT_EQ(step.evaluate(1.f), 1.f);
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(AnimationCurve().evaluate(0.5f), 0.f);
}

}  // namespace
