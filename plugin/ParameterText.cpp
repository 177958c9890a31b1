#include "plugin/ParameterTable.h"
#include "plugin/PluginProcessor.h"
#include "torva/torva_juce_numberText.h"

#include <cmath>
#include <optional>

namespace
{

const char* const waveTexts[] = {"SIN", "SQR", "SUP", "SDN", "TRI", "S&H"};
const char* const switchTexts[] = {"OFF", "ON"};
const char* const syncedRateTexts[] = {"8 BARS", "4 BARS", "2 BARS", "1 BAR", "1/2D",  "1/2",
                                       "1/4D",   "1/4",    "1/8D",   "1/8",   "1/16D", "1/16",
                                       "1/32D",  "1/32",   "1/64D",  "1/64",  "1/128D", "1/128"};

/** The names a choice or switch shows for its values 0, 1, 2, ... */
struct ChoiceNames
{
    const char* const* texts = nullptr;
    int size = 0;

    /** The value a name stands for, in any letter case; -1 for a text that names none. */
    int indexOf(const juce::String& name) const
    {
        for (int v = 0; v < size; ++v)
            if (name.equalsIgnoreCase(texts[v]))
                return v;
        return -1;
    }
};

template <size_t N>
ChoiceNames namesOf(const char* const (&texts)[N])
{
    return {texts, (int)N};
}

/** The position of an LFO parameter within its five-parameter group, or -1 outside 20..39. */
int lfoSlot(int index)
{
    return (index >= 20 && index < 40) ? (index - 20) % 5 : -1;
}

/** The names an integer parameter shows; none for the counts (Size, Repeats, Bits, Rate), which show their
    number. */
ChoiceNames choiceNames(int index)
{
    if (ParameterTable::isSourceSelector(index))
        return {ParameterTable::sourceDisplayTexts.data(), ParameterTable::numSources};

    switch (lfoSlot(index))
    {
    case 0: return namesOf(waveTexts);
    case 2:
    case 3: return namesOf(switchTexts);
    case 4: return namesOf(syncedRateTexts);
    default: return {};
    }
}

/** The value text of parameter index at a plain value: the one rule behind every text a parameter shows,
    for its current value and for any other. */
juce::String valueText(const torvaLib::PluginParameter& p, int index, float plain)
{
    if (!p.isInt)
        return juce::String((double)plain, 2) + " " + p.label;

    const int v = (int)plain;
    if (const auto names = choiceNames(index); names.size > 0)
        return juce::isPositiveAndBelow(v, names.size) ? juce::String(names.texts[v]) : juce::String();

    return juce::String(v) + " " + p.label;
}

/** The text with its runs of white space read as one blank, as a choice's names are written. */
juce::String withSingleBlanks(const juce::String& text)
{
    juce::String words;
    bool blank = false;
    for (auto c = text.getCharPointer(); !c.isEmpty();)
    {
        const auto character = c.getAndAdvance();
        if (torvaLib::isTextSpace(character))
        {
            blank = words.isNotEmpty();
            continue;
        }
        if (blank)
            words << ' ';
        words += juce::String::charToString(character);
        blank = false;
    }
    return words;
}

/** A sign and decimal digits, nothing else: how an index is typed. */
bool isWholeNumber(const juce::String& text)
{
    const auto digits = text.startsWithChar('-') || text.startsWithChar('+') ? text.substring(1) : text;
    return digits.isNotEmpty() && digits.containsOnly("0123456789");
}

/** The plain value a typed text says, or nothing for a text that says none. A choice takes one of its names
    (any letter case) or a whole number, its index: a text that merely begins with a digit, as every synced
    rate's name does, names nothing. Any other parameter takes the number the text begins with, in its own
    unit (a count its integer part), whatever follows. Beyond an end of the range means that end, and -0 on
    a range that starts at 0 is that start, +0. */
std::optional<float> typedPlainValue(const torvaLib::PluginParameter& p, int index, const juce::String& text)
{
    const auto typed = torvaLib::trimTextSpace(text);
    if (const auto names = p.isInt ? choiceNames(index) : ChoiceNames{}; names.size > 0)
    {
        if (const int named = names.indexOf(withSingleBlanks(typed)); named >= 0)
            return (float)named;
        if (!isWholeNumber(typed))
            return std::nullopt;
    }

    const auto number = torvaLib::readLeadingNumber(typed);
    if (!number)
        return std::nullopt;
    const double value = p.isInt ? std::trunc(*number) : *number;
    return (float)(value <= p.min ? p.min : value >= p.max ? p.max : value);
}

/** The normalised value, next to the curve's inverse of a plain value, whose text is that plain value's
    text. The inverse in single precision can land a hair beside the value: 499.99997 shows "499 Ms"
    where 500 was asked for, a hair above zero shows "0.00" where "-0.00" was. */
float normalisedShowing(const torvaLib::PluginParameter& p, int index, float plain)
{
    const auto wanted = valueText(p, index, plain);
    const float nearest = juce::jlimit(0.0f, 1.0f, p.normalisedFromPlain(plain));
    float below = nearest;
    float above = nearest;
    for (int step = 0; step < 16; ++step)
    {
        if (valueText(p, index, p.plainFromNormalised(below)) == wanted)
            return below;
        if (valueText(p, index, p.plainFromNormalised(above)) == wanted)
            return above;
        below = std::nextafter(below, 0.0f);
        above = std::nextafter(above, 1.0f);
    }
    return nearest;
}

} // namespace

const juce::String QuorvelAudioProcessor::getParameterText(int index)
{
    if (!isIndexValid(index))
        return {};

    const auto& p = *params.getUnchecked(index);
    return valueText(p, index, p.plainValue);
}

juce::String QuorvelAudioProcessor::getParameterTextForValue(int index, float normalised) const
{
    if (!isIndexValid(index))
        return {};

    // A value outside 0..1 shows the end of the range it lies beyond, where the VST3 wrapper would set
    // it; NaN, which sets nothing, shows the current value.
    const auto& p = *params.getUnchecked(index);
    const float n = std::isnan(normalised) ? p.hostValue.load() : juce::jlimit(0.0f, 1.0f, normalised);
    return valueText(p, index, p.plainFromNormalised(n));
}

float QuorvelAudioProcessor::getParameterValueForText(int index, const juce::String& text) const
{
    if (!isIndexValid(index))
        return 0.0f;

    const auto& p = *params.getUnchecked(index);
    const auto plain = typedPlainValue(p, index, text);
    if (!plain)
        return p.hostValue; // a text that says no value leaves the value where it is

    return normalisedShowing(p, index, *plain);
}

juce::String QuorvelAudioProcessor::getParameterDisplayName(int index) const
{
    static const char* const moduleNames[] = {
        "SIZE", "REPEATS", "RATIO", "SIZE", "REPEATS", "RATIO", "MORPH", "CUTOFF", "RESONANCE", "MORPH",
        "CUTOFF", "RESONANCE", "BITS", "RATE REDUCTION", "MIX", "BITS", "RATE REDUCTION", "MIX", "DRY/WET",
        "OUTPUT LEVEL"};
    static const char* const lfoNames[] = {"WAVEFORM", "RATE", "RATE MULTIPLY", "SYNC", "RATE"};
    static const char* const mixerNames[] = {"SOURCE A", "SOURCE B", "MIX"};

    if (!isIndexValid(index))
        return {};
    if (index < 20)
        return moduleNames[index];
    if (index < 40)
        return lfoNames[lfoSlot(index)];
    if (index < 52)
        return mixerNames[(index - 40) % 3];
    if (index < 56)
        return (index % 2 == 0) ? "SOURCE A" : "SOURCE B";
    if (index < ParameterTable::firstRoutingInput)
        return (index % 2 == 0) ? "MODULATION SOURCE" : "MODULATION DEPTH";
    return (index % 2 == 0) ? "AUDIO INPUT" : "AUDIO INPUT LEVEL";
}
