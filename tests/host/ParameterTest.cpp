// Parameter values travel both ways between the host and the processor, for all 132 parameters.
#include "HostFixture.h"

#include <clocale>
#include <string>

using ParameterTest = HostTest;

namespace
{
/** Two sets of distinct values for the 132 parameters, exact in single and double precision. */
float rising(int index)
{
    return (float)(index + 1) / 256.0f;
}

float falling(int index)
{
    return 1.0f - (float)(index + 1) / 512.0f;
}
} // namespace

TEST_P(ParameterTest, EveryValueSetThroughTheHostReachesTheProcessor)
{
    for (auto valueOf : {rising, falling})
    {
        for (int i = 0; i < numParameters; ++i)
            parameters[i]->setValue(valueOf(i));
        processSilence(*plugin);

        const auto stored = patch();
        ASSERT_NE(stored, nullptr);
        for (int i = 0; i < numParameters; ++i)
        {
            EXPECT_EQ(bits(patchValue(*stored, identifiers[i])), bits(valueOf(i)))
                << "processor, parameter " << i;
            EXPECT_EQ(bits(parameters[i]->getValue()), bits(valueOf(i))) << "host, parameter " << i;
        }
    }
}

TEST_P(ParameterTest, HostSeesEveryValueAStateLoadSets)
{
    for (auto valueOf : {rising, falling})
    {
        auto stored = patch();
        ASSERT_NE(stored, nullptr);
        for (int i = 0; i < numParameters; ++i)
            stored->setAttribute(identifiers[i], (double)valueOf(i));

        restorePluginState(*plugin, blobOf(*stored));
        processSilence(*plugin);

        for (int i = 0; i < numParameters; ++i)
            EXPECT_EQ(bits(parameters[i]->getValue()), bits(valueOf(i))) << "parameter " << i;
    }
}

TEST_P(ParameterTest, EveryDefaultIsTheValueAFreshInstanceHolds)
{
    // A host's "reset to default" sets this value: it must give back the start patch, not the bottom of
    // every range (0 % dry/wet, the lowest gain and cutoff silence the plug-in).
    const auto stored = patch();
    ASSERT_NE(stored, nullptr);
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ(bits(parameters[i]->getDefaultValue()), bits(patchValue(*stored, identifiers[i])))
            << "parameter " << i << " " << identifiers[i];

    // The default is the start value, not the current one.
    parameters[18]->setValue(0.25f);
    processSilence(*plugin);
    EXPECT_EQ(parameters[18]->getDefaultValue(), 0.5f);
}

INSTANTIATE_FOR_BOTH_FORMATS(ParameterTest);

// The texts a VST3 host asks for: of a value it shows (an automation point, a value under the mouse) and
// of a text its user typed. The framework's LV2 hosting answers both from the Turtle itself, without
// asking the plug-in, so these run for VST3 alone.
using ValueTextHostTest = HostTest;

TEST_P(ValueTextHostTest, TextOfAValueIsWhatTheParameterShowsAtThatValue)
{
    for (int i = 0; i < numParameters; ++i)
    {
        auto* parameter = parameters[(size_t)i];
        for (float value : {0.0f, 0.5f, 1.0f})
        {
            parameter->setValue(value == 0.0f ? 1.0f : 0.0f);
            processSilence(*plugin, 1);
            const auto text = parameter->getText(value, 1024);

            parameter->setValue(value);
            processSilence(*plugin, 1);
            EXPECT_EQ(text, parameter->getCurrentValueAsText()) << identifiers[i] << " at " << value;
        }
    }

    const std::tuple<int, float, const char*> cases[] = {
        {7, 0.0f, "20.00 Hz"},   {7, 0.5f, "2765.00 Hz"}, {7, 1.0f, "11000.00 Hz"},
        {19, 0.0f, "-70.00 dB"}, {19, 0.5f, "-16.26 dB"}, {19, 1.0f, "6.00 dB"},
        {130, 0.0f, "NONE"},     {130, 0.5f, "LFO 1"},    {130, 1.0f, "MULTIPLIER 2"}};
    for (auto [index, value, text] : cases)
        EXPECT_EQ(parameters[(size_t)index]->getText(value, 1024), text)
            << identifiers[index] << " at " << value;
}

TEST_P(ValueTextHostTest, TextOfAValueReadsBackToAValueWithTheSameText)
{
    for (int i = 0; i < numParameters; ++i)
    {
        auto* parameter = parameters[(size_t)i];
        for (int step = 0; step <= 1000; ++step)
        {
            const auto text = parameter->getText((float)step / 1000.0f, 1024);
            const float readBack = parameter->getValueForText(text);
            ASSERT_EQ(parameter->getText(readBack, 1024), text)
                << identifiers[i] << " from \"" << text << "\"";
        }

        // A text that says no value leaves the value where it is, not at 0 or at an end of the range.
        parameter->setValue(falling(i));
        for (const char* text : {"abc", "", "  ", "Hz", "-", "."})
            EXPECT_EQ(bits(parameter->getValueForText(text)), bits(falling(i)))
                << identifiers[i] << " \"" << text << "\"";
    }
}

TEST_P(ValueTextHostTest, TypedTextSetsTheValueItSays)
{
    const std::tuple<int, const char*, const char*> cases[] = {{7, "2000 Hz", "2000.00 Hz"},
                                                               {7, "2000", "2000.00 Hz"},
                                                               {7, " 2000.5 hz", "2000.50 Hz"},
                                                               {7, "20000 Hz", "11000.00 Hz"},
                                                               {7, "-6 dB", "20.00 Hz"},
                                                               {19, "-6 dB", "-6.00 dB"},
                                                               {19, "0.00 dB", "0.00 dB"},
                                                               {19, "+3", "3.00 dB"},
                                                               {19, "-100", "-70.00 dB"},
                                                               {18, "25 %", "25.00 %"},
                                                               {2, "-0.00 ", "-0.00 "},
                                                               {2, ".5", "0.50 "},
                                                               {0, "150 Ms", "150 Ms"},
                                                               {0, "150 ms", "150 Ms"},
                                                               {0, "500", "500 Ms"},
                                                               {0, "499.9", "499 Ms"},
                                                               {1, "32", "32  "},
                                                               {1, "127", "127  "},
                                                               {12, "0", "1 "},
                                                               {20, "s&h", "S&H"},
                                                               {20, "3", "SDN"},
                                                               {23, "ON", "ON"},
                                                               {28, "off", "OFF"},
                                                               {24, "1/16d", "1/16D"},
                                                               {24, "1 bar", "1 BAR"},
                                                               {24, "1/2", "1/2"},
                                                               {24, "99", "1/128"},
                                                               {130, "mixer 1", "MIXER 1"},
                                                               {56, "Multiplier 2", "MULTIPLIER 2"},
                                                               {40, "3", "BUFFER 2"},
                                                               {7, "1e2147483648", "11000.00 Hz"},
                                                               {7, "1e4294967298 Hz", "11000.00 Hz"},
                                                               {19, "5e4294967296", "6.00 dB"},
                                                               {19, "-1e999", "-70.00 dB"},
                                                               {18, "2.5e1", "25.00 %"},
                                                               {18, "1e-4294967296", "0.00 %"},
                                                               {24, "8  bars", "8 BARS"},
                                                               {130, "2000", "MULTIPLIER 2"},
                                                               {130, "-5", "NONE"},
                                                               {130, "99999999999999999999", "MULTIPLIER 2"}};
    for (auto [index, typed, shown] : cases)
    {
        auto* parameter = parameters[(size_t)index];
        parameter->setValue(parameter->getValueForText(typed));
        processSilence(*plugin, 1);
        EXPECT_EQ(parameter->getCurrentValueAsText(), shown)
            << identifiers[index] << " typed \"" << typed << "\"";
    }

    // A name that is not the parameter's, or a text that only begins with a digit as a synced rate's name
    // does, leaves a choice where it is.
    parameters[130]->setValue(0.25f);
    EXPECT_EQ(parameters[130]->getValueForText("mixer 5"), 0.25f);
    EXPECT_EQ(parameters[20]->getValueForText("mixer 1"), parameters[20]->getValue());
    for (const auto& [index, typed] : {std::pair<int, const char*>{24, "8 bar"},
                                       {24, "1/3"},
                                       {24, "3.0"},
                                       {20, "1/4"},
                                       {40, "8 bar"},
                                       {40, "mix"},
                                       {130, "12 dB"}})
        EXPECT_EQ(bits(parameters[(size_t)index]->getValueForText(typed)),
                  bits(parameters[(size_t)index]->getValue()))
            << identifiers[index] << " typed \"" << typed << "\"";

    // Zero typed with a sign is the bottom of a range that starts at zero, not a negative zero.
    for (const char* typed : {"-0.00", "-.5", "-0", "-0e5"})
        EXPECT_EQ(bits(parameters[18]->getValueForText(typed)), 0u) << typed;
}

TEST_P(ValueTextHostTest, TypedWhiteSpaceReadsTheSameInEveryLocale)
{
    // An ideographic space, a no-break space and an em space, before a number, around a choice's name and
    // between its words.
    const std::tuple<int, const char*, const char*> cases[] = {{7, "\u30002000", "2000.00 Hz"},
                                                               {7, "\u00a0\u20032000 Hz\u3000", "2000.00 Hz"},
                                                               {19, "\u2003-6\u00a0dB", "-6.00 dB"},
                                                               {24, "8\u3000bars", "8 BARS"},
                                                               {24, "\u00a01/16d\u2003", "1/16D"},
                                                               {40, "mixer\u00a0\u20031", "MIXER 1"},
                                                               {130, "\u30003", "BUFFER 2"}};

    const std::string previous = std::setlocale(LC_ALL, nullptr);
    for (auto [index, typed, shown] : cases)
    {
        auto* parameter = parameters[(size_t)index];
        const auto text = juce::String::fromUTF8(typed);
        std::vector<float> values;
        for (const char* locale : {"C", "C.UTF-8"})
        {
            ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale;
            values.push_back(parameter->getValueForText(text));
        }
        std::setlocale(LC_ALL, previous.c_str());

        EXPECT_EQ(bits(values[0]), bits(values[1])) << identifiers[index] << " typed \"" << typed << "\"";
        EXPECT_EQ(parameter->getText(values[1], 1024), shown)
            << identifiers[index] << " typed \"" << typed << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ValueTextHostTest, ::testing::Values(PluginFormat::vst3),
                         [](const auto& format) { return formatName(format.param); });
