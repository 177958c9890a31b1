// Preset files, the preset folder and its list, loads by index and randomise, driven as the host and the
// preset bar drive them: fields set, then the next audio block serves the request.
#include "HostEventLog.h"
#include "ProcessorFixture.h"

#include <thread>

namespace
{
// Shorthand for the processor's parameter count, used by every loop in this file.
constexpr int numParameters = QuorvelAudioProcessor::numParameters;

/** The parameters randomise may change; every other one must keep its bits. */
bool isRandomised(int i)
{
    // This is the set of indices the randomise test expects to be drawn: 0 to 17 plus the listed
    // ones. Index 19 is absent, so the load-and-randomise case can expect its preset value to
    // survive.
    return (i >= 0 && i <= 17) || i == 20 || i == 21 || i == 24 || i == 25 || i == 26 || i == 29 || i == 30 ||
           i == 31 || i == 34 || i == 35 || i == 36 || i == 39 || i == 42 || i == 45 || i == 48 || i == 51;
}
} // namespace

class PresetTest : public ProcessorTest
{
protected:
    // This is the folder the preset manager lists and proposes files in; the tests create and read
    // files there directly.
    juce::File folder() const { return juce::File(processor->presetManager.productFolder); }

    // Uses EXPECT because gtest's ASSERT cannot be used in a function that returns a value. A
    // failed write is reported and the test carries on.
    juce::File writePreset(const juce::String& fileName, const juce::String& text)
    {
        const auto file = folder().getChildFile(fileName);
        EXPECT_TRUE(file.replaceWithText(text));
        return file;
    }

    /** A preset file as the save action writes it, with one value per parameter from valueOf(i). */
    template <typename ValueOf> juce::File writeValues(const juce::String& name, ValueOf valueOf)
    {
        // Writes the name first, then one attribute per parameter in index order, to name + .vxp.
        // An empty name therefore gives a file named only by its extension.
        juce::XmlElement preset("VOLKARIS_PRESET");
        preset.setAttribute("PresetName", name);
        for (int i = 0; i < numParameters; ++i)
            preset.setAttribute(processor->getParameterName(i), valueOf(i));
        const auto file = folder().getChildFile(name + ".vxp");
        EXPECT_TRUE(preset.writeTo(file));
        return file;
    }

    void setEvery(float value)
    {
        for (int i = 0; i < numParameters; ++i)
            processor->setParameter(i, value);
    }

    // Compares bit patterns, so -0.0 against 0.0, or a change in a float's last bit, counts as a
    // difference.
    std::vector<std::uint32_t> allBits()
    {
        std::vector<std::uint32_t> result;
        for (int i = 0; i < numParameters; ++i)
            result.push_back(bits(processor->getParameter(i)));
        return result;
    }

    void load(const juce::File& file) { processor->loadPresetFromFile(file.getFullPathName()); }

    // Copies the fresh list into presetMenuNames, as the preset bar's menu would hold it after a
    // rescan.
    void rescan()
    {
        processor->presetManager.update();
        processor->presetMenuNames = processor->presetManager.presetNames;
    }

    // Only the next audio block serves the request, so the index and the flag are set first and
    // runBlock then performs the load.
    void loadByIndex(int index)
    {
        processor->presetIndex = index;
        processor->loadByIndexRequest = true;
        runBlock();
    }
};

TEST_F(PresetTest, SavedPresetLoadsBackBitIdentically)
{
    // Spreads values with (i * 7919) % 1000 / 999, scaled just below 1; for example, index 1 gives
    // 919 / 999 * 0.999999. Indices 5 and 6 then take the extremes 1.0 and 1e-7, so both must come
    // back with the same bits.
    for (int i = 0; i < numParameters; ++i)
        processor->setParameter(i, (float)((i * 7919) % 1000) / 999.0f * 0.999999f);
    processor->setParameter(5, 1.0f);
    processor->setParameter(6, 1.0e-7f);
    // A binding is set here to show that the preset file leaves it out.
    processor->params.getUnchecked(4)->midiCC = 12;
    processor->presetName.set("Round Trip");
    const auto saved = allBits();

    // The writer is asked for a .txt file but stores Round Trip.vxp, as the next lines check.
    ASSERT_TRUE(processor->writePresetFile(folder().getChildFile("Round Trip.txt"), "Round Trip"));
    const auto file = folder().getChildFile("Round Trip.vxp");
    ASSERT_TRUE(file.existsAsFile());

    const auto text = file.loadFileAsString();
    // The declaration is followed by two CRLF pairs before the element starts.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VOLKARIS_PRESET"));
    const auto xml = juce::parseXML(text);
    ASSERT_NE(xml, nullptr);
    // The file holds only the name and one value per parameter, with no binding attributes and no
    // child elements.
    ASSERT_EQ(xml->getNumAttributes(), 1 + numParameters);
    EXPECT_EQ(xml->getAttributeName(0), "PresetName");
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ(xml->getAttributeName(1 + i), processor->getParameterName(i));
    EXPECT_EQ(xml->getNumChildElements(), 0);

    auto fresh = makeProcessor();
    fresh->loadPresetFromFile(file.getFullPathName());
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ(bits(fresh->getParameter(i)), saved[(size_t)i]) << "index " << i;
    EXPECT_EQ(fresh->presetName.get(), "Round Trip");
    EXPECT_EQ(fresh->params.getUnchecked(4)->midiCC, -1) << "bindings are not part of a preset";

    // An extension in another letter case is kept as chosen.
    ASSERT_TRUE(processor->writePresetFile(folder().getChildFile("Upper.VXP"), "Upper"));
    EXPECT_TRUE(folder().getChildFile("Upper.VXP").existsAsFile());
}

TEST_F(PresetTest, MissingAttributesTakeDefaultsAndRefusedValuesReachNoOne)
{
    setEvery(0.25f);
    // A preset holding only a name resets every parameter to its default, instead of leaving the
    // 0.25 set before.
    load(writePreset("only name.vxp", "<VOLKARIS_PRESET PresetName=\"Only\"/>"));
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ(bits(processor->getParameter(i)),
                  bits(processor->params.getUnchecked(i)->defaultNormalised))
            << i;
    EXPECT_EQ(processor->presetName.get(), "Only");

    setEvery(0.25f);
    // The log records what the processor reports to its listeners during the load.
    HostEventLog host;
    processor->addListener(&host);
    // In this preset, 1.5, -0.1 and nan are refused, 0.5xyz reads as 0.5 and abc as 0.
    // buffer2_ratio in lower case matches no attribute, so parameter 5 falls back to its default.
    load(writePreset("odd.vxp", "<VOLKARIS_PRESET Buffer1_Size=\"1.5\" Buffer1_Repeats=\"-0.1\" "
                                "Buffer1_Ratio=\"nan\" Buffer2_Size=\"0.5xyz\" Buffer2_Repeats=\"abc\" "
                                "buffer2_ratio=\"0.9\"/>"));
    processor->removeListener(&host);

    EXPECT_EQ(processor->getParameter(0), 0.25f);
    EXPECT_EQ(processor->getParameter(1), 0.25f);
    EXPECT_EQ(processor->getParameter(2), 0.25f);
    EXPECT_EQ(processor->getParameter(3), 0.5f) << "a value is read as far as it forms a number";
    EXPECT_EQ(processor->getParameter(4), 0.0f) << "text without a number reads as 0";
    EXPECT_EQ(bits(processor->getParameter(5)), bits(processor->params.getUnchecked(5)->defaultNormalised))
        << "attribute names match in their letter case only";
    EXPECT_EQ(processor->presetName.get(), " ");
    // The log must begin with parameter 3 being set to 0.5, so no event or gesture comes before it
    // for the refused values.
    EXPECT_EQ(host.events.rfind("set 3 0.5, ", 0), 0u) << "refused values reach no one; no gestures";
}

TEST_F(PresetTest, OnlyACompletePresetElementLoadsAndItsTagInAnyLetterCase)
{
    setEvery(0.25f);
    // A complete preset with 0.75 everywhere, which serves as the source for the cut file below.
    const auto full = writeValues("Full", [](int) { return 0.75; }).loadFileAsString();
    const auto before = allBits();

    // None of these six loads may change anything: a missing file, the folder itself, non-XML
    // text, an empty file, a preset cut before Filter1_Morph so that its element never closes, and
    // a host-state tag. Values and the name Init must stay as they were.
    load(folder().getChildFile("missing.vxp"));
    load(folder());
    load(writePreset("garbage.vxp", "not xml at all"));
    load(writePreset("empty.vxp", ""));
    load(writePreset("cut.vxp", full.substring(0, full.indexOf("Filter1_Morph"))));
    load(writePreset("state.vxp", "<VOLKARIS_STATE PresetName=\"S\" Buffer1_Size=\"1\"/>"));
    EXPECT_EQ(allBits(), before);
    EXPECT_EQ(processor->presetName.get(), "Init");

    // The preset tag in lower case is accepted.
    load(writePreset("lower.vxp", "<volkaris_preset PresetName=\"L\" Buffer1_Size=\"1\"/>"));
    EXPECT_EQ(processor->getParameter(0), 1.0f);
    EXPECT_EQ(processor->presetName.get(), "L");
}

TEST_F(PresetTest, ListsPresetFilesInNaturalOrderWhateverTheExtensionCase)
{
    // The .txt file is skipped, and a directory named like a preset must not be listed.
    for (const auto* name : {"b.vxp", "A.VXP", "a10.vxp", "a9.vxp", "c.txt", "Preset 10.vxp", "Preset 2.vxp"})
        writePreset(name, "<VOLKARIS_PRESET/>");
    folder().getChildFile("folder.vxp").createDirectory();

    rescan();
    // Natural order compares digit runs by value, so a9 precedes a10 and Preset 2 precedes Preset
    // 10. The upper-case extension is stripped just like the lower-case one.
    EXPECT_EQ(processor->presetManager.presetNames.joinIntoString("|"), "A|a9|a10|b|Preset 2|Preset 10");
    // The folder must sit under the home directory's Library/Audio/Presets tree.
    EXPECT_EQ(folder().getFullPathName() + "/",
              juce::File::getSpecialLocation(juce::File::userHomeDirectory).getFullPathName() +
                  "/Library/Audio/Presets/Tarnwickmodula/Quorvel/");
}

TEST_F(PresetTest, LoadByIndexTakesTheLastPresetPastTheEndAndKeepsTheIndex)
{
    // P1 to P5 hold n / 10 in every parameter, so parameter 0 alone tells which preset loaded.
    for (int n = 1; n <= 5; ++n)
        writeValues("P" + juce::String(n), [n](int) { return n / 10.0; });
    rescan();

    loadByIndex(1);
    EXPECT_EQ(processor->getParameter(0), 0.2f);
    EXPECT_EQ(processor->presetName.get(), "P2");
    EXPECT_FALSE(processor->loadByIndexRequest);

    // Index 127 lies past the five presets, so the last one, P5 with 0.5, loads while presetIndex
    // keeps the value 127.
    loadByIndex(127);
    EXPECT_EQ(processor->getParameter(0), 0.5f);
    EXPECT_EQ(processor->presetName.get(), "P5");
    EXPECT_EQ(processor->presetIndex, 127);
    EXPECT_FALSE(processor->loadByIndexRequest);

    // Without an editor, a load and a randomise in one block: the preset first, then the draws.
    processor->randomiseRequest = true;
    // Both requests are pending in the same block. P1 loads first and randomise then draws over
    // it, so parameter 0 moves off 0.1 while parameter 19, outside the randomised set, keeps P1's
    // 0.1.
    loadByIndex(0);
    EXPECT_EQ(processor->presetName.get(), "P1");
    EXPECT_NE(processor->getParameter(0), 0.1f);
    EXPECT_EQ(processor->getParameter(19), 0.1f) << "Global_Gain is never randomised";
}

TEST_F(PresetTest, LoadByIndexLoadsAPresetWhoseExtensionIsInCapitals)
{
    // Listed whatever the extension's case, so it must load on a case-sensitive file system too.
    writePreset("Loud.VXP", "<VOLKARIS_PRESET PresetName=\"Loud\" Buffer1_Size=\"1\"/>");
    // Loud is listed even though its extension is in capitals.
    rescan();
    ASSERT_EQ(processor->presetManager.presetNames, juce::StringArray("Loud"));

    // The load must open Loud.VXP itself, not a path rebuilt with a lower-case extension.
    loadByIndex(0);
    EXPECT_EQ(processor->getParameter(0), 1.0f);
    EXPECT_EQ(processor->presetName.get(), "Loud");
}

TEST_F(PresetTest, LoadByIndexWithoutAPresetThereLoadsNothing)
{
    setEvery(0.25f);
    // With no preset files at all, the request is still cleared and nothing changes.
    loadByIndex(0);
    EXPECT_EQ(processor->getParameter(0), 0.25f) << "empty list";
    EXPECT_FALSE(processor->loadByIndexRequest);

    // A file named only by the extension is a preset with an empty name; a negative index must not
    // reach it by building the path from an empty name.
    writeValues("", [](int) { return 0.5; });
    // Together with the file named only .vxp, this makes two entries, and index -1 must load
    // neither of them.
    writeValues("a", [](int) { return 0.75; });
    rescan();
    ASSERT_EQ(processor->presetManager.presetNames.size(), 2);

    loadByIndex(-1);
    EXPECT_EQ(processor->getParameter(0), 0.25f);
    EXPECT_EQ(processor->presetName.get(), "Init");
    EXPECT_FALSE(processor->loadByIndexRequest);
}

TEST_F(PresetTest, RescanWhileTheAudioThreadLooksUpNamesNeverShowsAPartList)
{
    for (int n = 0; n < 20; ++n)
        writePreset("P" + juce::String(n) + ".vxp", "<VOLKARIS_PRESET/>");
    rescan();

    // The second thread stands in for the message thread, rescanning 200 times, while this thread
    // makes audio-thread lookups.
    std::atomic<bool> done{false};
    std::thread messageThread(
        [&]
        {
            for (int k = 0; k < 200; ++k)
                processor->presetManager.update();
            done = true;
        });

    int busy = 0;
    while (!done)
    {
        juce::File file;
        // Each lookup either reports busy while the list is being swapped or returns exactly
        // P15.vxp, never an entry from a partial list.
        const auto result = processor->presetManager.fileForIndex(15, file);
        if (result == torvaLib::PresetManager::Lookup::busy)
            ++busy;
        else
            ASSERT_EQ(file, folder().getChildFile("P15.vxp"));
    }
    messageThread.join();
    // The busy count is only reported; any count, zero included, passes.
    SUCCEED() << busy << " lookups found the list being swapped";
}

TEST_F(PresetTest, ProposedFileNamesStayInsideTheProductFolderAndKeepEveryOtherCharacter)
{
    // A loaded preset's name proposes its own file, so saving replaces it instead of writing a second one.
    const auto longName = juce::String::repeatedString("x", 200);
    // Ordinary names, including spaces, #, @, commas, semicolons, carets and 200 characters, map
    // to that same name plus .vxp inside the folder.
    for (const auto& name :
         {juce::String("Warm Pad"), juce::String("Bass #2"), juce::String("a@b, c; d^e"), longName})
        EXPECT_EQ(processor->presetManager.proposedFileFor(name), folder().getChildFile(name + ".vxp"))
            << name;

    // Separators, parent references, absolute paths and tilde forms still yield a file directly
    // inside the folder.
    for (const auto* name : {"../../outside", "Bass/Lead", "/etc/passwd", "~", "~root", "..", "."})
        EXPECT_EQ(processor->presetManager.proposedFileFor(name).getParentDirectory(), folder()) << name;
}

TEST_F(PresetTest, RandomiseDrawsExactlyItsParametersInOrder)
{
    bool sawLastWave = false;
    // Thirty seeds, each replayed against a fresh juce::Random seeded the same way.
    for (int seed = 1; seed <= 30; ++seed)
    {
        setEvery(0.123f);
        for (int i = 0; i < numParameters; ++i)
            processor->params.getUnchecked(i)->midiCC = i;
        const auto before = allBits();

        processor->random.setSeed(seed);
        juce::Random expected(seed);
        processor->randomiseRequest = true;
        runBlock();
        EXPECT_FALSE(processor->randomiseRequest);

        for (int i = 0; i < numParameters; ++i)
        {
            EXPECT_EQ(processor->params.getUnchecked(i)->midiCC, i);
            if (!isRandomised(i))
            {
                EXPECT_EQ(bits(processor->getParameter(i)), before[(size_t)i]) << "index " << i;
                continue;
            }
            // Randomise draws one float per randomised parameter, in index order, with nothing
            // drawn for the others.
            float value = expected.nextFloat();
            // For indices 20, 25, 30 and 35, a first draw above 0.8 triggers a second draw, and a
            // second draw above 0.5 sets the value to exactly 1.0. Otherwise the first draw
            // stands, and short-circuiting means no second draw is consumed.
            const bool wave = i == 20 || i == 25 || i == 30 || i == 35;
            if (wave && value > 0.8f && expected.nextFloat() > 0.5f)
                value = 1.0f;
            sawLastWave = sawLastWave || (wave && value == 1.0f);
            EXPECT_EQ(bits(processor->getParameter(i)), bits(value)) << "seed " << seed << " index " << i;
            // nextFloat stays below 1, so only these four parameters may reach 1.0.
            EXPECT_LT(processor->getParameter(i), wave ? 1.0001f : 1.0f);
        }
    }
    // Fails if none of the seeds ever takes the second-draw branch.
    EXPECT_TRUE(sawLastWave) << "the seeds should reach the second draw of a wave at least once";
}

TEST_F(PresetTest, DamagedPresetsChangeNothingAndNeverHang)
{
    setEvery(0.25f);
    const auto before = allBits();

    const auto damaged = damagedXmlTexts("VOLKARIS_PRESET", "Buffer1_Size=\"0.5\" Dry_Wet=\"0.75\"");
    for (size_t k = 0; k < damaged.size(); ++k)
    {
        const auto file = folder().getChildFile("Damaged " + juce::String((int)k) + ".vxp");
        // Each damaged text is written as raw bytes, so it may contain invalid UTF-8.
        ASSERT_TRUE(file.replaceWithData(damaged[k].data(), damaged[k].size()));
        // The load must return within a second and leave both the values and the name Init
        // untouched.
        finishesInTime(
            "loadPresetFromFile", [&] { return load(file), true; }, std::chrono::seconds(1));
        EXPECT_EQ(allBits(), before) << damaged[k].substr(0, 80);
        EXPECT_EQ(processor->presetName.get(), "Init");

        // A program change with no window open: the audio thread reads the file at the next block start.
        rescan();
        // The damaged file is the only one in the folder, so it is preset 0.
        ASSERT_EQ(processor->presetManager.presetNames, juce::StringArray("Damaged " + juce::String((int)k)));
        juce::MidiBuffer midi;
        // Program change 0 on channel 1 at sample 0 asks for preset 0; the second block makes sure
        // any pending request has been served.
        midi.addEvent(juce::MidiMessage::programChange(1, 0), 0);
        finishesInTime(
            "a program change", [&] { return runBlock(midi), runBlock(), true; }, std::chrono::seconds(1));
        EXPECT_FALSE(processor->loadByIndexRequest);
        EXPECT_EQ(allBits(), before);
        // Deleting the file keeps the next pass's list down to its own single damaged file.
        ASSERT_TRUE(file.deleteFile());
    }
}

TEST_F(PresetTest, APresetNamedInAnyScriptLoadsWithOrWithoutAByteOrderMark)
{
    const std::string name = "Caf\xc3\xa9 \xe2\x98\x83 \xf0\x9d\x84\x9e";
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VOLKARIS_PRESET PresetName=\"" +
                             name + "\" Dry_Wet=\"0.75\"/>\n";
    // The second copy starts with the UTF-8 byte order mark, and both copies must load the same
    // name and value.
    for (const auto& bytes : {text, "\xef\xbb\xbf" + text})
    {
        // Dry_Wet is reset on every pass, so the second load must set it again.
        processor->setParameter(18, 0.25f);
        const auto file = folder().getChildFile("named.vxp");
        ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
        load(file);
        EXPECT_EQ(processor->presetName.get(), juce::String::fromUTF8(name.data(), (int)name.size()));
        EXPECT_EQ(processor->getParameter(18), 0.75f);
    }
}

TEST_F(PresetTest, ANameUpToTheBoundLoadsAndTheStateThenWrittenRestoresWhole)
{
    // Names of 1,024 bytes: quotes the writer turns into six bytes each, apostrophes it writes as they
    // are and a guard could take for names, and characters it writes as references.
    const std::string apostrophes = []
    {
        // Repeats n0=', n1=' and so on, cut to exactly 1024 bytes.
        std::string text;
        for (int i = 0; text.size() < 1024; ++i)
            text += "n" + std::to_string(i) + "='";
        return text.substr(0, 1024);
    }();
    // The 9-byte pattern fills 1022 bytes as 113 whole copies plus 5 bytes, so no two-byte
    // character is split. One final two-byte character then brings the name to 1024 bytes.
    std::string mixed;
    while (mixed.size() < 1022)
        mixed += "\"'<>&\xc3\xa9\x01\t";
    mixed = mixed.substr(0, 1022) + "\xc3\xa9";

    // The three names are: 1024 double quotes inside single quotes, the apostrophe text inside
    // double quotes, and the mixed text with &, the quote, <, control character 1 and tab escaped.
    // The > character is left as it is.
    const std::pair<std::string, std::string> presets[] = {
        {"'" + std::string(1024, '"') + "'", std::string(1024, '"')},
        {"\"" + apostrophes + "\"", apostrophes},
        {"\"" +
             juce::String(mixed)
                 .replace("&", "&amp;")
                 .replace("\"", "&quot;")
                 .replace("<", "&lt;")
                 .replace("\x01", "&#1;")
                 .replace("\t", "&#9;")
                 .toStdString() +
             "\"",
         mixed}};
    for (const auto& [value, name] : presets)
    {
        ASSERT_EQ(name.size(), 1024u);
        setEvery(0.25f);
        // A binding on parameter 9 checks that the host state carries bindings the preset never
        // touched.
        processor->params.getUnchecked(9)->midiCC = 33;
        load(writePreset("long.vxp", "<VOLKARIS_PRESET PresetName=" +
                                         juce::String::fromUTF8(value.data(), (int)value.size()) +
                                         " Dry_Wet=\"0.75\"/>"));
        const auto expected = juce::String::fromUTF8(name.data(), (int)name.size());
        ASSERT_EQ(processor->presetName.get(), expected) << name.substr(0, 40);
        ASSERT_EQ(processor->getParameter(18), 0.75f);

        // The state written after the load must restore the 1024-byte name, every value and every
        // binding into a fresh processor.
        const auto state = saveState();
        auto restored = makeProcessor();
        restored->setStateInformation(state.getData(), (int)state.getSize());
        EXPECT_EQ(restored->presetName.get(), expected);
        for (int i = 0; i < numParameters; ++i)
        {
            EXPECT_EQ(bits(restored->getParameter(i)), bits(processor->getParameter(i))) << "index " << i;
            EXPECT_EQ(restored->params.getUnchecked(i)->midiCC, processor->params.getUnchecked(i)->midiCC);
        }
    }

    // A longer name, in a preset or a host state, costs its end and nothing else: the name kept is its
    // longest beginning of whole characters within 1,024 bytes, every value and binding is taken, and the
    // state then written restores whole again.
    const auto euro = juce::String::fromUTF8("\xe2\x82\xac");
    // 1100 one-byte characters, of which the kept name is the first 1024.
    const auto quotes = juce::String::repeatedString("\"a", 500) + juce::String::repeatedString("b", 100);
    // 666 three-byte characters take 1998 bytes. 341 of them, 1023 bytes, are the most whole
    // characters within 1024, since 342 would need 1026.
    const std::pair<juce::String, juce::String> longNames[] = {
        {juce::String::repeatedString("n", 1025), juce::String::repeatedString("n", 1024)},
        {juce::String::repeatedString(euro, 666), juce::String::repeatedString(euro, 341)},
        {quotes, quotes.substring(0, 1024)}};
    for (const auto& [name, kept] : longNames)
    {
        for (int i = 0; i < numParameters; ++i)
        {
            // Values (i % 100) / 128 are exact in binary, so 99 gives 0.7734375, and bindings wrap
            // at 128.
            processor->setParameter(i, (float)(i % 100) / 128.0f);
            processor->params.getUnchecked(i)->midiCC = i % 128;
        }
        processor->presetName.set(name);
        const auto state = saveState();
        const auto values = allBits();
        // The same over-long name goes into a preset file here and, through saveState above, into
        // a host state.
        ASSERT_TRUE(processor->writePresetFile(folder().getChildFile("longer.vxp"), name));

        setEvery(0.25f);
        load(folder().getChildFile("longer.vxp"));
        EXPECT_EQ(processor->presetName.get(), kept) << name.substring(0, 20);
        EXPECT_EQ(allBits(), values);

        // The state is restored, saved, restored again and saved again. The second and third saves
        // must match, showing that a name already trimmed passes through unchanged.
        auto restored = makeProcessor();
        restored->setStateInformation(state.getData(), (int)state.getSize());
        EXPECT_EQ(restored->presetName.get(), kept);
        juce::MemoryBlock again;
        restored->getStateInformation(again);
        auto next = makeProcessor();
        next->setStateInformation(again.getData(), (int)again.getSize());
        juce::MemoryBlock third;
        next->getStateInformation(third);
        EXPECT_EQ(third, again) << "the state written with the name kept passes again";
        for (int i = 0; i < numParameters; ++i)
        {
            ASSERT_EQ(bits(next->getParameter(i)), values[(size_t)i]) << "index " << i;
            ASSERT_EQ(next->params.getUnchecked(i)->midiCC, i % 128) << "index " << i;
        }
    }
}

TEST_F(PresetTest, EveryNameThePluginWritesReadsBack)
{
    // What a pasted text or an ill-formed file name can put in a name: noncharacters, lone surrogates and
    // values above U+10FFFF, which the framework writes as references the XML character set leaves out.
    for (const juce::juce_wchar odd :
         {0xffff, 0xfffe, 0xd800, 0xdfff, 0x1fffff, 0x110000, 0x200000, 0x3fffff, 0x1})
    {
        // Each odd character sits between ordinary text, so the reader must keep both of its
        // neighbours.
        const auto name = "Pad " + juce::String::charToString(odd) + " 2";
        setEvery(0.25f);
        processor->setParameter(18, 0.75f);
        const auto values = allBits();
        // After the save, the values are overwritten with 0.5 and the name is changed, so the load
        // must bring both back.
        ASSERT_TRUE(processor->writePresetFile(folder().getChildFile("odd.vxp"), name));

        setEvery(0.5f);
        processor->presetName.set("Other");
        load(folder().getChildFile("odd.vxp"));
        EXPECT_EQ(processor->presetName.get(), name) << "U+" << juce::String::toHexString((int)odd);
        EXPECT_EQ(allBits(), values);
    }

    // Files that earlier versions wrote with such names.
    for (const auto& [reference, odd] : {std::pair<const char*, juce::juce_wchar>{"&#65535;", 0xffff},
                                         {"&#55296;", 0xd800},
                                         {"&#2097151;", 0x1fffff},
                                         {"&#x1FFFFF;", 0x1fffff}})
    {
        processor->setParameter(18, 0.25f);
        // Hand-written files carrying the reference in decimal or hexadecimal form load with the
        // same character and still set Dry_Wet.
        load(writePreset("earlier.vxp", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VOLKARIS_PRESET "
                                        "PresetName=\"a" +
                                            juce::String(reference) + "b\" Dry_Wet=\"0.75\"/>\r\n"));
        EXPECT_EQ(processor->presetName.get(), "a" + juce::String::charToString(odd) + "b") << reference;
        EXPECT_EQ(processor->getParameter(18), 0.75f) << reference;
    }
}
