#pragma once

#include "kxlibrary/imagestruct.h"

#include <QImage>
#include <QRecursiveMutex>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>

class KXActionCanvasLabel;

// The picture of one cell: what its key, knob or strip item shows, composed from the cell's
// action and the model's facts, and the records that carry it to the device. It needs no widget,
// so the device writer thread and tests use it as they are; putting a picture on the replica is
// the cell's own step. Owned by its cell and destroyed with it.
class KXCellPicture
{
public:
    explicit KXCellPicture(KXActionCanvasLabel &cell);
    KXCellPicture(const KXCellPicture &) = delete;
    KXCellPicture &operator=(const KXCellPicture &) = delete;

    // The cell the picture belongs to, for the action and the address it reads.
    KXActionCanvasLabel &cell() { return owner; }
    const KXActionCanvasLabel &cell() const { return owner; }

    // ---- Device image output (cellpicture_output.cpp) ----------------------------------------
    // Queues the cell's current picture (and the tail record) for its device while sending is
    // on. Composition and encoding happen outside the cell send lock; only queuing holds it.
    void sendThisPixmap();
    // Queues a given picture (a wheel frame, a carousel step) the same way; a held cell sends
    // nothing, not even to a device that would draw the picture by itself.
    void sendThisPixmap(QImage &image);
    // The rounding of a picture for keypads whose keys have rounded corners.
    void roundForKeypad(QImage &picture, const QString &model);
    // Records for the keypad are encoded at once (for callers that read the bytes) or by the
    // device's writer thread when it reaches them (what the cell sends), off the interface thread.
    enum class Encoding { Now, OnWriter };
    // The record of the cell's current picture: alert or OK overlay, carousel item, animation
    // frame (composed and encoded once, then taken from the frame cache) or still picture.
    ImageStruct getThisImageDataStruct() { return getThisImageDataStruct(Encoding::Now); }
    ImageStruct getThisImageDataStruct(QImage &image) { return getThisImageDataStruct(image, Encoding::Now); }
    ImageStruct getThisImageDataStruct(Encoding encoding);
    ImageStruct getThisImageDataStruct(QImage &image, Encoding encoding);
    // The record of the pressed key: the picture shrunk into the key (80 %, 60 % on the
    // screen-behind-keys models), or the plugin's hold picture on the keyboards.
    ImageStruct getThisScaledImageDataStruct() { return getThisScaledImageDataStruct(Encoding::Now); }
    ImageStruct getThisScaledImageDataStruct(Encoding encoding);
    QImage changeDeviceScaledImage();
    ImageStruct SendWarnOrOk(bool alert, bool scaled) { return SendWarnOrOk(alert, scaled, Encoding::Now); }
    ImageStruct SendWarnOrOk(bool alert, bool scaled, Encoding encoding);
    void clearThisPixmap();
    void clearAllPixmap();
    void setActionFullScreen(QString dataUri);
    static void exchangeTmpDisplayData(KXActionCanvasLabel *first, KXActionCanvasLabel *second);

    // The pieces of a record, for the knob's rotation mark that builds one of its own.
    // Fills the record's bytes with the picture encoded for the model, now or on the writer.
    void encodeKeyPicture(ImageStruct &record, const QString &model, const QString &serial,
                          const QImage &picture, int limit, Encoding encoding) const;
    // The record's type, key index and target area for this cell on a device of `model`.
    void fillKeyRecordAddress(ImageStruct &record, const QString &model) const;
    // Queues a built record with its tail under the cell send lock; false when nothing went.
    bool queueKeyImageRecord(const ImageStruct &record, quint64 ticket);

    // Pictures are composed outside the send lock, so two senders of one cell may finish out of
    // order: each send takes a ticket first, and a picture older than the last one queued is
    // dropped (lastQueuedTicket is guarded by the cell send lock).
    std::atomic<quint64> sendTicket{0};
    // Held while a picture is drawn with another item selected or another controller kind, so
    // that compositions on different threads do not mix their temporary changes.
    QRecursiveMutex itemSelectionMutex;

private:
    // The carousel item on display: null and false when the carousel has not stepped yet.
    QImage carouselItemImage(bool *onDisplay);

    KXActionCanvasLabel &owner;
    quint64 lastQueuedTicket = 0;
    // The ticket of the newest picture queued for the writer, shared with the queued records: a
    // picture still waiting when a newer one of the cell is queued is never encoded nor written,
    // so a burst of titles sends only the last picture.
    std::shared_ptr<std::atomic<quint64>> newestQueuedPicture = std::make_shared<std::atomic<quint64>>(0);
};
