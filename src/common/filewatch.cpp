/*
 * Keeps one inotify descriptor and one detached thread for the whole program. A FileWatch
 * registers its shared entry with the watcher, which files it under the watch descriptor of a
 * folder; the thread reads notes, finds the entries by that descriptor and raises their flags. The
 * mutex guards the map and the entries' descriptors and names, while the flag is atomic so that
 * changed() needs no lock. Whatever fails ends in a raised flag, so that the reader looks again.
 */
#include "common/filewatch.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

struct FileWatch::Entry
{
    // Goes from false to true and is not lowered again: a reader that has seen a change needs a
    // new FileWatch.
    std::atomic<bool> changed{false};
    int wd = -1;
    QByteArray name; // the entry of the watched folder that counts; empty: every entry
};

namespace {

// IN_ONLYDIR makes the call fail with ENOTDIR when the path is not a folder, which sends add() on
// to the folder above.
constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO
                                   | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// The watched folder itself went: every watch of it has changed, and the system drops the watch.
constexpr uint32_t kWatchEnded = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

class Watcher
{
public:
    // Never destroyed: its thread waits for notes until the program ends.
    static Watcher &instance()
    {
        static Watcher *watcher = new Watcher;
        return *watcher;
    }

    void add(const std::shared_ptr<FileWatch::Entry> &entry, const QString &path, FileWatch::Scope scope)
    {
        const QFileInfo target(path);
        QString folder = scope == FileWatch::Scope::Folder ? target.absoluteFilePath() : target.absolutePath();
        QByteArray name = scope == FileWatch::Scope::Folder ? QByteArray() : QFile::encodeName(target.fileName());
        std::lock_guard<std::mutex> lock(m_mutex);
        // Climbs until a folder can be watched. For /a/b/c.txt with b missing, /a is watched for
        // the name "b"; with a missing too, the root is watched for "a".
        while (m_fd >= 0) {
            const int wd = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), kFolderEvents);
            if (wd >= 0) {
                entry->wd = wd;
                entry->name = name;
                // inotify gives the same descriptor for a folder already watched, so several
                // entries can share one. The mask is the same constant for each, so adding again
                // does not narrow an earlier watch.
                m_entries[wd].push_back(entry);
                return;
            }
            if (errno != ENOENT && errno != ENOTDIR)
                break;
            // The folder is missing: its coming into the folder above it is the change.
            const QFileInfo missing(folder);
            const QString above = missing.absolutePath();
            // The root is its own parent; without this test the climb would not end.
            if (above == folder || missing.fileName().isEmpty())
                break;
            name = QFile::encodeName(missing.fileName());
            folder = above;
        }
        entry->changed.store(true, std::memory_order_release);
    }

    void remove(const std::shared_ptr<FileWatch::Entry> &entry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_entries.find(entry->wd);
        if (entry->wd < 0 || found == m_entries.end())
            return;
        std::vector<std::shared_ptr<FileWatch::Entry>> &entries = found->second;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (*it == entry) {
                entries.erase(it);
                break;
            }
        }
        if (entries.empty()) {
            // The system's watch goes only with its last entry. The IN_IGNORED note this causes
            // finds no entries in the map and is skipped.
            inotify_rm_watch(m_fd, found->first);
            m_entries.erase(found);
        }
        entry->wd = -1;
    }

private:
    Watcher()
        : m_fd(inotify_init1(IN_CLOEXEC))
    {
        if (m_fd >= 0)
            std::thread([this] { run(); }).detach();
    }

    void raiseAllLocked()
    {
        for (auto &[wd, entries] : m_entries) {
            for (const auto &entry : entries)
                entry->changed.store(true, std::memory_order_release);
        }
    }

    void run()
    {
        alignas(inotify_event) char buffer[16 * 1024];
        for (;;) {
            // Blocks without the mutex, so that watches can be added and removed while no notes
            // come.
            const ssize_t size = ::read(m_fd, buffer, sizeof buffer);
            if (size < 0 && errno == EINTR)
                continue;
            std::lock_guard<std::mutex> lock(m_mutex);
            if (size <= 0) {
                // No more notes can come: every watch says changed from now on.
                raiseAllLocked();
                ::close(m_fd);
                m_fd = -1;
                return;
            }
            for (const char *at = buffer; at < buffer + size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                // Notes vary in length: len counts the name with its padding zeros. The step is
                // taken before the tests below, so that each continue moves on to the next note.
                at += sizeof(inotify_event) + event->len;
                if (event->mask & IN_Q_OVERFLOW) {
                    raiseAllLocked(); // notes were lost
                    continue;
                }
                const auto found = m_entries.find(event->wd);
                if (found == m_entries.end())
                    continue;
                const bool ended = event->mask & kWatchEnded;
                for (const auto &entry : found->second) {
                    // A note about the folder itself carries no name (len is 0), so it reaches a
                    // named entry only when the watch has ended.
                    if (ended || entry->name.isEmpty() || (event->len > 0 && entry->name == event->name))
                        entry->changed.store(true, std::memory_order_release);
                }
                // The descriptor is dead after this note. Setting wd to -1 keeps a later remove()
                // from touching it.
                if (event->mask & IN_IGNORED) {
                    for (const auto &entry : found->second)
                        entry->wd = -1;
                    m_entries.erase(found);
                }
            }
        }
    }

    std::mutex m_mutex;
    int m_fd = -1;
    std::unordered_map<int, std::vector<std::shared_ptr<FileWatch::Entry>>> m_entries;
};

} // namespace

FileWatch::FileWatch(const QString &path, Scope scope)
    : m_entry(std::make_shared<Entry>())
{
    Watcher::instance().add(m_entry, path, scope);
}

FileWatch::~FileWatch()
{
    Watcher::instance().remove(m_entry);
}

bool FileWatch::changed() const
{
    return m_entry->changed.load(std::memory_order_acquire);
}
