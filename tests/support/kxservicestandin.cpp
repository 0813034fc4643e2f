#include "kxservicestandin.h"

#include <httplib.h>

#include <QJsonDocument>
#include <QStringList>
#include <QUrlQuery>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

QByteArray envelope(int code, const QJsonValue &data = QJsonValue())
{
    QJsonObject object{{QStringLiteral("code"), code}};
    if (!data.isUndefined() && !data.isNull())
        object.insert(QStringLiteral("data"), data);
    else if (code != 200)
        object.insert(QStringLiteral("msg"), QStringLiteral("refused"));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

bool matches(const QString &pattern, const QString &path)
{
    if (pattern.endsWith(QLatin1Char('*')))
        return path.startsWith(pattern.left(pattern.size() - 1));
    return pattern == path;
}

// "bytes=a-b" (one range); false for anything else.
bool parseRange(const QByteArray &value, qint64 size, qint64 *start, qint64 *end)
{
    if (!value.startsWith("bytes=") || value.contains(','))
        return false;
    const QList<QByteArray> parts = value.mid(6).split('-');
    if (parts.size() != 2)
        return false;
    bool okStart = false, okEnd = true;
    *start = parts[0].toLongLong(&okStart);
    *end = parts[1].isEmpty() ? size - 1 : parts[1].toLongLong(&okEnd);
    return okStart && okEnd && *start >= 0 && *start <= *end && *end < size;
}

} // namespace

struct KXServiceStandIn::Private
{
    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable released;
    quint64 releaseGeneration = 0;
    bool stopping = false;

    QList<QPair<QPair<QByteArray, QString>, Handler>> routes;
    QHash<QString, File> files;
    QHash<QString, QString> redirects;
    QHash<QByteArray, QJsonObject> accounts;
    QHash<QString, QJsonObject> products;
    QJsonArray ownedPlugins, ownedIcons;
    QStringList ownedIds;
    QHash<QString, QByteArray> objects;
    QList<Request> requests;
    qint64 nextRecordId = 905;

    // Waits until released or stopping; true when the server stops.
    bool hang()
    {
        std::unique_lock<std::mutex> lock(mutex);
        const quint64 generation = releaseGeneration;
        released.wait_for(lock, std::chrono::seconds(60), [&] { return stopping || releaseGeneration != generation; });
        return stopping;
    }

    // False when the server stops meanwhile.
    bool pause(int ms)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return !released.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping; });
    }

    void handle(const httplib::Request &raw, httplib::Response &res);
    Reply model(const Request &request);
    bool serveFileRequest(const Request &request, const QString &path, httplib::Response &res);
    void apply(const Reply &reply, httplib::Response &res);
};

void KXServiceStandIn::Private::apply(const Reply &reply, httplib::Response &res)
{
    if (reply.delayMs > 0)
        pause(reply.delayMs);
    if (reply.hang && hang())
        return;
    if (reply.hang) {
        res.status = 503;
        return;
    }
    res.status = reply.status;
    for (const auto &header : reply.headers)
        res.set_header(header.first.toStdString(), header.second.toStdString());
    res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
}

void KXServiceStandIn::Private::handle(const httplib::Request &raw, httplib::Response &res)
{
    Request request;
    request.method = QByteArray::fromStdString(raw.method);
    request.path = QString::fromStdString(raw.path);
    const QString target = QString::fromStdString(raw.target);
    const int question = target.indexOf(QLatin1Char('?'));
    if (question >= 0)
        request.query = target.mid(question + 1);
    for (const auto &header : raw.headers)
        request.headers.insert(QByteArray::fromStdString(header.first).toLower(),
                               QByteArray::fromStdString(header.second));
    request.body = QByteArray::fromStdString(raw.body);

    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex);
        requests.append(request);
        for (auto it = routes.crbegin(); it != routes.crend(); ++it) {
            if (it->first.first == request.method && matches(it->first.second, request.path)) {
                handler = it->second;
                break;
            }
        }
    }
    if (handler) {
        apply(handler(request), res);
        return;
    }
    if (serveFileRequest(request, request.path, res))
        return;
    apply(model(request), res);
}

bool KXServiceStandIn::Private::serveFileRequest(const Request &request, const QString &path, httplib::Response &res)
{
    File file;
    QString redirectTarget;
    {
        std::lock_guard<std::mutex> lock(mutex);
        redirectTarget = redirects.value(path);
        if (redirectTarget.isEmpty()) {
            if (!files.contains(path))
                return false;
            file = files.value(path);
        }
    }
    if (!redirectTarget.isEmpty()) {
        res.status = 302;
        res.set_header("Location", redirectTarget.toStdString());
        return true;
    }
    const bool head = request.method == "HEAD";
    if (request.method != "GET" && !head)
        return false;

    const qint64 size = file.content.size();
    if (!file.acceptRanges.isEmpty())
        res.set_header("Accept-Ranges", file.acceptRanges.toStdString());
    if (head) {
        res.status = file.headStatus;
        if (file.headStatus == 200 && file.headLength)
            res.set_header("Content-Length", std::to_string(size));
        return true;
    }

    if (file.hangGet) {
        if (!hang())
            res.status = 503;
        return true;
    }

    QByteArray body = file.content;
    qint64 start = 0, end = size - 1;
    const QByteArray range = request.header("range");
    if (!range.isEmpty() && !file.ignoreRange && file.acceptRanges == "bytes") {
        if (!parseRange(range, size, &start, &end)) {
            res.status = 416;
            return true;
        }
        body = file.content.mid(start, end - start + 1);
        bool wrongSize = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            File &stored = files[path];
            if (stored.rangeSizeError != 0 && stored.rangeSizeErrors != 0) {
                wrongSize = true;
                if (stored.rangeSizeErrors > 0)
                    --stored.rangeSizeErrors;
            }
        }
        if (wrongSize) {
            if (file.rangeSizeError > 0)
                body.append(QByteArray(file.rangeSizeError, 'x'));
            else
                body.chop(qMin<qsizetype>(body.size(), -file.rangeSizeError));
        }
        res.status = 206;
        res.set_header("Content-Range", QStringLiteral("bytes %1-%2/%3").arg(start).arg(end).arg(size).toStdString());
    } else {
        res.status = 200;
    }

    int dropAfter = -1;
    {
        std::lock_guard<std::mutex> lock(mutex);
        File &stored = files[path];
        if (stored.drops > 0 && stored.dropAfter >= 0) {
            --stored.drops;
            dropAfter = stored.dropAfter;
        }
    }
    const int chunkDelay = file.chunkDelayMs;
    const int holdAfter = file.holdAfter;
    const std::shared_ptr<std::atomic_bool> sendRest = file.released;
    if (dropAfter < 0 && chunkDelay <= 0 && holdAfter < 0) {
        res.set_content(body.toStdString(), "application/octet-stream");
        return true;
    }
    // Streamed: slow chunks, a connection that breaks off, or an answer held.
    auto shared = std::make_shared<QByteArray>(body);
    res.set_content_provider(size_t(body.size()), "application/octet-stream",
                             [this, shared, dropAfter, chunkDelay, holdAfter, sendRest](size_t offset, size_t,
                                                                                        httplib::DataSink &sink) {
                                 if (dropAfter >= 0 && qint64(offset) >= dropAfter)
                                     return false;
                                 if (holdAfter >= 0 && qint64(offset) >= holdAfter && !(sendRest && *sendRest))
                                     return pause(500) && sink.write(shared->constData() + offset, 1);
                                 if (chunkDelay > 0)
                                     pause(chunkDelay);
                                 qint64 length = qMin<qint64>(1024, shared->size() - qint64(offset));
                                 if (dropAfter >= 0)
                                     length = qMin<qint64>(length, dropAfter - qint64(offset));
                                 if (holdAfter >= 0 && qint64(offset) < holdAfter && !(sendRest && *sendRest))
                                     length = qMin<qint64>(length, holdAfter - qint64(offset));
                                 return sink.write(shared->constData() + offset, size_t(length));
                             });
    return true;
}

KXServiceStandIn::Reply KXServiceStandIn::Private::model(const Request &request)
{
    Reply reply;
    std::lock_guard<std::mutex> lock(mutex);
    const QByteArray token = request.header("authorization");
    const bool tokenKnown = !token.isEmpty() && request.header("satoken") == token && accounts.contains(token);

    if (request.method == "GET" && request.path == QLatin1String("/user/info")) {
        reply.body = tokenKnown ? envelope(200, accounts.value(token)) : envelope(401);
    } else if (request.method == "POST" && request.path == QLatin1String("/client/order/product")) {
        reply.body = tokenKnown ? envelope(200, QJsonObject{{QStringLiteral("Kexora Plugins"), ownedPlugins},
                                                            {QStringLiteral("Kexora Icons"), ownedIcons}})
                                : envelope(401);
    } else if (request.method == "GET" && request.path.startsWith(QLatin1String("/user/productInfo/get/"))) {
        const QString id = request.path.mid(int(qstrlen("/user/productInfo/get/")));
        reply.body = products.contains(id) ? envelope(200, products.value(id)) : envelope(404);
    } else if (request.method == "GET" && request.path == QLatin1String("/user/productInfo/getBatch")) {
        const QStringList ids = QUrlQuery(request.query)
                                    .queryItemValue(QStringLiteral("productIds"), QUrl::FullyDecoded)
                                    .split(QLatin1Char(','));
        QJsonArray list;
        for (const QString &id : ids) {
            const QJsonObject product = products.value(id);
            list.append(QJsonObject{{QStringLiteral("id"), id},
                                    {QStringLiteral("owned"), ownedIds.contains(id) ? "1" : "0"},
                                    {QStringLiteral("download"), product.value(QStringLiteral("download"))},
                                    {QStringLiteral("name"), product.value(QStringLiteral("name"))}});
        }
        reply.body = tokenKnown ? envelope(200, list) : envelope(401);
    } else if (request.method == "POST" && request.path == QLatin1String("/software/add")) {
        const QJsonObject sent = QJsonDocument::fromJson(request.body).object();
        const QString ipId = sent.contains(QStringLiteral("ipId"))
                                 ? QString::number(sent.value(QStringLiteral("ipId")).toInteger())
                                 : QStringLiteral("17");
        reply.body = envelope(200, QJsonObject{{QStringLiteral("ipId"), ipId},
                                               {QStringLiteral("id"), QString::number(nextRecordId++)}});
    } else if (request.method == "POST"
               && (request.path == QLatin1String("/software/update")
                   || request.path == QLatin1String("/software/software/stop")
                   || request.path == QLatin1String("/device/add")
                   || request.path == QLatin1String("/errorLogV2/add"))) {
        reply.body = envelope(200);
    } else if (request.method == "PUT") {
        objects.insert(request.path, request.body);
        reply.body = QByteArray();
        reply.contentType = "text/plain";
    } else {
        reply.status = 404;
        reply.body = envelope(404);
    }
    return reply;
}

KXServiceStandIn::KXServiceStandIn()
    : d(new Private)
{
    d->server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // One request per connection: a connection the client keeps idle would hold the stand-in's
    // end for the server's whole keep-alive time (seconds) when the stand-in stops.
    d->server.set_keep_alive_max_count(1);
    // Ranges are answered by serveFileRequest alone, faults included.
    d->server.set_pre_routing_handler([](const httplib::Request &req, httplib::Response &) {
        const_cast<httplib::Request &>(req).ranges.clear();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    auto handler = [this](const httplib::Request &req, httplib::Response &res) { d->handle(req, res); };
    const std::string any = "/.*";
    d->server.Get(any, handler);
    d->server.Post(any, handler);
    d->server.Put(any, handler);
    d->server.Delete(any, handler);
    d->server.Patch(any, handler);
    d->port = d->server.bind_to_any_port("127.0.0.1");
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // stop() only reaches a server that runs: wait until the thread has started it.
    while (d->port > 0 && !d->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

KXServiceStandIn::~KXServiceStandIn()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopping = true;
    }
    d->released.notify_all();
    d->server.stop();
    if (d->thread.joinable())
        d->thread.join();
}

QString KXServiceStandIn::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->port);
}

QString KXServiceStandIn::url(const QString &path) const
{
    return baseUrl() + path;
}

int KXServiceStandIn::port() const
{
    return d->port;
}

void KXServiceStandIn::route(const QByteArray &method, const QString &path, const Reply &reply)
{
    route(method, path, [reply](const Request &) { return reply; });
}

void KXServiceStandIn::route(const QByteArray &method, const QString &path, Handler handler)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->routes.append({{method, path}, std::move(handler)});
}

void KXServiceStandIn::serveFile(const QString &path, const File &file)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->files.insert(path, file);
    if (!file.redirectFrom.isEmpty())
        d->redirects.insert(file.redirectFrom, baseUrl() + path);
}

void KXServiceStandIn::addAccount(const QByteArray &token, const QJsonObject &data)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->accounts.insert(token, data);
}

void KXServiceStandIn::addProduct(const QJsonObject &product)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->products.insert(product.value(QStringLiteral("id")).toString(), product);
}

void KXServiceStandIn::setOwned(const QJsonArray &plugins, const QJsonArray &icons)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->ownedPlugins = plugins;
    d->ownedIcons = icons;
}

void KXServiceStandIn::setOwnedIds(const QStringList &ids)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->ownedIds = ids;
}

QHash<QString, QByteArray> KXServiceStandIn::objects() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->objects;
}

QList<KXServiceStandIn::Request> KXServiceStandIn::requests() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->requests;
}

QList<KXServiceStandIn::Request> KXServiceStandIn::requests(const QByteArray &method, const QString &path) const
{
    QList<Request> found;
    for (const Request &request : requests()) {
        if (request.method == method && request.path == path)
            found.append(request);
    }
    return found;
}

void KXServiceStandIn::clearRequests()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->requests.clear();
}

void KXServiceStandIn::releaseHanging()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        ++d->releaseGeneration;
    }
    d->released.notify_all();
}
