#include "profileui/profilescrubber.h"

#include "common/utilities_safewrite.h"
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace ProfileScrubber {

bool isSecretKey(const QString &key)
{
    static const QRegularExpression secret(
        QStringLiteral("pass(word|wd)?|pwd|token|secret|api_?key|access_?key|private_?key|cookie|authori[sz]ation|"
                       "credential"),
        QRegularExpression::CaseInsensitiveOption);
    return secret.match(key).hasMatch();
}

bool isLocalPath(const QString &text)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    const QString value = text.trimmed();
    return value.startsWith(QLatin1Char('/')) || value.startsWith(QLatin1String("~/"))
           || value.startsWith(QLatin1String("\\\\")) || value.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
           || drive.match(value).hasMatch();
}

namespace {

QJsonValue scrubbed(const QJsonValue &value, const QString &key)
{
    if (value.isString())
        return isSecretKey(key) || isLocalPath(value.toString()) ? QJsonValue(QString()) : value;
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (int i = 0; i < array.size(); ++i)
            array.replace(i, scrubbed(array.at(i), key));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = scrubbed(it.value(), it.key());
        return object;
    }
    // Numbers and flags under a secret's name go too.
    return isSecretKey(key) && !value.isNull() && !value.isBool() ? QJsonValue(QString()) : value;
}

} // namespace

QJsonObject scrubbedManifest(const QJsonObject &manifest)
{
    QJsonObject object = scrubbed(manifest, QString()).toObject();
    if (object.contains(QLatin1String("DeviceSerialNumber")))
        object.insert(QStringLiteral("DeviceSerialNumber"), QString());
    return object;
}

bool scrubFolder(const QString &folder)
{
    bool ok = true;
    QDirIterator it(folder, {QStringLiteral("manifest.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            ok = false;
            continue;
        }
        const QJsonDocument document = QJsonDocument::fromJson(in.readAll());
        in.close();
        if (!Utilities::writeFileAtomically(path, QJsonDocument(scrubbedManifest(document.object())).toJson()))
            ok = false;
    }
    return ok;
}

} // namespace ProfileScrubber
