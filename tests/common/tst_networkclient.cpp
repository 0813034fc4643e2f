#include "kxservicestandin.h"
#include "kxtestenv.h"

#include "common/downloader.h"
#include "common/networkclient.h"
#include "common/utilities.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>

class TestNetworkClient : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row, so a service
    // address written by one case is not meant to reach the next.
    void init() { KXTest::resetUserData(); }

    // A server that takes the request and never answers: the caller's short time-out ends it
    // with the time-out error, and the default one is what every other request gets.
    void silentServerEndsWithTheTimeOut()
    {
        KXServiceStandIn server;
        KXServiceStandIn::Reply never;
        never.hang = true;
        server.route("GET", "/silent", never);

        const QNetworkRequest request = KXNetworkClient::request(QUrl(server.url("/silent")), 300);
        QCOMPARE(request.transferTimeout(), 300);
        QCOMPARE(KXNetworkClient::request(QUrl(server.url("/silent"))).transferTimeout(),
                 KXNetworkClient::defaultTransferTimeoutMs);

        std::unique_ptr<QNetworkReply> reply(KXNetworkClient::get(request));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // The 30 seconds are only an upper bound for a slow machine; the 300 ms set on the request
        // should end the wait long before.
        QVERIFY(finished.wait(30000));
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        // A time-out and a missing address both end in an error, so callers need this call to tell
        // them apart; it must not answer true for the time-out.
        QVERIFY(!KXNetworkClient::isNotConfigured(reply.get()));
        // It was the server's silence, not a refusal: the request got there.
        QCOMPARE(server.requests("GET", "/silent").size(), 1);
        server.releaseHanging();
    }

    // A service without an address: every method answers "not configured" on a later turn,
    // after the caller connected, and nothing is sent anywhere.
    void unconfiguredServiceIsRefusedWithoutAConnection_data()
    {
        QTest::addColumn<QByteArray>("method");
        // The method name serves both as the row's label and as its value, which the test compares
        // to choose the call to send.
        for (const char *method : {"GET", "HEAD", "POST", "PUT", "DELETE"})
            QTest::newRow(method) << QByteArray(method);
    }
    void unconfiguredServiceIsRefusedWithoutAConnection()
    {
        QFETCH(QByteArray, method);
        KXServiceStandIn server; // set for another service: would see anything that leaks out
        // The temporary QSettings is destroyed at the end of this statement, which writes the
        // address to the file before serviceUrl() looks it up.
        QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
            .setValue(QStringLiteral("Services/other"), server.baseUrl());

        const QUrl address = KXNetworkClient::serviceUrl(QStringLiteral("Services/unset"),
                                                         QStringLiteral("/user/info"));
        // With no address stored, the result is wholly empty; the path "/user/info" alone would
        // look like a usable relative URL.
        QVERIFY(address.isEmpty());
        QCOMPARE(KXNetworkClient::serviceUrl(QStringLiteral("Services/other"), QStringLiteral("/user/info")),
                 QUrl(server.url("/user/info")));

        const QNetworkRequest request = KXNetworkClient::request(address);
        QNetworkReply *sent = nullptr;
        if (method == "GET")
            sent = KXNetworkClient::get(request);
        else if (method == "HEAD")
            sent = KXNetworkClient::head(request);
        else if (method == "POST")
            sent = KXNetworkClient::post(request, "{}");
        else if (method == "PUT")
            sent = KXNetworkClient::put(request, QByteArray("body"));
        else
            sent = KXNetworkClient::deleteResource(request);
        std::unique_ptr<QNetworkReply> reply(sent);
        // The refusal may not have happened yet when the call returns. Had finished() already been
        // emitted, the spies below would miss it and the wait would run into its limit.
        QVERIFY(!reply->isFinished());
        QSignalSpy errors(reply.get(), &QNetworkReply::errorOccurred);
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait(30000));
        QCOMPARE(errors.size(), 1);
        // The first index picks the emission, the second its argument, here the error code that
        // errorOccurred() carries.
        QCOMPARE(errors.at(0).at(0).value<QNetworkReply::NetworkError>(), QNetworkReply::ProtocolUnknownError);
        QCOMPARE(reply->error(), QNetworkReply::ProtocolUnknownError);
        QCOMPARE(reply->errorString(), KXNetworkClient::notConfiguredText());
        QVERIFY(KXNetworkClient::isNotConfigured(reply.get()));
        QVERIFY(reply->readAll().isEmpty());
        QVERIFY(server.requests().isEmpty());
    }

    // Callers of one thread share its manager; another thread has its own, which lives there
    // and goes when that thread ends.
    void oneManagerPerThread()
    {
        KXServiceStandIn server;
        server.route("GET", "/doc", KXServiceStandIn::Reply::with(200, "{}"));

        QNetworkAccessManager *manager = KXNetworkClient::manager();
        QCOMPARE(KXNetworkClient::manager(), manager);
        std::unique_ptr<QNetworkReply> direct(KXNetworkClient::get(KXNetworkClient::request(QUrl(server.url("/doc")))));
        QCOMPARE(direct->manager(), manager);

        // A second caller, the downloads' document request, goes through the same manager.
        QObject context;
        // The callback writes to this local by reference, so the test waits for it to become true
        // before going on.
        bool answered = false;
        QNetworkReply *document = Downloader::requestDocument(server.url("/doc"), &context,
                                                              [&answered](const QByteArray &,
                                                                          QNetworkReply::NetworkError error) {
                                                                  answered = error == QNetworkReply::NoError;
                                                              });
        QVERIFY(document);
        QCOMPARE(document->manager(), manager);
        QTRY_VERIFY_WITH_TIMEOUT(answered, 30000);

        QThread worker;
        // QPointer turns null when its object is destroyed, which is how the check after the
        // worker's end sees that the manager is gone.
        QPointer<QNetworkAccessManager> workerManager;
        QThread *managerThread = nullptr;
        // This object only lends its thread: invokeMethod() runs the lambda in the thread its
        // context object lives in, so the move must come before the call.
        QObject anchor;
        anchor.moveToThread(&worker);
        worker.start();
        // The blocking connection holds this thread until the lambda has run, so both captured
        // locals are set before they are read. It needs the worker's event loop running and would
        // deadlock if anchor still lived in this thread.
        QMetaObject::invokeMethod(
            &anchor,
            [&] {
                workerManager = KXNetworkClient::manager();
                managerThread = workerManager->thread();
            },
            Qt::BlockingQueuedConnection);
        QVERIFY(workerManager);
        QVERIFY(workerManager != manager);
        QCOMPARE(managerThread, &worker);
        worker.quit();
        QVERIFY(worker.wait(30000));
        // No events are processed between wait() and this check, so the manager has to be gone by
        // the time the thread has finished, not at some later turn.
        QVERIFY(!workerManager);
        QVERIFY(KXNetworkClient::manager() == manager);
    }

    // A reply given an owner goes with it while still running, and tells nobody.
    void runningReplyGoesWithItsOwner()
    {
        KXServiceStandIn server;
        KXServiceStandIn::Reply never;
        never.hang = true;
        server.route("GET", "/silent", never);

        auto owner = std::make_unique<QObject>();
        // The owner deletes the reply, so the test only watches it through a QPointer; a
        // unique_ptr here would delete it a second time.
        QPointer<QNetworkReply> reply = KXNetworkClient::get(KXNetworkClient::request(QUrl(server.url("/silent"))),
                                                             owner.get());
        bool heard = false;
        connect(reply, &QNetworkReply::finished, this, [&heard] { heard = true; });
        // Waiting until the server has the request makes sure the reply is really in flight when
        // its owner goes.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests("GET", "/silent").size(), 1, 30000);
        owner.reset();
        // This is checked before any event is processed, so the reply must die together with the
        // owner, not through a deferred deletion.
        QVERIFY(!reply);
        // Gives a signal that might still be queued the chance to arrive before the test concludes
        // that nobody was told.
        QCoreApplication::processEvents();
        QVERIFY(!heard);
        server.releaseHanging();
    }
};

KX_TEST(TestNetworkClient)
#include "tst_networkclient.moc"
