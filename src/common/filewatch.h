#pragma once

#include <QString>

#include <memory>

// Tells a reader that keeps what it read of a file when the file may have changed, without a look
// at the file on every read: one thread of the program takes the system's notes of changes in the
// watched folders (inotify) and raises the flag of every watch they concern. It tells of another
// writer's change a moment after the change, not within the writer's own call: a value read for
// every key picture is held this way, a read that must see a change made just before it looks at
// the file itself (FileStamp).
class FileWatch
{
public:
    enum class Scope {
        File,   // the file at the path: written, replaced, moved or removed
        Folder, // any file in the folder at the path, and the folder itself
    };

    // Watches from now on: place the watch before reading what it follows, so that no change
    // falls between the read and the watch. A file is watched through its folder, since writers
    // put a new file in place of the old one; while the folder is missing, the nearest folder
    // above it is watched for it to appear.
    explicit FileWatch(const QString &path, Scope scope = Scope::File);
    ~FileWatch();
    FileWatch(const FileWatch &) = delete;
    FileWatch &operator=(const FileWatch &) = delete;

    // True once something changed since the watch was placed, and also when no watch could be
    // placed (the system's watches ran out) or it ended (its folder was removed or moved): then
    // the reader looks at the file again and places a new watch.
    bool changed() const;

    struct Entry;

private:
    std::shared_ptr<Entry> m_entry;
};
