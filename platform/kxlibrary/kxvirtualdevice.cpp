/*
 * Simulates keypads inside the process, so the rest of the library can open, write to and read
 * from them as if they were real HID devices. Records written through a transport reach receive(),
 * which decodes pictures, applies the record to a model of the screen and logs it. Input runs the
 * other way: the key, knob and touch helpers end in pushInput(), and a reader collects the units
 * with takeInput(). A mutex in each device guards its state, and methods ending in Locked expect
 * it to be held. A registry with its own mutex lists the devices, and the provider offers those
 * that are plugged in.
 */
#include "kxlibrary/kxvirtualdevice.h"

#include "kxlibrary/kxdevicemonitor.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <chrono>
#include <cstdio>

Q_LOGGING_CATEGORY(lcVirtual, "kx.virtual")

namespace {

// Keypads without HID facts of their own are still found by the application's filter, which
// keeps vendor-defined usage page 0xFFA0 with usage 1.
constexpr int kDefaultUsagePage = 0xFFA0;
constexpr int kDefaultUsage = 1;

// The command words a keypad reads from offset 5 of a "CRT" packet. The parameters follow a word
// without a gap, so a parameter that is a letter's code reads on as if it were part of the word:
// the word is the longest of these the packet begins with.
const char *const kCommandWords[] = {"BGCLE", "BGPIC",  "CHECK", "CPOS",  "DELED", "DIS",  "fix", "INFO", "INTVID",
                                     "KEY",   "KEYNUM", "LAYER", "LBLIG", "LLUM",  "LMOD", "LOG", "LSPD", "MOD",
                                     "QUCMD", "SENS",   "SETLB", "sleep", "STYL",  "wake", "WEB"};

// The words that carry nothing after them: their packets are zeros to the end.
const char *const kWordsWithoutValues[] = {"CHECK", "DELED", "DIS", "INFO", "INTVID"};

// Where most commands' parameters begin; an unknown word ends there at the latest.
constexpr int kParameterOffset = 10;

// Plain ASCII letters only, whatever the locale, so a digit, a zero byte or a byte above 127 ends
// an unknown command word.
bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Finds the word by the longest match in the table, not by the first byte that is no letter.
// "LBLIG" with the value 75 reads as "LBLIGK" in the packet, because 75 is the code of K, and
// still yields "LBLIG". A packet of five bytes has no word and yields an empty name.
QByteArray commandName(const QByteArray &packet)
{
    const QByteArray rest = packet.mid(5);
    QByteArray known;
    for (const char *word : kCommandWords) {
        // Comparing lengths makes the order of the table irrelevant: a packet with "KEYNUM" also
        // begins with "KEY", but six letters beat three.
        if (rest.startsWith(word) && qstrlen(word) > uint(known.size()))
            known = word;
    }
    if (!known.isEmpty())
        return known;
    QByteArray name;
    // An unknown word is read from offsets 5 to 9, so it has at most five letters, and the size
    // check keeps a short packet from being read past its end.
    for (qsizetype i = 5; i < qMin<qsizetype>(packet.size(), kParameterOffset) && isLetter(packet.at(i)); ++i)
        name.append(packet.at(i));
    return name;
}

// The one form of a command's note: its word, then each of its values as a number, apart from
// the word ("LBLIG 75").
QString commandNote(const QByteArray &word, const QList<int> &values)
{
    QString note = QString::fromLatin1(word);
    for (const int value : values)
        note += QLatin1Char(' ') + QString::number(value);
    return note;
}

// The bytes a command the keypad only takes note of carries: from the end of its word, at
// offset 10 at the earliest, to the last that is not zero (at least one, when the packet goes
// that far); none for a word that carries nothing.
QList<int> parameterBytes(const QByteArray &packet, const QByteArray &word)
{
    for (const char *bare : kWordsWithoutValues) {
        if (word == bare)
            return {};
    }
    // A word longer than five letters pushes the start back: for "KEYNUM" it is 5 + 6 = 11, for
    // "LMOD" it stays 10. When the packet ends before that offset, last is smaller than first and
    // both loops are skipped, which gives an empty list.
    const int first = qMax(kParameterOffset, 5 + int(word.size()));
    int last = int(packet.size()) - 1;
    // Stopping at first keeps one value even when the rest is zero, so a parameter of 0 is still
    // shown: bytes 3, 0, 0 give {3}, and bytes 0, 0, 0 give {0}.
    while (last > first && packet.at(last) == 0)
        --last;
    QList<int> values;
    for (int i = first; i <= last; ++i)
        values.append(quint8(packet.at(i)));
    return values;
}

// Tells a command from picture bytes that follow a header. Five bytes are enough to pass, although
// the word starts at offset 5, so a packet that passes may still lack a name.
bool isCommandPacket(const QByteArray &bytes)
{
    return bytes.size() >= 5 && bytes.startsWith("CRT") && bytes.at(3) == 0;
}

// The cast matters where char is signed: 0xFF would otherwise come out as -1 instead of 255. The
// offset is not checked here, so callers compare the size first.
int byteAt(const QByteArray &bytes, int offset)
{
    return static_cast<quint8>(bytes.at(offset));
}

// "1..15, 17, 20..22"
QString rangesOf(const QList<int> &sorted)
{
    // Expects ascending values, because a run grows only while the next value is exactly one
    // higher. {1, 2, 3, 7} gives a run from index 0 to 2, then a single value: "1..3, 7".
    QStringList ranges;
    for (qsizetype i = 0; i < sorted.size();) {
        qsizetype last = i;
        while (last + 1 < sorted.size() && sorted.at(last + 1) == sorted.at(last) + 1)
            ++last;
        ranges.append(last == i ? QString::number(sorted.at(i))
                                : QStringLiteral("%1..%2").arg(sorted.at(i)).arg(sorted.at(last)));
        i = last + 1;
    }
    return ranges.join(QStringLiteral(", "));
}

} // namespace

KXVirtualDevice::KXVirtualDevice(const QString &modelKey, const QString &serialNumber, const KXModelInfo &info)
    : m_modelKey(modelKey)
    , m_serialNumber(serialNumber)
    , m_info(info)
{
    // A size of zero or less in the model's facts leaves the member's initial value in place;
    // padReport() fills reports up to this size.
    if (info.packetSize > 0)
        m_packetSize = info.packetSize;
    // The log's msecs count from here, the creation of the device, and not from the opening of a
    // connection.
    m_clock.start();
}

KXVirtualDevice::~KXVirtualDevice() = default;

// Works without the lock, since it reads only the model facts, key and serial number handed to the
// constructor. The provider may therefore call it while another thread writes to the keypad.
KXHidDeviceInfo KXVirtualDevice::hidInfo() const
{
    KXHidDeviceInfo hid;
    hid.vendorId = m_info.vendorId;
    hid.productId = m_info.productId;
    hid.serialNumber = m_serialNumber;
    // A negative value in the facts means that the model states none; a zero is a stated value and
    // is passed on.
    hid.usagePage = m_info.usagePage >= 0 ? m_info.usagePage : kDefaultUsagePage;
    hid.usage = m_info.usage >= 0 ? m_info.usage : kDefaultUsage;
    hid.releaseNumber = 0x0100;
    hid.interfaceNumber = 0;
    hid.manufacturer = QStringLiteral("Virtual");
    hid.product = m_modelKey;
    // The path is as unique as the serial number, which add() refuses to give out twice.
    hid.path = QStringLiteral("virtual:") + m_serialNumber;
    return hid;
}

void KXVirtualDevice::setFirmwareVersion(const QString &text)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_firmwareVersion = text;
}

QString KXVirtualDevice::firmwareVersion() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_firmwareVersion;
}

void KXVirtualDevice::setDeviceVersion(const QString &text)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_deviceVersion = text;
}

QString KXVirtualDevice::deviceVersion() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_deviceVersion;
}

void KXVirtualDevice::setUnsupported(bool unsupported)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_unsupported = unsupported;
}

bool KXVirtualDevice::isUnsupported() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_unsupported;
}

// Read by attach() alone, so switching it on affects the next opening and leaves an open
// connection working.
void KXVirtualDevice::setOpenFails(bool fails)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_openFails = fails;
}

bool KXVirtualDevice::openFails() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_openFails;
}

// Zero switches the limit off, and a negative number is raised to zero. An upload of exactly this
// many bytes is still taken; one byte more is refused.
void KXVirtualDevice::setUploadLimit(qint64 bytes)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_uploadLimit = qMax<qint64>(0, bytes);
}

// Held within 0 to 10000 ms. receive() copies the value when a record arrives, so a change counts
// from the next record and does not shorten a wait under way.
void KXVirtualDevice::setWriteDelayMs(int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_writeDelayMs = qBound(0, ms, 10000);
}

int KXVirtualDevice::writeDelayMs() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_writeDelayMs;
}

bool KXVirtualDevice::isPresent() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_present;
}

// Tells whether a transport is attached, which stays true after unplug() until that transport is
// closed.
bool KXVirtualDevice::isOpen() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_attached;
}

// The one way into the input queue. Input for a keypad that is unplugged or not open is refused
// rather than kept, so a later connection does not meet keys pressed before it existed.
bool KXVirtualDevice::pushInput(const KXInputUnit &unit, QString *error)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_present) {
            if (error)
                *error = QStringLiteral("device %1 is unplugged").arg(m_serialNumber);
            return false;
        }
        if (!m_attached) {
            if (error)
                *error = QStringLiteral("device %1 is not open").arg(m_serialNumber);
            return false;
        }
        m_input.push_back(unit);
    }
    // Told once the lock is free, so the woken reader does not sleep again on the lock.
    m_inputReady.notify_all();
    return true;
}

bool KXVirtualDevice::keyEvent(int code, int value, QString *error)
{
    // Rejected here, before the queue is touched, so a bad number is reported to the caller and
    // the reader gets no event.
    if (code < 0 || code > 255 || value < 0 || value > 255) {
        if (error)
            *error = QStringLiteral("key code and value must lie in 0..255");
        return false;
    }
    return pushInput(KXInputUnit::keyEvent(code, value), error);
}

bool KXVirtualDevice::clickKey(int code, QString *error)
{
    // A click is what the real keypad sends for one press of the key.
    if (m_info.reportsPressOnly)
        return keyEvent(code, 1, error);
    // The up event is sent only when the down event was accepted. The two are queued under
    // separate locks, so input from another thread may fall between them.
    return keyEvent(code, 1, error) && keyEvent(code, 0, error);
}

// Turns a key's location into the code it reports, or -1 with the reason in error. When the model
// lists its locations, a location outside the list is refused with the valid ones named; an empty
// list means nothing to check against, and the facts lookup alone decides.
int KXVirtualDevice::keyCodeForLocation(int location, QString *error) const
{
    const QList<int> &locations = m_info.keyLocations;
    if (!locations.isEmpty() && !locations.contains(location)) {
        if (error)
            *error = QStringLiteral("%1 has no key at location %2 (its locations: %3)")
                         .arg(m_modelKey)
                         .arg(location)
                         .arg(rangesOf(locations));
        return -1;
    }
    const int code = KXModelFacts::keyCodeForLocation(m_modelKey, location);
    if (code < 0 && error)
        *error = QStringLiteral("no key code stands for location %1 on %2").arg(location).arg(m_modelKey);
    return code;
}

// Gives the code for one step, or -1 when no knob has this press code. The higher code of a pair
// means increasing: press code 55 gives 160 or 161. The numbers overlap between roles, for 50 and
// 51 are press codes of two knobs and also the turn codes of the knob with press code 35, so the
// argument must be a press code.
int KXVirtualDevice::knobTurnCode(int pressCode, bool increasing)
{
    // Each knob reports its press with one code and its turns with a pair of codes.
    int decreasing = -1;
    switch (pressCode) {
    case 55: decreasing = 160; break;
    case 53: decreasing = 80; break;
    case 51: decreasing = 144; break;
    case 54: decreasing = 112; break;
    case 52: decreasing = 96; break;
    case 50: decreasing = 128; break;
    case 35: decreasing = 50; break;
    default: return -1;
    }
    return increasing ? decreasing + 1 : decreasing;
}

// Sends one event with value 1 for each step, the sign choosing the direction: press code 55 with
// -3 steps queues code 160 three times. The knob is looked up before the step count is checked, so
// an unknown knob is the error reported when both are wrong.
bool KXVirtualDevice::turnKnob(int pressCode, int steps, QString *error)
{
    const int code = knobTurnCode(pressCode, steps > 0);
    if (code < 0) {
        if (error)
            *error = QStringLiteral("no knob reports press code %1").arg(pressCode);
        return false;
    }
    if (steps == 0 || steps < -100 || steps > 100) {
        if (error)
            *error = QStringLiteral("steps must be -100..-1 or 1..100");
        return false;
    }
    // If the keypad goes away in the middle, the loop stops with an error, and the later steps are
    // not sent.
    for (int i = 0; i < qAbs(steps); ++i) {
        if (!keyEvent(code, 1, error))
            return false;
    }
    return true;
}

// Knob numbers start at 1 and index the model's list of press codes, so knob 1 is entry 0. Zero,
// negative numbers and numbers past the list return -1.
int KXVirtualDevice::knobPressCode(int number, QString *error) const
{
    const QList<int> &codes = m_info.knobPressCodes;
    if (number >= 1 && number <= codes.size())
        return codes.at(number - 1);
    if (error) {
        *error = codes.isEmpty()
                     ? QStringLiteral("%1 has no knobs this control knows; name a knob by its press code with \"code\"")
                           .arg(m_modelKey)
                     : QStringLiteral("%1 has knobs 1..%2").arg(m_modelKey).arg(codes.size());
    }
    return -1;
}

bool KXVirtualDevice::tapStrip(int position, QString *error)
{
    // Checked before anything is sent, so a tap beside the strip leaves no half gesture behind.
    // With no known width, only the 0..65535 range of touchStrip() applies.
    if (m_info.stripWidth > 0 && (position < 0 || position >= m_info.stripWidth)) {
        if (error)
            *error = QStringLiteral("the strip of %1 is %2 pixels wide: x must lie in 0..%3")
                         .arg(m_modelKey)
                         .arg(m_info.stripWidth)
                         .arg(m_info.stripWidth - 1);
        return false;
    }
    // Finger down comes before finger up at the same position. The second report is skipped when
    // the first is refused.
    if (!touchStrip(position, true, error) || !touchStrip(position, false, error))
        return false;
    if (!m_info.stripKeyCodes)
        return true;
    // One code per tap (the application takes each event as a whole press), 64 to 67 from the
    // left, one under each knob.
    const int width = m_info.stripWidth > 0 ? m_info.stripWidth : 4;
    // Scales the position to a quarter of the strip. At x = 450 on a strip 800 wide, 450 * 4 / 800
    // is 2, so code 66 goes out. With the stand-by width of 4 the position itself is the column,
    // and the bound keeps anything larger at 3.
    const int column = qBound(0, position * 4 / width, 3);
    return keyEvent(64 + column, 1, error);
}

// Code 56 is a swipe to the left and 57 one to the right, each sent once with value 1. Strips that
// do not report key codes refuse, because they report a position through slideStrip() instead.
bool KXVirtualDevice::swipeStrip(bool left, QString *error)
{
    if (!m_info.stripKeyCodes) {
        if (error)
            *error = QStringLiteral("%1 reports no swipes; slide to a position with \"x\"").arg(m_modelKey);
        return false;
    }
    return keyEvent(left ? 56 : 57, 1, error);
}

// Fills a report with zeros up to the packet size, and leaves a longer one as it is. The argument
// is a copy, so the caller's bytes do not change.
QByteArray KXVirtualDevice::padReport(QByteArray report) const
{
    if (report.size() < m_packetSize)
        report.append(QByteArray(m_packetSize - report.size(), '\0'));
    return report;
}

bool KXVirtualDevice::touchStrip(int position, bool touching, QString *error)
{
    if (position < 0 || position > 0xFFFF) {
        if (error)
            *error = QStringLiteral("position must lie in 0..65535");
        return false;
    }
    // "ACK", 0, 0, "OK", three spare bytes, touch flag, position (big-endian).
    QByteArray report("ACK\0\0OK", 7);
    // These fill offsets 7 to 9, which puts the touch flag at 10 and the position at 11 and 12.
    // Position 300 is 0x012C and goes out as 0x01, 0x2C.
    report.append(3, '\0');
    report.append(char(touching ? 1 : 0));
    report.append(char((position >> 8) & 0xFF));
    report.append(char(position & 0xFF));
    return sendReport(padReport(report), error);
}

bool KXVirtualDevice::slideStrip(int value, QString *error)
{
    if (value < 0 || value > 0xFFFF) {
        if (error)
            *error = QStringLiteral("value must lie in 0..65535");
        return false;
    }
    // The length of 7 is given because the text holds a zero byte, at which a plain C string would
    // end. Unlike the touch report this one has no flag, so the value lies at offsets 10 and 11.
    QByteArray report("ACK\0ARX", 7);
    report.append(3, '\0');
    report.append(char((value >> 8) & 0xFF));
    report.append(char(value & 0xFF));
    return sendReport(padReport(report), error);
}

// Shares its header with slideStrip(), with x at offsets 10 and 11 and y at 12 and 13. A slide to
// X that is padded to 14 bytes or more has the same bytes as a touch at X, 0, so whoever reads the
// report has to know the model to tell them apart.
bool KXVirtualDevice::touchScreen(int x, int y, QString *error)
{
    if (x < 0 || x > 0xFFFF || y < 0 || y > 0xFFFF) {
        if (error)
            *error = QStringLiteral("x and y must lie in 0..65535");
        return false;
    }
    QByteArray report("ACK\0ARX", 7);
    report.append(3, '\0');
    report.append(char((x >> 8) & 0xFF));
    report.append(char(x & 0xFF));
    report.append(char((y >> 8) & 0xFF));
    report.append(char(y & 0xFF));
    return sendReport(padReport(report), error);
}

// Queues the bytes exactly as given. Padding is left to the callers that build a report, so a raw
// report may be shorter than a packet. Exactly 65536 bytes still pass.
bool KXVirtualDevice::sendReport(const QByteArray &report, QString *error)
{
    if (report.isEmpty()) {
        if (error)
            *error = QStringLiteral("a report needs at least one byte");
        return false;
    }
    if (report.size() > 64 * 1024) {
        if (error)
            *error = QStringLiteral("a report may hold at most 65536 bytes");
        return false;
    }
    return pushInput(KXInputUnit::fromReport(report), error);
}

// A second call does nothing, so the monitor hears of one departure. The screen contents and the
// log survive, and the attached flag stays set until the transport closes.
void KXVirtualDevice::unplug()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_present)
            return;
        m_present = false;
        // Clearing the queue and waking the reader make a waiting takeInput() end with an error.
        m_input.clear();
        // Media of an upload that never closed is lost with the power.
        m_pendingMedia.clear();
        m_inputReady.notify_all();
    }
    qCInfo(lcVirtual) << "virtual device unplugged" << m_modelKey << m_serialNumber;
    // Told after the lock is released: a listener that asks this device for its state would
    // otherwise wait on a mutex its own thread holds. The same holds for replug().
    KXDeviceMonitor::instance()->notify(m_info.vendorId, m_info.productId, m_serialNumber, false);
}

// Brings the keypad back without touching the attached flag. A transport opened before the
// unplugging still counts as open, and attach() refuses another one until it is closed.
void KXVirtualDevice::replug()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_present)
            return;
        m_present = true;
    }
    qCInfo(lcVirtual) << "virtual device plugged in" << m_modelKey << m_serialNumber;
    KXDeviceMonitor::instance()->notify(m_info.vendorId, m_info.productId, m_serialNumber, true);
}

// Returns a copy taken under the lock, so the caller sees one consistent moment and can inspect it
// while records keep arriving.
KXVirtualScreen KXVirtualDevice::screen() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_screen;
}

QImage KXVirtualDevice::keyImage(int location) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_screen.keyImages.value(location);
}

QList<KXVirtualLogEntry> KXVirtualDevice::log() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_log;
}

// Counts refused records as well, and is not lowered by clearLog() or by trimming, so it can be
// used to notice new records even when the log stays the same length.
quint64 KXVirtualDevice::recordCount() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_recordCount;
}

void KXVirtualDevice::clearLog()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_log.clear();
    m_logBytes = 0;
}

// Both limits are raised to at least 1, and the existing log is cut at once instead of at the next
// record.
void KXVirtualDevice::setLogLimits(int entries, qint64 bytes)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_logEntryLimit = qMax(1, entries);
    m_logByteLimit = qMax<qint64>(1, bytes);
    trimLogLocked();
}

// Drops the oldest entries until both limits hold. A single record larger than the byte limit is
// dropped too, so the log can be empty right after a record came in.
void KXVirtualDevice::trimLogLocked()
{
    while (!m_log.isEmpty() && (m_log.size() > m_logEntryLimit || m_logBytes > m_logByteLimit)) {
        // Subtracted before the entry is removed, as its size cannot be read afterwards. The sum
        // must match what receive() added, or the byte limit would drift.
        m_logBytes -= m_log.first().record.byteSize();
        m_log.removeFirst();
    }
}

// Admits one transport at a time. The checks run from absent to refusing to open to already open,
// and the first that applies supplies the error text.
bool KXVirtualDevice::attach(QString *error)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_present) {
        if (error)
            *error = QStringLiteral("device %1 is unplugged").arg(m_serialNumber);
        return false;
    }
    if (m_openFails) {
        if (error)
            *error = QStringLiteral("device %1 refused to open").arg(m_serialNumber);
        return false;
    }
    if (m_attached) {
        if (error)
            *error = QStringLiteral("device %1 is already open").arg(m_serialNumber);
        return false;
    }
    m_attached = true;
    m_input.clear();
    // An interrupt asked for while no one was reading stays set, and would end the first read of
    // the new connection on an empty queue at once.
    m_interrupt = false;
    m_backgroundHeaderPending = false;
    return true;
}

// Drops input that was not collected and wakes a waiting reader, which then finds the device not
// open and returns an error.
void KXVirtualDevice::detach()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_attached = false;
    m_input.clear();
    m_inputReady.notify_all();
}

// Takes the lock twice, with the write delay and the decoding in between, so neither holds up key
// input. Everything from the refusal test to the log entry then happens under one lock, so the
// screen, the record count and the log agree. A refused record is logged as well.
KXDeviceTransport::Result KXVirtualDevice::receive(const ImageStruct &record, KXSendPath path, QString *error)
{
    int delay = 0;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_present || !m_attached) {
            if (error)
                *error = m_present ? QStringLiteral("device %1 is not open").arg(m_serialNumber)
                                   : QStringLiteral("device %1 is unplugged").arg(m_serialNumber);
            return KXDeviceTransport::Result::Error;
        }
        delay = m_writeDelayMs;
    }
    if (delay > 0)
        QThread::msleep(static_cast<unsigned long>(delay));

    // Taken after the simulated delay but before decoding, so the time a picture takes to decode
    // does not shift it. The entry's msecs, by contrast, is read once the lock is held.
    const qint64 takenNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
    // A picture is decoded before the keypad's lock is taken: a key pressed meanwhile reaches
    // the reader at once, as on a keypad, whose keys never wait for its screen.
    const QImage decoded = pictureOf(record);
    std::unique_lock<std::mutex> lock(m_mutex);
    // Asked again because the keypad may have been unplugged during the delay or the decoding.
    if (!m_present) {
        if (error)
            *error = QStringLiteral("device %1 is unplugged").arg(m_serialNumber);
        return KXDeviceTransport::Result::Error;
    }
    // The limit concerns upload payloads alone; commands and operations pass whatever their size.
    const bool refused = m_uploadLimit > 0 && record.isUploadPayload() && record.byteSize() > m_uploadLimit;
    KXVirtualLogEntry entry;
    entry.sequence = ++m_recordCount;
    entry.msecs = m_clock.elapsed();
    entry.steadyNs = takenNs;
    entry.path = path;
    entry.record = record;
    if (refused) {
        ++m_screen.uploadsRefused;
        // Pieces already received belong to the upload that just failed. Dropping them keeps a
        // later UploadFinished from installing half of it.
        m_pendingMedia.clear();
        entry.note = QStringLiteral("upload of kind %1 refused: %2 bytes over the limit")
                         .arg(record.kind)
                         .arg(record.byteSize());
    } else {
        entry.note = applyRecordLocked(record, decoded);
        if (path != KXSendPath::Queued && record.kind == ImageStruct::VideoFile) {
            // A movie sent on its own is complete as it stands.
            m_screen.screensaverMovie = record.data;
            // Must come after applyRecordLocked(), which has just put the movie into the pending
            // list. Left there, the next UploadFinished would also make it part of the boot logo.
            m_pendingMedia.clear();
        }
    }
    m_logBytes += record.byteSize();
    m_log.append(entry);
    trimLogLocked();
    return refused ? KXDeviceTransport::Result::TooLarge : KXDeviceTransport::Result::Ok;
}

QImage KXVirtualDevice::pictureOf(const ImageStruct &record) const
{
    // The records applyRecordLocked shows: key pictures, and the bytes after a key-cap or a
    // background header. The header comes before its bytes on the one write road, so what is
    // pending now is what the record meets.
    bool shown = record.kind == ImageStruct::KeyImage || record.kind == ImageStruct::AreaKeyImage;
    // The record's own properties are tested first, so the lock is taken only when a pending
    // header could decide. Operations and command packets do not consume a header, and are not
    // decoded.
    if (!shown && record.kind != ImageStruct::LibraryOperation && !isCommandPacket(record.data)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        shown = (m_skinHeaderPending && record.kind == ImageStruct::CommandPacket) || m_backgroundHeaderPending;
    }
    // A null image stands both for "not a picture" and for "could not be decoded";
    // applyRecordLocked() sorts out which.
    return shown ? QImage::fromData(record.data) : QImage();
}

// Changes the screen model by one record and returns the note for its log entry. The order
// matters: operations first, then bytes that a pending header claims, then the record's own kind.
// An operation between a header and its picture therefore leaves the header waiting.
QString KXVirtualDevice::applyRecordLocked(const ImageStruct &record, const QImage &decoded)
{
    // Falls back to decoding under the lock when no decoded image was handed in, which also means
    // that undecodable bytes are tried a second time.
    const auto picture = [&] { return decoded.isNull() ? QImage::fromData(record.data) : decoded; };
    if (record.kind == ImageStruct::LibraryOperation)
        return applyOperationLocked(record);

    if (m_skinHeaderPending && record.kind == ImageStruct::CommandPacket && !isCommandPacket(record.data)) {
        // Cleared before the checks, so a picture of the wrong length or format uses up its header
        // too, and the record after it is judged by its own kind.
        m_skinHeaderPending = false;
        const KXVirtualSkinPlace place = m_skinPlace;
        const QString where = QStringLiteral("slot %1, group 0x%2, row %3, key %4")
                                  .arg(place.slot)
                                  .arg(place.group, 2, 16, QLatin1Char('0'))
                                  .arg(place.row)
                                  .arg(place.key);
        // A picture whose length differs from its header's is what a keypad would drop.
        if (record.data.size() != m_skinLength)
            return QStringLiteral("key-cap picture of %1 bytes, its header said %2 (%3)")
                .arg(record.data.size())
                .arg(m_skinLength)
                .arg(where);
        const QImage image = picture();
        if (image.isNull())
            return QStringLiteral("undecodable key-cap picture (%1)").arg(where);
        m_screen.skinPictures.insert(place, image);
        return QStringLiteral("key-cap picture, %1").arg(where);
    }

    // Any kind of record counts as the background here, as long as it is neither an operation nor
    // a command packet. A key image sent straight after BGPIC thus becomes the background and not
    // a key's picture.
    if (m_backgroundHeaderPending && !isCommandPacket(record.data)) {
        m_backgroundHeaderPending = false;
        const QImage image = picture();
        if (image.isNull())
            return QStringLiteral("undecodable background image, area %1").arg(m_backgroundArea);
        m_screen.backgrounds.insert(m_backgroundArea, image);
        return QStringLiteral("background image, area %1").arg(m_backgroundArea);
    }

    switch (record.kind) {
    case ImageStruct::KeyImage:
    case ImageStruct::AreaKeyImage: {
        const QImage image = picture();
        // A picture that fails to decode leaves the key's former picture and area in place.
        if (image.isNull())
            return QStringLiteral("undecodable key image %1").arg(record.index);
        m_screen.keyImages.insert(record.index, image);
        // An area is kept only for a picture sent with one. A plain key image removes the old
        // rectangle, which would otherwise describe a picture that is gone.
        if (record.kind == ImageStruct::AreaKeyImage)
            m_screen.keyAreas.insert(record.index, record.rect);
        else
            m_screen.keyAreas.remove(record.index);
        return QStringLiteral("key image %1").arg(record.index);
    }
    case ImageStruct::StoredKeyRecord:
    case ImageStruct::DeviceAddressRecord:
        // A finished upload stays in memory until the next one begins.
        if (m_memoryClosed) {
            m_screen.memory.clear();
            m_memoryClosed = false;
        }
        m_screen.memory.append(record);
        return record.kind == ImageStruct::StoredKeyRecord
                   ? QStringLiteral("stored key record %1, page %2").arg(record.index).arg(record.page)
                   : QStringLiteral("device address record");
    case ImageStruct::CommandPacket:
        if (isCommandPacket(record.data))
            return applyCommandLocked(record.data);
        // A keypad's choice of key-cap style: "M_V" and the style's number.
        if (record.data.size() == 4 && record.data.startsWith("M_V")) {
            m_screen.keycapStyle = byteAt(record.data, 3);
            return QStringLiteral("key-cap style %1").arg(m_screen.keycapStyle);
        }
        return QStringLiteral("raw packet of %1 bytes").arg(record.data.size());
    case ImageStruct::VideoFile:
    case ImageStruct::ConvertedGif:
    case ImageStruct::ScreenSaverStill:
    case ImageStruct::ScreenSaverPixels:
    case ImageStruct::LogoFrame:
        // Media takes effect at UploadFinished; until then CancelTransfer, a refused upload or
        // unplugging can still discard it.
        m_pendingMedia.append(record);
        return QStringLiteral("upload of kind %1, %2 bytes").arg(record.kind).arg(record.data.size());
    default: return QStringLiteral("record of unknown kind %1").arg(record.kind);
    }
}

// Handles a "CRT" packet by its word and returns the note. Each branch that reads fields checks
// the length first, so a short packet changes no field on the screen; like any other command,
// though, it ends the wait for a picture.
QString KXVirtualDevice::applyCommandLocked(const QByteArray &packet)
{
    const QByteArray name = commandName(packet);
    const QString text = QString::fromLatin1(name);
    auto shortPacket = [&](int needed) {
        return QStringLiteral("short %1 packet (%2 of %3 bytes)").arg(text).arg(packet.size()).arg(needed);
    };
    // A header whose image never came is forgotten.
    m_backgroundHeaderPending = false;
    m_skinHeaderPending = false;
    if (name == "LOG") {
        // A key-cap skin picture follows. A keypad's header (FF at offset 4) names the group at
        // 12, the slot at 13, the row at 14 and the key at 15; a keyboard's names the key at 15,
        // the picture set at 16 and the slot at 17. Both give the length at 8, high byte first.
        const bool keypad = packet.size() > 4 && byteAt(packet, 4) == 0xFF;
        // The needed size is the last offset read plus one: key at 15 makes 16, slot at 17 makes
        // 18.
        if (packet.size() < (keypad ? 16 : 18))
            return shortPacket(keypad ? 16 : 18);
        // Bytes 00 01 86 A0 give 65536 + 34304 + 160 = 100000. The top byte is widened before its
        // shift, so a value of 0x80 or more does not overflow an int.
        m_skinLength = (qint64(byteAt(packet, 8)) << 24) | (byteAt(packet, 9) << 16) | (byteAt(packet, 10) << 8)
                       | byteAt(packet, 11);
        // The values go in as slot, group, row and key. A keyboard has no group, so 0 stands
        // there, and its picture set takes the place of the row.
        m_skinPlace = keypad ? KXVirtualSkinPlace{byteAt(packet, 13), byteAt(packet, 12), byteAt(packet, 14),
                                                  byteAt(packet, 15)}
                             : KXVirtualSkinPlace{byteAt(packet, 17), 0, byteAt(packet, 16), byteAt(packet, 15)};
        // Set only once the header was read in full, so a short one does not claim the record that
        // follows.
        m_skinHeaderPending = true;
        return QStringLiteral("key-cap picture header, slot %1, %2 bytes").arg(m_skinPlace.slot).arg(m_skinLength);
    }
    if (name == "BGPIC") {
        if (packet.size() < 23)
            return shortPacket(23);
        m_backgroundHeaderPending = true;
        m_backgroundArea = byteAt(packet, 22);
        return QStringLiteral("BGPIC area %1").arg(m_backgroundArea);
    }
    if (name == "BGCLE") {
        if (packet.size() < 11)
            return shortPacket(11);
        // Area 3 stands for every background at once; another number removes that area alone, and
        // one without a picture is no error.
        const int area = byteAt(packet, 10);
        if (area == 3)
            m_screen.backgrounds.clear();
        else
            m_screen.backgrounds.remove(area);
        return QStringLiteral("BGCLE area %1").arg(area);
    }
    if (name == "SETLB") {
        if (packet.size() < 11)
            return shortPacket(11);
        // Keeps everything from offset 10 to the end of the packet, including zeros that pad it.
        m_screen.lights = packet.mid(10);
        return QStringLiteral("SETLB");
    }
    if (name == "LBLIG") {
        if (packet.size() < 11)
            return shortPacket(11);
        m_screen.lightBrightness = byteAt(packet, 10);
        return commandNote(name, {m_screen.lightBrightness});
    }
    if (name == "MOD") {
        if (packet.size() < 11)
            return shortPacket(11);
        m_screen.mode = byteAt(packet, 10);
        return commandNote(name, {m_screen.mode});
    }
    if (name == "WEB") {
        if (packet.size() < 11)
            return shortPacket(11);
        m_screen.webMode = byteAt(packet, 10);
        return commandNote(name, {m_screen.webMode});
    }
    if (name == "STYL") {
        if (packet.size() < 11)
            return shortPacket(11);
        m_screen.styleSlot = byteAt(packet, 10);
        return commandNote(name, {m_screen.styleSlot});
    }
    if (name == "KEYNUM") {
        if (packet.size() < 63)
            return shortPacket(63);
        // Adds up the 48 table bytes at offsets 15 to 62. The stated sum lies before them at 11 to
        // 14, high byte first: a table filled with 255 adds up to 12240, stated as 00 00 2F D0. A
        // mismatch keeps the table from before.
        quint32 sum = 0;
        for (int i = 15; i < 63; ++i)
            sum += quint8(packet.at(i));
        const quint32 stated = (quint32(byteAt(packet, 11)) << 24) | (quint32(byteAt(packet, 12)) << 16)
                               | (quint32(byteAt(packet, 13)) << 8) | quint32(byteAt(packet, 14));
        // A keyboard drops a table whose sum does not match.
        if (sum != stated)
            return QStringLiteral("KEYNUM with a wrong sum");
        m_screen.functionKeys = packet.mid(15, 48);
        return QStringLiteral("KEYNUM");
    }
    // Sleep also turns the screen off and wake turns it on, so both fields change together, as
    // they do for the Sleep and WakeScreen operations.
    if (name == "sleep") {
        m_screen.asleep = true;
        m_screen.screenOn = false;
        return text;
    }
    if (name == "wake") {
        m_screen.asleep = false;
        m_screen.screenOn = true;
        return text;
    }
    // The remaining words change nothing on the screen and are only noted, with their bytes as
    // numbers: "LSPD" with 3 at offset 10 becomes "LSPD 3".
    return name.isEmpty() ? QStringLiteral("command without a name") : commandNote(name, parameterBytes(packet, name));
}

// Runs one library operation, chosen by the record's index, with its parameters in the record's
// data. Cases that end in break are noted by the operation's name; those with a value or a failure
// to report return their own text.
QString KXVirtualDevice::applyOperationLocked(const ImageStruct &record)
{
    using namespace KXDeviceOperation;
    const QString opName = QString::fromLatin1(KXDeviceOperation::name(record.index));
    auto needs = [&](int bytes) { return record.data.size() >= bytes; };
    switch (record.index) {
    case ClearKeyImage:
        if (!needs(1))
            return QStringLiteral("clearKeyImage without a key index");
        // Picture and area go together here and in the clearing cases below, so no area outlives
        // its picture.
        m_screen.keyImages.remove(byteAt(record.data, 0));
        m_screen.keyAreas.remove(byteAt(record.data, 0));
        return QStringLiteral("clearKeyImage %1").arg(byteAt(record.data, 0));
    case ClearAllKeyImages:
        m_screen.keyImages.clear();
        m_screen.keyAreas.clear();
        break;
    case CommitDisplay: ++m_screen.commitCount; break;
    case ClearScreen:
        m_screen.keyImages.clear();
        m_screen.keyAreas.clear();
        m_screen.backgrounds.clear();
        break;
    // Turning the screen off leaves the asleep flag alone, unlike Sleep, which sets both.
    case ScreenOff: m_screen.screenOn = false; break;
    case WakeScreen:
        m_screen.screenOn = true;
        m_screen.asleep = false;
        break;
    case Sleep:
        m_screen.asleep = true;
        m_screen.screenOn = false;
        break;
    case Brightness:
        if (!needs(1))
            return QStringLiteral("brightness without a value");
        m_screen.brightness = byteAt(record.data, 0);
        return QStringLiteral("brightness %1").arg(m_screen.brightness);
    case ModeChange:
        if (!needs(1))
            return QStringLiteral("modeChange without a mode");
        m_screen.mode = byteAt(record.data, 0);
        return QStringLiteral("modeChange %1").arg(m_screen.mode);
    case ChangeDirection: m_screen.direction = record.data; break;
    case UploadFinished: {
        ++m_screen.uploadsFinished;
        // Marks the stored records as complete: they stay readable, and the first record of the
        // next upload clears them.
        m_memoryClosed = true;
        QList<ImageStruct> logo;
        for (const ImageStruct &media : std::as_const(m_pendingMedia)) {
            // Stills and pixel pictures are filed by index, a later one replacing an earlier one.
            // A movie serves twice: as the screensaver movie here, and as a part of the boot logo
            // below.
            if (media.kind == ImageStruct::ScreenSaverStill || media.kind == ImageStruct::ScreenSaverPixels)
                m_screen.screensavers.insert(media.index, media);
            else if (media.kind == ImageStruct::VideoFile)
                m_screen.screensaverMovie = media.data;
            if (media.kind == ImageStruct::ConvertedGif || media.kind == ImageStruct::LogoFrame
                || media.kind == ImageStruct::VideoFile)
                logo.append(media);
        }
        // An upload without logo parts, such as one of screensaver stills, keeps the logo already
        // shown.
        if (!logo.isEmpty())
            m_screen.bootLogo = logo;
        m_pendingMedia.clear();
    }
        return QStringLiteral("uploadFinished (%1 records)").arg(m_screen.memory.size());
    case PluginLight: m_screen.pluginLight = record.data; break;
    case CancelTransfer:
        // An upload cut short leaves nothing usable behind.
        if (!m_memoryClosed)
            m_screen.memory.clear();
        m_pendingMedia.clear();
        break;
    default: return QStringLiteral("unknown operation %1").arg(record.index);
    }
    return opName;
}

// Waits for one input unit. A negative timeout waits without end, and zero looks once and returns.
// Each waking goes through all the checks again, so a wake-up without cause does no harm, and
// unplugging or closing is noticed before queued input.
KXDeviceTransport::Result KXVirtualDevice::takeInput(KXInputUnit *unit, int timeoutMs, QString *error)
{
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (!m_present) {
            if (error)
                *error = QStringLiteral("device %1 is unplugged").arg(m_serialNumber);
            return KXDeviceTransport::Result::Error;
        }
        if (!m_attached) {
            if (error)
                *error = QStringLiteral("device %1 is not open").arg(m_serialNumber);
            return KXDeviceTransport::Result::Error;
        }
        // Asked before the interrupt, so queued input is still delivered, and the interrupt stays
        // set for the next call that finds the queue empty.
        if (!m_input.empty()) {
            *unit = m_input.front();
            m_input.pop_front();
            return KXDeviceTransport::Result::Ok;
        }
        if (m_interrupt) {
            // One request ends one read. Without the reset, later reads would return at once too.
            m_interrupt = false;
            return KXDeviceTransport::Result::Timeout;
        }
        if (deadline.hasExpired())
            return KXDeviceTransport::Result::Timeout;
        // Set and cleared under the lock, which the wait releases, so isInputHandedOver() sees it
        // as true while the reader sleeps.
        m_readerWaiting = true;
        // A timer without end reports a remaining time of -1, which the lower bound of 1 ms below
        // would turn into a busy loop; hence the wait of its own.
        if (deadline.isForever())
            m_inputReady.wait(lock);
        else
            m_inputReady.wait_for(lock, std::chrono::milliseconds(qMax<qint64>(1, deadline.remainingTime())));
        m_readerWaiting = false;
    }
}

// True once the queue is empty and the reader is back waiting for more, which shows that it has
// returned for input after taking the last unit. An empty queue alone would not show that. With no
// connection there is no reader to wait for.
bool KXVirtualDevice::isInputHandedOver() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_input.empty() && (m_readerWaiting || !m_attached);
}

// The flag outlasts the call: when no one is waiting, the next read on an empty queue returns
// Timeout straight away.
void KXVirtualDevice::interruptInput()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_interrupt = true;
    m_inputReady.notify_all();
}

// ---------------------------------------------------------------------------------------------

namespace {

// Connects the library's transport interface to one device. Sharing ownership keeps the device
// alive after it is removed from the registry, so an open connection gets errors rather than a
// dangling pointer.
class VirtualTransport final : public KXDeviceTransport
{
public:
    explicit VirtualTransport(std::shared_ptr<KXVirtualDevice> device)
        : m_device(std::move(device))
    {
    }
    ~VirtualTransport() override { VirtualTransport::close(); }

    KXHidDeviceInfo info() const override { return m_device->hidInfo(); }

    bool open(const KXTransportSettings &, QString *error) override
    {
        // Remembers whether this transport holds the device. If opening failed because another
        // transport has it, close() must not detach that other one.
        m_attached = m_device->attach(error);
        return m_attached;
    }

    void close() override
    {
        if (m_attached) {
            // Makes a second close harmless, which matters because the destructor closes as well.
            m_attached = false;
            m_device->detach();
        }
    }

    Result writeRecord(const ImageStruct &record, KXSendPath path, QString *error) override
    {
        return m_device->receive(record, path, error);
    }

    Result read(KXInputUnit *unit, int timeoutMs, QString *error) override
    {
        return m_device->takeInput(unit, timeoutMs, error);
    }

    void interruptRead() override { m_device->interruptInput(); }
    QString firmwareVersion() const override { return m_device->firmwareVersion(); }
    QString deviceVersion() const override { return m_device->deviceVersion(); }
    bool isUnsupported() const override { return m_device->isUnsupported(); }

private:
    std::shared_ptr<KXVirtualDevice> m_device;
    bool m_attached = false;
};

class VirtualProvider final : public KXDeviceTransportProvider
{
public:
    QString name() const override { return QStringLiteral("virtual"); }

    // Unplugged keypads are left out of the list but stay registered, so they reappear after
    // replug().
    QList<KXHidDeviceInfo> enumerate() override
    {
        QList<KXHidDeviceInfo> list;
        for (const auto &device : KXVirtualDevices::devices()) {
            if (device->isPresent())
                list.append(device->hidInfo());
        }
        return list;
    }

    // Takes the first plugged-in device that fits the request, in the order they were added, or
    // returns null. The transport is not yet attached; open() does that and may still fail.
    std::unique_ptr<KXDeviceTransport> createTransport(const KXOpenRequest &request) override
    {
        for (const auto &device : KXVirtualDevices::devices()) {
            if (device->isPresent() && request.matches(device->hidInfo()))
                return std::make_unique<VirtualTransport>(device);
        }
        return nullptr;
    }
};

// Everything here is read and written under the mutex.
struct Registry
{
    QMutex mutex;
    QList<std::shared_ptr<KXVirtualDevice>> devices;
    int nextSerial = 1;
    bool environmentRead = false;
};

// A local static is built on first use, so devices can be added before other globals of the
// program are set up.
Registry &registry()
{
    static Registry instance;
    return instance;
}

// The lock is released before loading, because loadFromEnvironment() takes the same mutex, which
// cannot be locked twice by one thread.
void ensureEnvironmentRead()
{
    {
        QMutexLocker lock(&registry().mutex);
        if (registry().environmentRead)
            return;
    }
    KXVirtualDevices::loadFromEnvironment();
}

} // namespace

namespace KXVirtualDevices {

// Checks the model and serial number, registers a new device and announces it if asked. On failure
// it returns null, logs the reason and registers nothing.
std::shared_ptr<KXVirtualDevice> add(const QString &modelKey, const QString &serialNumber, QString *error,
                                     bool announce)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        qCWarning(lcVirtual).noquote() << "virtual device not added:" << reason;
        return std::shared_ptr<KXVirtualDevice>();
    };
    if (modelKey.isEmpty())
        return fail(QStringLiteral("empty model key"));
    const KXModelInfo info = KXModelFacts::info(modelKey);
    if (!info.known)
        return fail(QStringLiteral("unknown model key \"%1\"").arg(modelKey));
    if (info.vendorId == 0 && info.productId == 0)
        return fail(QStringLiteral("model key \"%1\" has no USB ids").arg(modelKey));
    // A comma separates the entries of addFromList(), so a serial number containing one could not
    // be written there.
    if (serialNumber.contains(QLatin1Char(',')) || serialNumber.size() > 64)
        return fail(QStringLiteral("invalid serial number \"%1\"").arg(serialNumber));

    std::shared_ptr<KXVirtualDevice> device;
    {
        QMutexLocker lock(&registry().mutex);
        Registry &reg = registry();
        auto inUse = [&](const QString &serial) {
            for (const auto &existing : reg.devices) {
                if (existing->serialNumber() == serial)
                    return true;
            }
            return false;
        };
        QString serial = serialNumber;
        if (serial.isEmpty()) {
            // Numbers are padded to four digits, from VIRT0001 on. One already taken by an
            // explicit serial is skipped, and the counter does not go back when a device is
            // removed.
            do {
                serial = QStringLiteral("VIRT%1").arg(reg.nextSerial++, 4, 10, QLatin1Char('0'));
            } while (inUse(serial));
        } else if (inUse(serial)) {
            lock.unlock();
            return fail(QStringLiteral("serial number \"%1\" is already in use").arg(serial));
        }
        // Created under the same lock as the search for duplicates, so two threads cannot register
        // the same serial number.
        device = std::make_shared<KXVirtualDevice>(modelKey, serial, info);
        reg.devices.append(device);
    }
    qCInfo(lcVirtual).noquote() << "virtual device added:" << modelKey << device->serialNumber();
    // Announced after the lock is gone, since a listener that lists the devices in response needs
    // that mutex.
    if (announce)
        KXDeviceMonitor::instance()->notify(info.vendorId, info.productId, device->serialNumber(), true);
    return device;
}

// Takes the device out of the registry first and unplugs it afterwards, so whoever reacts to the
// notice no longer finds it. Returns false for an unknown serial number, and true for a keypad
// that was already unplugged.
bool remove(const QString &serialNumber)
{
    std::shared_ptr<KXVirtualDevice> device;
    {
        QMutexLocker lock(&registry().mutex);
        for (int i = 0; i < registry().devices.size(); ++i) {
            if (registry().devices.at(i)->serialNumber() == serialNumber) {
                device = registry().devices.takeAt(i);
                break;
            }
        }
    }
    if (!device)
        return false;
    device->unplug();
    return true;
}

// Empties the registry by swapping the list out under the lock, then unplugs the devices outside
// it, where each notifies the monitor.
void clear()
{
    QList<std::shared_ptr<KXVirtualDevice>> removed;
    {
        QMutexLocker lock(&registry().mutex);
        removed.swap(registry().devices);
        registry().nextSerial = 1;
        // Counts the environment as read, so the next lookup does not bring its keypads back into
        // a registry that was just emptied.
        registry().environmentRead = true;
    }
    for (const auto &device : removed)
        device->unplug();
}

// Finds unplugged keypads too, which is what makes it possible to plug one in again. Returns null
// when the serial number is unknown.
std::shared_ptr<KXVirtualDevice> find(const QString &serialNumber)
{
    ensureEnvironmentRead();
    QMutexLocker lock(&registry().mutex);
    for (const auto &device : registry().devices) {
        if (device->serialNumber() == serialNumber)
            return device;
    }
    return nullptr;
}

// Returns a copy of the list, so callers can go through it without the lock while others add or
// remove devices.
QList<std::shared_ptr<KXVirtualDevice>> devices()
{
    ensureEnvironmentRead();
    QMutexLocker lock(&registry().mutex);
    return registry().devices;
}

// Reads "key" or "key:serial" entries separated by commas and returns how many were added. A bad
// entry is reported and skipped, and the rest still count.
int addFromList(const QString &list, QStringList *errors, bool announce)
{
    int added = 0;
    const QStringList entries = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &rawEntry : entries) {
        // Model keys may end in a blank, so the key is tried as written before it is trimmed.
        QString entry = rawEntry;
        while (!entry.isEmpty() && entry.front().isSpace())
            entry.remove(0, 1);
        if (entry.trimmed().isEmpty())
            continue;
        QString key = entry;
        QString serial;
        // Split at the last colon, so a model key may itself contain one. Nothing after the colon
        // leaves the serial empty, and add() makes one up.
        const int colon = entry.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0) {
            key = entry.left(colon);
            serial = entry.mid(colon + 1).trimmed();
        }
        // Trimmed only when the key as written is unknown and the trimmed one is known; if neither
        // is, the error quotes the key as it was written.
        if (!KXModelFacts::info(key).known && KXModelFacts::info(key.trimmed()).known)
            key = key.trimmed();
        QString error;
        // Asked here because add() does not look at the refusal itself.
        const QString refusal = refusalOf(key);
        if (!refusal.isEmpty()) {
            qCWarning(lcVirtual).noquote() << "virtual device not added:" << refusal;
            if (errors)
                errors->append(refusal);
            continue;
        }
        if (add(key, serial, &error, announce))
            ++added;
        else if (errors)
            errors->append(error);
    }
    return added;
}

// Empty when the model may be simulated. Both values are passed in one arg() call, so a "%2"
// inside the key would not be taken for a placeholder.
QString refusalOf(const QString &modelKey)
{
    const QString reason = KXModelFacts::info(modelKey).refusal;
    return reason.isEmpty() ? QString() : QStringLiteral("model \"%1\" cannot be simulated: %2").arg(modelKey, reason);
}

void loadFromEnvironment()
{
    {
        QMutexLocker lock(&registry().mutex);
        // Set before the list is read, so lookups made meanwhile do not start loading again. It is
        // set even when the variable is empty.
        registry().environmentRead = true;
    }
    const QString list = qEnvironmentVariable("KEXORA_VIRTUAL_DEVICES");
    if (list.trimmed().isEmpty())
        return;
    QStringList errors;
    // Not announced: these keypads count as there from the start and are found by listing, not as
    // newly plugged in.
    const int added = addFromList(list, &errors, false);
    qCInfo(lcVirtual) << "virtual devices from KEXORA_VIRTUAL_DEVICES:" << added;
    for (const QString &error : errors) {
        qCWarning(lcVirtual).noquote() << "KEXORA_VIRTUAL_DEVICES:" << error;
        // The log goes to a file; whoever started the program with the list hears it too.
        std::fprintf(stderr, "KEXORA_VIRTUAL_DEVICES: %s\n", qPrintable(error));
    }
}

// Hands out the same provider each time; it holds no state of its own and looks into the registry
// at each call.
std::shared_ptr<KXDeviceTransportProvider> provider()
{
    static const auto instance = std::make_shared<VirtualProvider>();
    return instance;
}

} // namespace KXVirtualDevices
