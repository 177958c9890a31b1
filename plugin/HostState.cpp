/*
 * The patch is saved as XML wrapped in the framework's binary envelope and restored from it. The
 * restore checks the envelope and parses the text, then matches each attribute to a parameter
 * value or a MIDI binding through the sorted name table. Every parameter is then set, using its
 * default when its attribute is absent.
 */
#include "plugin/PluginProcessor.h"
#include "torva/torva_juce_xml.h"

#include <algorithm>

// The host saves and restores the whole patch as one VOLKARIS_STATE element: the preset name, then every
// parameter's normalised value and MIDI binding, in index order.

namespace
{
const juce::Identifier stateTag{"VOLKARIS_STATE"};
} // namespace

void QuorvelAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    juce::XmlElement state(stateTag);
    state.setAttribute("PresetName", presetName.get());
    for (int i = 0; i < numParameters; ++i)
    {
        const auto& p = *params.getUnchecked(i);
        state.setAttribute(p.name, (double)getParameter(i));
        state.setAttribute(bindingKey(p), p.midiCC.load());
    }

    destData.reset();
    // Writes the envelope of magic, length and text that setStateInformation checks.
    copyXmlToBinary(state, destData);
}

void QuorvelAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    // The framework's envelope: magic, length, then the XML text (the length may overstate what is there).
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt(data) != 0x21324356)
        return;
    // The length sits in bytes 4 to 7; below 1 means there is no text to parse.
    const auto length = (int)juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4));
    if (length < 1)
        return;

    // Only bytes that are really present are parsed: a stated length of 500 with 300 bytes after
    // the header parses 300.
    const auto state = torvaLib::parseCompleteXml(static_cast<const char*>(data) + 8,
                                                  (size_t)juce::jmin(sizeInBytes - 8, length));
    if (state == nullptr || !state->getTagName().equalsIgnoreCase(stateTag.toString()))
        return;
    const auto stored = findStoredAttributes(*state);
    for (int i = 0; i < numParameters; ++i)
    {
        setStoredParameter(stored.values[(size_t)i], i);

        const auto* binding = stored.bindings[(size_t)i];
        params.getUnchecked(i)->midiCC = binding != nullptr ? torvaLib::readStoredBinding(*binding) : -1;
    }

    presetName.set(storedPresetName(*state));
}

QuorvelAudioProcessor::StoredAttributes
QuorvelAudioProcessor::findStoredAttributes(const juce::XmlElement& stored) const
{
    StoredAttributes found;
    for (int a = 0, numAttributes = stored.getNumAttributes(); a < numAttributes; ++a)
    {
        const auto& name = stored.getAttributeName(a);
        // Binary search works because the constructor sorts storedNames by name.
        const auto entry = std::lower_bound(storedNames.begin(), storedNames.end(), name,
                                            [](const auto& e, const juce::String& n) { return e.first < n; });
        if (entry == storedNames.end() || entry->first != name)
            continue;

        const auto index = (size_t)(entry->second % numParameters);
        // A second below numParameters is a value and one above it a binding: with 68 parameters,
        // 71 is parameter 3's binding. For duplicate attributes only the first is kept.
        auto& text = entry->second < numParameters ? found.values[index] : found.bindings[index];
        if (text == nullptr)
            text = &stored.getAttributeValue(a);
    }
    return found;
}

void QuorvelAudioProcessor::setStoredParameter(const juce::String* stored, int index)
{
    const auto& p = *params.getUnchecked(index);
    const double value = stored != nullptr ? torvaLib::readStoredValue(*stored) : p.defaultNormalised;
    const auto narrowed = (float)value;
    // A value outside 0..1, or NaN, leaves the parameter as it was.
    if (narrowed >= 0.0f && narrowed <= 1.0f)
        setParameterNotifyingHost(index, narrowed);
}
