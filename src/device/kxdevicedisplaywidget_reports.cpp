/*
 * Sorts the raw reports of the connected device and hands each to its receiver. onDeviceReadData()
 * is the entry: the device model and the first bytes decide whether a report is a full-screen
 * touch, a keyboard configuration, an answer for the web pages or the end of a calibration, and in
 * strip mode the gesture decoder gets it as well. Web answers can span several reports, so
 * webAnswerContinuations carries state from one report to the next, and reports must arrive in
 * order and be tested once. A few short commands for sleep, wake and screen off go the other way.
 */
#include "device/kxdevicedisplaywidget.h"
#include "device/viewservices.h"
#include "common/kxservices.h"

#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/devicepacket.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/touchstripgestures.h"
#include "devicemodel/modelgroups.h"
#include "edition/kxcoreconfiguration.h"
#include "common/kxsettings.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {

// The length is given because of the zero byte inside: without it the array would end after "ACK".
const QByteArray kScreenTouchHead("ACK\0ARX", 7);
// The first seven bytes equal the screen touch head, so a test for that head alone also accepts
// this report.
const QByteArray kCalibrationDone("ACK\0ARXCHECKOK", 14);
const QByteArray kConfigHead("DEVCFG");

// Below this many bytes a report cannot carry the point of a screen touch (bytes 10 to 13).
constexpr int kScreenTouchLength = 14;
// The largest web answer a device may announce; a larger "size" would make every later
// report of the device count as part of the answer.
constexpr qint64 kMaxWebAnswerSize = 64 * 1024;


// Reads two bytes, high byte first: 0x01 0x2C gives 300. The casts keep bytes from 0x80 up from
// turning negative. The caller must make sure that offset + 1 lies inside the data.
int word(const QByteArray &data, int offset)
{
    return (quint8(data.at(offset)) << 8) | quint8(data.at(offset + 1));
}

// Where the seven bytes `head` start at an offset from 0 to min(length, limit) - 7; -1 when not.
int findHead(const QByteArray &data, const QByteArray &head, int limit)
{
    // With 20 bytes and a limit of 11, last is 4 and offsets 0 to 4 are tried. With 5 bytes it is
    // -2 and the loop does not run. The int casts matter, as an unsigned difference would wrap to
    // a huge number.
    const int last = std::min(int(data.size()), limit) - int(head.size());
    for (int offset = 0; offset <= last; ++offset) {
        if (data.mid(offset, head.size()) == head)
            return offset;
    }
    return -1;
}

} // namespace

// False without a device, so callers need no separate test before they ask.
bool KXDeviceDisplayWidget::isCurrentSendWakeSleep() const
{
    return kxCurrentDevice && ModelGroups::isSleepWakeModel(kxCurrentDevice->getCurrentDeviceUUID());
}

void KXDeviceDisplayWidget::sendKeyBoardSleep()
{
    if (!kxCurrentDevice || !kxCurrentDevice->isHidDeviceOpen() || !isCurrentSendWakeSleep())
        return;
    // Held until the method returns, so this record does not mix with the sends of other code that
    // takes the same mutex. The early returns above happen without the lock.
    QMutexLocker lock(&deviceSendMutex());
    kxCurrentDevice->sendLongNow(DevicePacket::record(DevicePacket::deviceSleep()));
}

void KXDeviceDisplayWidget::sendKeyBoardWakeUp()
{
    if (!kxCurrentDevice || !kxCurrentDevice->isHidDeviceOpen() || !isCurrentSendWakeSleep())
        return;
    QMutexLocker lock(&deviceSendMutex());
    kxCurrentDevice->sendLongNow(DevicePacket::record(DevicePacket::deviceWake()));
}

// Models that know sleep and wake get the sleep record instead of the screen command. On those
// models nothing is sent while the device is not open.
void KXDeviceDisplayWidget::onTurnOffTheScreen()
{
    if (isCurrentSendWakeSleep())
        sendKeyBoardSleep();
    else if (kxCurrentDevice)
        kxCurrentDevice->turnScreenOff();
}

// A report that begins with the head counts whatever its length; maxBytes limits only the search
// further in.
bool KXDeviceDisplayWidget::hasHeader(const QByteArray &data, int maxBytes)
{
    if (data.startsWith(kConfigHead))
        return true;
    const int bound = std::min(int(data.size()), maxBytes);
    if (bound < 9)
        return false;
    for (int p = data.indexOf(kConfigHead); p >= 0 && p <= bound - 9; p = data.indexOf(kConfigHead, p + 1)) {
        const char marker = data.at(p + 9);
        if (marker == 'M' || marker == 'W')
            return true;
    }
    return false;
}

// This is more than a question: it counts down or sets webAnswerContinuations, so a second call
// for the same report would lose track of the answer.
bool KXDeviceDisplayWidget::isSendWeb(const QByteArray &data)
{
    // Tested first because the later reports of an answer carry no head of their own and could
    // look like anything.
    if (webAnswerContinuations > 0) {
        --webAnswerContinuations;
        return true;
    }
    static const QByteArray sizeHead("{\n\t\"size\"");
    if (data.startsWith(sizeHead)) {
        // The expected form is the key, a colon, a tab and then the digits. A report with this
        // head but another form is turned down at once, without trying the other prefixes.
        const int colon = data.indexOf(':', sizeHead.size());
        if (colon < 0 || colon + 1 >= data.size() || data.at(colon + 1) != '\t')
            return false;
        int end = colon + 2;
        while (end < data.size() && data.at(end) >= '0' && data.at(end) <= '9')
            ++end;
        const QByteArray digits = data.mid(colon + 2, end - colon - 2);
        bool ok = false;
        // ok turns false for a number too large for 64 bits, which is then refused like a missing
        // one.
        const qint64 size = digits.toLongLong(&ok);
        if (digits.isEmpty() || !ok)
            return false;
        const qint64 length = data.size();
        // Rounds up to whole reports: a size of 1000 with reports of 512 bytes gives (1000 + 511)
        // / 512 = 2, so the next two reports count as part of the answer. At the size limit it
        // would be 128. The length cannot be 0 here, because the head was found.
        webAnswerContinuations = int((std::min(size, kMaxWebAnswerSize) + length - 1) / length);
        return true;
    }
    if (data.startsWith("rc:") || data.startsWith(kConfigHead))
        return true;
    const QStringList commands = KXServices::get<CanvasReports>().webCommands(this);
    for (const QString &command : commands) {
        // An empty prefix would hand every report of the keyboard to the web pages.
        if (!command.isEmpty() && data.startsWith(command.toUtf8()))
            return true;
    }
    return false;
}

// Splits a configuration line into the known keys. The result holds each key, with an empty text
// where the line lacks it: ".DEVCFG os:Mac mode:3" gives "Mac" for os, "3" for mode and empty
// texts for the rest.
QMap<QString, QString> KXDeviceDisplayWidget::parseSingleLineDevCfg(const QString &line)
{
    static const QStringList keys = {
        QStringLiteral("version"),  QStringLiteral("os"),   QStringLiteral("scr"),   QStringLiteral("style"),
        QStringLiteral("led_info"), QStringLiteral("mode"), QStringLiteral("speed"), QStringLiteral("brightness"),
    };
    QString text = line;
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    text.remove(QRegularExpression(QStringLiteral("^\\.DEVCFG ?")));

    const QString alternatives = keys.join(QLatin1Char('|'));
    QMap<QString, QString> result;
    for (const QString &key : keys) {
        // The value is matched as short as possible, up to the next known key with a colon or the
        // end of the text. A key missing from the list would therefore end up inside the value
        // before it.
        const QRegularExpression pattern(
            QStringLiteral("([\"']?)%1\\1\\s*:?\\s*(.*?)(?=\\s*([\"']?)(%2)\\3\\s*:|$)").arg(key, alternatives),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = pattern.match(text);
        QString value;
        if (match.hasMatch()) {
            value = match.captured(2).trimmed();
            if (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\'')))
                value.remove(0, 1);
            if (value.endsWith(QLatin1Char('"')) || value.endsWith(QLatin1Char('\'')))
                value.chop(1);
            value.remove(QLatin1Char('"'));
            value.remove(QLatin1Char('\''));
        }
        result.insert(key, value);
    }
    return result;
}

bool KXDeviceDisplayWidget::isVipel107V3_left() const
{
    // Left is the default: a missing setting or any value but 1 counts as left.
    KXSettings &settings = KXSettings::instance();
    return !(settings.contains(QStringLiteral("Direction"))
             && settings.value(QStringLiteral("Direction")).toInt() == 1);
}

bool KXDeviceDisplayWidget::isInside_Vipel107V3(const QByteArray &data) const
{
    // The point is in bytes 12 to 15, so 16 bytes are needed.
    if (data.size() < 16)
        return false;
    const int x = word(data, 12);
    const int y = word(data, 14);
    KXSettings &settings = KXSettings::instance();
    const QVariant direction = settings.value(QStringLiteral("Direction"));
    // Without the setting or with 0 the area is x below 68 and y from 253: (40, 300) is inside,
    // (68, 300) is not. With 1 it is x from 173 and y below 68, so (200, 40) is inside. Other
    // values have no such area.
    if (!direction.isValid() || direction.toInt() == 0)
        return y >= 253 && x < 68;
    if (direction.toInt() == 1)
        return x >= 173 && y < 68;
    return false;
}

bool KXDeviceDisplayWidget::hasHeader_Vipel107V3(const QByteArray &data, int maxBytes)
{
    return findHead(data, kScreenTouchHead, maxBytes) >= 0;
}

void KXDeviceDisplayWidget::onDeviceReadData(QByteArray data)
{
    const QString deviceModel = kxCurrentDevice ? kxCurrentDevice->getCurrentDeviceUUID() : QString();

    // The limit of 11 lets the head start at offsets 0 to 4. The coordinates are read at fixed
    // places wherever it starts, hence the separate test of the length.
    if (ModelGroups::isVipel107ScreenModel(deviceModel) && data.size() >= kScreenTouchLength
        && findHead(data, kScreenTouchHead, 11) >= 0) {
        KXServices::get<CanvasReports>().fullScreenKeyDown(this, QPoint(word(data, 10), word(data, 12)),
                                                           isVipel107V3_left());
    }

    if (ModelGroups::isYiflan8ProFamily(deviceModel)) {
        // The report belongs to the view that owns the device (its parent).
        if (kxCurrentDevice && kxCurrentDevice->parent() == this) {
            // The two tests are independent: a report that starts with the configuration head is
            // evaluated here and also goes on to the web pages.
            if (hasHeader(data, 7))
                handleKeyboardConfiguration(data);
            if (isSendWeb(data))
                KXServices::get<WebPageReports>().sendToWebPages(data);
        }
    } else if (ModelGroups::isFeflev961Family(deviceModel) && data.size() >= kCalibrationDone.size()
               && data.startsWith(kCalibrationDone)) {
        // The device finished its calibration and must be filled again.
        QTimer::singleShot(100, Qt::PreciseTimer, this, [this] {
            if (!kxCurrentDevice)
                return;
            kxCurrentDevice->clearScreen();
            refreshDisplay();
            KXServices::get<ScreenMediaUpload>().reapplyBackground(this);
            if (!kxCurrentDevice)
                return;
            kxCurrentDevice->restartIdleTimer(-1);
            kxCurrentDevice->applyBrightness(Utilities::getDeviceBrightness(KXCoreConfiguration::getSoftwareUUID(),
                                                                            kxCurrentDevice->getCurrentDeviceUUID(),
                                                                            kxCurrentDevice->getSerialNumber()),
                                             true);
        });
    }

    // In strip mode the strip's own gesture decoder reads the touch and slide reports; its
    // gestures come back as key events of this device.
    if (Utilities::isTouchBarMode(modelKey, serialNumber) && touchBarWidget) {
        TouchStripGestures *gestures = touchBarWidget->getGestureDecoder();
        // This runs for each report in strip mode. The unique connection keeps one gesture from
        // arriving several times, and it needs a member function, as Qt cannot compare lambdas.
        connect(gestures, &TouchStripGestures::sigTouchStripEvent, this, &KXDeviceDisplayWidget::onTouchStripEvent,
                Qt::UniqueConnection);
        gestures->handleReport(data);
    }
}

void KXDeviceDisplayWidget::handleKeyboardConfiguration(const QByteArray &data)
{
    // Skips the six letters of the head and the one byte after them.
    QByteArray text = data.mid(7).trimmed();
    // Zero bytes are not white space, so trimmed() leaves them in, and the JSON parser would
    // reject the text.
    text.replace('\0', QByteArray());
    // Text that does not parse gives an empty object: the LED values and the skin style become 0,
    // and that style is saved, while the system choice below stays as it was.
    const QJsonObject object = QJsonDocument::fromJson(text).object();
    const QJsonObject led = object.value(QLatin1String("led_info")).toObject();
    ledBrightness = led.value(QLatin1String("brightness")).toInt(0);
    ledMode = led.value(QLatin1String("mode")).toInt(0);
    ledSpeed = led.value(QLatin1String("speed")).toInt(0);
    skinStyle = object.value(QLatin1String("style")).toInt(0);
    Utilities::saveSkinCap(skinStyle);
    emit sigUpdateKeycapSkinWidget();

    // The settings dialog's system choice and the Windows/Mac cells follow the keyboard.
    const QString os = object.value(QLatin1String("os")).toString();
    if (os == QLatin1String("Mac")) {
        ControlqWincMac(false);
        isWindowsLayout = 0;
    } else if (os == QLatin1String("Windows")) {
        ControlqWincMac(true);
        isWindowsLayout = 1;
    }
}

void KXDeviceDisplayWidget::onTouchStripEvent(int code, int position)
{
    emit sigHandleKeyEvents(kxCurrentDevice, code, position);
}
