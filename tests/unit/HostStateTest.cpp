// The host state: the VOLKARIS_STATE element in the framework's binary envelope, and every rule for
// reading it back, including state blobs that must change nothing.
#include "ProcessorFixture.h"

namespace
{

/** The framework's envelope around these bytes as they are, valid UTF-8 or not. */
juce::MemoryBlock envelopeOfBytes(const std::string& xmlBytes)
{
    // The header is written with a zero length first, because the length is only known once the
    // text and its closing zero byte are in the block. The bytes are copied as given, so tests can
    // feed text that is not valid UTF-8.
    juce::MemoryBlock block;
    juce::MemoryOutputStream out(block, false);
    // writeInt stores little-endian, so these four bytes land in the order the save test checks at
    // the start of a blob.
    out.writeInt(0x21324356);
    out.writeInt(0);
    out.write(xmlBytes.data(), xmlBytes.size());
    out.writeByte(0);
    // The flush trims the block to the bytes actually written; reading getSize before it could
    // count spare capacity and spoil the length.
    out.flush();
    // Patches the second 32-bit word with the text length, which is the total size minus the 8
    // header bytes and the trailing zero. For example, 2 bytes of text give an 11-byte block and a
    // length of 2.
    static_cast<std::uint32_t*>(block.getData())[1] = (std::uint32_t)block.getSize() - 9;
    return block;
}

juce::MemoryBlock envelope(const juce::String& xmlText)
{
    // toStdString yields the text's UTF-8 bytes, so this overload is for well-formed text only.
    return envelopeOfBytes(xmlText.toStdString());
}

} // namespace

class HostStateTest : public ProcessorTest
{
protected:
    // Feeds a blob the way a host does, with its size narrowed to int.
    void load(const juce::MemoryBlock& block)
    {
        processor->setStateInformation(block.getData(), (int)block.getSize());
    }

    /** Moves every parameter and binding away from its default, so a restore has something to change. */
    void changeEverything()
    {
        // Values follow (i * 37) % 101 / 100, for example 0.37 for index 1 and 0.74 for index 2.
        // Later tests recompute the same formula to see which parameters a restore left alone.
        // Bindings are i % 128, so indices 128 to 131 wrap to 0 to 3.
        for (int i = 0; i < 132; ++i)
        {
            processor->setParameter(i, (float)((i * 37) % 101) / 100.0f);
            param(i).midiCC = i % 128;
        }
        processor->presetName.set("Changed");
    }
};

TEST_F(HostStateTest, WritesTheEnvelopeAndEveryAttributeInOrder)
{
    // Binding parameter 3 gives one binding attribute a value other than the unbound -1, which is
    // checked for parameter 0 below.
    param(3).midiCC = 21;
    const auto block = saveState();
    const auto* bytes = static_cast<const std::uint8_t*>(block.getData());
    // A block no longer than the 8 header bytes plus the closing zero holds no text at all.
    ASSERT_GT(block.getSize(), 9u);
    EXPECT_EQ(bytes[0], 0x56);
    EXPECT_EQ(bytes[1], 0x43);
    EXPECT_EQ(bytes[2], 0x32);
    EXPECT_EQ(bytes[3], 0x21);
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes + 4), block.getSize() - 9);
    EXPECT_EQ(bytes[block.getSize() - 1], 0);

    const juce::String text(juce::CharPointer_UTF8((const char*)bytes + 8), block.getSize() - 9);
    // The whole element is expected on a single line, with no line breaks anywhere.
    EXPECT_FALSE(text.containsChar('\n'));
    const auto xml = juce::parseXML(text);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "VOLKARIS_STATE");
    // 265 is the name plus a value and a binding for each of 132 parameters; the loop checks that
    // they alternate in parameter order.
    ASSERT_EQ(xml->getNumAttributes(), 265);
    EXPECT_EQ(xml->getAttributeName(0), "PresetName");
    EXPECT_EQ(xml->getAttributeValue(0), "Init");
    for (int i = 0; i < 132; ++i)
    {
        EXPECT_EQ(xml->getAttributeName(1 + 2 * i), processor->getParameterName(i));
        EXPECT_EQ(xml->getAttributeName(2 + 2 * i), processor->getParameterName(i) + "CC");
    }
    EXPECT_EQ(xml->getStringAttribute("Buffer2_SizeCC"), "21");
    EXPECT_EQ(xml->getStringAttribute("Buffer1_SizeCC"), "-1");
}

TEST_F(HostStateTest, RoundTripRestoresEveryValueBindingAndTheName)
{
    changeEverything();
    // This blob is the reference both for the restored values and, at the end, for a
    // byte-identical second save.
    const auto saved = saveState();

    auto fresh = makeProcessor();
    fresh->setStateInformation(saved.getData(), (int)saved.getSize());
    for (int i = 0; i < 132; ++i)
    {
        EXPECT_EQ(bits(fresh->getParameter(i)), bits(processor->getParameter(i))) << "index " << i;
        EXPECT_EQ(fresh->params[i]->midiCC, i % 128);
    }
    EXPECT_EQ(fresh->presetName.get(), "Changed");

    juce::MemoryBlock again;
    fresh->getStateInformation(again);
    EXPECT_EQ(again, saved);
}

TEST_F(HostStateTest, MalformedBlobsChangeNothing)
{
    changeEverything();
    const auto before = saveState();

    // Each variant damages one field of a valid blob: the magic, the length as 0 or negative, or
    // the first text byte. The last one cuts the text at 40 bytes, only 32 past the header and
    // still inside the element.
    auto wrongMagic = before;
    static_cast<char*>(wrongMagic.getData())[0] = 'X';
    auto zeroLength = before;
    static_cast<std::uint32_t*>(zeroLength.getData())[1] = 0;
    auto negativeLength = before;
    static_cast<std::int32_t*>(negativeLength.getData())[1] = -5;
    auto leadingZero = before;
    static_cast<char*>(leadingZero.getData())[8] = 0;
    juce::MemoryBlock truncated(before.getData(), 40);

    // The list also holds an empty blob, a header alone, the preset tag, an unclosed element,
    // non-XML text in a valid envelope and bytes with no envelope.
    const juce::MemoryBlock blobs[] = {juce::MemoryBlock(),
                                       juce::MemoryBlock(before.getData(), 8),
                                       wrongMagic,
                                       zeroLength,
                                       negativeLength,
                                       leadingZero,
                                       truncated,
                                       envelope("<VOLKARIS_PRESET PresetName=\"x\" Buffer1_Size=\"0.5\"/>"),
                                       envelope("<VOLKARIS_STATE PresetName=\"x\" Buffer1_Size=\"0.5\""),
                                       envelope("not xml at all"),
                                       juce::MemoryBlock("garbage garbage garbage garbage", 31)};
    for (const auto& blob : blobs)
    {
        load(blob);
        EXPECT_EQ(saveState(), before);
    }
    // A null pointer with a nonzero size must be refused rather than read.
    processor->setStateInformation(nullptr, 100);
    EXPECT_EQ(saveState(), before);
}

TEST_F(HostStateTest, MissingAndOddAttributesFollowTheReadingRules)
{
    changeEverything();
    // The tag is in lower case and is still accepted. The attributes cover unparsable text,
    // out-of-range numbers, a huge binding and extreme exponents, and several parameters have no
    // attribute at all.
    load(envelope("<volkaris_state Buffer1_Size=\"abc\" Buffer1_SizeCC=\"abc\" Buffer1_Repeats=\"1.5\" "
                  "Buffer1_Ratio=\"-0.2\" Buffer2_Size=\"0.25\" Buffer2_SizeCC=\"200\" "
                  "Buffer2_RepeatsCC=\"99999999999999\" Filter1_Morph=\"nan\" Filter1_Cutoff=\"1e400\" "
                  "Filter1_Resonance=\"5e-4294967296\" Filter2_Morph=\"1e2147483648\" "
                  "Filter2_Cutoff=\"0.00000000000000000000000000025e27\"/>"));

    EXPECT_EQ(processor->getParameter(0), 0.0f); // no number reads as 0
    EXPECT_EQ(param(0).midiCC, 0);
    EXPECT_EQ(processor->getParameter(1), (float)((1 * 37) % 101) / 100.0f); // 1.5 is refused
    EXPECT_EQ(processor->getParameter(2), (float)((2 * 37) % 101) / 100.0f); // -0.2 is refused
    EXPECT_EQ(processor->getParameter(3), 0.25f);
    // A binding of 200 is kept as written rather than limited to the MIDI range, while one too
    // large for int saturates at int's maximum.
    EXPECT_EQ(param(3).midiCC, 200);
    EXPECT_EQ(param(4).midiCC, std::numeric_limits<int>::max());
    EXPECT_EQ(processor->getParameter(6), (float)((6 * 37) % 101) / 100.0f);
    EXPECT_EQ(processor->getParameter(7), (float)((7 * 37) % 101) / 100.0f);
    // Exponents are read whole, however long: far below the range is 0, far above it out of range.
    EXPECT_EQ(bits(processor->getParameter(8)), 0u);
    EXPECT_EQ(processor->getParameter(9), (float)((9 * 37) % 101) / 100.0f);
    // 0.00000000000000000000000000025e27 is exactly 0.25 once the exponent is applied, so the
    // digits and the exponent must be combined as one number.
    EXPECT_EQ(processor->getParameter(10), 0.25f);

    // Absent values take their defaults, absent bindings unbind, an absent name becomes one blank.
    EXPECT_EQ(processor->getParameter(5), param(5).defaultNormalised);
    // Parameter 131 has no attribute here, so the test expects its default, which is 1.0.
    EXPECT_EQ(processor->getParameter(131), 1.0f);
    EXPECT_EQ(param(131).midiCC, -1);
    EXPECT_EQ(processor->presetName.get(), " ");
}

TEST_F(HostStateTest, AnOverstatedLengthReadsOnlyWhatIsThere)
{
    auto block = envelope("<VOLKARIS_STATE PresetName=\"Short\" Dry_Wet=\"0.25\"/>");
    // The length field claims 1 GiB, but the text still ends where the block does.
    static_cast<std::uint32_t*>(block.getData())[1] = 1u << 30;
    load(block);
    EXPECT_EQ(processor->presetName.get(), "Short");
    // Parameter 18 is the one the Dry_Wet attribute sets.
    EXPECT_EQ(processor->getParameter(18), 0.25f);
}

TEST_F(HostStateTest, DamagedTextInAValidEnvelopeChangesNothingAndNeverHangs)
{
    changeEverything();
    const auto before = saveState();

    for (const auto& text : damagedXmlTexts("VOLKARIS_STATE", "Buffer1_Size=\"0.5\" Dry_Wet=\"0.25\""))
    {
        const auto block = envelopeOfBytes(text);
        // load returns nothing, so the comma operator hands finishesInTime a true once it returns.
        // Each damaged text must be dealt with within one second.
        finishesInTime(
            "setStateInformation", [&] { return load(block), true; }, std::chrono::seconds(1));
        EXPECT_EQ(saveState(), before) << text.substr(0, 80);
    }
}

TEST_F(HostStateTest, ANameInAnyScriptRestores)
{
    // The name mixes two-, three- and four-byte UTF-8 sequences, so it covers every encoded
    // length.
    const auto name = juce::String::fromUTF8("Caf\xc3\xa9 \xe2\x98\x83 \xf0\x9d\x84\x9e");
    // An XML declaration placed before the element checks that a prologue inside the envelope is
    // accepted.
    load(envelope("<?xml version=\"1.0\" encoding=\"UTF-8\"?><VOLKARIS_STATE PresetName=\"" + name +
                  "\" Dry_Wet=\"0.25\"/>"));
    EXPECT_EQ(processor->presetName.get(), name);
    EXPECT_EQ(processor->getParameter(18), 0.25f);

    auto fresh = makeProcessor();
    const auto saved = saveState();
    fresh->setStateInformation(saved.getData(), (int)saved.getSize());
    EXPECT_EQ(fresh->presetName.get(), name);

    // Characters the framework writes as references outside XML's character set, in a state this system
    // wrote now or earlier, come back as they were, with every value and binding.
    changeEverything();
    // Noncharacters, lone surrogates and values above U+10FFFF, each doubled after an x, must
    // survive a save, a restore and a byte-identical second save.
    for (const juce::juce_wchar odd : {0xffff, 0xfffe, 0xd800, 0xdfff, 0x1fffff, 0x3fffff})
    {
        const auto oddName = "x" + juce::String::charToString(odd) + juce::String::charToString(odd);
        processor->presetName.set(oddName);
        const auto state = saveState();
        auto restored = makeProcessor();
        restored->setStateInformation(state.getData(), (int)state.getSize());
        EXPECT_EQ(restored->presetName.get(), oddName) << "U+" << juce::String::toHexString((int)odd);
        juce::MemoryBlock again;
        restored->getStateInformation(again);
        EXPECT_EQ(again, state);
    }
    // A state whose name carries these characters as decimal references restores to the same
    // characters and still sets Dry_Wet.
    load(envelope("<VOLKARIS_STATE PresetName=\"&#65535;&#55296;&#2097151;\" Dry_Wet=\"0.25\"/>"));
    EXPECT_EQ(processor->presetName.get(), juce::String::charToString(0xffff) +
                                               juce::String::charToString(0xd800) +
                                               juce::String::charToString(0x1fffff));
    EXPECT_EQ(processor->getParameter(18), 0.25f);
}
