#include "accountfixture.h"

#include "account/kxdownloadbutton.h"
#include "account/kxdownloaditem.h"
#include "account/kxdownloadprogresswidget.h"
#include "account/kxuserbutton.h"
#include "account/pluginaccountnotice.h"
#include "common/kxservices.h"
#include "system/platformlauncher.h"

#include <QBuffer>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

using namespace AccountFixture;

class TestAccountWidgets : public QObject, public PluginAccountNotice
{
    Q_OBJECT

    // What the plugin system was told of the account, in order.
    QList<bool> told;
    void accountChanged(bool tellRunningPlugins) override { told.append(tellRunningPlugins); }

private slots:
    void init()
    {
        fresh();
        told.clear();
        KXServices::provide<PluginAccountNotice>(this);
    }
    void cleanup() { KXServices::withdraw<PluginAccountNotice>(this); }

    void downloadButtonGeometry()
    {
        KXDownloadButton button;
        QCOMPARE(KXDownloadButton::interfaceDownloadButton.data(), &button);
        QVERIFY(button.isHidden());
        button.setSize(28, 28);
        QCOMPARE(button.ringWidth(), 2);
        QCOMPARE(button.innerButton()->size(), QSize(24, 24));
        QVERIFY(button.innerButton()->styleSheet().contains("border-radius: 12px;"));
        button.setSize(40, 40);
        QCOMPARE(button.ringWidth(), 4);
        QCOMPARE(button.innerButton()->size(), QSize(32, 32));
    }

    void ringSumsTheDownloads()
    {
        KXDownloadButton button;
        button.setSize(28, 28);
        button.updateDownloadProgress("a", 30, 100);
        QVERIFY(!button.isHidden());
        button.updateDownloadProgress("b", 170, 500);
        QCOMPARE(button.value(), qint64(200));
        QCOMPARE(button.maximum(), qint64(600));
        QCOMPARE(KXDownloadButton::arcDegrees(button.value(), 0, button.maximum()), 120);
        button.removeDownloadItem("a");
        QCOMPARE(button.value(), qint64(170));
        QCOMPARE(button.maximum(), qint64(500));
        button.removeDownloadItem("b");
        // Nothing runs: an empty ring, painted without fault, and the button stays.
        QCOMPARE(KXDownloadButton::arcDegrees(button.value(), 0, button.maximum()), 0);
        QVERIFY(!button.grab().isNull());
        QVERIFY(!button.isHidden());
    }

    void panelRowsAndCancel()
    {
        KXDownloadButton button;
        QWidget window;
        window.resize(1000, 800);
        KXDownloadProgressWidget panel(&window);
        panel.setFixedSize(420, 220);
        QSignalSpy cancels(&panel, &KXDownloadProgressWidget::sigCancelDownload);
        QVERIFY(panel.isHidden());
        QVERIFY(!panel.emptyLabel()->isHidden());

        panel.addDownloadItem("p1", "First item with a rather long name that does not fit", "/tmp/a.kxplugin");
        panel.addDownloadItem("p2", "Second", "/tmp/b.kxicon");
        panel.addDownloadItem("p3", "Third", "/tmp/c.kxcap");
        panel.showDownloadProgressWidget(500, 60);
        QCOMPARE(panel.height(), 240);
        QCOMPARE(panel.geometry().topLeft(), QPoint(500 - 210, 60));
        panel.showDownloadProgressWidget(-1, 5);
        QCOMPARE(panel.geometry().topLeft(), QPoint(500 - 210, 60));
        QVERIFY(panel.emptyLabel()->isHidden());

        KXDownloadItem *first = panel.row("p1");
        QCOMPARE(first->nameLabel()->toolTip(), QString("First item with a rather long name that does not fit"));
        // Shortened in its middle: its end, where two similar names differ, stays.
        const QString shortened = first->nameLabel()->text();
        QVERIFY2(shortened.contains(QChar(0x2026)) && shortened.endsWith(QStringLiteral("not fit")),
                 qPrintable(shortened));

        panel.updateDownloadProgress("p2", 50, 200);
        QCOMPARE(panel.row("p2")->progressBar()->maximum(), 200);
        QCOMPARE(panel.row("p2")->progressBar()->value(), 50);
        panel.updateDownloadProgress("unknown", 1, 2);
        button.updateDownloadProgress("unknown", 1, 2);
        QCOMPARE(button.maximum(), qint64(2));

        QTest::mouseClick(panel.row("p2")->cancelButton(), Qt::LeftButton);
        QCOMPARE(cancels.count(), 1);
        QCOMPARE(cancels.at(0), (QVariantList{"p2", "/tmp/b.kxicon"}));
        QCOMPARE(panel.rowCount(), 2);
        QCOMPARE(panel.height(), 200);
        QVERIFY(!panel.row("p2"));
    }

    void emptyPanelClosesWithTheButton()
    {
        KXDownloadButton button;
        button.updateDownloadProgress("p", 1, 2);
        button.removeDownloadItem("p");
        KXDownloadProgressWidget panel;
        panel.showDownloadProgressWidget(100, 100);
        QCOMPARE(panel.height(), 120);
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(&panel, &out);
        QVERIFY(panel.isHidden());
        QVERIFY(button.isHidden());
    }

    void roundedCorners_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("200 x 120") << QSize(200, 120);
        QTest::newRow("95 x 95") << QSize(95, 95);
    }
    void roundedCorners()
    {
        QFETCH(QSize, size);
        QPixmap pixmap(size);
        pixmap.fill(Qt::red);
        KXUserButton::addRoundedCorners(pixmap, size.width() / 10, size.height() / 10);
        const QImage image = pixmap.toImage();
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size.width() - 1, size.height() - 1)), 0);
        QCOMPARE(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255);
        QCOMPARE(qAlpha(image.pixel(0, size.height() / 2)), 255);
        QPixmap null;
        KXUserButton::addRoundedCorners(null, 3, 3);
        QVERIFY(null.isNull());
    }

    void menusFollowTheState()
    {
        KXUser user;
        KXUserButton button(&user);
        button.setFixedSize(32, 32);
        QList<QAction *> actions = button.menu()->actions();
        QCOMPARE(actions.size(), 3);
        QVERIFY(qobject_cast<QWidgetAction *>(actions.at(0)));
        QVERIFY(!actions.at(0)->isEnabled());

        button.updateLoginState(true, QJsonObject{{"nickName", "Ana"}, {"id", "u-1"}, {"avatar", ""}});
        QVERIFY(KXUserButton::isLoginState);
        QCOMPARE(KXUserButton::loginName, QString("Ana"));
        QCOMPARE(KXUserButton::loginID, QString("u-1"));
        QVERIFY(user.isLogin());
        actions = button.menu()->actions();
        QCOMPARE(actions.size(), 4);
        auto *header = qobject_cast<QWidgetAction *>(actions.at(0));
        QVERIFY(header);
        QCOMPARE(qobject_cast<QLabel *>(header->defaultWidget())->text(), QString("Ana"));
        QVERIFY(actions.at(2)->isSeparator());

        button.prepareMenu();
        QString longest;
        for (QAction *action : actions)
            longest = action->text().size() > longest.size() ? action->text() : longest;
        QCOMPARE(button.menu()->minimumWidth(), qMax(32, button.menu()->fontMetrics().horizontalAdvance(longest) + 64));

        // "Logout" goes through the account and comes back as the signed-out state.
        actions.at(3)->trigger();
        QVERIFY(!KXUserButton::isLoginState);
        QVERIFY(!user.isLogin());
        QCOMPARE(button.menu()->actions().size(), 3);
    }

    // Every change of the sign-in state reaches the plugin system; only the one after a sign-in
    // from the web page goes to the running plugins at once.
    void webPageSignInTellsThePluginsOnce()
    {
        KXUser user;
        KXUserButton button(&user);
        button.setToken(QPointer<QWebSocket>(), "t");
        QVERIFY(button.webPageFlag());
        button.updateLoginState(false, QJsonObject());
        button.updateLoginState(false, QJsonObject());
        QCOMPARE(told, (QList<bool>{true, false}));
        QVERIFY(!button.webPageFlag());
    }

    void avatarIsFetchedAndRounded()
    {
        KXServiceStandIn server;
        QImage image(200, 120, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        KXServiceStandIn::File file;
        file.content = png;
        server.serveFile("/avatar.png", file);
        KXUser user;
        KXUserButton button(&user);
        button.updateLoginState(true, QJsonObject{{"avatar", server.url("/avatar.png")}});
        const QString saved = Utilities::getKexoraAccountPath() + "/avatar.png";
        QTRY_COMPARE(KXTest::readFile(saved), png);
        QTRY_COMPARE(button.pixmap().size(), QSize(200, 120));
        QCOMPARE(qAlpha(button.pixmap().toImage().pixel(0, 0)), 0);
    }
};

KX_TEST(TestAccountWidgets)
#include "tst_accountwidgets.moc"
