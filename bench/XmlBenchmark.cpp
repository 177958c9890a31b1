// Time to take in a stored text, guard, parse and reading of values together, through the calls that take
// them in: a host state, a preset file (what a program change reads on the audio thread) and the settings
// file. For each, what this system writes and the slowest shapes the guard passes, at its bounds; and the
// texts that took the parser longest before the guard recognised only what this system reads.
#include "ScratchHome.h"
#include "plugin/PluginProcessor.h"
#include "torva/torva_juce_xml.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{

constexpr int numParameters = QuorvelAudioProcessor::numParameters;

std::string repeated(const std::string& part, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += part;
    return result;
}

std::unique_ptr<QuorvelAudioProcessor> makeProcessor()
{
    return std::unique_ptr<QuorvelAudioProcessor>(dynamic_cast<QuorvelAudioProcessor*>(createPluginFilter()));
}

/** The root element with a preset name and every parameter's value, as this system writes it. */
std::string patchElement(QuorvelAudioProcessor& p, const std::string& tag, const std::string& name,
                         const std::string& more = {})
{
    std::string text = "<" + tag + " PresetName=\"" + name + "\"";
    for (int i = 0; i < numParameters; ++i)
        text += " " + p.getParameterName(i).toStdString() + "=\"0.5\"";
    return text + more + "/>";
}

/** One value of 8 KB whose 1,024 references each stand between runs of plain text: the parser copies the
    whole value so far for every run and every reference. */
std::string interleavedReferences()
{
    return " x=\"" + repeated("abcd&lt;", 1024) + "\"";
}

/** 320 attributes, none of them a parameter's, each named like one and 32 bytes long: every lookup of a
    parameter walks all of them and compares each far into its name. */
std::string foreignAttributes(QuorvelAudioProcessor& p)
{
    std::string text = "<VOLKARIS_STATE";
    for (int i = 0; i < torvaLib::maxXmlAttributes; ++i)
    {
        auto name = p.getParameterName(i % numParameters).toStdString() + "CC" + std::to_string(i);
        text += " " + name + std::string(torvaLib::maxXmlNameBytes - name.size(), 'x') + "=\"0\"";
    }
    return text + "/>";
}

std::string declared(const std::string& element)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + element;
}

/** States: the text, wrapped as the framework wraps it. */
std::string stateText(QuorvelAudioProcessor& p, int shape)
{
    switch (shape)
    {
    case 1:
        return declared(patchElement(p, "VOLKARIS_STATE", repeated("&quot;", 1024)));
    case 2:
        return declared(patchElement(p, "VOLKARIS_STATE", "Name", interleavedReferences()));
    case 3:
        return declared(foreignAttributes(p));
    case 4:
        return declared("<VOLKARIS_STATE PresetName=\"" + repeated("&#;", 16000) + "\"/>");
    case 5:
        return declared("<VOLKARIS_STATE " + repeated("a=''", 16000) + "/>");
    default:
        break;
    }
    juce::MemoryBlock written;
    p.getStateInformation(written);
    return std::string(static_cast<const char*>(written.getData()) + 8, written.getSize() - 9);
}

const char* const stateShapes[] = {"as written",
                                   "longest name, all quotes",
                                   "references between runs",
                                   "320 foreign attributes",
                                   "refused: 16,000 empty references",
                                   "refused: 16,000 empty attributes"};

void takeState(benchmark::State& state)
{
    const auto shape = (int)state.range(0);
    state.SetLabel(stateShapes[shape]);
    auto processor = makeProcessor();
    const auto text = stateText(*processor, shape);

    juce::MemoryBlock block;
    juce::MemoryOutputStream out(block, false);
    out.writeInt(0x21324356);
    out.writeInt((int)text.size());
    out.write(text.data(), text.size());
    out.writeByte(0);
    out.flush();

    for (auto _ : state)
        processor->setStateInformation(block.getData(), (int)block.getSize());
}

void takePreset(benchmark::State& state)
{
    const auto shape = (int)state.range(0);
    state.SetLabel(shape == 0 ? "as written" : "references between runs");
    auto processor = makeProcessor();
    const auto file = juce::File(processor->presetManager.productFolder).getChildFile("Bench.vxp");
    if (shape == 0)
        processor->writePresetFile(file, "Bench");
    else
        file.replaceWithText(
            declared(patchElement(*processor, "VOLKARIS_PRESET", "Bench", interleavedReferences())));

    for (auto _ : state)
        processor->applyPresetFile(file.getFullPathName());
    file.deleteFile();
}

/** 159 keys that are the same but for their last three characters, so that each comparison of two of
    them runs to their ends, with the longest common beginning the guard passes: in ASCII, or in four-byte
    characters, each of which the framework decodes. */
std::string longKeys(const std::string& character)
{
    // From the longest beginning whose keys fit the size bound at all.
    const auto numKeys = (size_t)torvaLib::maxXmlElements - 1;
    for (auto length = (int)(torvaLib::maxSafeXmlBytes / (numKeys * character.size()));; --length)
    {
        std::string text;
        for (size_t i = 0; i < numKeys; ++i)
            text +=
                "<VALUE name=\"" + repeated(character, length) + std::to_string(100 + i) + "\" val=\"7\"/>\n";
        const auto document = "<PROPERTIES>" + text + "</PROPERTIES>";
        if (torvaLib::isSafeXmlText(document.data(), document.size(), torvaLib::XmlLayout::rootWithChildren))
            return text;
    }
}

const char* const settingsShapes[] = {"as written", "159 keys, 27 of them foreign", "159 long keys, ASCII",
                                      "159 long keys, 4-byte characters"};

/** The settings file as an instance reads it when it is created: the guard, the framework's reader and a
    lookup of every binding. */
void takeSettings(benchmark::State& state)
{
    const auto shape = (int)state.range(0);
    state.SetLabel(settingsShapes[shape]);
    auto processor = makeProcessor();
    juce::StringArray keys;
    for (int i = 0; i < numParameters; ++i)
        keys.add(processor->getParameterName(i) + "CC");

    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n";
    if (shape < 2)
        for (const auto& key : keys)
            text += "  <VALUE name=\"" + key.toStdString() + "\" val=\"-1\"/>\n";
    if (shape == 1)
        for (int i = numParameters; i < torvaLib::maxXmlElements - 1; ++i)
            text += "  <VALUE name=\"" + keys[i % numParameters].toStdString() + std::to_string(i) +
                    "\" val=\"7\"/>\n";
    if (shape >= 2)
        text += longKeys(shape == 2 ? "x" : "\xf0\x9f\x98\x80");
    text += "</PROPERTIES>\n";
    const auto file = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("bench.prefs");
    file.replaceWithText(text);

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 3000;
    options.ignoreCaseOfKeyNames = false;
    for (auto _ : state)
    {
        int bound = 0;
        if (torvaLib::stateOfXmlFile(file, "properties") != torvaLib::XmlFileState::safe)
            state.SkipWithError("the guard refused the file");
        else
        {
            juce::PropertiesFile settings(file, options);
            for (const auto& key : keys)
                bound += settings.containsKey(key) ? torvaLib::readStoredBinding(settings.getValue(key)) : -1;
        }
        benchmark::DoNotOptimize(bound);
    }
    file.deleteFile();
}

} // namespace

BENCHMARK(takeState)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(takePreset)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(takeSettings)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return runBenchmarksInScratchHome(argc, argv);
}
