/*
 * Maps named values to entries of the one KXSettings store: a getter supplies the key, the default
 * for an entry never stored and the conversion, and its setter writes the same key. Per-device
 * keys are built from the model and the escaped serial by shared helpers, so that reading and
 * writing meet in one entry. Action states form nested groups by device, language and category.
 * Changing a key or an escape rule cuts off values stored earlier. The two host address functions
 * at the end ask the network interfaces and leave the store alone.
 */
#include "common/utilities_settings.h"

#include "common/kxsettings.h"
#include "common/languageutilities.h"
#include "common/utilities_paths.h"

#include <QHash>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QStringList>

namespace Utilities {

namespace {

// The plain getters below come through here, so they differ only in key, default and conversion.
QVariant readValue(const QString &key, const QVariant &defaultValue)
{
    return KXSettings::instance().value(key, defaultValue);
}

void writeValue(const QString &key, const QVariant &value)
{
    KXSettings::instance().setValue(key, value);
}

} // namespace

QVariant readSetting(const QString &key, const QVariant &defaultValue)
{
    return readValue(key, defaultValue);
}

// Goes through heldValue, for keys that are read very often; such a key is still written with
// writeValue.
QVariant readHeldSetting(const QString &key, const QVariant &defaultValue)
{
    return KXSettings::instance().heldValue(key, defaultValue);
}

namespace {

// The pattern holds one %1: "%1/TimeGradient" with model "M1" and serial "A/7" gives
// "M1A%2F7/TimeGradient". A further arg call on the result would take the "%2" of the escaped
// serial for a place marker.
QString deviceKey(const QString &pattern, const QString &model, const QString &serial)
{
    return pattern.arg(perDeviceName(model, serial));
}

// The model takes no part in this key; serial "A7" gives "KvasalZatrek77+A7+/SlideSwitchMode".
QString slideSwitchKey(const QString &serial)
{
    return QStringLiteral("KvasalZatrek77+") + escapeSettingsKeyPart(serial) + QStringLiteral("+/SlideSwitchMode");
}

QString rotaSensitivityKey(const QString &model, const QString &serial, int index)
{
    // Both values go in with one arg call. Chained calls could replace the "%2" in an escaped
    // serial such as "A%2F7".
    return QStringLiteral("DeviceRotaSensitivity_%1/%2").arg(QString::number(index), perDeviceName(model, serial));
}

// Each model has its own entry, so going back to an earlier model finds the serial last saved for
// it.
QString serialNumberKey(const QString &model)
{
    return QStringLiteral("KexoraCurrentDevice/") + model + QStringLiteral("/SerialNumber");
}

// Serves two purposes: the entry for an empty device name, and the fallback for devices that have
// no entry of their own.
const QString sharedScreenStateKey = QStringLiteral("ScreenDeviceState/ScreenDeviceState");

QString screenStateKey(const QString &device)
{
    if (device.isEmpty())
        return sharedScreenStateKey;
    return QStringLiteral("ScreenDeviceState/") + escapeSettingsKeyPart(device);
}

// Both tables are built once, on first use; function-local statics make concurrent first calls safe.
const QHash<QString, int> &modelBrightnessDefaults()
{
    // Matched by the exact model text; a model not listed gets 25 in getDeviceBrightness.
    static const QHash<QString, int> table = {
        {QStringLiteral("Fezud317"), 42},
        {QStringLiteral("Fezud317-Pro"), 42},
        {QStringLiteral("Fezud317D"), 42},
    };
    return table;
}

// An edition not listed here leaves the model's default in force.
const QHash<QString, int> &editionBrightnessDefaults()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("DUSTUV_ru"), 50},
        {QStringLiteral("SKEGROV_DECK"), 100},
    };
    return table;
}

// Action names and category names become key and group names; "/" and "\" would split them
// into levels. "{" is escaped as well so that a name which happens to contain one of the
// escape words comes back unchanged.
struct EscapeWord
{
    QChar ch;
    QLatin1String word;
};
// Both directions use this table, so they cannot drift apart. No word may be the beginning of
// another, because unescaping takes the first one that fits. Stored names contain these words, so
// changing one makes old entries come back wrong.
const EscapeWord escapeWords[] = {
    {QLatin1Char('{'), QLatin1String("{LBRACE}")},
    {QLatin1Char('\\'), QLatin1String("{BACKSLASH}")},
    {QLatin1Char('/'), QLatin1String("{SLASH}")},
};

// Reads only the input, so the braces of an inserted word are not escaped again. "a/b" becomes
// "a{SLASH}b", and a name that is literally "{SLASH}" becomes "{LBRACE}SLASH}", which unescapes to
// itself.
QString escapeActionName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar ch : name) {
        bool replaced = false;
        for (const EscapeWord &e : escapeWords) {
            if (ch == e.ch) {
                out += e.word;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += ch;
    }
    return out;
}

// One pass from left to right, so a restored character is never read again as part of a word.
// A "{" that starts no escape word is kept as it is (names written without brace escaping).
QString unescapeActionName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        bool replaced = false;
        if (name.at(i) == QLatin1Char('{')) {
            for (const EscapeWord &e : escapeWords) {
                if (QStringView(name).mid(i).startsWith(e.word)) {
                    out += e.ch;
                    // Stops on the last character of the word, and the loop's own step moves past
                    // it: "{SLASH}" at 0 has 7 characters, so i becomes 6 and then 7.
                    i += e.word.size() - 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += name.at(i);
    }
    return out;
}

// The current interface language is part of the group, so states are kept apart by language, and a
// load after a language change looks in a different group from the one saved before.
QString actionStateGroup(const QString &device)
{
    return QStringLiteral("%1/%2/ActionState").arg(device, LanguageUtilities::instance()->currentLanguage());
}

} // namespace

// ---- Per-device key names ------------------------------------------------------------------

QString escapeSettingsKeyPart(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // "%" is escaped as well, so different texts never end up as the same key: "A/7" gives
    // "A%2F7", while a literal "A%2F7" gives "A%252F7".
    for (const QChar ch : text) {
        if (ch == QLatin1Char('%'))
            out += QLatin1String("%25");
        else if (ch == QLatin1Char('/'))
            out += QLatin1String("%2F");
        else if (ch == QLatin1Char('\\'))
            out += QLatin1String("%5C");
        else
            out += ch;
    }
    return out;
}

// Only the serial is escaped, and nothing separates it from the model. With an empty serial the
// name is the model alone, so such devices of one model share their values.
QString perDeviceName(const QString &model, const QString &serial)
{
    return model + escapeSettingsKeyPart(serial);
}

// ---- Application values --------------------------------------------------------------------

bool isResetData()
{
    return readValue(QStringLiteral("ResetDataState/resetData"), false).toBool();
}
void updateResetDataState(bool reset)
{
    writeValue(QStringLiteral("ResetDataState/resetData"), reset);
}

bool isResetCurrentData()
{
    return readValue(QStringLiteral("ResetCurrentDataState/resetCurrentData"), false).toBool();
}
void updateResetCurrentDataState(bool reset)
{
    writeValue(QStringLiteral("ResetCurrentDataState/resetCurrentData"), reset);
}

QList<QString> getResetCurrentDataPluginName()
{
    return readValue(QStringLiteral("ResetCurrentDataState/pluginName"), QStringList()).toStringList();
}
// Replaces the stored list as a whole; to add a name, read the list first and write it back
// extended.
void setResetCurrentDataPluginName(QList<QString> paths)
{
    writeValue(QStringLiteral("ResetCurrentDataState/pluginName"), QStringList(std::move(paths)));
}

bool isAutomaticallyDetect()
{
    return readValue(QStringLiteral("AutomaticallyDetect"), true).toBool();
}
void setAutomaticallyDetect(bool detect)
{
    writeValue(QStringLiteral("AutomaticallyDetect"), detect);
}

bool isTouchSlide()
{
    return readValue(QStringLiteral("KvasalZatrek77/enableTouchSlide"), true).toBool();
}
void setTouchSlide(bool enable)
{
    writeValue(QStringLiteral("KvasalZatrek77/enableTouchSlide"), enable);
}
bool isTouchClick()
{
    return readValue(QStringLiteral("KvasalZatrek77/enableTouchClick"), true).toBool();
}
void setTouchClick(bool enable)
{
    writeValue(QStringLiteral("KvasalZatrek77/enableTouchClick"), enable);
}

int getLightControlMode()
{
    return readValue(QStringLiteral("Zatrek77Pro/lightControlMode"), 1).toInt();
}
void setLightControlMode(int mode)
{
    writeValue(QStringLiteral("Zatrek77Pro/lightControlMode"), mode);
}
bool getEnableVibration()
{
    return readValue(QStringLiteral("Zatrek77Pro/enableVibration"), true).toBool();
}
void setEnableVibration(bool enable)
{
    writeValue(QStringLiteral("Zatrek77Pro/enableVibration"), enable);
}

// Stored in the negative, so it starts as false, where the ShowQueryDialog flags below start as
// true.
bool getKrohovAskNoMoreStatement()
{
    return readValue(QStringLiteral("Krohov/AskNoMoreStatement"), false).toBool();
}
void setKrohovAskNoMoreStatement(bool askNoMore)
{
    writeValue(QStringLiteral("Krohov/AskNoMoreStatement"), askNoMore);
}

bool isCopyDefaultProfile()
{
    return readValue(QStringLiteral("DefaultProfileCopyState/copyState"), false).toBool();
}
// Works in one direction: it takes no argument, and nothing here sets the flag back.
void alreadyCopyDefaultProfile()
{
    writeValue(QStringLiteral("DefaultProfileCopyState/copyState"), true);
}

// Read for every key event of the family: held.
bool getBajem90ToggleSwitch()
{
    return readHeldSetting(QStringLiteral("Bajem90ToggleSwitch"), false).toBool();
}
void setBajem90ToggleSwitch(bool swapped)
{
    writeValue(QStringLiteral("Bajem90ToggleSwitch"), swapped);
}

bool getShowQueryExitApplicationDialogFlag()
{
    return readValue(QStringLiteral("ShowQueryDialog/queryExitApplication"), true).toBool();
}
void setShowQueryExitApplicationDialogFlag(bool show)
{
    writeValue(QStringLiteral("ShowQueryDialog/queryExitApplication"), show);
}
bool getShowQueryReplaceActionDialogFlag()
{
    return readValue(QStringLiteral("ShowQueryDialog/queryReplaceAction"), true).toBool();
}
void setShowQueryReplaceActionDialogFlag(bool show)
{
    writeValue(QStringLiteral("ShowQueryDialog/queryReplaceAction"), show);
}
bool getShowQueryMotionGraphTipsDialogFlag()
{
    return readValue(QStringLiteral("ShowQueryDialog/MotionGraphTips"), true).toBool();
}
void setShowQueryMotionGraphTipsDialogFlag(bool show)
{
    writeValue(QStringLiteral("ShowQueryDialog/MotionGraphTips"), show);
}
bool getShowQueryDeleteActionDialogFlag()
{
    return readValue(QStringLiteral("ShowQueryDialog/queryDeleteAction"), true).toBool();
}
void setShowQueryDeleteActionDialogFlag(bool show)
{
    writeValue(QStringLiteral("ShowQueryDialog/queryDeleteAction"), show);
}

// Starts as false, unlike the four dialog flags above.
bool getOverwriteFilePromptDialogFlag()
{
    return readValue(QStringLiteral("OverwriteFilePrompt"), false).toBool();
}
void setOverwriteFilePromptDialogFlag(bool overwrite)
{
    writeValue(QStringLiteral("OverwriteFilePrompt"), overwrite);
}

// Until a device is saved, the name "UnknownDevice" also serves as the model in the serial number
// functions below, which then use the entry of that name.
QString getCurrentDevice()
{
    return readValue(QStringLiteral("KexoraCurrentDevice/Device"), QStringLiteral("UnknownDevice")).toString();
}
void saveCurrentDevice(const QString &model)
{
    writeValue(QStringLiteral("KexoraCurrentDevice/Device"), model);
}

QString getDeviceSerialNumber(QString model)
{
    return readValue(serialNumberKey(model), QString()).toString();
}
// Two reads: the current model first, then the serial kept for that model.
QString getCurrentSerialNumber()
{
    return getDeviceSerialNumber(getCurrentDevice());
}
// Files the serial under whichever model is current at this moment. When both change,
// saveCurrentDevice has to be called first, or the serial lands under the former model.
void saveCurrentSerialNumber(const QString &serial)
{
    writeValue(serialNumberKey(getCurrentDevice()), serial);
}

int getSkinCap()
{
    return readValue(QStringLiteral("SkinCap/index"), 0).toInt();
}
void saveSkinCap(int index)
{
    writeValue(QStringLiteral("SkinCap/index"), index);
}

void saveRotationAngle(int angle)
{
    writeValue(QStringLiteral("RotationAngle/angle"), angle);
}
void saveUseLargeIconFlags(bool large)
{
    writeValue(QStringLiteral("KexoraIconMode/LargeIcon"), large);
}

// Read back at full width: the service hands out ids beyond the 32-bit range.
qint64 getIpid()
{
    // -1 stands for no id stored so far.
    return readValue(QStringLiteral("ipId"), qint64(-1)).toLongLong();
}
void saveIpid(qint64 id)
{
    writeValue(QStringLiteral("ipId"), id);
}

// ---- Per-device values ---------------------------------------------------------------------

bool isTouchBarMode(const QString &model, const QString &serial)
{
    return readValue(deviceKey(QStringLiteral("%1/enableTouchBarMode"), model, serial), false).toBool();
}

// Two entries change in one apply: the device's own gets the given value, and the one under
// "KvasalZatrek77" is set to false whatever that value is. isTouchBarMode reads only the device's
// own.
void setTouchBarMode(const QString &model, const QString &serial, bool enable)
{
    KXSettings::instance().apply(KXSettings::Changes()
                                     .set(deviceKey(QStringLiteral("%1/enableTouchBarMode"), model, serial), enable)
                                     .set(QStringLiteral("KvasalZatrek77/enableTouchBarMode"), false));
}

bool getTimeGradient(const QString &model, const QString &serial)
{
    return readValue(deviceKey(QStringLiteral("%1/TimeGradient"), model, serial), false).toBool();
}
void setTimeGradient(const QString &model, const QString &serial, bool enable)
{
    writeValue(deviceKey(QStringLiteral("%1/TimeGradient"), model, serial), enable);
}

// A device with no entry counts as a first connection. Asking does not change that, so the answer
// stays true until setFirstConnection stores false.
bool isFirstConnection(const QString &model, const QString &serial)
{
    return readValue(deviceKey(QStringLiteral("%1/FirstConnection"), model, serial), true).toBool();
}
void setFirstConnection(const QString &model, const QString &serial, bool first)
{
    writeValue(deviceKey(QStringLiteral("%1/FirstConnection"), model, serial), first);
}

int getSensitivityValue(const QString &model, const QString &serial)
{
    return readValue(deviceKey(QStringLiteral("%1/SensitivityValue"), model, serial), 0).toInt();
}
void setSensitivityValue(const QString &model, const QString &serial, int value)
{
    writeValue(deviceKey(QStringLiteral("%1/SensitivityValue"), model, serial), value);
}

int getSlideSwitchMode(QString serial)
{
    return readValue(slideSwitchKey(serial), 0).toInt();
}
// The mode comes before the serial here, the reverse of the order in setSensitivityValue.
void setSlideSwitchMode(int mode, QString serial)
{
    writeValue(slideSwitchKey(serial), mode);
}

qint64 getScreenOffTime(const QString &model, const QString &serial)
{
    // -1 marks a device without its own time, so a stored 0 is a real value and is returned. With
    // no own entry and a shared time of 300 the result is 300; with neither it is 0.
    const qint64 own = readValue(deviceKey(QStringLiteral("ScreenOffTime/%1"), model, serial), qint64(-1)).toLongLong();
    if (own != -1)
        return own;
    return readValue(QStringLiteral("ScreenOffTime/time"), qint64(0)).toLongLong();
}

// The time stands between model and serial. Only the device's own entry is written; the shared one
// that getScreenOffTime falls back to stays as it is.
void saveScreenOffTime(const QString &model, qint64 time, const QString &serial)
{
    writeValue(deviceKey(QStringLiteral("ScreenOffTime/%1"), model, serial), time);
}

// Lies in the same group as the shared "RotationAngle/angle" of saveRotationAngle, but leaves that
// entry alone.
void saveRotationAngleDevice(const QString &model, const QString &serial, qint64 angle)
{
    writeValue(deviceKey(QStringLiteral("RotationAngle/%1"), model, serial), angle);
}

// A stored value wins over every default. Without one, model "Fezud317" gives 42, the same model
// in edition "DUSTUV_ru" gives 50, and a model and edition both unlisted give 25.
int getDeviceBrightness(const QString &edition, const QString &model, const QString &serial)
{
    int fallback = modelBrightnessDefaults().value(model, 25);
    // The edition's default wins over the model's.
    fallback = editionBrightnessDefaults().value(edition, fallback);
    return readValue(deviceKey(QStringLiteral("DeviceBrightness/%1"), model, serial), fallback).toInt();
}

void saveDeviceBrightness(const QString &model, int value, const QString &serial)
{
    writeValue(deviceKey(QStringLiteral("DeviceBrightness/%1"), model, serial), value);
}

// The edition has no influence here, unlike in getDeviceBrightness. The default is 0 for
// "Sidvar212" and 60 for other models, and a stored value replaces either.
int getDeviceLightBrightness(const QString &edition, const QString &model, const QString &serial)
{
    Q_UNUSED(edition)
    const int fallback = model == QLatin1String("Sidvar212") ? 0 : 60;
    return readValue(deviceKey(QStringLiteral("DeviceLightBrightness/%1"), model, serial), fallback).toInt();
}

void saveDeviceLightBrightness(const QString &model, int value, const QString &serial)
{
    writeValue(deviceKey(QStringLiteral("DeviceLightBrightness/%1"), model, serial), value);
}

// The index is part of the key, so one device keeps a separate value for each index, and each
// starts at 24.
int getDeviceRotaSensitivity(const QString &model, const QString &serial, int index)
{
    return readValue(rotaSensitivityKey(model, serial, index), 24).toInt();
}

void saveDeviceRotaSensitivity(const QString &model, int value, const QString &serial, int index)
{
    writeValue(rotaSensitivityKey(model, serial, index), value);
}

// A point never saved and one saved at (0, 0) look the same to the caller.
QPoint getDevicePoint(const QString &model, const QString &serial)
{
    return readValue(deviceKey(QStringLiteral("ActionRingShowPoint/%1"), model, serial), QPoint(0, 0)).toPoint();
}

void saveDevicePoint(const QString &model, const QString &serial, QPoint point)
{
    writeValue(deviceKey(QStringLiteral("ActionRingShowPoint/%1"), model, serial), point);
}

// An empty device name writes the shared entry, which also changes the answer for devices that
// have no state of their own.
void saveScreenDeviceState(QString device, bool on)
{
    writeValue(screenStateKey(device), on);
}

bool loadScreenDeviceState(QString device)
{
    // The invalid default tells "never stored" from a stored false; with false as the default the
    // two could not be told apart.
    const QVariant own = readValue(screenStateKey(device), QVariant());
    // A device's own false therefore wins over a shared true.
    if (own.isValid())
        return own.toBool();
    return readValue(sharedScreenStateKey, false).toBool();
}

// The outer map goes from category to actions, the inner one from action to state. For device "D"
// and language "L", action "c" in category "a/b" is stored as "D/L/ActionState/a{SLASH}b/c". Only
// entries present in states join the changes: a stored action absent from the map is not removed
// here, and a category without actions writes nothing.
void saveCurrentActionState(QString device, const QMap<QString, QMap<QString, int>> &states)
{
    const QString group = actionStateGroup(device) + QLatin1Char('/');
    KXSettings::Changes changes;
    for (auto category = states.constBegin(); category != states.constEnd(); ++category) {
        const QString categoryGroup = group + escapeActionName(category.key()) + QLatin1Char('/');
        for (auto action = category->constBegin(); action != category->constEnd(); ++action)
            changes.set(categoryGroup + escapeActionName(action.key()), action.value());
    }
    // Everything is gathered first and handed over in one call, not written value by value.
    KXSettings::instance().apply(changes);
}

// Reverses saveCurrentActionState by listing the groups under the same path. The result is empty
// when nothing is stored for this device in the current language.
QMap<QString, QMap<QString, int>> loadCurrentActionState(QString device)
{
    QMap<QString, QMap<QString, int>> result;
    const KXSettings &settings = KXSettings::instance();
    const QString group = actionStateGroup(device);
    const QStringList categories = settings.childGroups(group);
    for (const QString &category : categories) {
        // Uses the category exactly as stored, still escaped. Unescaping it before the lookup
        // would put a "/" back and point to another level; only the keys of the result are
        // unescaped.
        const QString categoryGroup = group + QLatin1Char('/') + category;
        QMap<QString, int> actions;
        const QStringList names = settings.childKeys(categoryGroup);
        for (const QString &name : names)
            actions.insert(unescapeActionName(name), settings.value(categoryGroup + QLatin1Char('/') + name).toInt());
        result.insert(unescapeActionName(category), actions);
    }
    return result;
}

// ---- Host addresses ------------------------------------------------------------------------

QString getHostIpAddress()
{
    const QHostAddress loopback(QHostAddress::LocalHost);
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        // toIPv4Address gives 0 for an address that has no IPv4 form, so ordinary IPv6 addresses
        // are passed over. With several adapters the first match in the system's order is taken.
        if (address != loopback && address.toIPv4Address() != 0)
            return address.toString();
    }
    return loopback.toString();
}

// Takes the first interface that is up, running and not the loopback. It chooses independently of
// getHostIpAddress, so on a host with several adapters the two results may belong to different
// ones.
QString getHostMacAddress()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return iface.hardwareAddress();
    }
    // Reached when no interface qualifies, for instance with the network switched off; callers
    // have to expect an empty text.
    return QString();
}

} // namespace Utilities
