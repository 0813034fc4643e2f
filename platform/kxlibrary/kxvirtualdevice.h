#pragma once

#include "kxlibrary/imagestruct.h"
#include "kxlibrary/kxdevicetransport.h"
#include "kxlibrary/kxmodelfacts.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <tuple>

// A keypad that exists only in this process: it shows up in enumeration with the USB ids and
// HID usage of its model, takes records like hardware would, keeps what its screen would show
// and a log of every record, and produces input on request. Used when no keypad is attached,
// by tests and for demonstrations.

// One record as the virtual device received it.
struct KXVirtualLogEntry
{
    quint64 sequence = 0; // 1 for the first record the device ever received
    qint64 msecs = 0;     // since the device was made
    qint64 steadyNs = 0;  // the steady clock when it arrived, for timing a road to the device
    KXSendPath path = KXSendPath::Now;
    ImageStruct record;
    QString note; // what the device made of it ("key image 3", "BGPIC", "undecodable image", ...)
};

// Where a key-cap skin picture went, as its header names it: the style slot (1 to 5), the
// group (a keypad's 0x11 calculator caps, 0x1F keyboard group or 0xFF digit caps; 0 for the
// pictures of a keyboard's skin), the row (a keyboard's picture set) and the key.
struct KXVirtualSkinPlace
{
    int slot = 0;
    int group = 0;
    int row = 0;
    int key = 0;
    friend bool operator<(const KXVirtualSkinPlace &a, const KXVirtualSkinPlace &b)
    {
        return std::tie(a.slot, a.group, a.row, a.key) < std::tie(b.slot, b.group, b.row, b.key);
    }
    friend bool operator==(const KXVirtualSkinPlace &a, const KXVirtualSkinPlace &b)
    {
        return std::tie(a.slot, a.group, a.row, a.key) == std::tie(b.slot, b.group, b.row, b.key);
    }
};

// What the device shows and holds, as a copy.
struct KXVirtualScreen
{
    QMap<int, QImage> keyImages;   // last image of every key, by key location
    QMap<int, QRect> keyAreas;     // areas of secondary-screen key images
    QMap<int, QImage> backgrounds; // background pictures by area byte (BGPIC)
    bool screenOn = true;
    bool asleep = false;
    int brightness = -1;      // last brightness applied; -1 none yet
    int mode = 0;             // last mode byte (49 screen saver, 50 keys, 51 GIF, MOD)
    int lightBrightness = -1; // LBLIG
    QByteArray lights;        // SETLB colour bytes (from offset 10)
    QByteArray pluginLight;   // last plugin light data
    int webMode = -1;         // WEB on 1 / off 0
    int styleSlot = -1;       // STYL: the skin slot byte last selected
    int keycapStyle = -1;     // "M_V": the key-cap style a keypad was last told to show (1 to 5)
    // The key-cap skin pictures written into the device's style slots, the last one per place.
    QMap<KXVirtualSkinPlace, QImage> skinPictures;
    QByteArray functionKeys; // KEYNUM: the twelve 4-byte F-key codes, when the sum checked out
    QByteArray direction;    // last change-direction bytes
    int commitCount = 0;
    int uploadsFinished = 0;
    QList<ImageStruct> memory; // records written into device memory since the last upload closed
    // Media the device keeps: only a complete upload (closed by its follow-up record, or a movie
    // sent on its own) replaces what was there, so an upload cut short leaves the old media.
    QList<ImageStruct> bootLogo;         // logo records (kinds 4 and 20, or a movie sent as a logo)
    QMap<int, ImageStruct> screensavers; // still screensavers by slot (kinds 2 and 3)
    QByteArray screensaverMovie;         // the last complete movie (kind 18)
    int uploadsRefused = 0;              // uploads refused for their size
};

class KXVirtualDevice
{
public:
    KXVirtualDevice(const QString &modelKey, const QString &serialNumber, const KXModelInfo &info);
    ~KXVirtualDevice();

    QString modelKey() const { return m_modelKey; }
    QString serialNumber() const { return m_serialNumber; }
    KXHidDeviceInfo hidInfo() const;
    int packetSize() const { return m_packetSize; }

    // Simulated conditions.
    void setFirmwareVersion(const QString &text);
    QString firmwareVersion() const;
    void setDeviceVersion(const QString &text);
    QString deviceVersion() const;
    void setUnsupported(bool unsupported);
    bool isUnsupported() const;
    void setOpenFails(bool fails);
    bool openFails() const;
    // Time every record takes to "reach" the device, as a USB transfer would.
    void setWriteDelayMs(int ms);
    int writeDelayMs() const;
    // Media records larger than this are refused as over the memory limit (0: no limit).
    void setUploadLimit(qint64 bytes);

    bool isPresent() const;
    bool isOpen() const;

    // Input. Each fails with a reason when the device is not open or the input is not valid.
    bool keyEvent(int code, int value, QString *error = nullptr);
    bool pressKey(int code, QString *error = nullptr) { return keyEvent(code, 1, error); }
    bool releaseKey(int code, QString *error = nullptr) { return keyEvent(code, 0, error); }
    // One press of the key as the model reports it: press and release, or the press alone on
    // the keypads that report nothing when a key comes up.
    bool clickKey(int code, QString *error = nullptr);
    // The key code of a location through the model's key map; -1 with a reason when the model
    // has no key there or no key code stands for it.
    int keyCodeForLocation(int location, QString *error = nullptr) const;
    // Turns the knob whose press code is given: negative steps decrease, positive increase.
    bool turnKnob(int pressCode, int steps, QString *error = nullptr);
    static int knobTurnCode(int pressCode, bool increasing); // -1 for an unknown knob
    // The press code of the model's knob `number` (1 is its first knob); -1 with a reason when
    // the model has no such knob.
    int knobPressCode(int number, QString *error = nullptr) const;
    // The strip's raw reports: a finger going down or up at a position, and a slide to one.
    bool touchStrip(int position, bool touching, QString *error = nullptr);
    bool slideStrip(int value, QString *error = nullptr);
    // A tap at a position of the strip: the finger down and up, and on the strips that report
    // taps as key codes the code of the knob column under it as well (the application reads
    // whichever its strip mode takes).
    bool tapStrip(int position, QString *error = nullptr);
    // A swipe along the strip, on the strips that report swipes as key codes.
    bool swipeStrip(bool left, QString *error = nullptr);
    // Whether the connection's reader has taken every input made so far and handed it on: none
    // is waiting, and the reader is back waiting for more (or the device is not open).
    bool isInputHandedOver() const;
    const KXModelInfo &modelInfo() const { return m_info; }
    bool touchScreen(int x, int y, QString *error = nullptr);
    bool sendReport(const QByteArray &report, QString *error = nullptr);

    // Unplugging ends an open connection with an error; both announce the change.
    void unplug();
    void replug();

    KXVirtualScreen screen() const;
    QImage keyImage(int location) const;
    QList<KXVirtualLogEntry> log() const;
    quint64 recordCount() const; // records received since made (log limits do not apply)
    void clearLog();
    // The log keeps the newest entries within these limits.
    void setLogLimits(int entries, qint64 bytes);

    // For the transport.
    bool attach(QString *error);
    void detach();
    KXDeviceTransport::Result receive(const ImageStruct &record, KXSendPath path, QString *error);
    KXDeviceTransport::Result takeInput(KXInputUnit *unit, int timeoutMs, QString *error);
    void interruptInput();

private:
    bool pushInput(const KXInputUnit &unit, QString *error);
    QByteArray padReport(QByteArray report) const;
    // The picture a record shows on the keypad, decoded; null for a record that shows none.
    QImage pictureOf(const ImageStruct &record) const;
    QString applyRecordLocked(const ImageStruct &record, const QImage &decoded);
    QString applyCommandLocked(const QByteArray &packet);
    QString applyOperationLocked(const ImageStruct &record);
    void trimLogLocked();

    const QString m_modelKey;
    const QString m_serialNumber;
    const KXModelInfo m_info;
    int m_packetSize = 64;

    // Standard primitives rather than Qt's, so that thread checkers see every hand-over.
    mutable std::mutex m_mutex;
    std::condition_variable m_inputReady;
    std::deque<KXInputUnit> m_input;
    bool m_interrupt = false;
    bool m_readerWaiting = false;
    bool m_present = true;
    bool m_attached = false;
    QString m_firmwareVersion = QStringLiteral("V3.0.0");
    QString m_deviceVersion = QStringLiteral("V3");
    bool m_unsupported = false;
    bool m_openFails = false;
    int m_writeDelayMs = 0;
    qint64 m_uploadLimit = 0;
    QList<ImageStruct> m_pendingMedia; // media of the upload in progress

    KXVirtualScreen m_screen;
    bool m_backgroundHeaderPending = false;
    bool m_skinHeaderPending = false; // a skin picture's header came; its picture follows
    KXVirtualSkinPlace m_skinPlace;
    qint64 m_skinLength = 0;
    bool m_memoryClosed = false;
    int m_backgroundArea = 0;
    QList<KXVirtualLogEntry> m_log;
    qint64 m_logBytes = 0;
    int m_logEntryLimit = 5000;
    qint64 m_logByteLimit = 64 * 1024 * 1024;
    quint64 m_recordCount = 0;
    QElapsedTimer m_clock;
};

// The virtual keypads of this process.
namespace KXVirtualDevices {

// Adds a device of the model; an empty serial gets one of the form "VIRT0001". Fails with a
// reason for a model key the application does not know or a serial already in use. With
// `announce` the hot-plug monitor hears of it.
std::shared_ptr<KXVirtualDevice> add(const QString &modelKey, const QString &serialNumber = QString(),
                                     QString *error = nullptr, bool announce = true);
bool remove(const QString &serialNumber);
void clear();
std::shared_ptr<KXVirtualDevice> find(const QString &serialNumber);
QList<std::shared_ptr<KXVirtualDevice>> devices();

// Adds the devices of a list "<model key>[:<serial>],..."; returns how many were added and
// gives one reason per entry that was not. Unlike add(), which takes any known model (the
// library's own tests need that), a list refuses a model the application cannot connect,
// naming it and saying why.
int addFromList(const QString &list, QStringList *errors = nullptr, bool announce = false);
// KEXORA_VIRTUAL_DEVICES, read once on first use of the registry (and again on request).
void loadFromEnvironment();
// The reason a user's list or the control socket refuses the model, empty when it takes it.
QString refusalOf(const QString &modelKey);

std::shared_ptr<KXDeviceTransportProvider> provider();

} // namespace KXVirtualDevices
