/*
 * Carries queries from a page's script to the application and the answers back. A script put into
 * each new document opens the web channel and calls query(), which files the asking document and
 * its number under an id and passes the query to the handler. answer() looks that id up and emits
 * answered(), which the script matches against its own token and open numbers. The bridge must be
 * set up before the page loads, or that document has no query function.
 */
#include "cefview/qcefquerybridge.h"

#include <QDebug>
#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

const QString bridgeObjectName = QStringLiteral("kexoraQueryBridge");

// All bridges draw from this counter, so an id given out by one view is unknown to the bridge of
// another.
qint64 nextQueryId = 1;

// The page side. The channel's client is kept inside the function so the page gains only its
// query function; every document draws its own token, which keeps answers meant for an earlier
// document of the frame out of it. Queries made before the channel is up wait for it.
QString pageScript()
{
    QFile client(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!client.open(QIODevice::ReadOnly)) {
        qCritical() << "web view: the web channel's page client is missing; pages cannot send queries";
        return QString();
    }
    // %1 is the function's name, %2 the channel client's source and %3 the bridge object's name.
    // One arg() call fills them in a single pass, so a percent sign and digit inside the client's
    // source stay as they are.
    return QStringLiteral(R"JS((function () {
'use strict';
if (typeof qt === 'undefined' || !qt.webChannelTransport || window.%1)
    return;
%2
var words = new Uint32Array(4);
crypto.getRandomValues(words);
var documentToken = Array.prototype.map.call(words, function (w) { return w.toString(16); }).join('-');
var nextNumber = 1;
var open = {};
var early = [];
var bridge = null;
function send(number, request) { bridge.query(documentToken, number, request); }
new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.%3;
    bridge.answered.connect(function (token, number, success, response, error) {
        if (token !== documentToken || !open[number])
            return;
        var query = open[number];
        delete open[number];
        if (success) {
            if (typeof query.onSuccess === 'function')
                query.onSuccess(response);
        } else if (typeof query.onFailure === 'function') {
            query.onFailure(error, response);
        }
    });
    early.splice(0).forEach(function (waiting) { send(waiting[0], waiting[1]); });
});
Object.defineProperty(window, '%1', { value: function (query) {
    if (!query || typeof query.request !== 'string')
        throw new TypeError('%1 takes an object with a request text');
    var number = nextNumber++;
    open[number] = { onSuccess: query.onSuccess, onFailure: query.onFailure };
    if (bridge)
        send(number, query.request);
    else
        early.push([number, query.request]);
    return number;
} });
})();)JS")
        .arg(QLatin1String(QCefQueryBridge::pageFunctionName()), QString::fromUtf8(client.readAll()), bridgeObjectName);
}

} // namespace

QCefQueryBridge::QCefQueryBridge(QWebEnginePage *page, std::function<void(const QCefQuery &)> handler)
    : QObject(page)
    , m_handler(std::move(handler))
{
    // Built once for the process; the empty result of a failed read is kept too, so later bridges
    // also go without the script.
    static const QString source = pageScript();
    auto *channel = new QWebChannel(this);
    channel->registerObject(bridgeObjectName, this);
    page->setWebChannel(channel);
    if (source.isEmpty())
        return;
    QWebEngineScript script;
    script.setName(QStringLiteral("kexora-query"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    // Frames inside the page, often of other sites, get no query function.
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);
}

void QCefQueryBridge::query(const QString &document, int number, const QString &request)
{
    if (document.isEmpty())
        return;
    const QCefQuery query(request, nextQueryId++);
    // Filed before the handler runs, so a handler that answers at once finds it. A document's
    // number 3 may get id 7; answer() turns 7 back into that document and 3.
    m_waiting.insert(query.id(), Waiting{document, number});
    if (m_handler)
        m_handler(query);
}

bool QCefQueryBridge::answer(const QCefQuery &query)
{
    const auto found = m_waiting.constFind(query.id());
    if (found == m_waiting.constEnd())
        return false;
    // Copied and removed before the signal goes out, so a repeated answer for the id returns
    // false.
    const Waiting waiting = found.value();
    m_waiting.erase(found);
    emit answered(waiting.document, waiting.number, query.result(), query.response(), query.error());
    return true;
}
