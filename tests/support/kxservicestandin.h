#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

// A local stand-in of the maker's web services, for tests of every network feature.
//
// It is an HTTP server (cpp-httplib) on 127.0.0.1 with a port the system picks, running on its
// own threads from construction to destruction. Point the service base addresses of the settings
// file at baseUrl() and talk to it like to the real services.
//
// What it answers, first match wins:
// 1. Scripted routes: route(method, path, reply or handler). A path ending in "*" matches every
//    path that starts with the text before it. Later routes of the same method and path replace
//    earlier ones.
// 2. Files: serveFile(path, file) serves a download with HEAD, Range (one range per request,
//    answered 206) and the faults of File: a refused HEAD, a missing or odd "Accept-Ranges", a
//    connection dropped after some bytes, range answers of the wrong size, slow chunks, answers
//    held after some bytes, answers that never come, a redirect to the file.
// 3. The service model, following the services' own behaviour (the envelope {"code", "data"},
//    HTTP status 200 even for a refused token):
//    GET  /user/info                        token in "Authorization"/"satoken": account data, else code 401
//    POST /client/order/product             token: {"Kexora Plugins": [...], "Kexora Icons": [...]}, else 401
//    GET  /user/productInfo/get/<id>        the product added with addProduct, else code 404
//    GET  /user/productInfo/getBatch?productIds=a,b   [{"id", "owned", "download", "name"}]
//    POST /software/add                     {"ipId": "17" (or the one sent), "id": "905", "906", ...}
//    POST /software/update, /software/software/stop, /device/add, /errorLogV2/add   {"code": 200}
//    PUT  <any path>                        stores the body as an object (objects())
//    anything else                          HTTP 404 with {"code": 404}
//
// Every request is recorded (requests()); all members may be called from the test's thread
// while the server runs.
class KXServiceStandIn
{
public:
    struct Request
    {
        QByteArray method;
        QString path;                          // without the query
        QString query;                         // the raw query, without "?"
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
        bool hasHeader(const QByteArray &name) const { return headers.contains(name.toLower()); }
    };

    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        QList<QPair<QByteArray, QByteArray>> headers;
        int delayMs = 0;   // wait before answering
        bool hang = false; // never answer, until releaseHanging() or the server stops

        static Reply with(int status, const QByteArray &body, const QByteArray &contentType = "application/json")
        {
            Reply reply;
            reply.status = status;
            reply.body = body;
            reply.contentType = contentType;
            return reply;
        }
    };
    using Handler = std::function<Reply(const Request &)>;

    struct File
    {
        QByteArray content;
        // "Accept-Ranges" value; anything but "bytes" serves no ranges. (cpp-httplib announces
        // "bytes" on HEAD when no value is set, so a missing header cannot be played.)
        QByteArray acceptRanges = "bytes";
        int headStatus = 200;   // status of a HEAD probe (405: HEAD refused)
        bool headLength = true; // HEAD tells the length
        int dropAfter = -1;     // the next `drops` GETs close the connection after this many bytes
        int drops = 0;
        int rangeSizeError = 0;   // range answers carry this many bytes more (> 0) or fewer (< 0)
        int rangeSizeErrors = -1; // ... for this many answers; -1: always
        bool ignoreRange = false; // answer range requests with the whole file and 200
        int chunkDelayMs = 0;     // pause before each 1 KiB chunk of a GET
        // Each GET sends this many bytes of its answer, then a byte every half second (so that
        // the client hears it is alive), for as long as the server runs or until `released`.
        int holdAfter = -1;
        // Once set (from any thread), held answers send the rest of the file at once.
        std::shared_ptr<std::atomic_bool> released;
        bool hangGet = false; // GETs never answer
        QString redirectFrom; // this path answers 302 with the file's address
    };

    KXServiceStandIn();
    ~KXServiceStandIn();
    KXServiceStandIn(const KXServiceStandIn &) = delete;
    KXServiceStandIn &operator=(const KXServiceStandIn &) = delete;

    QString baseUrl() const;                // "http://127.0.0.1:<port>"
    QString url(const QString &path) const; // baseUrl() + path
    int port() const;

    void route(const QByteArray &method, const QString &path, const Reply &reply);
    void route(const QByteArray &method, const QString &path, Handler handler);
    void serveFile(const QString &path, const File &file);

    // The service model.
    void addAccount(const QByteArray &token, const QJsonObject &data);
    void addProduct(const QJsonObject &product);
    void setOwned(const QJsonArray &plugins, const QJsonArray &icons);
    void setOwnedIds(const QStringList &ids);   // for getBatch "owned"
    QHash<QString, QByteArray> objects() const; // PUT objects by path

    QList<Request> requests() const;
    QList<Request> requests(const QByteArray &method, const QString &path) const;
    void clearRequests();

    // Lets every hanging answer go (they answer 503).
    void releaseHanging();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
