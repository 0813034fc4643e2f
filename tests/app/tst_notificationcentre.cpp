/*
 * Drives the notification centre inside a plain parent widget: messages and downloads go in, and
 * the rows, the keys, the unread signal and the cache file are checked. Opening, closing and
 * clearing may finish only after the event loop has run, so those results are awaited with the
 * QTRY macros. Downloads show the difference between the two ways of losing a row, since clearing
 * the centre cancels nothing while destroying it cancels what is registered. The bell is tested on
 * its own by reading a pixel of its picture.
 */
#include "kxtestenv.h"

#include "app/kxnotificationwidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// The notification centre: rows, read state, Clear, the stored notices and the bell.
class TestNotificationCentre : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    // Owned by the window as its Qt parent: window.reset() deletes it, and init sets the pointer
    // anew for the next test.
    KXNotificationWidget *centre = nullptr;

private slots:
    void init()
    {
        KXTest::resetUserData();
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        centre = new KXNotificationWidget(window.get());
        centre->setMinimumSize(420, 240);
        centre->resize(420, 240);
        // The centre does not follow its parent by itself in these tests; it is told the size,
        // here and after the later resize.
        centre->updateLocation(window->size());
        window->show();
    }

    void cleanup() { window.reset(); }

    void rowsNewestFirstWithUniqueKeys()
    {
        QSignalSpy unread(centre, &KXNotificationWidget::sigClearUnreadMessageNotifications);
        QVERIFY(centre->emptyTip()->isVisibleTo(centre));
        QVERIFY(!centre->clearButton()->isVisibleTo(centre));
        centre->loadingMessageNotification(
            QJsonObject{{"data", "Pack"}, {"title", "Download started"}, {"status", "success"}});
        // Carries the same data as the first message, and its status differs from the first one's
        // by the capital letter.
        centre->loadingMessageNotification(
            QJsonObject{{"data", "Pack"}, {"title", "Installed"}, {"status", "Success"}});
        QCOMPARE(unread.size(), 2);
        QCOMPARE(unread.last().at(0).toBool(), true);
        const QList<KXNotificationItem *> rows = centre->rows();
        QCOMPARE(rows.size(), 2);
        // Row 0 is the message loaded last.
        QCOMPARE(rows.at(0)->titleLabel().text(), QString("Installed"));
        QVERIFY(rows.at(0)->isUnread());
        // Both messages say Pack, and still there must be two keys: one row holds Pack itself and
        // the other something different.
        QCOMPARE(centre->rowKeys().size(), 2);
        QVERIFY(centre->rowKeys().contains("Pack"));
        QVERIFY(centre->clearButton()->isVisibleTo(centre));
        QVERIFY(!centre->emptyTip()->isVisibleTo(centre));
        // Only the exact status words have their own icon.
        QCOMPARE(KXNotificationWidget::statusIcon("Success").toImage(),
                 KXNotificationWidget::statusIcon("anything").toImage());
    }

    void closingMarksReadAndEmptiesTheStoredNotices()
    {
        // The second entry, other, is there to show that closing empties the notices and leaves
        // the rest of the file alone.
        KXTest::writeFile(KXNotificationWidget::cacheFilePath(),
                          R"({"notifications":[{"data":"x"}],"other":{"kept":true}})");
        centre->addNotificationItem("a", "A", "message", "error");
        centre->showNotificationWidget();
        // The place is awaited, as it need not be reached at once: x is 1000 - 420 - 10 = 570,
        // which leaves a gap of 10 at the right edge.
        QTRY_COMPARE(centre->pos(), QPoint(1000 - 420 - 10, 80));
        window->resize(1100, 700);
        centre->updateLocation(window->size());
        // Once open, the centre must follow a resize without any wait: x is now 1100 - 420 - 10 =
        // 670.
        QCOMPARE(centre->pos(), QPoint(1100 - 420 - 10, 80));

        // Made after the notice was added and the centre shown, so it counts only what closing
        // emits.
        QSignalSpy unread(centre, &KXNotificationWidget::sigClearUnreadMessageNotifications);
        centre->hideNotificationWidget();
        QCOMPARE(unread.size(), 1);
        QCOMPARE(unread.at(0).at(0).toBool(), false);
        QVERIFY(!centre->rows().at(0)->isUnread());
        QTRY_VERIFY(centre->isHidden());
        const QJsonObject cache =
            QJsonDocument::fromJson(KXTest::readFile(KXNotificationWidget::cacheFilePath())).object();
        QCOMPARE(cache.value("notifications").toArray(), QJsonArray());
        QCOMPARE(cache.value("other").toObject().value("kept").toBool(), true);
        centre->updateLocation(window->size());
        // A closed centre is parked just outside the window: its left edge, 1100, equals the
        // window's width.
        QCOMPARE(centre->pos(), QPoint(1100, 80));
    }

    // The kept notices are emptied by writing a new file, never by cutting the old one: a
    // reader of the old file reads all of it, and the new one is whole.
    void closingRewritesTheStoredNoticesWhole()
    {
        const QByteArray before =
            R"({"notifications":[{"data":"x","message":"a long enough notice"}],"other":{"kept":true}})";
        KXTest::writeFile(KXNotificationWidget::cacheFilePath(), before);
        // Opened before the closing but not read yet. If the file were cut and written in place,
        // this handle would see the changed bytes; with a new file put in its place, it still
        // reads the old one in full.
        QFile reader(KXNotificationWidget::cacheFilePath());
        QVERIFY(reader.open(QIODevice::ReadOnly));
        centre->showNotificationWidget();
        centre->hideNotificationWidget();
        QCOMPARE(reader.readAll(), before);
        const QJsonObject cache =
            QJsonDocument::fromJson(KXTest::readFile(KXNotificationWidget::cacheFilePath())).object();
        QCOMPARE(cache.value("notifications").toArray(), QJsonArray());
        QCOMPARE(cache.value("other").toObject().value("kept").toBool(), true);
    }

    void clearRemovesEverythingWithoutCancelling()
    {
        QSignalSpy cancel(centre, &KXNotificationWidget::sigCancelDownload);
        centre->addNotificationItem("a", "A", "", "");
        centre->addDownloadItem("p1", "Pack", "/tmp/p1.zip");
        centre->clearNotifications();
        // The rows may go only after the event loop has run. The cancel count is read after this
        // wait, so a late signal would be noticed too.
        QTRY_VERIFY(centre->rows().isEmpty());
        QVERIFY(centre->rowKeys().isEmpty());
        QCOMPARE(cancel.size(), 0);
        QVERIFY(centre->emptyTip()->isVisibleTo(centre));
    }

    void destructionCancelsRegisteredDownloads()
    {
        centre->addDownloadItem("p1", "One", "/tmp/one.zip");
        centre->addDownloadItem("p2", "Two", "/tmp/two.zip");
        QSignalSpy cancel(centre, &KXNotificationWidget::sigCancelDownload);
        // Destroys the centre through its parent. The signals have to be emitted while the centre
        // can still send them; the spy keeps its records after the sender is gone.
        window.reset();
        QCOMPARE(cancel.size(), 2);
        QStringList files{cancel.at(0).at(1).toString(), cancel.at(1).at(1).toString()};
        // Sorted because the order in which the downloads are cancelled is left open.
        files.sort();
        QCOMPARE(files, (QStringList{"/tmp/one.zip", "/tmp/two.zip"}));
    }

    void bellCarriesTheDot()
    {
        KXNotificationButton bell;
        // The fixed size keeps pixel (5, 5) at the same spot of the picture; grab() paints the
        // button without showing it.
        bell.setFixedSize(32, 32);
        bell.updateNotificationButtonState(true);
        QImage shown = bell.grab().toImage();
        QCOMPARE(QColor(shown.pixel(5, 5)), QColor(0, 120, 255));
        bell.updateNotificationButtonState(false);
        shown = bell.grab().toImage();
        QVERIFY(QColor(shown.pixel(5, 5)) != QColor(0, 120, 255));
    }
};

KX_TEST(TestNotificationCentre)
#include "tst_notificationcentre.moc"
