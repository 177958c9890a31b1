// The global settings file: bindings carried from one instance to the next, rewritten only by an
// instance that changed one.
#include "ProcessorFixture.h"

namespace
{
constexpr int numParameters = QuorvelAudioProcessor::numParameters;

juce::File settingsFile()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile("Tarnwickmodula/Quorvel.prefs");
}
} // namespace

class SettingsFileTest : public ProcessorTest
{
protected:
    std::unique_ptr<QuorvelAudioProcessor> instanceBoundTo(int offset)
    {
        auto instance = makeProcessor();
        for (int i = 0; i < numParameters; ++i)
            instance->params.getUnchecked(i)->midiCC = (i + offset) % 128;
        return instance;
    }

    static void expectBoundTo(QuorvelAudioProcessor& instance, int offset)
    {
        for (int i = 0; i < numParameters; ++i)
            EXPECT_EQ(instance.params.getUnchecked(i)->midiCC, (i + offset) % 128) << "index " << i;
    }
};

TEST_F(SettingsFileTest, ANewInstanceStartsWithTheBindingsOfTheLastOneDestroyed)
{
    processor.reset();
    EXPECT_TRUE(settingsFile().existsAsFile()) << "the first instance writes every binding, unbound ones too";

    instanceBoundTo(5).reset();

    const auto xml = juce::parseXML(settingsFile());
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "PROPERTIES");
    EXPECT_EQ(xml->getNumChildElements(), numParameters) << "no other keys";
    const auto* value = xml->getChildByAttribute("name", "Buffer1_SizeCC");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getStringAttribute("val"), "5");

    auto next = makeProcessor();
    expectBoundTo(*next, 5);
}

TEST_F(SettingsFileTest, AnInstanceThatChangedNoBindingLeavesTheFileAlone)
{
    instanceBoundTo(1).reset(); // the file now holds offset 1

    auto unchanged = makeProcessor(); // reads offset 1
    auto changer = instanceBoundTo(2);
    changer.reset(); // rewrites the file with offset 2
    unchanged.reset();

    auto next = makeProcessor();
    expectBoundTo(*next, 2);
}

TEST_F(SettingsFileTest, MissingOrUnreadableKeysLeaveParametersUnbound)
{
    processor.reset();
    settingsFile().getParentDirectory().createDirectory();
    ASSERT_TRUE(settingsFile().replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                               "  <VALUE name=\"Filter1_CutoffCC\" val=\"74\"/>\n"
                                               "  <VALUE name=\"filter1_morphcc\" val=\"3\"/>\n"
                                               "</PROPERTIES>\n"));
    auto instance = makeProcessor();
    EXPECT_EQ(instance->params.getUnchecked(7)->midiCC, 74);
    EXPECT_EQ(instance->params.getUnchecked(6)->midiCC, -1) << "keys are compared with their letter case";
    EXPECT_EQ(instance->params.getUnchecked(0)->midiCC, -1);
    instance.reset();

    ASSERT_TRUE(settingsFile().replaceWithText("<PROPERTIES><VALUE name=\"Filter1_CutoffCC\""));
    instance = makeProcessor();
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ(instance->params.getUnchecked(i)->midiCC, -1);
}

TEST_F(SettingsFileTest, ARefusedFileIsKeptBesideAndASoundOneWrittenInItsPlace)
{
    juce::StringArray keys;
    for (int i = 0; i < numParameters; ++i)
        keys.add(processor->getParameterName(i) + "CC");
    processor.reset();
    settingsFile().getParentDirectory().createDirectory();

    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string bound = "<VALUE name=\"Filter1_CutoffCC\" val=\"74\"/>";
    // The framework parses the first 8192 bytes alone before the whole file; here they end inside a
    // character reference of the root tag.
    auto longRootTag = "<PROPERTIES a=\"" + std::string(8192 - 18, 'x') + "&#x";
    longRootTag += "41;\">" + bound + "</PROPERTIES>";
    ASSERT_EQ(longRootTag.find("&#x"), 8189u);

    // The framework's reader compares each key with every key before it: 1,799 keys take it 50 ms.
    std::string manyKeys = declaration + "<PROPERTIES>" + bound;
    for (int i = 0; i < 1799; ++i)
        manyKeys += "<VALUE name=\"k" + std::to_string(i) + "\" val=\"1\"/>";
    manyKeys += "</PROPERTIES>";

    // Every binding and 29 keys added by hand: 162 elements with the root, two over the bound.
    std::string handEdited = declaration + "<PROPERTIES>\n";
    for (int i = 0; i < numParameters + 29; ++i)
        handEdited += "  <VALUE name=\"" +
                      (i < numParameters ? keys[i].toStdString() : "Mine" + std::to_string(i)) +
                      "\" val=\"7\"/>\n";
    handEdited += "</PROPERTIES>\n";

    // The framework's reader finds no root past its first 8,192 bytes, and would read every binding as
    // missing; keys that agree far would take it milliseconds.
    const auto lateRoot = declaration + std::string(8200, '\n') + "<PROPERTIES>" + bound + "</PROPERTIES>";
    std::string agreeingKeys = declaration + "<PROPERTIES>" + bound;
    for (int i = 0; i < 158; ++i)
        agreeingKeys += "<VALUE name=\"" + std::string(95, 'x') + "\xf0\x9f\x98\x80" +
                        std::to_string(100 + i) + "\" val=\"1\"/>";
    agreeingKeys += "</PROPERTIES>";

    auto damaged = damagedXmlTexts("PROPERTIES", "a=\"1\"");
    damaged.insert(damaged.end(),
                   {"<PROPERTIES>\xff", declaration + "<PROPERTIES>" + bound + "<VALUE name=\"x\" val=\"&#x",
                    longRootTag, manyKeys, "", "PROP", handEdited, lateRoot, agreeingKeys,
                    declaration + "<PROPERTIES><!-- mine -->" + bound + "</PROPERTIES>",
                    declaration + "<SETTINGS>" + bound + "</SETTINGS>"});

    for (const auto& text : damaged)
    {
        ASSERT_TRUE(settingsFile().replaceWithData(text.data(), text.size()));
        auto instance = finishesInTime(
            "opening the settings", [] { return makeProcessor(); }, std::chrono::seconds(1));
        for (int i = 0; i < numParameters; ++i)
            ASSERT_EQ(instance->params.getUnchecked(i)->midiCC, -1) << text.substr(0, 80);

        instance->params.getUnchecked(3)->midiCC = 21;
        finishesInTime(
            "writing the settings", [&] { return instance.reset(), true; }, std::chrono::seconds(1));
        const auto xml = juce::parseXML(settingsFile());
        ASSERT_NE(xml, nullptr) << text.substr(0, 80);
        EXPECT_EQ(xml->getNumChildElements(), numParameters);

        // The refused file is kept whole beside the new one, over the one refused before it.
        if (!text.empty())
        {
            juce::MemoryBlock kept;
            ASSERT_TRUE(QuorvelAudioProcessor::refusedSettingsFile(settingsFile()).loadFileAsData(kept))
                << text.substr(0, 80);
            EXPECT_TRUE(kept == juce::MemoryBlock(text.data(), text.size())) << text.substr(0, 80);
        }

        auto next = makeProcessor();
        EXPECT_EQ(next->params.getUnchecked(3)->midiCC, 21);
        EXPECT_EQ(next->params.getUnchecked(7)->midiCC, -1);
    }
}

TEST_F(SettingsFileTest, KeysOfNoParameterAreReadPastAndLeftOutOfTheNextFileWritten)
{
    processor.reset();
    settingsFile().getParentDirectory().createDirectory();

    // 40 KB of other keys, one of them a value the framework's writer would parse again as XML and hang on.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                       "  <VALUE name=\"Filter1_CutoffCC\" val=\"74\"/>\n"
                       "  <VALUE name=\"x\" val=\"&lt;P&gt;&lt;?a?&gt;b&lt;/P&gt;\"/>\n";
    for (int i = 0; i < 100; ++i)
        text += "  <VALUE name=\"other" + std::to_string(i) + "\" val=\"" + std::string(400, 'v') + "\"/>\n";
    text += "</PROPERTIES>\n";
    ASSERT_TRUE(settingsFile().replaceWithData(text.data(), text.size()));

    // The first instance writes the keys the file lacks, the second a binding it changed.
    for (int changed : {-1, 21})
    {
        auto instance = makeProcessor();
        EXPECT_EQ(instance->params.getUnchecked(7)->midiCC, 74);
        if (changed >= 0)
            instance->params.getUnchecked(3)->midiCC = changed;
        finishesInTime(
            "writing the settings", [&] { return instance.reset(), true; }, std::chrono::seconds(1));
    }

    const auto xml = juce::parseXML(settingsFile());
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getNumChildElements(), numParameters) << "no other keys";
    auto next = makeProcessor();
    EXPECT_EQ(next->params.getUnchecked(7)->midiCC, 74);
    EXPECT_EQ(next->params.getUnchecked(3)->midiCC, 21);
}

TEST_F(SettingsFileTest, AValidFileWithTextInAnyScriptIsRead)
{
    processor.reset();
    settingsFile().getParentDirectory().createDirectory();
    const std::string text =
        "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
        "  <VALUE name=\"Filter1_CutoffCC\" val=\"74\"/>\n"
        "  <VALUE name=\"Gr\xc3\xbc\xc3\x9f\x65\" val=\"\xe2\x98\x83 \xf0\x9d\x84\x9e\"/>\n"
        "</PROPERTIES>\n";
    // The root as far on as the framework's reader looks for it, its first 8,192 bytes with the mark, and
    // its tag in any letter case, as the reader compares it.
    const auto lateRoot =
        text.substr(0, 3) + std::string(8192 - 3 - 12, ' ') + text.substr(text.find("<PROP"));
    ASSERT_EQ(lateRoot.find("<PROPERTIES>") + 12, 8192u);
    const auto lowerCaseRoot = juce::String(text).replace("PROPERTIES", "properties").toStdString();
    for (const auto& bytes : {text, lateRoot, lowerCaseRoot})
    {
        ASSERT_TRUE(settingsFile().replaceWithData(bytes.data(), bytes.size()));
        auto instance = makeProcessor();
        EXPECT_EQ(instance->params.getUnchecked(7)->midiCC, 74);
        EXPECT_FALSE(QuorvelAudioProcessor::refusedSettingsFile(settingsFile()).exists());
    }
}
