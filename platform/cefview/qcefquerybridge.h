#pragma once

#include "cefview/qcefquery.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QWebEnginePage;

// The object a page's query function reaches over the page's web channel. Each query gets an id
// of its own and waits until it is answered; an answer goes back to the document and the number
// that asked, so a page with several queries open gets each answer where it belongs, and a
// document that has since been replaced gets none.
class QCefQueryBridge : public QObject
{
    Q_OBJECT
public:
    // Name of the function pages call: kexoraQuery({request, onSuccess, onFailure}).
    static const char *pageFunctionName() { return "kexoraQuery"; }

    // Registers the bridge on the page and gives the page's main frame its query function.
    // Every query is handed to the handler.
    QCefQueryBridge(QWebEnginePage *page, std::function<void(const QCefQuery &)> handler);

    // Sends the answer of a waiting query to its page; false when no such query waits (unknown
    // id, or answered before).
    bool answer(const QCefQuery &query);

    // Reached by the page only: its document's token, its own number for the query, the text.
    Q_INVOKABLE void query(const QString &document, int number, const QString &request);

signals:
    // Reaches the page's function, which keeps answers of other documents out.
    void answered(const QString &document, int number, bool success, const QString &response, int error);

private:
    struct Waiting
    {
        QString document;
        int number = 0;
    };
    std::function<void(const QCefQuery &)> m_handler;
    QHash<qint64, Waiting> m_waiting;
};
