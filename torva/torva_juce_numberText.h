#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace torvaLib
{

/** The decimal number a text begins with, after any white space: a sign, digits with or without a point,
    and an exponent, read whole and rounded once to the nearest double, with a point as the decimal
    separator whatever the host's locale. A number beyond the double range gives the infinity of its sign,
    one below it a zero or the nearest small double. Nothing when the text begins with anything else (a
    word, "nan", "inf", a point without digits, nothing at all). What follows the number is not read.
    Used for typed values and stored ones: the framework's own reader overflows an int on a long exponent
    and reads "1e2147483648" as a small number. */
std::optional<double> readLeadingNumber(const juce::String& text);

} // namespace torvaLib
