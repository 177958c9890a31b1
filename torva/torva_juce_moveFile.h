#pragma once

#include <juce_core/juce_core.h>

namespace torvaLib
{

/** What a move that may replace nothing came to. */
enum class MoveOutcome
{
    moved,       ///< the file is at its new name and gone from its old one
    targetTaken, ///< something (a file, a folder, a link) has the new name; nothing changed
    sourceGone,  ///< nothing has the old name any more; nothing changed
    failed       ///< the system refused for another reason; nothing changed, or the file has both names
};

/** Renames a file within its file system so that whatever already has the new name, even when it appears
    at that very moment, is never replaced: the check and the rename are one step of the system's. Where the
    file system refuses that step, moveFileByLinking is taken instead. A link is moved as a link. Any thread;
    it blocks while the disk works. */
MoveOutcome moveFileWithoutReplacing(const juce::File& from, const juce::File& to);

/** The same move as a new name made for the file (which fails on a name already taken) and then the old
    name removed, for file systems that cannot rename without replacing. The old name is removed only while
    it still names the file that was linked: when another process has put a new file there meanwhile, that
    file stays, and the move counts as made. */
MoveOutcome moveFileByLinking(const juce::File& from, const juce::File& to);

} // namespace torvaLib
