/*
 * Every call a wrapper makes on this parameter is passed to the processor's index-based call for
 * its table index, so host and processor read and write one stored value. Names and value texts
 * are cut to the length the wrapper allows.
 */
#include "plugin/HostParameter.h"

#include "plugin/PluginProcessor.h"

// The identifier also serves as the base's name, with a version hint of 1.
HostParameter::HostParameter(QuorvelAudioProcessor& owner, int tableIndex, const juce::String& parameterId,
                             float normalisedDefault)
    : juce::AudioProcessorParameterWithID(juce::ParameterID(parameterId, 1), parameterId), processor(owner),
      index(tableIndex), defaultValue(normalisedDefault)
{
}

float HostParameter::getValue() const
{
    return processor.getParameter(index);
}

void HostParameter::setValue(float newValue)
{
    processor.setParameter(index, newValue);
}

juce::String HostParameter::getName(int maximumStringLength) const
{
    return processor.getParameterName(index).substring(0, maximumStringLength);
}

juce::String HostParameter::getText(float value, int maximumStringLength) const
{
    return processor.getParameterTextForValue(index, value).substring(0, maximumStringLength);
}

float HostParameter::getValueForText(const juce::String& text) const
{
    return processor.getParameterValueForText(index, text);
}
