#pragma once

// Plugins and profiles as a user has them before starting the program: a plugin folder in the
// plugins folder of the home, a profile that places its action on a key, store records. The
// plugins are real processes (Node and the `ws` package) that the window starts itself.

#include "assembledwindow.h"

#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_profileselection.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QUuid>

namespace AssembledPlugins {

inline bool peerInstalled()
{
    return QFileInfo::exists(QStringLiteral(KX_SOURCE_DIR "/tests/node_modules/ws/package.json"));
}

// Copies the fixture plugin tests/plugins/installed/<name> into the home's plugins folder with
// the behaviour given (see tests/plugins/support/commandplugin.cjs); returns its folder.
inline QString installCommandPlugin(const QString &name, const QJsonObject &behaviour)
{
    qputenv("KX_COMMAND_PLUGIN", QByteArray(KX_SOURCE_DIR "/tests/plugins/support/commandplugin.cjs"));
    const QString folder = Utilities::getKexoraPluginsPath() + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    Utilities::copyDirectoryFiles(QStringLiteral(KX_SOURCE_DIR "/tests/plugins/installed/") + name, folder, true);
    KXTest::writeFile(folder + QStringLiteral("/behaviour.json"), QJsonDocument(behaviour).toJson());
    return folder;
}

inline void writePicture(const QString &path, const QColor &colour, int size = 72)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(path).path());
    image.save(path, "PNG");
}

// An animated GIF of square frames of one colour each, `delayCs` hundredths of a second apiece,
// repeating for ever. Every pixel is coded after a clear code, so the code size never grows.
inline QByteArray animatedGif(const QList<QColor> &frames, int size = 16, int delayCs = 10)
{
    QByteArray gif("GIF89a");
    auto word = [&gif](int value) {
        gif.append(char(value & 0xff));
        gif.append(char((value >> 8) & 0xff));
    };
    word(size);
    word(size);
    gif.append(char(0xf1)); // global table of 4 colours
    gif.append(char(0));
    gif.append(char(0));
    for (int i = 0; i < 4; ++i) {
        const QColor colour = i < frames.size() ? frames.at(i) : QColor(Qt::black);
        gif.append(char(colour.red()));
        gif.append(char(colour.green()));
        gif.append(char(colour.blue()));
    }
    gif.append(QByteArray::fromHex("21ff0b"));
    gif.append("NETSCAPE2.0");
    gif.append(QByteArray::fromHex("03010000") + QByteArray(1, 0));
    for (int frame = 0; frame < frames.size() && frame < 4; ++frame) {
        gif.append(QByteArray::fromHex("21f904"));
        gif.append(char(0));
        word(delayCs);
        gif.append(char(0));
        gif.append(char(0));
        gif.append(char(0x2c));
        word(0);
        word(0);
        word(size);
        word(size);
        gif.append(char(0));
        gif.append(char(2)); // smallest code size
        QByteArray data;
        quint32 bits = 0;
        int count = 0;
        auto code = [&](int value) {
            bits |= quint32(value) << count;
            count += 3;
            while (count >= 8) {
                data.append(char(bits & 0xff));
                bits >>= 8;
                count -= 8;
            }
        };
        for (int pixel = 0; pixel < size * size; ++pixel) {
            code(4);
            code(frame);
        }
        code(5);
        if (count > 0)
            data.append(char(bits & 0xff));
        for (int i = 0; i < data.size(); i += 255) {
            const QByteArray block = data.mid(i, 255);
            gif.append(char(block.size()));
            gif.append(block);
        }
        gif.append(char(0));
    }
    gif.append(char(0x3b));
    return gif;
}

// A key that opens `address` in the browser, with the id `id`.
inline QJsonObject websiteAction(const QString &id, const QString &address)
{
    return {{QStringLiteral("ActionID"), id},
            {QStringLiteral("Actions"), QJsonArray()},
            {QStringLiteral("Controller"), QStringLiteral("Keypad")},
            {QStringLiteral("Name"), QStringLiteral("Website")},
            {QStringLiteral("Settings"),
             QJsonObject{{QStringLiteral("openInBrowser"), true}, {QStringLiteral("path"), address}}},
            {QStringLiteral("State"), 0},
            {QStringLiteral("States"), QJsonArray{QJsonObject{{QStringLiteral("Image"), QString()},
                                                              {QStringLiteral("Title"), QStringLiteral("Web")}}}},
            {QStringLiteral("UUID"), QStringLiteral("com.brenwick.kexora.system.website")}};
}

// A key of the YouTube actions that sends "hello" to the live chat, with the id `id`.
inline QJsonObject youTubeChatAction(const QString &id)
{
    return {{QStringLiteral("ActionID"), id},
            {QStringLiteral("Actions"), QJsonArray()},
            {QStringLiteral("Controller"), QStringLiteral("Keypad")},
            {QStringLiteral("Name"), QStringLiteral("Chat Message")},
            {QStringLiteral("Settings"), QJsonObject{{QStringLiteral("chatmessage"), QStringLiteral("hello")}}},
            {QStringLiteral("State"), 0},
            {QStringLiteral("States"),
             QJsonArray{QJsonObject{{QStringLiteral("Image"), QString()}, {QStringLiteral("Title"), QString()}}}},
            {QStringLiteral("UUID"), QStringLiteral("com.brenwick.kexora.youtube.chatmessage")}};
}

// The touch strip's record (place "touchbar") holding `items` from its left end.
inline QJsonObject stripRecord(const QJsonArray &items)
{
    return {{QStringLiteral("ActionID"), QString()},
            {QStringLiteral("Actions"), items},
            {QStringLiteral("Controller"), QString()},
            {QStringLiteral("Name"), QString()},
            {QStringLiteral("Settings"), QJsonObject{{QStringLiteral("widgetCurrX"), 0}}},
            {QStringLiteral("State"), 0},
            {QStringLiteral("States"), QJsonArray()},
            {QStringLiteral("UUID"), QStringLiteral("touchbar")}};
}

// A profile of one page for the keypad, holding `actions` by place ("column,row") and the
// further manifest members of `extra`; it becomes the keypad's chosen profile and the keypad the
// current device. Returns the profile folder.
inline QString installProfile(const QString &model, const QString &serial, const QJsonObject &actions,
                              const QJsonObject &extra = QJsonObject())
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".kxProfile");
    const QString folder = QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/') + id);
    QJsonObject manifest{{QStringLiteral("Actions"), actions},
                         {QStringLiteral("DeviceModel"), model},
                         {QStringLiteral("DeviceSerialNumber"), serial},
                         {QStringLiteral("DeviceUUID"), model},
                         {QStringLiteral("Name"), QStringLiteral("Plugins")},
                         {QStringLiteral("Version"), QStringLiteral("1.0")}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        manifest.insert(it.key(), it.value());
    KXTest::writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serial);
    Utilities::saveDeviceConfig(model, id, folder, serial, QString());
    return folder;
}

// An action of a plugin on a key, with an id of its own (its context is the id without dashes).
inline QJsonObject pluginAction(const QString &uuid, const QString &actionId)
{
    const QJsonObject state{{QStringLiteral("Image"), QString()},
                            {QStringLiteral("ShowTitle"), false},
                            {QStringLiteral("Title"), QString()},
                            {QStringLiteral("TitleAlignment"), QStringLiteral("bottom")},
                            {QStringLiteral("TitleColor"), QStringLiteral("#ffffff")}};
    return {{QStringLiteral("ActionID"), actionId},
            {QStringLiteral("Controller"), QStringLiteral("Keypad")},
            {QStringLiteral("Name"), QStringLiteral("Show")},
            {QStringLiteral("Settings"), QJsonObject()},
            {QStringLiteral("State"), 0},
            {QStringLiteral("States"), QJsonArray{state}},
            {QStringLiteral("UUID"), uuid}};
}

// The colour in the middle of a picture.
inline QColor middle(const QImage &image)
{
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

inline bool isReddish(const QColor &colour)
{
    return colour.isValid() && colour.red() > 160 && colour.blue() < 100 && colour.green() < 100;
}

inline bool isBluish(const QColor &colour)
{
    return colour.isValid() && colour.blue() > 160 && colour.red() < 100 && colour.green() < 100;
}

} // namespace AssembledPlugins
