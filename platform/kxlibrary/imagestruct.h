#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QRect>

#include <array>
#include <functional>

// One unit of work for a device: a command packet, a key image, a record for the device's
// memory or a video file. Records are copied into the writer queue, so they own their bytes.
struct ImageStruct
{
    // Kinds the application fills in.
    enum Kind : int {
        ScreenSaverStill = 2,
        ScreenSaverPixels = 3, // a still screensaver as raw pixels or JPEG (three-slot models)
        ConvertedGif = 4,
        KeyImage = 5,
        StoredKeyRecord = 7,
        DeviceAddressRecord = 10,
        CommandPacket = 15,
        VideoFile = 18,
        AreaKeyImage = 19,
        LogoFrame = 20, // one JPEG frame of a boot logo sent frame by frame
        // Operations of the library itself (clear, commit, screen off, ...): the operation is
        // in `index`, its arguments in `data`. See KXDeviceOperation.
        LibraryOperation = 1000,
    };

    using Timeouts = std::array<int, 9>;
    static constexpr Timeouts defaultTimeouts()
    {
        return {3000, 20000, 300000, 20000, 5242880, 10000, 30000, 3000, 5000};
    }
    // The video-file record of a logo upload waits less for the first steps.
    static constexpr Timeouts gifLogoTimeouts() { return {3000, 20000, 7000, 20000, 163840, 10000, 20000, 3000, 5000}; }
    // The movie record of a screensaver.
    static constexpr Timeouts screensaverMovieTimeouts()
    {
        return {3000, 20000, 300000, 20000, 163840, 20000, 5000, 3000, 5000};
    }

    // Whether the record carries media into the device's memory (what the upload signals count).
    bool isUploadPayload() const
    {
        return kind == ScreenSaverStill || kind == ScreenSaverPixels || kind == ConvertedGif || kind == VideoFile
               || kind == LogoFrame || kind == StoredKeyRecord || kind == DeviceAddressRecord;
    }

    int kind = CommandPacket;
    quint8 flag = 0; // 0 header or command; 1 the image bytes that follow a header
    Timeouts timeouts = defaultTimeouts();
    qint64 reserved64 = -1;
    int index = 0;    // key location for key images; as the command needs it, else 0
    int page = 0;     // stored key records: 1 main page, folder key index + 1 in a folder
    QByteArray data;  // payload: packet bytes or encoded image
    QRect rect;       // area of a secondary-screen key image; null otherwise
    QByteArray text;  // stored key record: the key's JSON; device-address record: its JSON
    QByteArray extra; // spare, left empty
    // When set, the writer thread makes `data` with it just before the record is written, so that
    // encoding stays off the caller's thread and is done only for what is really sent. An empty
    // result drops the record.
    std::function<QByteArray()> encodeData;

    // The size the writer queue accounts for this record.
    qint64 byteSize() const { return data.size() + text.size() + extra.size(); }

    static ImageStruct command(const QByteArray &packet, int index = 0, quint8 flag = 0);
    static ImageStruct keyImage(int location, const QByteArray &encodedImage);
};

Q_DECLARE_METATYPE(ImageStruct)

// Registers ImageStruct and QList<ImageStruct> for queued connections (idempotent).
void registerImageStructMetaTypes();
