#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

namespace Utilities {

// Newer-firmware flags by model key. The connection code of the main window and of the canvas
// writes them on the user-interface thread while multi-action threads read them, so every access
// takes a lock. A flag that was never written reads as false.
class FirmwareFlags
{
public:
    // One flag, read and written through the map's subscript like a plain bool.
    class Entry
    {
    public:
        operator bool() const { return m_flags.value(m_model); }
        Entry &operator=(bool value)
        {
            m_flags.setValue(m_model, value);
            return *this;
        }
        Entry &operator=(const Entry &other) { return *this = bool(other); }

    private:
        friend class FirmwareFlags;
        Entry(FirmwareFlags &flags, const QString &model) : m_flags(flags), m_model(model) {}
        FirmwareFlags &m_flags;
        QString m_model;
    };

    Entry operator[](const QString &model) { return Entry(*this, model); }
    bool value(const QString &model) const;
    void setValue(const QString &model, bool value);
    // Forgets every flag (a new start of the device connections).
    void clear();

private:
    mutable QMutex m_mutex;
    QHash<QString, bool> m_flags;
};

// The process-wide flags. Only the entry "Kexora[Tonfov62D]" is used: it stands for every model of
// that family and decides their key-image size, rotation and motion-graph support.
extern FirmwareFlags Dev_firmware_Ver;

} // namespace Utilities
