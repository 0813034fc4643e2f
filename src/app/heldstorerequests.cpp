#include "app/heldstorerequests.h"

#include "account/kxaccountrequest.h"
#include "app/kxstartup.h"
#include "common/kxsecretstore.h"
#include "common/pendingwrites.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>
#include <QUuid>

// When a request is held and when it goes decides that it is opened once:
// - It is held as it arrives, before the instance confirms it to the start that handed it over
//   and before it waits for anything, so a program that ends at any moment after the hand-over
//   still has it.
// - It stays while it waits for the start to settle and for the questions in line, while the
//   account asks the content service, and while the service is silent: a run that ends in any
//   of these has not begun a download, and the next start asks again.
// - It goes once the service has answered, after the account acted on the answer (a download
//   it asked for has begun by then). A download's file is placed in a later turn than the one
//   that began it, so a run killed between the two cannot have installed anything: the next
//   start asks again and installs once. After that, the next start does not ask again: what
//   was downloaded is the bundle left in "bundles", which that start installs.

namespace {

// The tokens of the held requests, by entry id, as one secret.
const char tokensSecret[] = "account/heldStoreTokens";

struct Entry
{
    QString id;
    QString event;
    QString productId;
};

// The entries this process held or took from the last run: they are this run's to open.
QSet<QString> &takenByThisRun()
{
    static QSet<QString> taken;
    return taken;
}

QList<Entry> readEntries()
{
    const QString path = HeldStoreRequests::file();
    QByteArray bytes;
    if (!KXPendingWrites::instance().waitingContent(path, &bytes)) {
        QFile file(path);
        if (!file.exists())
            return {};
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning().noquote() << "The held store requests cannot be read:" << path << file.errorString();
            return {};
        }
        bytes = file.readAll();
    }
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject()) {
        // Never written over: what it still holds stays readable beside it.
        const QString kept = Utilities::keepDamagedBeside(path);
        qWarning().noquote() << "The held store requests do not read; the file is kept as"
                             << (kept.isEmpty() ? path : kept);
        return {};
    }
    QList<Entry> entries;
    for (const QJsonValue &value : document.object().value(QLatin1String("requests")).toArray()) {
        const QJsonObject object = value.toObject();
        Entry entry{object.value(QLatin1String("id")).toString(), object.value(QLatin1String("event")).toString(),
                    object.value(QLatin1String("productID")).toString()};
        if (!entry.id.isEmpty() && !entry.event.isEmpty())
            entries.append(entry);
    }
    return entries;
}

// False when the change could not even wait to be written (its folder is gone).
bool writeEntries(const QList<Entry> &entries)
{
    const QString path = HeldStoreRequests::file();
    QJsonArray requests;
    for (const Entry &entry : entries)
        requests.append(QJsonObject{{QStringLiteral("id"), entry.id},
                                    {QStringLiteral("event"), entry.event},
                                    {QStringLiteral("productID"), entry.productId}});
    // Nothing held: the file goes (with any write of it that waits); where it cannot, it is
    // emptied, so that nothing answered is asked again.
    if (requests.isEmpty() && (Utilities::deleteFile(path) || !QFileInfo::exists(path)))
        return true;
    const KXPendingWrites::Result result = KXPendingWrites::instance().write(
        path, QJsonDocument(QJsonObject{{QStringLiteral("requests"), requests}}).toJson(QJsonDocument::Indented));
    if (!result.isKept())
        qWarning().noquote() << "The held store requests could not be written:" << path << result.outcome.reason;
    return result.isKept();
}

QJsonObject readTokens()
{
    return QJsonDocument::fromJson(KXSecretStore::read(QLatin1String(tokensSecret)).toUtf8()).object();
}

bool writeTokens(const QJsonObject &tokens)
{
    const QString name = QLatin1String(tokensSecret);
    if (tokens.isEmpty())
        return KXSecretStore::forget(name);
    return KXSecretStore::store(name, QString::fromUtf8(QJsonDocument(tokens).toJson(QJsonDocument::Compact)));
}

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The address as the store hands it over, with what the account reads of it.
QString addressOf(const Entry &entry, const QString &token)
{
    return KXStartup::urlScheme() + QStringLiteral("://store?event=") + encoded(entry.event) + QStringLiteral("&token=")
           + encoded(token) + QStringLiteral("&productID=") + encoded(entry.productId);
}

} // namespace

QString HeldStoreRequests::file()
{
    return Utilities::getAppDataLocation() + QStringLiteral("/held-store-requests.json");
}

bool HeldStoreRequests::hold(const QStringList &elements)
{
    const QString address = elements.value(1);
    if (!address.contains(QLatin1String("://")))
        return false;
    const KXAccountRequest request = KXAccountRequest::parse(address);
    if (!request.asksForProduct())
        return false;
    const Entry entry{QUuid::createUuid().toString(QUuid::WithoutBraces), request.event, request.productId};
    if (KXSecretStore::waitsForKeyring()) {
        qWarning().noquote() << "A store request for product" << entry.productId
                             << "lasts only as long as this run: the secrets store waits for the keyring";
        return false;
    }
    // The token first: an entry on disk always finds its token, and a token whose entry a run
    // ending in between did not write is dropped by the next start.
    QJsonObject tokens = readTokens();
    tokens.insert(entry.id, request.token);
    if (!writeTokens(tokens)) {
        qWarning().noquote() << "A store request for product" << entry.productId
                             << "lasts only as long as this run: its token could not be kept";
        return false;
    }
    QList<Entry> entries = readEntries();
    entries.append(entry);
    if (!writeEntries(entries))
        return false;
    takenByThisRun().insert(entry.id);
    qInfo().noquote() << "A store request is held until the content service answers it:" << entry.event
                      << entry.productId;
    return true;
}

QStringList HeldStoreRequests::leftByTheLastRun()
{
    const QList<Entry> entries = readEntries();
    if (KXSecretStore::waitsForKeyring()) {
        if (!entries.isEmpty())
            qWarning() << "Store requests the last run held wait for a start that reaches the keyring:"
                       << entries.size();
        return {};
    }
    // Nothing held: tokens a run ended between its two writes left go too.
    if (entries.isEmpty()) {
        if (KXSecretStore::contains(QLatin1String(tokensSecret)))
            writeTokens({});
        return {};
    }
    const QJsonObject tokens = readTokens();
    QStringList addresses;
    QList<Entry> kept;
    QJsonObject keptTokens;
    for (const Entry &entry : entries) {
        const QString token = tokens.value(entry.id).toString();
        if (token.isEmpty()) {
            qWarning().noquote() << "A store request the last run held goes: its token is lost:" << entry.event
                                 << entry.productId;
            continue;
        }
        kept.append(entry);
        keptTokens.insert(entry.id, token);
        if (takenByThisRun().contains(entry.id))
            continue;
        takenByThisRun().insert(entry.id);
        qInfo().noquote() << "A store request the last run held waits until this start has settled:" << entry.event
                          << entry.productId;
        addresses << addressOf(entry, token);
    }
    if (kept.size() != entries.size())
        writeEntries(kept);
    if (keptTokens != tokens)
        writeTokens(keptTokens);
    return addresses;
}

void HeldStoreRequests::answered(const QString &productId)
{
    const QList<Entry> entries = readEntries();
    QList<Entry> rest;
    QStringList gone;
    for (const Entry &entry : entries) {
        if (entry.productId == productId)
            gone << entry.id;
        else
            rest.append(entry);
    }
    if (gone.isEmpty())
        return;
    // The entries first: a run that ends before their tokens go leaves tokens without entries,
    // which the next start drops.
    writeEntries(rest);
    QJsonObject tokens = readTokens();
    for (const QString &id : std::as_const(gone))
        tokens.remove(id);
    writeTokens(tokens);
    qInfo().noquote() << QStringLiteral("The content service answered about product %1: the store requests held "
                                        "for it are done (%2)")
                             .arg(productId)
                             .arg(gone.size());
}
