// The global settings file: bindings carried from one instance to the next, rewritten only by an
// instance that changed one.
#include "ProcessorFixture.h"

#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int numParameters = QuorvelAudioProcessor::numParameters;

juce::File settingsFile()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile("Tarnwickmodula/Quorvel.prefs");
}

void expectHolds(const juce::File& file, const std::string& text)
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE(file.loadFileAsData(bytes)) << file.getFullPathName();
    // The framework's comparison hands an empty block's null data to memcmp.
    EXPECT_TRUE(bytes.getSize() == text.size() &&
                (text.empty() || std::memcmp(bytes.getData(), text.data(), text.size()) == 0))
        << file.getFullPathName() << ": " << text.substr(0, 80);
}

/** What is at a name, for telling whether it changed: its kind, and a link's target or a file's bytes. */
std::string describe(const juce::File& file)
{
    if (file.isSymbolicLink())
        return "link to " + file.getNativeLinkedTarget().toStdString();
    if (file.isDirectory())
        return "folder of " + std::to_string(file.getNumberOfChildFiles(juce::File::findFilesAndDirectories));
    return "file holding " + file.loadFileAsString().toStdString();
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

    for (size_t copy = 0; copy < damaged.size(); ++copy)
    {
        const auto& text = damaged[copy];
        // The framework deletes a file it is to fill with nothing.
        ASSERT_TRUE(text.empty() ? settingsFile().deleteFile() && settingsFile().create().wasOk()
                                 : settingsFile().replaceWithData(text.data(), text.size()));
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

        auto next = makeProcessor();
        EXPECT_EQ(next->params.getUnchecked(3)->midiCC, 21);
        EXPECT_EQ(next->params.getUnchecked(7)->midiCC, -1);
    }

    // Each refused file is kept whole beside the settings, under a name of its own.
    for (size_t copy = 0; copy < damaged.size(); ++copy)
        expectHolds(QuorvelAudioProcessor::refusedSettingsFile(settingsFile(), (int)copy + 1), damaged[copy]);
    EXPECT_FALSE(
        QuorvelAudioProcessor::refusedSettingsFile(settingsFile(), (int)damaged.size() + 1).exists());
}

TEST_F(SettingsFileTest, WhatHasAKeptNameAlreadyIsLeftAsItWas)
{
    processor.reset();
    const auto folder = settingsFile().getParentDirectory();
    const auto keptAs = [](int number)
    { return QuorvelAudioProcessor::refusedSettingsFile(settingsFile(), number); };
    const std::string refused = "<PROPERTIES><VALUE name=\"Filter1_CutoffCC\" val=\"74\"/>";
    const std::string mine = "a file of the user's";

    // An empty folder, a file, a link to nowhere and a link to a file at the first name.
    const std::function<void(const juce::File&)> occupants[] = {
        [](const juce::File& f) { ASSERT_TRUE(f.createDirectory()); },
        [&](const juce::File& f) { ASSERT_TRUE(f.replaceWithData(mine.data(), mine.size())); },
        [](const juce::File& f) { ASSERT_TRUE(f.getSiblingFile("nowhere").createSymbolicLink(f, false)); },
        [](const juce::File& f) { ASSERT_TRUE(settingsFile().createSymbolicLink(f, false)); }};
    for (const auto& occupy : occupants)
    {
        clearTestUserFiles();
        ASSERT_TRUE(folder.createDirectory());
        occupy(keptAs(1));
        const auto before = describe(keptAs(1));
        ASSERT_TRUE(settingsFile().replaceWithData(refused.data(), refused.size()));

        auto instance = makeProcessor();
        EXPECT_EQ(instance->params.getUnchecked(7)->midiCC, -1);
        instance->params.getUnchecked(3)->midiCC = 21;
        instance.reset();

        EXPECT_EQ(describe(keptAs(1)), before);
        expectHolds(keptAs(2), refused);
        EXPECT_EQ(makeProcessor()->params.getUnchecked(3)->midiCC, 21) << before;
    }

    // With every kept name taken the file is neither read nor written, and nothing else made.
    clearTestUserFiles();
    ASSERT_TRUE(folder.createDirectory());
    for (int number = 1; number <= QuorvelAudioProcessor::maxRefusedSettingsCopies; ++number)
        ASSERT_TRUE(keptAs(number).replaceWithText(juce::String(number)));
    ASSERT_TRUE(settingsFile().replaceWithData(refused.data(), refused.size()));
    auto instance = makeProcessor();
    EXPECT_EQ(instance->params.getUnchecked(7)->midiCC, -1);
    instance->params.getUnchecked(3)->midiCC = 21;
    instance.reset();

    expectHolds(settingsFile(), refused);
    for (int number = 1; number <= QuorvelAudioProcessor::maxRefusedSettingsCopies; ++number)
        EXPECT_EQ(keptAs(number).loadFileAsString(), juce::String(number));
    EXPECT_FALSE(keptAs(QuorvelAudioProcessor::maxRefusedSettingsCopies + 1).exists());
}

TEST_F(SettingsFileTest, AnInstanceThatMovesARefusedFileLateReplacesNothing)
{
    processor.reset();
    const std::string refused = "<PROPERTIES><VALUE name=\"Filter1_CutoffCC\" val=\"74\"/>";
    settingsFile().getParentDirectory().createDirectory();
    ASSERT_TRUE(settingsFile().replaceWithData(refused.data(), refused.size()));

    // Instance B has judged the file refused when A moves it aside and writes its own; then B moves
    // what it finds.
    auto instance = makeProcessor();
    instance->params.getUnchecked(3)->midiCC = 21;
    instance.reset();
    juce::MemoryBlock written;
    ASSERT_TRUE(settingsFile().loadFileAsData(written));

    EXPECT_EQ(QuorvelAudioProcessor::keepRefusedSettings(settingsFile()), torvaLib::MoveOutcome::moved);
    expectHolds(QuorvelAudioProcessor::refusedSettingsFile(settingsFile(), 1), refused);
    expectHolds(QuorvelAudioProcessor::refusedSettingsFile(settingsFile(), 2),
                written.toString().toStdString());

    // When another instance moved the file first, there is nothing left to move.
    EXPECT_EQ(QuorvelAudioProcessor::keepRefusedSettings(settingsFile()), torvaLib::MoveOutcome::sourceGone);
    EXPECT_FALSE(QuorvelAudioProcessor::refusedSettingsFile(settingsFile(), 3).exists());
}

TEST_F(SettingsFileTest, AMoveAsideNeverReplacesAnything)
{
    processor.reset();
    const auto folder = settingsFile().getParentDirectory();
    const auto from = folder.getChildFile("from");
    const auto to = folder.getChildFile("to");
    using torvaLib::MoveOutcome;

    for (auto move : {torvaLib::moveFileWithoutReplacing, torvaLib::moveFileByLinking})
    {
        clearTestUserFiles();
        ASSERT_TRUE(folder.createDirectory());
        EXPECT_EQ(move(from, to), MoveOutcome::sourceGone);
        EXPECT_FALSE(to.exists());

        ASSERT_TRUE(from.replaceWithText("kept"));
        ASSERT_TRUE(to.replaceWithText("there first"));
        EXPECT_EQ(move(from, to), MoveOutcome::targetTaken);
        ASSERT_TRUE(to.deleteFile() && to.createDirectory());
        EXPECT_EQ(move(from, to), MoveOutcome::targetTaken);
        ASSERT_TRUE(to.deleteFile() && folder.getChildFile("nowhere").createSymbolicLink(to, false));
        EXPECT_EQ(move(from, to), MoveOutcome::targetTaken);
        EXPECT_TRUE(to.isSymbolicLink());
        EXPECT_EQ(from.loadFileAsString(), "kept");

        ASSERT_TRUE(to.deleteFile());
        EXPECT_EQ(move(from, to), MoveOutcome::moved);
        EXPECT_FALSE(from.exists());
        EXPECT_EQ(to.loadFileAsString(), "kept");
    }
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsNeitherReadNorWritten)
{
    processor.reset();

    // Permission bits do not bind root (as CI runs): then the instance runs as nobody, in a home of its own.
    const bool root = ::geteuid() == 0;
    const auto* nobody = root ? ::getpwnam("nobody") : nullptr;
    ASSERT_TRUE(!root || nobody != nullptr);
    char homePath[] = "/tmp/quorvel-unreadable-XXXXXX";
    ASSERT_NE(::mkdtemp(homePath), nullptr);
    const juce::File home(homePath);
    const juce::ScopeGuard removed{[&] { home.deleteRecursively(); }};
    const auto settings = home.getChildFile(".config/Tarnwickmodula/Quorvel.prefs");
    ASSERT_TRUE(settings.getParentDirectory().createDirectory());
    const std::string text = "<PROPERTIES><VALUE name=\"Filter1_CutoffCC\" val=\"74\"/></PROPERTIES>";
    ASSERT_TRUE(settings.replaceWithData(text.data(), text.size()));
    if (root)
        for (auto f = settings; f != home.getParentDirectory(); f = f.getParentDirectory())
            ASSERT_EQ(::chown(f.getFullPathName().toRawUTF8(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod(settings.getFullPathName().toRawUTF8(), 0), 0);

    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            if (root && (::setgroups(0, nullptr) != 0 ||
                         ::setresgid(nobody->pw_gid, nobody->pw_gid, nobody->pw_gid) != 0 ||
                         ::setresuid(nobody->pw_uid, nobody->pw_uid, nobody->pw_uid) != 0))
                std::_Exit(2);
            ::setenv("HOME", homePath, 1);
            auto instance = makeProcessor();
            bool unbound = true;
            for (auto* p : instance->params)
                unbound = unbound && p->midiCC == -1;
            instance->params.getUnchecked(3)->midiCC = 21;
            instance.reset();
            std::_Exit(unbound ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");

    struct stat after;
    ASSERT_EQ(::stat(settings.getFullPathName().toRawUTF8(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0u);
    ASSERT_EQ(::chmod(settings.getFullPathName().toRawUTF8(), 0600), 0);
    expectHolds(settings, text);
    EXPECT_EQ(settings.getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories,
                                                                  "Quorvel.prefs*"),
              1);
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
        EXPECT_FALSE(QuorvelAudioProcessor::refusedSettingsFile(settingsFile(), 1).exists());
    }
}
