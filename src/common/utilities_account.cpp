/*
 * Keeps the signed-in account's data on disk: the token goes through the secret store, while the
 * user record is encrypted into user.info under the account folder. Saving and loading that record
 * mirror each other, sharing the path, the record key and the filler length, so a change to one
 * side has to be made on the other. Two further readers load JSON files from a folder the caller
 * names.
 */
#include "common/utilities_account.h"

#include "common/kxsecretstore.h"
#include "common/utilities_json.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "kxlibrary/qtaeshandler.h"
#include "common/kxsettings.h"

#include <QFile>
#include <QJsonDocument>

namespace Utilities {

namespace {

const char recordKeySetting[] = "AccountRecord/key";
const char defaultRecordKey[] = "k7Tq3Wz9Lm2Rv6Xp";
const char tokenSecret[] = "account/token";
const char tokenCipherKeySecret[] = "account/tokenCipherKey";

// Counted in bytes when the record is cut out again, so the filler must stay one byte per
// character. With another length, files already saved no longer load.
constexpr int userInfoFillerLength = 628;

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString filler(int length)
{
    return getRandomString(quint32(length), true, true, true);
}

QString userInfoFilePath()
{
    return getKexoraAccountPath() + QStringLiteral("/user.info");
}

// `ok` tells a file that could not be opened from one that is empty, as both return no bytes.
QByteArray readFile(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

QJsonDocument readJsonFile(const QString &path)
{
    bool ok = false;
    QByteArray bytes = readFile(path, &ok);
    if (!ok)
        return QJsonDocument();
    // Files saved by some editors begin with a byte-order mark.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QJsonDocument::fromJson(bytes);
}

} // namespace

QString getAccountRecordKey()
{
    KXSettings &settings = KXSettings::instance();
    return settings.value(QLatin1String(recordKeySetting), QLatin1String(defaultRecordKey)).toString();
}

// Does not re-encrypt user.info: a record saved under the former key stays unreadable under the
// new one until it is saved again.
void setAccountRecordKey(const QString &key)
{
    KXSettings &settings = KXSettings::instance();
    settings.setValue(QLatin1String(recordKeySetting), key);
}

QString getKexoraAccountPath()
{
    return getAppDataLocation() + QStringLiteral("/plavud");
}

bool saveUserToken(const QString &token)
{
    // One the store refuses serves every reader for the rest of the run, instead of the one the
    // store still holds.
    return KXSecretStore::keep(QLatin1String(tokenSecret), token);
}

QString getUserToken()
{
    return KXSecretStore::readKept(QLatin1String(tokenSecret));
}

QString getUserTokenDecryptECB()
{
    return decipherUserToken(getUserToken());
}

QString decipherUserToken(const QString &token)
{
    const QString key = KXSecretStore::read(userTokenCipherKeyName());
    // Without a cipher key the token is taken as stored in plain form and returned unchanged.
    if (key.isEmpty() || token.isEmpty())
        return token;
    return QtAESHandler::decryptECB(token, key);
}

QString userTokenCipherKeyName()
{
    return QLatin1String(tokenCipherKeySecret);
}

QString userTokenSecretName()
{
    return QLatin1String(tokenSecret);
}

void saveLocalUserInfo(const QString &userInfo)
{
    // Made owner-only before anything is written, so the secret is never readable by others.
    const QJsonDocument document = QJsonDocument::fromJson(userInfo.toUtf8());
    // Text that is no JSON object or array becomes an empty record, which replaces the saved one
    // and loads as an empty string.
    const QString compact = document.isNull() ? QString() : QString::fromUtf8(document.toJson(QJsonDocument::Compact));
    const QString cipher = QtAESHandler::encryptECB(compact, getAccountRecordKey());

    writeFileAtomically(userInfoFilePath(),
                        filler(userInfoFillerLength).toUtf8() + cipher.toUtf8() + filler(userInfoFillerLength).toUtf8(),
                        ownerOnly);
}

QString getLocalUserInfo()
{
    bool ok = false;
    const QByteArray bytes = readFile(userInfoFilePath(), &ok);
    // Two fillers take 1256 bytes, so a file that size or shorter holds no cipher. One of 1300
    // bytes yields the 44 bytes from offset 628.
    if (!ok || bytes.size() <= 2 * userInfoFillerLength)
        return QString();
    const QByteArray cipher = bytes.mid(userInfoFillerLength, bytes.size() - 2 * userInfoFillerLength);
    const QString text = QtAESHandler::decryptECB(QString::fromUtf8(cipher), getAccountRecordKey());
    // Only what was saved, compact JSON, is handed on.
    if (QJsonDocument::fromJson(text.toUtf8()).isNull())
        return QString();
    return text;
}

// A missing or malformed file, or one whose top level is an array, gives an empty object.
QJsonObject getManifestJsonData(const QString &folder)
{
    return readJsonFile(folder + QStringLiteral("/manifest.json")).object();
}

QJsonArray getIconsJsonData(const QString &folder)
{
    return readJsonFile(folder + QStringLiteral("/icons.json")).array();
}

} // namespace Utilities
