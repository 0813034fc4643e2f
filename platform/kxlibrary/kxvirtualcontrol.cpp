/*
 * Drives virtual keypads by JSON requests, one per line, over a local socket. The server collects
 * the bytes of each connection in m_buffers, cuts them at line feeds and hands each non-blank line
 * to executeLine(), which parses it and passes the object to execute(). That checks the command
 * and its member names against the protocol's table, picks a device where one is needed, and acts
 * on it directly or through a helper in the anonymous namespace. Results and mistakes alike come
 * back as an object with "ok", which the server writes as one line, so answers keep the order of
 * the requests.
 */
#include "kxlibrary/kxvirtualcontrol.h"

#include "kxlibrary/kxvirtualcontrolprotocol.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "system/kxlocallistener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QFile>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QPainter>
#include <QThread>

#include <atomic>

#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcControl, "kx.virtual.control")

namespace {

QJsonObject failure(const QString &error)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

// "ok" is inserted last and would replace a member of that name already in the answer.
QJsonObject success(QJsonObject answer = {})
{
    answer.insert(QStringLiteral("ok"), true);
    return answer;
}

// Reads an integer member; false with a reason when it is missing (and required), not an
// integer, or out of range.
bool readInt(const QJsonObject &request, const QString &name, int *out, QString *error, bool required, int min, int max)
{
    const QJsonValue value = request.value(name);
    // An absent optional member leaves *out alone, so the value the caller put there beforehand
    // serves as the default.
    if (value.isUndefined()) {
        if (required)
            *error = QStringLiteral("\"%1\" is missing").arg(name);
        return !required;
    }
    const double number = value.toDouble(-1e300);
    // JSON has one number type, so 2.0 passes as 2, while 2.5 differs from its cast and is
    // refused. The type is tested first, which keeps text and null away from the cast.
    if (!value.isDouble() || number != static_cast<double>(static_cast<qint64>(number))) {
        *error = QStringLiteral("\"%1\" must be an integer").arg(name);
        return false;
    }
    // The range is checked on the double, before the narrowing to int, so a number too large for
    // int is reported and not wrapped.
    if (number < min || number > max) {
        *error = QStringLiteral("\"%1\" must lie in %2..%3").arg(name).arg(min).arg(max);
        return false;
    }
    *out = static_cast<int>(number);
    return true;
}

bool readBool(const QJsonObject &request, const QString &name, bool *out, QString *error)
{
    const QJsonValue value = request.value(name);
    // As in readInt(), absence keeps the caller's value. An explicit null is not undefined and is
    // refused by the next test.
    if (value.isUndefined())
        return true;
    if (!value.isBool()) {
        *error = QStringLiteral("\"%1\" must be true or false").arg(name);
        return false;
    }
    *out = value.toBool();
    return true;
}

std::shared_ptr<KXVirtualDevice> selectDevice(const QJsonObject &request, QString *error)
{
    const QJsonValue serial = request.value(QStringLiteral("serial"));
    if (!serial.isUndefined()) {
        if (!serial.isString()) {
            *error = QStringLiteral("\"serial\" must be text");
            return nullptr;
        }
        auto device = KXVirtualDevices::find(serial.toString());
        if (!device)
            *error = QStringLiteral("no virtual device with serial \"%1\"").arg(serial.toString());
        return device;
    }
    // Without a serial the choice must be unambiguous: exactly one device is taken, none or
    // several is an error. The returned shared pointer keeps the device alive while the command
    // runs, even if it is removed from the list meanwhile.
    const auto all = KXVirtualDevices::devices();
    if (all.size() == 1)
        return all.first();
    *error = all.isEmpty() ? QStringLiteral("there is no virtual device")
                           : QStringLiteral("there are %1 virtual devices: name one with \"serial\"").arg(all.size());
    return nullptr;
}

QJsonObject describe(const KXVirtualDevice &device)
{
    const KXHidDeviceInfo hid = device.hidInfo();
    return QJsonObject{
        {QStringLiteral("model"), device.modelKey()},    {QStringLiteral("serial"), device.serialNumber()},
        {QStringLiteral("vid"), hid.vendorId},           {QStringLiteral("pid"), hid.productId},
        {QStringLiteral("usagePage"), hid.usagePage},    {QStringLiteral("usage"), hid.usage},
        {QStringLiteral("present"), device.isPresent()}, {QStringLiteral("open"), device.isOpen()}};
}

QJsonObject stateOf(const KXVirtualDevice &device)
{
    QJsonObject state = describe(device);
    // One local copy feeds all the screen members below, so they are not gathered from separate
    // calls.
    const KXVirtualScreen screen = device.screen();
    state.insert(QStringLiteral("firmware"), device.firmwareVersion());
    state.insert(QStringLiteral("deviceVersion"), device.deviceVersion());
    state.insert(QStringLiteral("unsupported"), device.isUnsupported());
    state.insert(QStringLiteral("openFails"), device.openFails());
    state.insert(QStringLiteral("writeDelayMs"), device.writeDelayMs());
    state.insert(QStringLiteral("screenOn"), screen.screenOn);
    state.insert(QStringLiteral("asleep"), screen.asleep);
    state.insert(QStringLiteral("brightness"), screen.brightness);
    state.insert(QStringLiteral("mode"), screen.mode);
    state.insert(QStringLiteral("lightBrightness"), screen.lightBrightness);
    // Two hex digits per byte: the bytes 255, 0, 16 become "ff0010".
    state.insert(QStringLiteral("lights"), QString::fromLatin1(screen.lights.toHex()));
    state.insert(QStringLiteral("webMode"), screen.webMode);
    state.insert(QStringLiteral("commitCount"), screen.commitCount);
    state.insert(QStringLiteral("uploadsFinished"), screen.uploadsFinished);
    state.insert(QStringLiteral("memoryRecords"), screen.memory.size());
    QJsonArray keys;
    // Only sizes are told here; dumpPictures() writes the pictures themselves.
    for (auto it = screen.keyImages.cbegin(); it != screen.keyImages.cend(); ++it) {
        keys.append(QJsonObject{{QStringLiteral("location"), it.key()},
                                {QStringLiteral("width"), it.value().width()},
                                {QStringLiteral("height"), it.value().height()}});
    }
    state.insert(QStringLiteral("keys"), keys);
    QJsonArray backgrounds;
    for (auto it = screen.backgrounds.cbegin(); it != screen.backgrounds.cend(); ++it)
        backgrounds.append(it.key());
    state.insert(QStringLiteral("backgrounds"), backgrounds);
    state.insert(QStringLiteral("styleSlot"), screen.styleSlot);
    state.insert(QStringLiteral("keycapStyle"), screen.keycapStyle);
    // The key-cap skin pictures, counted by slot and group.
    QMap<QPair<int, int>, int> skinCounts;
    // A pair not met before starts at 0. Three pictures in slot 1, group 2 and one in slot 1,
    // group 5 give two entries, with counts 3 and 1, sorted by slot and then group.
    for (auto it = screen.skinPictures.cbegin(); it != screen.skinPictures.cend(); ++it)
        ++skinCounts[{it.key().slot, it.key().group}];
    QJsonArray skins;
    for (auto it = skinCounts.cbegin(); it != skinCounts.cend(); ++it) {
        skins.append(QJsonObject{{QStringLiteral("slot"), it.key().first},
                                 {QStringLiteral("group"), it.key().second},
                                 {QStringLiteral("pictures"), it.value()}});
    }
    state.insert(QStringLiteral("skins"), skins);
    state.insert(QStringLiteral("records"), static_cast<qint64>(device.recordCount()));
    return state;
}

QJsonObject logOf(const KXVirtualDevice &device, int last)
{
    const QList<KXVirtualLogEntry> log = device.log();
    QJsonArray entries;
    // Starts "last" entries before the end, but not before the first. With 50 entries and last =
    // 20 it starts at 30; with 5 entries the difference is -15 and the start becomes 0, which
    // needs the signed type.
    for (qsizetype i = qMax<qsizetype>(0, log.size() - last); i < log.size(); ++i) {
        const KXVirtualLogEntry &entry = log.at(i);
        // A record's data is told by its size alone, which keeps the answer short even for picture
        // uploads.
        entries.append(QJsonObject{{QStringLiteral("seq"), static_cast<qint64>(entry.sequence)},
                                   {QStringLiteral("ms"), entry.msecs},
                                   {QStringLiteral("path"), QString::fromLatin1(kxSendPathName(entry.path))},
                                   {QStringLiteral("kind"), entry.record.kind},
                                   {QStringLiteral("index"), entry.record.index},
                                   {QStringLiteral("flag"), entry.record.flag},
                                   {QStringLiteral("size"), entry.record.data.size()},
                                   {QStringLiteral("note"), entry.note}});
    }
    return success({{QStringLiteral("entries"), entries}});
}

QJsonObject dumpPictures(const KXVirtualDevice &device, const QJsonObject &request)
{
    QString error;
    const QJsonValue dirValue = request.value(QStringLiteral("dir"));
    // Empty text is refused because QDir would take it as the current folder.
    if (!dirValue.isString() || dirValue.toString().isEmpty())
        return failure(QStringLiteral("\"dir\" must name a folder"));
    // -1 stands for "all pictures"; it lies outside the accepted 0..255, so no request can name
    // it.
    int only = -1;
    if (!readInt(request, QStringLiteral("location"), &only, &error, false, 0, 255))
        return failure(error);
    // Only the folder itself is made: a mistyped path must not grow folders down from the root.
    const QDir dir(QDir::cleanPath(QDir(dirValue.toString()).absolutePath()));
    if (!dir.exists()) {
        // The path was cleaned above, so "/tmp/a/" has become "/tmp/a" and fileName() gives "a"
        // rather than nothing. If "/tmp" exists, "a" is made; for "/tmp/a/b" without "/tmp/a" the
        // request fails.
        const QFileInfo folder(dir.absolutePath());
        if (!folder.dir().exists())
            return failure(QStringLiteral("cannot make folder %1: %2 does not exist")
                               .arg(dir.absolutePath(), folder.dir().absolutePath()));
        if (!folder.dir().mkdir(folder.fileName()))
            return failure(QStringLiteral("cannot make folder %1").arg(dir.absolutePath()));
    }
    const KXVirtualScreen screen = device.screen();
    QJsonArray files;
    // A file is listed only after it was saved. When a later one fails, those already written stay
    // on disk, but the failure answer does not name them.
    auto write = [&](const QImage &image, const QString &name) {
        const QString file = dir.absoluteFilePath(name);
        if (!image.save(file, "PNG"))
            return false;
        files.append(file);
        return true;
    };
    for (auto it = screen.keyImages.cbegin(); it != screen.keyImages.cend(); ++it) {
        if (only >= 0 && it.key() != only)
            continue;
        if (!write(it.value(), QStringLiteral("key_%1.png").arg(it.key())))
            return failure(QStringLiteral("cannot write %1")
                               .arg(dir.absoluteFilePath(QStringLiteral("key_%1.png").arg(it.key()))));
    }
    // A request for one key ends here, without backgrounds, skins or side screen. An empty list
    // means that no picture had this location, which is an error; a full dump of a blank keypad
    // succeeds with an empty list.
    if (only >= 0) {
        if (files.isEmpty())
            return failure(QStringLiteral("key %1 has no image").arg(only));
        return success({{QStringLiteral("files"), files}});
    }
    for (auto it = screen.backgrounds.cbegin(); it != screen.backgrounds.cend(); ++it) {
        if (!write(it.value(), QStringLiteral("background_%1.png").arg(it.key())))
            return failure(QStringLiteral("cannot write the background of area %1").arg(it.key()));
    }
    for (auto it = screen.skinPictures.cbegin(); it != screen.skinPictures.cend(); ++it) {
        const KXVirtualSkinPlace &place = it.key();
        // The group is written as two hex digits: slot 1, group 10, row 2, key 3 gives
        // "skin_1_0a_2_3.png".
        const QString name = QStringLiteral("skin_%1_%2_%3_%4.png")
                                 .arg(place.slot)
                                 .arg(place.group, 2, 16, QLatin1Char('0'))
                                 .arg(place.row)
                                 .arg(place.key);
        if (!write(it.value(), name))
            return failure(QStringLiteral("cannot write %1").arg(dir.absoluteFilePath(name)));
    }
    // A side screen drawn in parts: each part where the keypad puts it.
    if (!screen.keyAreas.isEmpty()) {
        QRect bounds;
        for (auto it = screen.keyAreas.cbegin(); it != screen.keyAreas.cend(); ++it)
            bounds |= it.value();
        // Brings the origin into the bounds and keeps them from being empty. The picture can then
        // be sized from the right and bottom edges alone: a part at x = 100, 50 wide, has its
        // right edge at 149, which makes the picture 150 wide.
        bounds |= QRect(0, 0, 1, 1);
        QImage side(bounds.right() + 1, bounds.bottom() + 1, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so the gaps between the parts must be filled.
        side.fill(Qt::black);
        QPainter painter(&side);
        // Each picture is scaled to its area. An area without a picture yields a null image, which
        // draws nothing and stays black.
        for (auto it = screen.keyAreas.cbegin(); it != screen.keyAreas.cend(); ++it)
            painter.drawImage(it.value(), screen.keyImages.value(it.key()));
        // Painting has to end before the image is saved.
        painter.end();
        if (!write(side, QStringLiteral("side_screen.png")))
            return failure(QStringLiteral("cannot write the side screen"));
    }
    return success({{QStringLiteral("files"), files}});
}

QJsonObject keyCommand(KXVirtualDevice &device, const QString &command, const QJsonObject &request)
{
    QString error;
    // -1 means "not given" for all three; the accepted range starts at 0.
    int code = -1;
    int location = -1;
    int knob = -1;
    if (!readInt(request, QStringLiteral("code"), &code, &error, false, 0, 255)
        || !readInt(request, QStringLiteral("location"), &location, &error, false, 0, 255)
        || !readInt(request, QStringLiteral("knob"), &knob, &error, false, 0, 255))
        return failure(error);
    if (knob >= 0) {
        // A knob is pressed like a key, under its press code.
        if (code >= 0 || location >= 0)
            return failure(QStringLiteral("name the key with \"code\", \"location\" or \"knob\", not several"));
        // From here on a knob is an ordinary key code: code is set and location is still -1, so
        // the checks further down let it through.
        code = device.knobPressCode(knob, &error);
        if (code < 0)
            return failure(error);
    }
    // "key" sends a value of the caller's choice, which must be given. It works on codes, so a
    // location alone does not do.
    if (command == QLatin1String("key")) {
        int value = 0;
        if (code < 0)
            return failure(QStringLiteral("\"code\" is missing"));
        if (!readInt(request, QStringLiteral("value"), &value, &error, true, 0, 255))
            return failure(error);
        return device.keyEvent(code, value, &error) ? success() : failure(error);
    }
    // After these two tests exactly one of code and location is set.
    if (code < 0 && location < 0)
        return failure(QStringLiteral("name the key with \"code\", \"location\" or \"knob\""));
    if (code >= 0 && location >= 0)
        return failure(QStringLiteral("name the key with \"code\", \"location\" or \"knob\", not several"));
    // The device's calls take codes, so a location is translated first; a negative result means
    // that the device gave a reason in error.
    if (code < 0) {
        code = device.keyCodeForLocation(location, &error);
        if (code < 0)
            return failure(error);
    }
    bool done = false;
    if (command == QLatin1String("press")) {
        // Without "value" a press sends 1.
        int value = 1;
        if (!readInt(request, QStringLiteral("value"), &value, &error, false, 0, 255))
            return failure(error);
        done = device.keyEvent(code, value, &error);
    } else if (command == QLatin1String("release")) {
        done = device.releaseKey(code, &error);
    } else {
        // Only "click" is left, as execute() passes just "press", "release", "click" and "key" to
        // this function.
        done = device.clickKey(code, &error);
    }
    // The code is told back so that a caller who named a location or a knob learns which code was
    // used.
    return done ? success({{QStringLiteral("code"), code}}) : failure(error);
}

QJsonObject reportCommand(KXVirtualDevice &device, const QJsonObject &request)
{
    QByteArray bytes;
    const QJsonValue hex = request.value(QStringLiteral("hex"));
    const QJsonValue base64 = request.value(QStringLiteral("base64"));
    // "hex" wins when both members hold text; "base64" is then not looked at.
    if (hex.isString()) {
        // A character outside Latin-1 turns into a replacement that is not a hex digit, so the
        // check below refuses it too.
        QByteArray text = hex.toString().toLatin1();
        // Spaces and colons may separate the digits: "01 02:ff" becomes "0102ff", three bytes.
        text.replace(' ', QByteArray()).replace(':', QByteArray());
        static const QByteArray digits("0123456789abcdefABCDEF");
        // fromHex() skips characters it does not know, so a typing mistake would silently send a
        // different report if it were not caught here.
        for (char c : std::as_const(text)) {
            if (!digits.contains(c))
                return failure(QStringLiteral("\"hex\" holds a character that is not a hex digit"));
        }
        // Three digits such as "1ff" do not make whole bytes. Empty text passes with zero digits,
        // and sendReport() gets an empty report to judge.
        if (text.size() % 2 != 0)
            return failure(QStringLiteral("\"hex\" needs an even number of digits"));
        bytes = QByteArray::fromHex(text);
    } else if (base64.isString()) {
        // Decoding must be told to stop at errors, because by default it skips wrong characters
        // and returns what is left.
        const auto decoded = QByteArray::fromBase64Encoding(base64.toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return failure(QStringLiteral("\"base64\" is not valid Base64"));
        bytes = *decoded;
    } else {
        return failure(QStringLiteral("give the report's bytes in \"hex\" or \"base64\""));
    }
    QString error;
    return device.sendReport(bytes, &error) ? success({{QStringLiteral("size"), bytes.size()}}) : failure(error);
}

QJsonObject setCommand(KXVirtualDevice &device, const QJsonObject &request)
{
    QString error;
    // All members are checked before the first one is applied, so a request with one wrong member
    // changes nothing on the device.
    for (const QString &name : {QStringLiteral("firmware"), QStringLiteral("deviceVersion")}) {
        const QJsonValue value = request.value(name);
        if (!value.isUndefined() && !value.isString())
            return failure(QStringLiteral("\"%1\" must be text").arg(name));
    }
    // Starting from the present values lets a request name only what it changes; the others are
    // written back as they were.
    bool unsupported = device.isUnsupported();
    bool openFails = device.openFails();
    int delay = device.writeDelayMs();
    if (!readBool(request, QStringLiteral("unsupported"), &unsupported, &error)
        || !readBool(request, QStringLiteral("openFails"), &openFails, &error)
        || !readInt(request, QStringLiteral("writeDelayMs"), &delay, &error, false, 0, 10000))
        return failure(error);
    // Tested by presence and not by content, so an empty text can be set as well.
    if (request.contains(QStringLiteral("firmware")))
        device.setFirmwareVersion(request.value(QStringLiteral("firmware")).toString());
    if (request.contains(QStringLiteral("deviceVersion")))
        device.setDeviceVersion(request.value(QStringLiteral("deviceVersion")).toString());
    device.setUnsupported(unsupported);
    device.setOpenFails(openFails);
    device.setWriteDelayMs(delay);
    // The state is read after the changes, so the answer shows what the device now holds.
    return success(stateOf(device));
}

} // namespace

namespace KXVirtualControl {

QJsonObject execute(const QJsonObject &request)
{
    const QJsonValue commandValue = request.value(QStringLiteral("cmd"));
    if (!commandValue.isString())
        return failure(QStringLiteral("\"cmd\" is missing or not text"));
    const QString command = commandValue.toString();
    // The table decides which commands exist. The branches below compare names, so a new command
    // needs both an entry there and a branch here.
    const KXVirtualControlProtocol::CommandHelp *entry = KXVirtualControlProtocol::findCommand(command);
    if (!entry)
        return failure(QStringLiteral("unknown command \"%1\"").arg(command));
    // A member the command does not take is a mistake of the caller's, never passed over.
    const QStringList takes = KXVirtualControlProtocol::argumentNames(*entry);
    // For example, "unplug" with a misspelt "sreial" is refused by name; otherwise it would act on
    // the only keypad as if no serial had been given.
    for (const QString &name : request.keys()) {
        if (name == QLatin1String("cmd") || takes.contains(name))
            continue;
        if (takes.isEmpty())
            return failure(QStringLiteral("\"%1\" takes no arguments, not \"%2\"").arg(command, name));
        return failure(QStringLiteral("\"%1\" does not take \"%2\"; it takes %3")
                           .arg(command, name, takes.join(QStringLiteral(", "))));
    }
    QString error;

    if (command == QLatin1String("help")) {
        QJsonArray names;
        QJsonObject usage;
        // Built from the same table that the checks above use, so the help names the commands that
        // pass them. The loop's own entry hides the outer one here.
        for (const KXVirtualControlProtocol::CommandHelp &entry : KXVirtualControlProtocol::commandHelp()) {
            names.append(QString::fromLatin1(entry.name));
            usage.insert(QString::fromLatin1(entry.name),
                         QStringLiteral("%1 %2: %3")
                             .arg(QString::fromLatin1(entry.name), QString::fromLatin1(entry.arguments),
                                  QString::fromUtf8(entry.text))
                             .simplified());
        }
        return success({{QStringLiteral("commands"), names}, {QStringLiteral("usage"), usage}});
    }
    // No device is not an error here: the list is then empty.
    if (command == QLatin1String("list")) {
        QJsonArray list;
        for (const auto &device : KXVirtualDevices::devices())
            list.append(describe(*device));
        return success({{QStringLiteral("devices"), list}});
    }
    if (command == QLatin1String("add")) {
        const QJsonValue model = request.value(QStringLiteral("model"));
        const QJsonValue serial = request.value(QStringLiteral("serial"));
        if (!model.isString())
            return failure(QStringLiteral("\"model\" is missing or not text"));
        if (!serial.isUndefined() && !serial.isString())
            return failure(QStringLiteral("\"serial\" must be text"));
        // Empty text means that the model can be added; anything else is the reason, passed on as
        // it is.
        const QString refusal = KXVirtualDevices::refusalOf(model.toString());
        if (!refusal.isEmpty())
            return failure(refusal);
        // An absent serial reaches add() as empty text. On failure the null result comes with a
        // reason in error.
        const auto device = KXVirtualDevices::add(model.toString(), serial.toString(), &error, true);
        return device ? success(describe(*device)) : failure(error);
    }
    if (command == QLatin1String("remove")) {
        // Removal needs the serial even when there is just one device, unlike the keypad commands,
        // which go through selectDevice().
        const QJsonValue serial = request.value(QStringLiteral("serial"));
        if (!serial.isString())
            return failure(QStringLiteral("\"serial\" is missing or not text"));
        return KXVirtualDevices::remove(serial.toString())
                   ? success()
                   : failure(QStringLiteral("no virtual device with serial \"%1\"").arg(serial.toString()));
    }

    // The commands without a keypad have all returned by now. This stops a table entry that has no
    // branch above from reaching the device commands.
    if (!entry->onKeypad)
        return failure(QStringLiteral("unknown command \"%1\"").arg(command));
    const auto device = selectDevice(request, &error);
    if (!device)
        return failure(error);

    if (command == QLatin1String("press") || command == QLatin1String("release") || command == QLatin1String("click")
        || command == QLatin1String("key"))
        return keyCommand(*device, command, request);
    if (command == QLatin1String("turn")) {
        int knob = -1;
        int code = -1;
        // One step unless told otherwise; the sign is allowed, from -100 to 100.
        int steps = 1;
        if (!readInt(request, QStringLiteral("knob"), &knob, &error, false, 1, 255)
            || !readInt(request, QStringLiteral("code"), &code, &error, false, 0, 255)
            || !readInt(request, QStringLiteral("steps"), &steps, &error, false, -100, 100))
            return failure(error);
        // True when both are missing or both are given, so exactly one name for the knob gets
        // past.
        if ((knob < 0) == (code < 0))
            return failure(QStringLiteral("name the knob with \"knob\" (its number) or \"code\" (its press code)"));
        if (knob >= 0) {
            // turnKnob() takes the press code, so a knob number is translated first.
            code = device->knobPressCode(knob, &error);
            if (code < 0)
                return failure(error);
        }
        return device->turnKnob(code, steps, &error) ? success({{QStringLiteral("code"), code}}) : failure(error);
    }
    // Must come before the strip branch below, which also handles "slide" but insists on "x". A
    // direction that is not text reads as empty and is refused.
    if (command == QLatin1String("slide") && request.contains(QStringLiteral("direction"))) {
        const QString direction = request.value(QStringLiteral("direction")).toString();
        if (direction != QLatin1String("left") && direction != QLatin1String("right"))
            return failure(QStringLiteral("\"direction\" must be left or right"));
        if (request.contains(QStringLiteral("x")))
            return failure(QStringLiteral("give \"x\" or \"direction\", not both"));
        return device->swipeStrip(direction == QLatin1String("left"), &error) ? success() : failure(error);
    }
    if (command == QLatin1String("touch") || command == QLatin1String("tap") || command == QLatin1String("slide")) {
        int x = 0;
        // Only "touch" passes the state on: 1, the default, is given to touchStrip() as true and 0
        // as false.
        int state = 1;
        if (!readInt(request, QStringLiteral("x"), &x, &error, true, 0, 0xFFFF)
            || !readInt(request, QStringLiteral("state"), &state, &error, false, 0, 1))
            return failure(error);
        bool done = false;
        if (command == QLatin1String("touch"))
            done = device->touchStrip(x, state == 1, &error);
        else if (command == QLatin1String("tap"))
            done = device->tapStrip(x, &error);
        else
            done = device->slideStrip(x, &error);
        return done ? success() : failure(error);
    }
    if (command == QLatin1String("screen")) {
        int x = 0;
        int y = 0;
        if (!readInt(request, QStringLiteral("x"), &x, &error, true, 0, 0xFFFF)
            || !readInt(request, QStringLiteral("y"), &y, &error, true, 0, 0xFFFF))
            return failure(error);
        return device->touchScreen(x, y, &error) ? success() : failure(error);
    }
    if (command == QLatin1String("report"))
        return reportCommand(*device, request);
    if (command == QLatin1String("unplug")) {
        device->unplug();
        return success();
    }
    if (command == QLatin1String("replug")) {
        device->replug();
        return success();
    }
    if (command == QLatin1String("set"))
        return setCommand(*device, request);
    if (command == QLatin1String("state"))
        return success(stateOf(*device));
    if (command == QLatin1String("log")) {
        // The last 20 entries unless told otherwise, and at most 1000.
        int last = 20;
        if (!readInt(request, QStringLiteral("last"), &last, &error, false, 1, 1000))
            return failure(error);
        return logOf(*device, last);
    }
    // The remaining keypad command writes the pictures. A new keypad command needs its branch
    // above this line, or it would end up here.
    return dumpPictures(*device, request);
}

QByteArray executeLine(const QByteArray &line)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    QJsonObject answer;
    // The parse error is tested first: a failed parse also leaves a document that is no object,
    // and the answer would then name the wrong mistake.
    if (parseError.error != QJsonParseError::NoError)
        answer = failure(QStringLiteral("malformed JSON: %1").arg(parseError.errorString()));
    else if (!document.isObject())
        answer = failure(QStringLiteral("a request must be a JSON object"));
    else
        answer = execute(document.object());
    // The compact form holds no line feed, since those inside texts are escaped. The answer is
    // therefore one line, which the caller ends.
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

} // namespace KXVirtualControl

// ---- server -------------------------------------------------------------------------------------

KXVirtualControlServer::KXVirtualControlServer(QObject *parent)
    : QObject(parent)
{
}

KXVirtualControlServer::~KXVirtualControlServer()
{
    close();
}

bool KXVirtualControlServer::listen(const QString &nameOrPath, QString *error)
{
    // An earlier listener is given up first, so after a failed call nothing is listening, whatever
    // was before.
    close();
    const QString path = KXVirtualControlProtocol::resolveSocketPath(nameOrPath);
    // Lets each early exit report its reason to the caller, when one wants it, and to the log.
    auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        qCWarning(lcControl).noquote() << "virtual device control not started:" << reason;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no socket path"));

    struct stat info
    {};
    // lstat() looks at the path itself and not through a link, so a symbolic link is refused as
    // "not a socket" even if it leads to one.
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode))
            return fail(QStringLiteral("%1 exists and is not a socket").arg(path));
        // A socket file may be left over from a process that ended without removing it. If someone
        // accepts within 200 ms the path is in use and stays untouched; otherwise the file is
        // removed, because binding to an existing path fails.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(200)) {
            probe.abort();
            return fail(QStringLiteral("another process already listens at %1").arg(path));
        }
        ::unlink(QFile::encodeName(path).constData());
    }
    // The socket's folder has to exist before binding; mkpath() also succeeds when it is already
    // there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("cannot make the folder of %1").arg(path));

    KXLocalListener::Limits limits;
    limits.maximumConnections = kMaxConnections;
    limits.idleMs = kIdleMs;
    limits.readBufferBytes = kReadBufferBytes;
    m_server = new KXLocalListener(limits, this);
    QString reason;
    if (!m_server->listen(path, &reason)) {
        // Deleted and nulled at once, because close() and isListening() take a set m_server as a
        // started server.
        delete m_server;
        m_server = nullptr;
        return fail(reason);
    }
    // Stored only after success, so socketPath() is empty while nothing listens.
    m_path = path;
    connect(m_server, &KXLocalListener::newConnection, this, &KXVirtualControlServer::onNewConnection);
    qCInfo(lcControl).noquote() << "virtual device control at" << m_path;
    return true;
}

void KXVirtualControlServer::close()
{
    if (!m_server)
        return;
    // The sockets are cut off from this object before the server closes, so their disconnected and
    // destroyed signals cannot change m_buffers while it is walked or call in later.
    for (auto it = m_buffers.cbegin(); it != m_buffers.cend(); ++it)
        it.key()->disconnect(this);
    m_buffers.clear();
    m_server->close();
    delete m_server;
    m_server = nullptr;
    m_path.clear();
}

bool KXVirtualControlServer::isListening() const
{
    return m_server && m_server->isListening();
}

QString KXVirtualControlServer::socketPath() const
{
    return m_path;
}

void KXVirtualControlServer::onNewConnection(QLocalSocket *socket)
{
    // An entry here marks the connection as served; onReadyRead() returns at once for a socket
    // without one.
    m_buffers.insert(socket, QByteArray());
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    // A client that reads its answers again is heard again.
    connect(socket, &QLocalSocket::bytesWritten, this, [this, socket] {
        // Reading stops above the limit, and data that already waits brings no new readyRead, so
        // it has to be resumed from here. Waiting for half the limit keeps it from stopping and
        // starting with every answer.
        if (socket->bytesToWrite() <= kMaxPendingAnswerBytes / 2)
            onReadyRead(socket);
    });
    // Both this signal and destroyed may come for one socket; removing a missing key does nothing.
    // The pointer serves only as a key, so it may be used when the socket is already going.
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { m_buffers.remove(socket); });
    // One the listener drops goes from here too.
    connect(socket, &QObject::destroyed, this, [this, socket] { m_buffers.remove(socket); });
}

void KXVirtualControlServer::onReadyRead(QLocalSocket *socket)
{
    // Writing an answer may report the bytes written at once, which asks to read again: that
    // inner call leaves at once and this one goes on. Nothing of the connection's state is held
    // across a write or a command; each step looks it up again.
    if (m_reading.contains(socket) || !m_buffers.contains(socket))
        return;
    m_reading.insert(socket);
    // A command or a write may lead to the socket's deletion; this pointer then turns null and the
    // loop ends without touching it.
    const QPointer<QLocalSocket> alive(socket);
    bool tooLong = false;
    for (;;) {
        if (!alive || !m_buffers.contains(socket))
            break;
        // A client that does not read its answers is not read from either: what it sends
        // waits in the system, and its own writes stall, rather than answers piling up here.
        if (socket->bytesToWrite() > kMaxPendingAnswerBytes)
            break;
        QByteArray &buffer = m_buffers[socket];
        const qsizetype end = buffer.indexOf('\n');
        if (end < 0) {
            // Tested only when no line feed was found, so a line of exactly the limit followed by
            // its line feed is still served.
            if (buffer.size() > kMaxLineBytes) {
                tooLong = true;
                break;
            }
            if (socket->bytesAvailable() <= 0)
                break;
            // Takes at most one byte more than the limit, enough to prove a line too long without
            // storing the rest. If the limit were 100 and 40 bytes were held, it would ask for at
            // most 61. The test above keeps the amount at 1 or more, so the loop moves on.
            buffer.append(socket->read(qMin<qint64>(kReadBufferBytes, kMaxLineBytes + 1 - buffer.size())));
            continue;
        }
        // The line is copied and cut from the buffer before it runs, since the reference into
        // m_buffers may no longer hold once a command has run.
        QByteArray line = buffer.left(end);
        buffer.remove(0, end + 1);
        // Lines ended by carriage return and line feed are taken too.
        if (line.endsWith('\r'))
            line.chop(1);
        // Blank lines get no answer, so a client must not count on one for them.
        if (line.trimmed().isEmpty())
            continue;
        const QByteArray answer = KXVirtualControl::executeLine(line) + '\n';
        if (!alive)
            break;
        socket->write(answer);
    }
    // Done even when the socket is gone: a later socket could get the same address and would
    // otherwise never be read.
    m_reading.remove(socket);
    if (!tooLong || !alive)
        return;
    // A line this long is no request: answer once, say so once, and close the connection.
    m_buffers.remove(socket);
    // From here neither further input nor the bytesWritten of the last answer calls back. This
    // also cuts the disconnected handler, which is why the buffer was removed by hand just before.
    socket->disconnect(this);
    qCWarning(lcControl).noquote() << "closed a control connection: its request line is longer than" << kMaxLineBytes
                                   << "bytes";
    socket->write(QJsonDocument(failure(QStringLiteral("request line longer than %1 bytes").arg(kMaxLineBytes)))
                      .toJson(QJsonDocument::Compact)
                  + '\n');
    // Closes only after the pending bytes are written, so the client still gets the error.
    socket->disconnectFromServer();
}

void KXVirtualControlServer::startFromEnvironment()
{
    static std::atomic<bool> started{false};
    const QString name = qEnvironmentVariable("KEXORA_VIRTUAL_CONTROL");
    // exchange() comes last on purpose: a call made before the application object exists returns
    // earlier and does not use up the single start.
    if (name.isEmpty() || !QCoreApplication::instance() || started.exchange(true))
        return;
    // The name is captured by value, because a queued start runs after this function has returned.
    auto start = [name] {
        static KXVirtualControlServer *server = nullptr;
        if (server)
            return;
        // The application owns the server and deletes it at its own end. A failed listen() has
        // logged its reason, and no second try is made.
        server = new KXVirtualControlServer(QCoreApplication::instance());
        server->listen(name);
    };
    // A child must live in its parent's thread, so the server is made in the application's thread.
    // From another thread the start is queued and runs once that thread's event loop handles it.
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        start();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), start, Qt::QueuedConnection);
}
