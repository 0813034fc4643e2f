#pragma once

#include <QMetaType>
#include <QString>

// One query a page sent to its view: the page's request text and the answer the application
// gives it. The view hands it out with cefQueryRequest; whoever answers fills in the result and
// gives it back with QCefView::responseQCefQuery, which finds the asking query by its id.
class QCefQuery
{
public:
    QCefQuery() = default;
    QCefQuery(const QString &request, qint64 id)
        : m_request(request)
        , m_id(id)
    {
    }

    QString request() const { return m_request; }
    // Unique among the queries of the process; 0 for a query no page sent.
    qint64 id() const { return m_id; }

    // Success or failure, the response text (the failure's message on failure) and an error code.
    void setResponseResult(bool success, const QString &response, int error = 0)
    {
        m_result = success;
        m_response = response;
        m_error = error;
    }
    bool result() const { return m_result; }
    QString response() const { return m_response; }
    int error() const { return m_error; }

private:
    QString m_request;
    qint64 m_id = 0;
    bool m_result = false;
    QString m_response;
    int m_error = 0;
};

Q_DECLARE_METATYPE(QCefQuery)
