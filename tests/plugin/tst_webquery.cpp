// Sends queries from pages in web views, which need a display: runs under xvfb.
#include "kxtestenv.h"
#include "kxwebpagetest.h"

#include "cefview/qtcefviewwidget.h"

#include <QSignalSpy>
#include <QTest>

using KXWebPageTest::answers;
using KXWebPageTest::evaluate;

// A page's main frame asks the application through its query function; each query waits for
// its own answer, which reaches the callback of the query that asked, once. Frames of other
// sites inside the page cannot ask.
class TestWebQuery : public QObject
{
    Q_OBJECT

    QCefContext *context = nullptr;

    static QString page() { return KXTest::fixture(QStringLiteral("querypage/page/index.html")); }

    static void answerInUpperCase(QCefView &view)
    {
        connect(&view, &QCefView::cefQueryRequest, &view, [&view](int, qint64, const QCefQuery &asked) {
            QCefQuery query = asked;
            query.setResponseResult(true, query.request().toUpper(), 0);
            view.responseQCefQuery(query);
        });
    }

private slots:
    void initTestCase() { context = KXWebPageTest::startWebEngine(); }

    void cleanupTestCase() { delete context; }

    // The query sent while the page loads and one sent later both come back in upper case; the
    // view reports them for its browser and the main frame.
    void aQueryIsAnswered()
    {
        QtCefViewWidget view(page(), nullptr);
        QSignalSpy asked(&view, &QCefView::cefQueryRequest);
        answerInUpperCase(view);
        QCOMPARE(answers(&view, 1), QStringList{"early=EARLY"});
        evaluate(&view, QStringLiteral("ask('ping')"));
        QCOMPARE(answers(&view, 2), (QStringList{"early=EARLY", "ping=PING"}));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(1).at(0).toInt(), view.getBrowserId());
        QCOMPARE(asked.at(1).at(1).toLongLong(), QCefView::MainFrameID);
        QCOMPARE(asked.at(1).at(2).value<QCefQuery>().request(), QStringLiteral("ping"));
    }

    // While the first query waits, a second one gets its own answer; the first then gets its
    // failure in its own callback, and a query is answered only once.
    void eachQueryGetsItsOwnAnswer()
    {
        QtCefViewWidget view(page(), nullptr);
        QList<QCefQuery> waiting;
        connect(&view, &QCefView::cefQueryRequest, &view,
                [&waiting](int, qint64, const QCefQuery &query) { waiting << query; });
        QTRY_COMPARE_WITH_TIMEOUT(waiting.size(), 1, 15000); // the page's early query
        evaluate(&view, QStringLiteral("ask('first'); ask('second')"));
        QTRY_COMPARE(waiting.size(), 3);
        QCOMPARE(waiting.at(1).request(), QStringLiteral("first"));
        QVERIFY(waiting.at(1).id() != waiting.at(2).id());

        QCefQuery second = waiting.at(2);
        second.setResponseResult(true, second.request().toUpper(), 0);
        QVERIFY(view.responseQCefQuery(second));
        QCOMPARE(answers(&view, 1), QStringList{"second=SECOND"});

        QCefQuery first = waiting.at(1);
        first.setResponseResult(false, QStringLiteral("refused"), 7);
        QVERIFY(view.responseQCefQuery(first));
        QCOMPARE(answers(&view, 2), (QStringList{"second=SECOND", "first!7:refused"}));
        QVERIFY(!view.responseQCefQuery(first));
        QVERIFY(!view.responseQCefQuery(QCefQuery(QStringLiteral("made up"), 0)));
    }

    // An answer for a query of another view does not reach this view's page.
    void anAnswerStaysWithItsView()
    {
        QtCefViewWidget one(page(), nullptr);
        QtCefViewWidget other(page(), nullptr);
        QList<QCefQuery> waiting;
        connect(&one, &QCefView::cefQueryRequest, &one,
                [&waiting](int, qint64, const QCefQuery &query) { waiting << query; });
        answerInUpperCase(other);
        QTRY_COMPARE_WITH_TIMEOUT(waiting.size(), 1, 15000);
        QCOMPARE(answers(&other, 1), QStringList{"early=EARLY"});
        waiting[0].setResponseResult(true, QStringLiteral("WRONG"), 0);
        QVERIFY(!other.responseQCefQuery(waiting.at(0)));
        QVERIFY(one.responseQCefQuery(waiting.at(0)));
        QCOMPARE(answers(&one, 1), QStringList{"early=WRONG"});
        QCOMPARE(answers(&other, 1), QStringList{"early=EARLY"});
    }

    // A frame of another site finds neither the query function nor the channel, and cannot
    // reach its parent's function.
    void aFrameOfAnotherSiteCannotAsk()
    {
        QtCefViewWidget view(page(), nullptr);
        QSignalSpy asked(&view, &QCefView::cefQueryRequest);
        answerInUpperCase(view);
        QString report;
        QVERIFY(KXTest::waitFor(
            [&] {
                report = evaluate(&view, QStringLiteral("window.frameReport || ''")).toString();
                return !report.isEmpty();
            },
            15000));
        QCOMPARE(report, QStringLiteral("undefined,undefined,blocked"));
        evaluate(&view, QStringLiteral("ask('last')"));
        QCOMPARE(answers(&view, 2), (QStringList{"early=EARLY", "last=LAST"}));
        for (const QList<QVariant> &signal : asked)
            QVERIFY(signal.at(2).value<QCefQuery>().request() != QLatin1String("from frame"));
    }
};

KX_TEST(TestWebQuery)
#include "tst_webquery.moc"
