#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace torvaLib
{

/** Whether a character is white space in a typed or stored text: Unicode's White_Space set (the ASCII
    controls tab to carriage return, the space, next line, the no-break spaces and the other spaces of
    Unicode, the line and paragraph separators). The same in every locale, where the C library's test, and
    with it juce::String::trim, follows the host's locale. */
bool isTextSpace(juce::juce_wchar c) noexcept;

/** The text without the white space (isTextSpace) it begins and ends with. */
juce::String trimTextSpace(const juce::String& text);

/** The decimal number a text begins with, after any white space (isTextSpace): a sign, digits with or
    without a point, and an exponent, read whole and rounded once to the nearest double, with a point as the
    decimal separator whatever the host's locale. A number beyond the double range gives the infinity of its
    sign, one below it a zero or the nearest small double. Nothing when the text begins with anything else
    (a word, "nan", "inf", a point without digits, nothing at all). What follows the number is not read.
    Used for typed values and stored ones: the framework's own reader overflows an int on a long exponent
    and reads "1e2147483648" as a small number. */
std::optional<double> readLeadingNumber(const juce::String& text);

} // namespace torvaLib
