#include "pluginsupport.h"

#include "catalogue/kxactiontreewidget.h"
#include "cell/actiondragdata.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/utilities_settings.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/touchstripgeometry.h"
#include "profile/kxprofilemanager.h"
#include "system/platformlauncher.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTreeWidgetItem>

// The touch strip of a keypad in the window: a touched item runs its action from the strip's own
// input, items copy and paste with the keyboard, and the strip takes only the actions an item
// can hold.

namespace {

const QString kModel = QStringLiteral("Zatrek77ProE");
const QString kSerial = QStringLiteral("STP00001");

// The strip's row of one website item.
QJsonObject stripRow()
{
    return AssembledPlugins::stripRecord(
        QJsonArray{AssembledPlugins::websiteAction(QStringLiteral("d1d1d1d1-0000-4000-8000-0000000000d1"),
                                                   QStringLiteral("https://example.org/strip"))});
}

} // namespace

class TestTouchStrip : public QObject
{
    Q_OBJECT

    std::unique_ptr<Assembled::Window> window;
    QList<QUrl> opened;

    KXActionTouchBarWidget *start()
    {
        AssembledPlugins::installProfile(kModel, kSerial, {{QStringLiteral("touchbar"), stripRow()}});
        // The strip runs as a row of items (its own input), as the user set it.
        Utilities::setTouchBarMode(kModel, kSerial, true);
        Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        window = std::make_unique<Assembled::Window>();
        KXDeviceDisplayWidget *view = window->waitForKeypad(kModel, kSerial);
        KXActionTouchBarWidget *strip = view ? view->getTouchBarWidget() : nullptr;
        if (!strip || !KXTest::waitFor([strip] { return strip->getListLable().size() == 1; }, 5000))
            return nullptr;
        return strip;
    }

    // The action list's drag of an action (the row the user would drag), dropped on the strip.
    bool drop(KXActionTouchBarWidget *strip, const QString &uuid)
    {
        const KXActionTreeWidget *tree = (*window)->actionCatalogue();
        QTreeWidgetItem *row = nullptr;
        for (int i = 0; tree && i < tree->topLevelItemCount() && !row; ++i) {
            QTreeWidgetItem *category = tree->topLevelItem(i);
            for (int c = 0; c < category->childCount(); ++c) {
                if (category->child(c)->data(0, KXActionTreeWidget::DataRole).toJsonObject().value("UUID").toString()
                    == uuid)
                    row = category->child(c);
            }
        }
        if (!row) {
            qWarning() << "no row of" << uuid << "in the action list";
            return false;
        }
        ActionDragData::CatalogueEntry entry;
        entry.action = row->data(0, KXActionTreeWidget::DataRole).toJsonObject();
        entry.manifest = row->data(0, KXActionTreeWidget::ManifestRole).toJsonObject();
        entry.pluginsRoot = row->data(0, KXActionTreeWidget::PluginsRootRole).toString();
        entry.pluginName = row->data(0, KXActionTreeWidget::PluginFolderRole).toString();
        std::unique_ptr<QMimeData> mime(ActionDragData::createCatalogueMimeData(entry));
        QDragEnterEvent enter(QPoint(300, 20), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(300, 20), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &dropped);
        return dropped.isAccepted();
    }

private slots:
    void init()
    {
        Assembled::prepare();
        opened.clear();
        PlatformLauncher::setUrlOpenerForTesting([this](const QUrl &url) {
            QMetaObject::invokeMethod(
                this, [this, url] { opened.append(url); }, Qt::QueuedConnection);
            return true;
        });
    }
    void cleanup()
    {
        window.reset();
        PlatformLauncher::setUrlOpenerForTesting(nullptr);
    }

    void aTouchedItemRunsItsAction()
    {
        KXActionTouchBarWidget *strip = start();
        QVERIFY(strip);
        // The finger on the middle of the item, in the strip's own coordinates.
        const KXActionCanvasLabel *item = strip->getListLable().first();
        const int x = 2 * (item->x() + item->width() / 2) + 2 * TouchStripGeometry::ImageMargin;
        QVERIFY(Assembled::control({{QStringLiteral("cmd"), QStringLiteral("tap")},
                                    {QStringLiteral("serial"), kSerial},
                                    {QStringLiteral("x"), x}}));
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.first(), QUrl(QStringLiteral("https://example.org/strip")));
    }

    // Ctrl+C and Ctrl+V on the strip add a copy of the selected item, with an id of its own.
    void copyAndPasteWithTheKeyboard()
    {
        KXActionTouchBarWidget *strip = start();
        QVERIFY(strip);
        KXActionCanvasLabel *item = strip->getListLable().first();
        QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
        QTRY_VERIFY(item->isOnClickStyles());
        QTest::keyClick(strip, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(strip, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(strip->getListLable().size(), 2);
        const ActionData copy = strip->getListLable().last()->record().getActionData();
        QCOMPARE(copy.UUID, QStringLiteral("com.brenwick.kexora.system.website"));
        QVERIFY(!copy.ActionID.isEmpty());
        QVERIFY(copy.ActionID != item->record().getActionData().ActionID);
    }

    // An item the user deleted is gone from the strip at once, although the item itself goes only
    // when the event loop next runs: what its action still reports meanwhile (a page step) is
    // not the strip's any more.
    void aDeletedItemNoLongerSpeaksForTheStrip()
    {
        KXActionTouchBarWidget *strip = start();
        QVERIFY(strip);
        QPointer<KXActionCanvasLabel> item = strip->getListLable().first();
        QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
        QTRY_VERIFY(item->isOnClickStyles());
        QTest::keyClick(strip, Qt::Key_Delete);
        QVERIFY(!strip->getListLable().contains(item.data()));
        QVERIFY(item);
        QSignalSpy pageSteps(strip, &KXActionTouchBarWidget::sigNextPage);
        emit item->runner().sigNextPage();
        QCOMPARE(pageSteps.count(), 0);
        QTRY_VERIFY(!item);
    }

    // An item holds one action: the multi-step kinds are not taken.
    void theStripTakesOnlyWhatAnItemHolds_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<int>("items");
        QTest::newRow("website") << "com.brenwick.kexora.system.website" << 2;
        QTest::newRow("routine") << "com.brenwick.kexora.multiactions.routine" << 1;
        QTest::newRow("toggle") << "com.brenwick.kexora.multiactions.toggle" << 1;
    }
    void theStripTakesOnlyWhatAnItemHolds()
    {
        QFETCH(QString, uuid);
        QFETCH(int, items);
        KXActionTouchBarWidget *strip = start();
        QVERIFY(strip);
        QCOMPARE(drop(strip, uuid), items == 2);
        QCOMPARE(strip->getListLable().size(), items);
    }

    // A dropped item is stored in the strip's row as the row's own items are: a strip item is no
    // key, so the action carries no key's controller kind into the row.
    void aDroppedItemIsStoredAsAStripItem()
    {
        KXActionTouchBarWidget *strip = start();
        QVERIFY(strip);
        QVERIFY(drop(strip, QStringLiteral("com.brenwick.kexora.system.website")));
        QTRY_COMPARE(strip->getListLable().size(), 2);
        const KXActionCanvasLabel *item = strip->getListLable().last();
        const QJsonObject actions = KXProfileManager::instance()
                                        ->getProfileData(item->record().getCurrentProfileName(),
                                                         item->record().getCurrentProfilePath())
                                        .manifest.object()
                                        .value(QStringLiteral("Actions"))
                                        .toObject();
        const QJsonArray row =
            actions.value(QStringLiteral("touchbar")).toObject().value(QStringLiteral("Actions")).toArray();
        QCOMPARE(row.size(), 2);
        const QJsonObject dropped = row.at(1).toObject();
        QCOMPARE(dropped.value(QStringLiteral("UUID")).toString(),
                 QStringLiteral("com.brenwick.kexora.system.website"));
        QVERIFY(dropped.contains(QStringLiteral("Controller")));
        QCOMPARE(dropped.value(QStringLiteral("Controller")).toString(), QString());
        // Nothing of it is left at a key's place.
        for (auto it = actions.begin(); it != actions.end(); ++it) {
            if (it.key() != QLatin1String("touchbar"))
                QVERIFY2(it.value().toObject().value(QStringLiteral("UUID")).toString().isEmpty()
                             || it.value().toObject().value(QStringLiteral("ActionID"))
                                    != dropped.value(QStringLiteral("ActionID")),
                         qPrintable(it.key()));
        }
    }
};

KX_TEST(TestTouchStrip)
#include "tst_touchstrip.moc"
