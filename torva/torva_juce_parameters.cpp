/*
 * Stores one parameter's range, flags and default, and converts between its normalised and plain
 * values along a linear, squared or square-root curve.
 */
#include "torva/torva_juce_parameters.h"

#include <cmath>

namespace torvaLib
{

void PluginParameter::init(float minimum, float maximum, float defaultPlain, bool integer,
                           const juce::String& identifier, const juce::String& unitLabel, bool skewed,
                           bool skewedSquared)
{
    min = minimum;
    max = maximum;
    name = identifier;
    label = unitLabel;
    isInt = integer;
    skew = skewed;
    skewSquared = skewedSquared;

    // A default outside min..max leaves defaultNormalised as it was, which is 0 for a new record.
    if (min <= defaultPlain && defaultPlain <= max)
        defaultNormalised = normalisedFromPlain(defaultPlain);

    value.exchange(defaultNormalised);
    hostValue = value.load();
    plainValue = plainFromNormalised(hostValue);
}

void PluginParameter::setNormalised(float newValue) noexcept
{
    // The range test is negated so that NaN, which fails every comparison, is ignored as well.
    if (!(0.0f <= newValue && newValue <= 1.0f))
        return;

    value.exchange(newValue);
    hostValue = value.load();
    plainValue = plainFromNormalised(hostValue);
}

float PluginParameter::plainFromNormalised(float n) const noexcept
{
    // Written as (max - min) * t + min in single precision: stored patches depend on these exact bits.
    float t = n;
    // With skew on, min 0 and max 100, an input of 0.5 gives t 0.25 and a plain value of 25;
    // normalisedFromPlain takes 25 back to sqrt(0.25), which is 0.5.
    if (skew)
        t = skewSquared ? std::sqrt(n) : n * n;
    return (max - min) * t + min;
}

float PluginParameter::normalisedFromPlain(float plain) const noexcept
{
    const float x = (plain - min) / (max - min);
    if (!skew)
        return x;
    return skewSquared ? x * x : std::sqrt(x);
}

} // namespace torvaLib
