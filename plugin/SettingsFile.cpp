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

/** Properties that are neither read from a file nor ever written to one. */
std::unique_ptr<juce::PropertiesFile> unsavedSettings(const juce::PropertiesFile::Options& options)
{
    return std::make_unique<juce::PropertiesFile>(juce::File(), options);
}

/** The settings as the framework reads them from a file the guard passed, or that is missing. Should its
    reading fail all the same (the file changed in between, the disk failed), nothing is read and nothing
    written: the file it could not read would otherwise be written over. */
std::unique_ptr<juce::PropertiesFile> readSettings(const juce::File& location,
                                                   const juce::PropertiesFile::Options& options)
{
    auto settings = std::make_unique<juce::PropertiesFile>(location, options);
    return settings->isValidFile() ? std::move(settings) : unsavedSettings(options);
}

/** The settings as the framework reads them from the file, unless the file is not one the guard passes.
    The bindings in a file are the user's, so a file is never written over unread: one that cannot be read
    is left alone, and one the guard refuses is moved aside whole under a name nothing has yet, so that the
    properties start empty and the destructor writes a sound file in its place. A file that is neither read
    nor moved is not written either. After a move, or when another instance moved the file first, the place
    is looked at again, since that instance may have written its own file there since; only files that
    keep arriving refused outlast the few looks. */
std::unique_ptr<juce::PropertiesFile> openSoundSettings(const juce::File& location,
                                                        const juce::PropertiesFile::Options& options)
{
    constexpr int maxLooks = 4;
    for (int look = 0; look < maxLooks; ++look)
    {
        switch (torvaLib::stateOfXmlFile(location, settingsRootTag))
        {
        case torvaLib::XmlFileState::missing:
        case torvaLib::XmlFileState::safe:
            return readSettings(location, options);
        case torvaLib::XmlFileState::unreadable:
            return unsavedSettings(options);
        case torvaLib::XmlFileState::refused:
            if (QuorvelAudioProcessor::keepRefusedSettings(location) == torvaLib::MoveOutcome::failed)
                return unsavedSettings(options);
            break;
        }
    }
    return unsavedSettings(options);
}
} // namespace

juce::File QuorvelAudioProcessor::refusedSettingsFile(const juce::File& settings, int number)
{
    const auto name = settings.getFileName() + ".refused";
    return settings.getSiblingFile(number <= 1 ? name : name + "-" + juce::String(number));
}

torvaLib::MoveOutcome QuorvelAudioProcessor::keepRefusedSettings(const juce::File& settings)
{
    for (int number = 1; number <= maxRefusedSettingsCopies; ++number)
    {
        const auto outcome =
            torvaLib::moveFileWithoutReplacing(settings, refusedSettingsFile(settings, number));
        if (outcome != torvaLib::MoveOutcome::targetTaken)
            return outcome;
    }
    return torvaLib::MoveOutcome::failed;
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
