#pragma once

#include "kxlibrary/imagestruct.h"
#include "kxlibrary/kxdevicetransport.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class LanguageUtilities;

// One connection to one keypad. While open, a writer thread writes the queued records in order
// and a reader thread delivers the device's input and runs the screen-off countdown; every
// signal comes from one of these threads, so connect with a context object.
//
// Ordering: records handed to one path reach the device in call order; a record sent now
// (sendRecordNow, sendLongNow and the display operations) overtakes everything still queued.
// Every method may be called from any thread.
class KXDevice : public QObject
{
    Q_OBJECT
public:
    explicit KXDevice(LanguageUtilities *language = nullptr, QObject *parent = nullptr);
    // Closes an open connection and joins its threads; no signal comes after destruction starts.
    ~KXDevice() override;

    // Every HID interface of every source, one record each: "VID", "PID", "SerialNumber",
    // "UsagePage", "Usage", "ReleaseNumber", "InterfaceNumber", "ManufacturerString",
    // "ProductString" (and "Path").
    static QList<QJsonObject> getAllConnectedDevices();

    // Configuration (before opening; kept across reopening).
    void setStartupOption(bool option);
    void setSoftwareUUID(const QString &editionId);
    void setCurrentDeviceUUID(const QString &modelKey);
    void setSupportAdjustBrightness(bool support);
    void setSupportDisplayLogoAfterUpload(bool support, int milliseconds);
    void setSupportGetDeviceVersion(bool support);
    void setIsLampControlDevice(bool lamp);
    void setMaxPacketSubtractLenght(int bytes);
    void setInputEnabled(bool enabled);
    void setProtocolFlag(bool flag);
    KXTransportSettings settings() const;
    LanguageUtilities *language() const { return m_language; }
    bool isInputEnabled() const { return m_inputEnabled.load(); }

    // Opening. The outcome of openHidDevice is read with isHidDeviceOpen. A device already open
    // through another KXDevice is refused.
    void openHidDevice(qint32 vendorId, qint32 productId, const QString &serialNumber, qint32 usagePage = -1,
                       qint32 usage = -1, quint8 reportId = 0);
    bool openBySerialNumber(qint32 vendorId, qint32 productId, const QString &serialNumber);
    // Ends the connection; sigClosedHidDeviceConnection follows from the reader thread. Waits
    // for the threads unless called from one of them.
    void closeHidDevice();
    bool isHidDeviceOpen() const { return m_open.load(); }
    bool isUnsupportedDevice() const;
    // The reason of the last failed open or lost connection; empty after a good open.
    QString lastError() const;
    // The last open found the keypad and could not open it (it refused, or another connection
    // holds it); false after a good open, and once the application closes the device.
    bool wasOpenRefused() const;

    // Identity.
    QString getCurrentDeviceUUID() const;
    QString getSerialNumber() const;
    QString serialNumber() const { return getSerialNumber(); }
    int getVendorId() const;
    int getProductId() const;
    QString getDeviceVersion() const;
    QString getFirmwareVersion() const;

    // Records. Each returns false, and sends nothing, when the device is not open.
    bool sendRecordNow(const ImageStruct &record, bool flag = false);
    bool sendLongNow(const ImageStruct &record, int flag = 0);
    // Records that belong together (a picture's header and its bytes) sent now, one right after
    // the other: nothing queued, and no other record sent now, comes in between. Each waits
    // `pauseMs` after the one before it, for a device that takes the second a while after the
    // first. False when one of them could not be written (the rest are not sent then).
    bool sendRecordsNowTogether(const QList<ImageStruct> &records, int pauseMs = 0);
    bool queueRecords(const QList<ImageStruct> &records, int flag = 0);
    // Returns the number of queued records dropped.
    int clearPendingRecords();
    int clearImageQueue(); // key images only (kinds 5 and 19)
    int cancelTransfer();  // drops queued upload records and tells the device
    int queuedRecordCount() const;
    qint64 queuedByteCount() const;
    // sigTooMuchDataWaitingToBeSent comes once when the queue grows beyond either limit, and
    // again only after the queue has fallen to half of both.
    void setBacklogLimits(int records, qint64 bytes);

    // Device memory and plugin light data.
    bool insertSettings(const QList<ImageStruct> &records);
    ImageStruct getUploadFinishedCommand() const;
    // The record that closes an upload list (the device keeps what came before it).
    ImageStruct makeFollowUpRecord() const { return getUploadFinishedCommand(); }
    ImageStruct trailerRecord() const { return getUploadFinishedCommand(); }
    // One record queued after those already waiting.
    bool writeRecord(const ImageStruct &record, bool flag = false);

    // Uploads into device memory. Media records (ImageStruct::isUploadPayload) written from the
    // queue form one upload up to the follow-up record (or, queued without one, up to the last
    // media record waiting); one sent now is an upload by itself.
    // An upload reports, from the writer thread: sigSetUploadProgressMaxSize (payload bytes),
    // sigUpdateLogoUploadProgress after each record, then exactly one of sigLogoUploaded,
    // sigLogoUploadError (connection lost or write failed) and sigExceededLogoSizeLimit (the
    // device refused the size; the rest of that upload is dropped).
    bool isUploading() const;
    // What the device shows while a logo goes in: `uploading` while it converts and sends,
    // `showLogo` whether it shows the logo once it has it. Kept for the refresh after uploads.
    void updateUploadLogoState(bool uploading, bool showLogo);
    bool isLogoUploading() const { return m_logoUploading.load(); }
    bool isShowLogoAfterUpload() const { return m_showLogoAfterUpload.load(); }
    // Asks the application to send every key image again.
    void invalidateDisplay();
    bool sendPluginFile(const QString &path, bool flag);
    bool sendPluginBytes(const QByteArray &bytes, bool flag);

    // Display.
    bool clearKeyImage(quint8 keyIndex);
    bool clearAllKeyImages();
    bool commitDisplay();
    bool clearScreen();
    // Offered a whole key picture first: true when the device draws it by itself. No keypad of
    // this library does, so key pictures always travel as records.
    bool trySendImage(const QImage &image);
    // The record that follows every queued key picture: the device shows what it has received.
    ImageStruct keyImageTailRecord() const;
    bool sendScreenOff();
    bool wakeScreen();
    bool sleepDevice();
    bool addModeChangedCommand(uchar code);
    // The same mode command sent now: it keeps its place before a display operation sent right
    // after it (a queued one would be overtaken).
    bool sendModeChangedCommand(uchar code);
    bool sendChangeDirectionCommand(uchar first, uchar second);

    // Brightness in percent: stored, applied at every open; with apply also sent now.
    int getBrightness() const { return m_brightness.load(); }
    void setBrightness(int percent);
    bool setBrightness(int percent, bool apply);
    // One step up or down, kept within 0 to 100 and applied at once.
    bool raiseBrightness(int step);
    bool lowerBrightness(int step);

    // Screen-off countdown: after `ms` without input sigTurnOffTheScreen comes once. 0 never;
    // -1 restarts the countdown with the time-out already set. Input restarts it, unless it was
    // stopped with stopScreenOffCountdown (until the next call here).
    void setScreenOffTimeout(int ms);
    void stopScreenOffCountdown();
    int screenOffTimeout() const;

    // Other spellings of the same operations.
    bool sendNow(const ImageStruct &record, int flag = 0) { return sendRecordNow(record, flag != 0); }
    bool sendImmediately(const ImageStruct &record, bool flag = false) { return sendRecordNow(record, flag); }
    bool sendCommandRecord(const ImageStruct &record, bool flag = false) { return sendRecordNow(record, flag); }
    bool enqueueRecords(const QList<ImageStruct> &records, int flag = 0) { return queueRecords(records, flag); }
    int clearSendQueue() { return clearPendingRecords(); }
    bool clearKeyImages() { return clearAllKeyImages(); }
    bool clearAllKeys() { return clearAllKeyImages(); }
    bool refreshScreen() { return commitDisplay(); }
    void setScreenOffTime(int ms) { setScreenOffTimeout(ms); }
    void restartIdleTimer(int ms = -1) { setScreenOffTimeout(ms); }
    void restartScreenOffCountdown(int ms = -1) { setScreenOffTimeout(ms); }
    void restartScreenOffTimer(int ms = -1) { setScreenOffTimeout(ms); }
    void stopIdleTimer() { stopScreenOffCountdown(); }
    bool turnScreenOff() { return sendScreenOff(); }
    bool enterSleep() { return sleepDevice(); }
    bool applyBrightness(int percent, bool apply) { return setBrightness(percent, apply); }
    int cancelUpload() { return cancelTransfer(); }

signals:
    void sigHandleKeyEvents(int code, int value);
    void sigReadData(QByteArray report);
    void sigWriteThreadHasStarted();
    void sigClosedHidDeviceConnection(const QString &reason);
    void sigClosedHidDeviceConnectionOnError(const QString &reason, QString detail);
    void sigRefreshDisplay();
    void sigTurnOffTheScreen();
    void sigTooMuchDataWaitingToBeSent();
    void sigErrorIOPending(QString text);
    void sigPrintLog(QString text);
    void sigSoftwareNotification(KXDevice *device, const QString &text);
    void sigSetUploadProgressMaxSize(int maximum);
    void sigUpdateLogoUploadProgress(int value);
    void sigLogoUploaded();
    void sigLogoUploadError(QString text);
    void sigExceededLogoSizeLimit();

private:
    struct QueuedRecord
    {
        ImageStruct record;
        KXSendPath path;
    };
    enum class StopKind { None, Closed, Lost };

    bool writeNow(const ImageStruct &record, KXSendPath path);
    bool writeNowTogether(const QList<ImageStruct> &records, KXSendPath path, int pauseMs);
    bool enqueue(const QList<ImageStruct> &records);
    int dropQueued(const std::function<bool(const ImageStruct &)> &match);
    void requestStop(StopKind kind, const QString &reason);
    void joinThreads();
    void writerLoop();
    void readerLoop();
    void finishConnection();
    void deliver(const KXInputUnit &unit);
    void armCountdownLocked();
    void wakeReader();
    void checkTimers();
    void log(const QString &text);
    void updateBacklogLocked();
    // Upload bookkeeping around one written record; `total` starts an upload when none runs.
    void beginUpload(qint64 total, int records = 1, bool endsAtTrailer = false);
    void afterUploadWrite(const ImageStruct &record, KXDeviceTransport::Result result, const QString &error,
                          bool standalone);
    void failUpload(const QString &reason);

    LanguageUtilities *m_language = nullptr;

    // Configuration and identity.
    mutable QMutex m_configMutex;
    KXTransportSettings m_settings;
    int m_vendorId = 0;
    int m_productId = 0;
    QString m_serialNumber;
    QString m_claim;
    QString m_firmwareVersion;
    QString m_deviceVersion;
    bool m_unsupported = false;
    QString m_lastError;
    bool m_openRefused = false;
    std::atomic<bool> m_inputEnabled{true};
    std::atomic<int> m_brightness{100};

    // Connection state.
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_silent{false};
    std::unique_ptr<KXDeviceTransport> m_transport;
    std::thread m_reader;
    std::thread m_writer;
    std::mutex m_stopMutex;
    StopKind m_stopKind = StopKind::None;
    QString m_stopReason;
    std::atomic<bool> m_stopRequested{false};

    // Writes: one at a time; a pending now-write keeps the writer thread from taking the next
    // queued record, so it overtakes the queue.
    std::mutex m_writeMutex;
    bool m_writable = false;

    mutable std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::deque<QueuedRecord> m_queue;
    qint64 m_queuedBytes = 0;
    int m_nowPending = 0;
    bool m_writerStop = false;
    int m_backlogRecordLimit = 500;
    qint64 m_backlogByteLimit = 8 * 1024 * 1024;
    bool m_backlogReported = false;
    bool m_backlogSignalDue = false;

    // The running upload (bytes announced and written so far).
    mutable std::mutex m_uploadMutex;
    bool m_uploadActive = false;
    qint64 m_uploadTotal = 0;
    qint64 m_uploadDone = 0;
    int m_uploadRecordsLeft = 0;        // media records still to come
    bool m_uploadEndsAtTrailer = false; // else it ends with its last media record
    std::atomic<bool> m_logoUploading{false};
    std::atomic<bool> m_showLogoAfterUpload{false};

    // Timers run by the reader thread (steady clock, milliseconds; -1 disarmed).
    mutable std::mutex m_timerMutex;
    int m_screenOffTimeout = 0;
    bool m_countdownStopped = false;
    qint64 m_screenOffDeadline = -1;
    qint64 m_refreshDeadline = -1;
};
