/*
 * Moves a file to a new name without ever replacing whatever already has that name.
 * moveFileWithoutReplacing first asks the system for an exclusive rename. Where the file system
 * lacks that flag, it falls back to moveFileByLinking, which links the new name and then unlinks
 * the old one. Both map errno onto the same MoveOutcome values.
 */
#include "torva/torva_juce_moveFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvaLib
{
namespace
{
MoveOutcome outcomeOf(int error)
{
    switch (error)
    {
    case EEXIST:
    // ENOTEMPTY is what a rename onto a folder that still holds entries reports, so it also means
    // the name is taken.
    case ENOTEMPTY:
        return MoveOutcome::targetTaken;
    case ENOENT:
        return MoveOutcome::sourceGone;
    default:
        return MoveOutcome::failed;
    }
}

bool sameEntry(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
} // namespace

MoveOutcome moveFileWithoutReplacing(const juce::File& from, const juce::File& to)
{
    const auto* source = from.getFullPathName().toRawUTF8();
    const auto* target = to.getFullPathName().toRawUTF8();
#if JUCE_MAC
    if (::renamex_np(source, target, RENAME_EXCL) == 0)
        return MoveOutcome::moved;
    if (errno != ENOTSUP)
        return outcomeOf(errno);
#else
    if (::renameat2(AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE) == 0)
        return MoveOutcome::moved;
    // A file system without the flag says EINVAL; a kernel without the call, ENOSYS.
    if (errno != EINVAL && errno != ENOSYS)
        return outcomeOf(errno);
#endif
    return moveFileByLinking(from, to);
}

MoveOutcome moveFileByLinking(const juce::File& from, const juce::File& to)
{
    const auto* source = from.getFullPathName().toRawUTF8();
    const auto* target = to.getFullPathName().toRawUTF8();

    // linkat without AT_SYMLINK_FOLLOW links a link itself, as a rename moves it.
    if (::linkat(AT_FDCWD, source, AT_FDCWD, target, 0) != 0)
        return outcomeOf(errno);

    struct stat linked, now;
    if (::lstat(target, &linked) != 0)
        return MoveOutcome::failed;
    // sameEntry compares device and inode to tell whether the old name still names the linked
    // file; a failed lstat means the old name is gone, and that also counts as moved.
    if (::lstat(source, &now) != 0 || !sameEntry(now, linked))
        return MoveOutcome::moved;
    if (::unlink(source) != 0 && errno != ENOENT)
        return MoveOutcome::failed;
    return MoveOutcome::moved;
}

} // namespace torvaLib
