/*
 * Gives white space and leading numbers the same meaning in every locale. isTextSpace backs both
 * the trimming and the skip before a number. readLeadingNumber copies only the sign, digits, point
 * and exponent it accepts into a string, and strtod_l reads that copy in the C locale.
 */
#include "torva/torva_juce_numberText.h"

#include <clocale>
#include <cstdlib>
#include <string>
#if JUCE_MAC || JUCE_IOS
#include <xlocale.h>
#endif

namespace torvaLib
{

namespace
{
juce::CharPointer_UTF8 endOfTextSpace(juce::CharPointer_UTF8 c)
{
    while (isTextSpace(*c))
        ++c;
    return c;
}
} // namespace

bool isTextSpace(juce::juce_wchar c) noexcept
{
    switch (c)
    {
    case 0x20:
    case 0x85:
    case 0xa0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202f:
    case 0x205f:
    case 0x3000:
        return true;
    default:
        return (c >= 0x09 && c <= 0x0d) || (c >= 0x2000 && c <= 0x200a);
    }
}

juce::String trimTextSpace(const juce::String& text)
{
    const auto start = endOfTextSpace(text.getCharPointer());
    auto end = start;
    // end moves past each non-space character, so it finishes just after the last one; a text of
    // nothing but white space gives an empty result.
    for (auto c = start; !c.isEmpty();)
        if (!isTextSpace(c.getAndAdvance()))
            end = c;
    return juce::String(start, end);
}

std::optional<double> readLeadingNumber(const juce::String& text)
{
    auto c = endOfTextSpace(text.getCharPointer());
    std::string number;
    const auto takeDigits = [&]
    {
        size_t count = 0;
        for (; *c >= '0' && *c <= '9'; ++count)
            number += (char)c.getAndAdvance();
        return count;
    };

    if (*c == '+' || *c == '-')
        number += (char)c.getAndAdvance();
    auto digits = takeDigits();
    if (*c == '.')
    {
        number += (char)c.getAndAdvance();
        digits += takeDigits();
    }
    // A bare sign or point gives no digits, so "." and "-" yield nothing, while ".5" and "5." both
    // count.
    if (digits == 0)
        return std::nullopt;

    // An exponent counts only with a digit: "2e" and "2e+" are the number 2 and a letter.
    if (*c == 'e' || *c == 'E')
    {
        // The exponent is checked through a copy of the pointer, and c moves only once a digit
        // follows: "1.5e3x" becomes "1.5e3", which is 1500.
        auto exponent = c + 1;
        const auto sign = *exponent;
        if (sign == '+' || sign == '-')
            ++exponent;
        if (*exponent >= '0' && *exponent <= '9')
        {
            number += 'e';
            if (sign == '+' || sign == '-')
                number += (char)sign;
            c = exponent;
            takeDigits();
        }
    }

    // Only the characters taken above reach the C library, so it reads neither hexadecimal nor words.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(number.c_str(), nullptr, cLocale);
}

} // namespace torvaLib
