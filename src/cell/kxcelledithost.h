#pragma once

#include <QList>
#include <QString>

class KXDevice;
class QMimeData;

// The window's list of copied cells: one list for every device view, filled by a copy of
// selected cells or a cell's menu Copy and read by the pastes. The main window holds it.
class KXCopyRecordHolder
{
public:
    virtual ~KXCopyRecordHolder() = default;
    virtual QList<QMimeData *> *copyRecordList() = 0;
};

// What editing a cell needs of the device view that owns the cell's device (the view is the
// QObject parent of the KXDevice and implements this).
class KXCellEditHost
{
public:
    virtual ~KXCellEditHost() = default;

    // The editing host of a device: its parent when that is a view; null otherwise.
    static KXCellEditHost *of(const KXDevice *device);

    // The folder of the main profile the view's page bar shows; empty when none.
    virtual QString editMainProfilePath() const = 0;
    // Every cell of the view returns to its released look.
    virtual void releaseAllCellLooks() = 0;
    // The main window's list of copied cells; null when the view has no window.
    virtual QList<QMimeData *> *windowCopyRecords() const = 0;
};
