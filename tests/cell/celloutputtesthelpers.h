#pragma once

#include "celltesthelpers.h"

#include "cell/kxcellhost.h"
#include "kxlibrary/kxdevicetransport.h"

#include <QBuffer>
#include <QColor>
#include <QPointer>
#include <QTimer>

namespace CellOutputTest {

// A picture as a PNG data URI.
inline QString pngDataUri(const QColor &colour, const QSize &size = QSize(16, 16))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

struct GifFrame
{
    QColor colour;
    int delayMs = 100;
};

// An animated GIF of solid frames. Every pixel is written as its own code after a clear code,
// so that the LZW stream keeps 3-bit codes and needs no dictionary.
inline QByteArray gifBytes(const QList<GifFrame> &frames, int side = 4)
{
    QByteArray gif("GIF89a");
    auto word = [&gif](int value) {
        gif.append(char(value & 0xff));
        gif.append(char((value >> 8) & 0xff));
    };
    word(side);
    word(side);
    gif.append(char(0xf1)); // global table of 4 colours
    gif.append(char(0));
    gif.append(char(0));
    QList<QColor> palette;
    for (const GifFrame &frame : frames) {
        if (!palette.contains(frame.colour) && palette.size() < 4)
            palette.append(frame.colour);
    }
    while (palette.size() < 4)
        palette.append(Qt::black);
    for (const QColor &colour : palette) {
        gif.append(char(colour.red()));
        gif.append(char(colour.green()));
        gif.append(char(colour.blue()));
    }
    // Loop for ever.
    gif.append(QByteArray::fromHex("21ff0b4e45545343415045322e300301000000"));
    for (const GifFrame &frame : frames) {
        gif.append(QByteArray::fromHex("21f904"));
        gif.append(char(0x04)); // keep the frame
        word(frame.delayMs / 10);
        gif.append(char(0));
        gif.append(char(0));
        gif.append(char(0x2c));
        word(0);
        word(0);
        word(side);
        word(side);
        gif.append(char(0));
        gif.append(char(2)); // minimum code size
        const int index = int(palette.indexOf(frame.colour));
        QList<int> codes;
        for (int pixel = 0; pixel < side * side; ++pixel)
            codes << 4 << index;
        codes << 5;
        QByteArray data;
        quint32 bits = 0;
        int count = 0;
        for (int code : codes) {
            bits |= quint32(code) << count;
            count += 3;
            while (count >= 8) {
                data.append(char(bits & 0xff));
                bits >>= 8;
                count -= 8;
            }
        }
        if (count > 0)
            data.append(char(bits & 0xff));
        for (int offset = 0; offset < data.size(); offset += 255) {
            const QByteArray block = data.mid(offset, 255);
            gif.append(char(block.size()));
            gif.append(block);
        }
        gif.append(char(0));
    }
    gif.append(char(0x3b));
    return gif;
}

inline QString gifDataUri(const QList<GifFrame> &frames)
{
    return QStringLiteral("data:image/gif;base64,") + QString::fromLatin1(gifBytes(frames).toBase64());
}

// A stand-in for the device view that owns a device: a tick the test drives by hand (or starts),
// the cells it knows, a full-screen video flag and what the cells asked it to do.
class TestCellHost : public QObject, public KXCellHost
{
public:
    QTimer tick;
    QList<QPointer<KXActionCanvasLabel>> cells;
    bool fullScreenVideo = false;
    QString modelKey;
    QString serialNumber;
    int stopVideoCalls = 0;
    int touchbarClears = 0;
    int areaPictureClears = 0;
    int interactiveDeletes = 0;

    TestCellHost() { tick.setInterval(10); }

    QTimer *animationTick() const override { return const_cast<QTimer *>(&tick); }
    bool isFullScreenVideoRunning() const override { return fullScreenVideo; }
    int getcurrMotionGraphNumber() const override
    {
        int count = 0;
        for (const auto &cell : cells)
            count += cell && cell->picture().isMotionGraph() ? 1 : 0;
        return count;
    }
    bool getcurrLabel(KXActionCanvasLabel *cell) const override
    {
        int animated = 0;
        for (const auto &each : cells) {
            if (!each || !each->picture().isMotionGraph())
                continue;
            if (animated >= 10)
                return false;
            if (each == cell)
                return true;
            ++animated;
        }
        return false;
    }
    QString getCurrentDeviceUUID() const override { return modelKey; }
    QString getCurrentDeviceSerialNumber() const override { return serialNumber; }
    QList<KXActionCanvasLabel *> getActionCanvasLabelList() const override
    {
        QList<KXActionCanvasLabel *> list;
        for (const auto &cell : cells)
            if (cell)
                list << cell.data();
        return list;
    }
    void stopBackgroundVideos() override { ++stopVideoCalls; }
    void clearTouchbarBackground() override { ++touchbarClears; }
    void clearBackgroundAreaPicture(QWidget *) override { ++areaPictureClears; }
    void deleteActionInteractiveBackgroundLabel() override { ++interactiveDeletes; }
    QWidget *hostWidget() override { return nullptr; }
};

// Queues a marker behind everything queued so far and waits until the pad has it: records
// queued before it have all arrived. False when it never came.
inline bool settle(KXDevice &device, const KXVirtualDevice &pad)
{
    const quint64 before = pad.recordCount();
    if (!device.queueRecords({KXDeviceOperation::make(KXDeviceOperation::UploadFinished)}))
        return false;
    return KXTest::waitFor([&] {
        for (const KXVirtualLogEntry &entry : pad.log()) {
            if (entry.sequence > before
                && KXDeviceOperation::isOperation(entry.record, KXDeviceOperation::UploadFinished))
                return true;
        }
        return false;
    });
}

// The records the pad received after `after`, markers left out.
inline QList<ImageStruct> recordsSince(const KXVirtualDevice &pad, quint64 after)
{
    QList<ImageStruct> records;
    for (const KXVirtualLogEntry &entry : pad.log()) {
        if (entry.sequence > after && !KXDeviceOperation::isOperation(entry.record, KXDeviceOperation::UploadFinished))
            records << entry.record;
    }
    return records;
}

// A cell with an action whose state picture is a solid colour.
inline void placeColouredAction(KXActionCanvasLabel &cell, const QColor &colour,
                                const QString &uuid = QStringLiteral("com.brenwick.kexora.system.hotkey"))
{
    ActionData record;
    record.UUID = uuid;
    QJsonObject state;
    state.insert(QStringLiteral("Image"), pngDataUri(colour));
    state.insert(QStringLiteral("ShowTitle"), false);
    record.States = QJsonArray{state};
    cell.setActionData(record, false);
}

// Item actions are drawn only when their plugin folder exists; this one holds the hotkey kind.
inline void knowHotkeyPlugin(CellTest::FakePlugins &plugins)
{
    const QString folder = KXTest::homeDir() + QStringLiteral("/plugins/com.brenwick.kexora.system.kxPlugin");
    QDir().mkpath(folder);
    plugins.paths.insert(QStringLiteral("com.brenwick.kexora.system.hotkey"), folder);
    plugins.install();
}

inline bool near(const QColor &actual, const QColor &expected, int tolerance = 40)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
           && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

} // namespace CellOutputTest
