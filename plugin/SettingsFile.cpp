#include "plugin/PluginProcessor.h"
#include "torva/torva_juce_xml.h"

// The global settings file keeps every parameter's MIDI binding between instances: read when an instance
// is created, written back when it is destroyed if any binding differs from what it read, so a new
// instance starts with the bindings of the last instance that changed one.

namespace
{
/** The root the framework's settings reader asks for, in lower case. */
constexpr std::string_view settingsRootTag = "properties";

juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Quorvel";
    options.folderName = "Tarnwickmodula";
    options.osxLibrarySubFolder = "Application Support";
    options.filenameSuffix = ".prefs";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 3000;
    options.ignoreCaseOfKeyNames = false;
    options.commonToAllUsers = false;
    options.doNotSave = false;
    options.processLock = nullptr;
    return options;
}

/** On macOS the framework's own place: ~/Library/Application Support/Tarnwickmodula/Quorvel.prefs. Elsewhere
    the framework would put a visible maker folder straight into the home folder; the user's configuration
    folder (~/.config) holds it instead, beside the log file. */
juce::File settingsLocation(const juce::PropertiesFile::Options& options)
{
#if JUCE_MAC
    return options.getDefaultFile();
#else
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile(options.folderName)
        .getChildFile(options.applicationName + options.filenameSuffix);
#endif
}

/** The settings as the framework reads them from the file, unless the file is not one the guard passes. A
    refused file counts as a missing one, but the bindings in it are the user's: it is moved aside whole,
    over any file refused before, so that the properties start empty and the destructor writes a sound file
    in its place. A file that cannot be moved is neither read nor written. */
std::unique_ptr<juce::PropertiesFile> openSoundSettings(const juce::File& location,
                                                        const juce::PropertiesFile::Options& options)
{
    if (torvaLib::isSafeXmlFile(location, settingsRootTag))
        return std::make_unique<juce::PropertiesFile>(location, options);

    if (!location.moveFileTo(QuorvelAudioProcessor::refusedSettingsFile(location)))
        return std::make_unique<juce::PropertiesFile>(juce::File(), options);
    return std::make_unique<juce::PropertiesFile>(location, options);
}
} // namespace

juce::File QuorvelAudioProcessor::refusedSettingsFile(const juce::File& settings)
{
    return settings.getSiblingFile(settings.getFileName() + ".refused");
}

void QuorvelAudioProcessor::openSettingsFile()
{
    const auto options = settingsOptions();
    settingsFile = openSoundSettings(settingsLocation(options), options);

    for (auto* p : params)
    {
        const auto key = bindingKey(*p);
        p->midiCC =
            settingsFile->containsKey(key) ? torvaLib::readStoredBinding(settingsFile->getValue(key)) : -1;
    }
}

void QuorvelAudioProcessor::writeSettingsFile()
{
    if (settingsFile == nullptr)
        return;

    // The property set marks itself changed only when a value differs from what it holds.
    juce::StringArray keys;
    for (auto* p : params)
    {
        keys.add(bindingKey(*p));
        settingsFile->setValue(keys.strings.getLast(), p->midiCC.load());
    }

    // A file that is written holds only these keys: anything else it was read with would be carried into
    // every later file, which could then grow past what the next instance reads. The framework's writer
    // also parses every value again to keep those that look like XML as elements; a binding's number
    // never does.
    if (settingsFile->needsToBeSaved())
    {
        auto& properties = settingsFile->getAllProperties();
        for (int i = properties.size(); --i >= 0;)
            if (!keys.contains(properties.getAllKeys()[i]))
                properties.remove(i);
        settingsFile->saveIfNeeded();
    }
    settingsFile.reset();
}
