#pragma once

#include "app/kxstartup.h"
#include "cefview/qcefconfig.h"
#include "cefview/qcefcontext.h"
#include "cefview/qcefview.h"

#include <QApplication>

#include <QDebug>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

#include <memory>

// Helpers for tests that drive a page in a web view.
namespace KXWebPageTest {

// The web engine context of the test, configured as the application configures it.
inline QCefContext *startWebEngine()
{
    QCefConfig config;
    KXStartup::fillChromiumConfig(config);
    return new QCefContext(qApp, 0, nullptr, &config);
}

// The value of a script run in the view's main frame; an invalid value when it gives none in time.
inline QVariant evaluate(QCefView *view, const QString &code, int timeoutMs = 10000)
{
    // The answer may come after the wait gave up: it lands in state that outlives this call.
    struct Answer
    {
        QVariant value;
        bool done = false;
    };
    const auto answer = std::make_shared<Answer>();
    view->page()->runJavaScript(code, [answer](const QVariant &value) {
        answer->value = value;
        answer->done = true;
    });
    if (!KXTest::waitFor([&answer] { return answer->done; }, timeoutMs))
        qWarning() << "the page gave no value for" << code;
    return answer->value;
}

// The query-fixture page's answers (window.answers) once it holds at least `count` of them.
inline QStringList answers(QCefView *view, int count, int timeoutMs = 15000)
{
    QStringList found;
    if (!KXTest::waitFor(
            [&] {
                found = evaluate(view, QStringLiteral("window.answers || []")).toStringList();
                return found.size() >= count;
            },
            timeoutMs))
        qWarning() << "the page holds" << found.size() << "answers, not" << count;
    return found;
}

} // namespace KXWebPageTest
