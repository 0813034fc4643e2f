#include "assembledwindow.h"
#include "windowplace.h"

#include "common/uiprompts.h"
#include "common/utilities.h"
#include "devicemodel/utilities_profileselection.h"
#include "profile/kxprofilemanager.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QScreen>

// A scene whose manifest (its own or a page's) was cut short, with no backup to bring it back, is
// rebuilt from what the cut file still holds. When keys were lost the window says so once, naming
// the scene, its keypad, the keys it kept and where the damaged file lies; the next start, which
// finds the repair on disk, says nothing.
class TestRebuiltScenes : public QObject
{
    Q_OBJECT

    static QList<UiPrompts::Request> rebuiltNotices(const UiPrompts::Script &prompts)
    {
        const QString title = LanguageUtilities::instance()->getTranslation(QStringLiteral("SceneRebuiltTitle"),
                                                                            QString());
        QList<UiPrompts::Request> notices;
        for (const UiPrompts::Request &request : prompts.asked()) {
            if (request.title == title)
                notices.append(request);
        }
        return notices;
    }

    // The box that tells the rebuilt scenes, while it is shown.
    static QMessageBox *rebuiltBox()
    {
        const QString title = LanguageUtilities::instance()->getTranslation(QStringLiteral("SceneRebuiltTitle"),
                                                                            QString());
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->windowTitle() == title && box->isVisible())
                return box;
        }
        return nullptr;
    }

    // The scene "Pages" of the keypad PG000001, set as its scene, and its manifest.
    static QString placePagesScene()
    {
        const QString model = QStringLiteral("Bajem90E");
        const QString serial = QStringLiteral("PG000001");
        const QString id = QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
        const QString folder = QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/') + id);
        if (!Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("pages/") + id), folder, true))
            return QString();
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
        Utilities::saveDeviceConfig(model, id, folder, serial, QString());
        Assembled::knownKeypad(model, serial);
        return folder + QStringLiteral("/manifest.json");
    }

    // Cut short before the text, with no backup to bring it back.
    static bool cutShort(const QString &manifest, const QByteArray &before)
    {
        for (const QString &backup : {QStringLiteral(".A.bak"), QStringLiteral(".B.bak")})
            QFile::remove(manifest + backup);
        const QByteArray whole = KXTest::readFile(manifest);
        const qsizetype cut = whole.indexOf(before);
        if (cut <= 0)
            return false;
        KXTest::writeFile(manifest, whole.left(cut));
        return true;
    }

private slots:
    void init() { Assembled::prepare(); }

    void aRebuiltSceneIsToldOnce_data()
    {
        QTest::addColumn<QString>("cutManifest"); // inside the scene's folder
        QTest::addColumn<QByteArray>("cutBefore");
        QTest::addColumn<bool>("keysLost");
        const QString page = QStringLiteral("profiles/PGPG0002-AA11-BB22-CC33-DDDDDD000002.kxProfile/manifest.json");
        QTest::newRow("the scene's own") << QStringLiteral("manifest.json") << QByteArray("        \"0,0\"") << true;
        QTest::newRow("one of its pages") << page << QByteArray("        \"1,0\"") << true;
        // Rebuilt with every key it had: nothing to tell.
        QTest::newRow("after its keys") << QStringLiteral("manifest.json") << QByteArray("    \"DeviceModel\"")
                                        << false;
    }
    void aRebuiltSceneIsToldOnce()
    {
        QFETCH(QString, cutManifest);
        QFETCH(QByteArray, cutBefore);
        QFETCH(bool, keysLost);
        // The scene "Pages" of three pages, a key on each.
        const QString model = QStringLiteral("Bajem90E");
        const QString serial = QStringLiteral("PG000001");
        const QString main = placePagesScene();
        QVERIFY(!main.isEmpty());
        const QString folder = QFileInfo(main).path();
        const QString pad = model + QLatin1Char(':') + serial;
        // One run knows the scene.
        {
            Assembled::addKeypads(pad);
            Assembled::Window window;
            QVERIFY(window.waitForKeypad(model, serial));
        }
        const QString manifest = folder + QLatin1Char('/') + cutManifest;
        QVERIFY(cutShort(manifest, cutBefore));

        for (int start = 1; start <= 2; ++start) {
            UiPrompts::Script prompts;
            Assembled::addKeypads(pad);
            Assembled::Window window;
            QVERIFY(window.waitForKeypad(model, serial));
            // The usage question comes after whatever the window's first show tells.
            QTRY_VERIFY(Assembled::usageQuestion() != nullptr);
            const QList<UiPrompts::Request> told = rebuiltNotices(prompts);
            // The repair is on disk, with the keys the cut file still held.
            const QJsonObject repaired = QJsonDocument::fromJson(KXTest::readFile(manifest)).object();
            QCOMPARE(repaired.value(QStringLiteral("Actions")).toObject().size(), keysLost ? 0 : 1);
            if (start == 2 || !keysLost) {
                QCOMPARE(told.size(), 0);
                continue;
            }
            QCOMPARE(told.size(), 1);
            const QString text = told.first().text;
            const QString keypad = KXCoreConfiguration::getDeviceShownName(model, serial);
            QVERIFY2(text.contains(QStringLiteral("The scene “Pages” of %1 was damaged").arg(keypad))
                         && text.contains(QStringLiteral("the keys that could be read (0)"))
                         && text.contains(QFileInfo(QDir::toNativeSeparators(manifest)).absolutePath()),
                     qPrintable(text));
            QCOMPARE(told.first().parent, window.get());
        }
    }

    // `count` more pages of the scene whose manifest is `main`, each a copy of its second page
    // with its key; their manifests.
    static QStringList addPages(const QString &main, int count)
    {
        const QString pages = QFileInfo(main).path() + QStringLiteral("/profiles/");
        const QByteArray page = KXTest::readFile(
            pages + QStringLiteral("PGPG0002-AA11-BB22-CC33-DDDDDD000002.kxProfile/manifest.json"));
        QJsonObject scene = QJsonDocument::fromJson(KXTest::readFile(main)).object();
        QJsonObject order = scene.value(QStringLiteral("Pages")).toObject();
        QJsonArray ids = order.value(QStringLiteral("Pages")).toArray();
        QStringList added;
        for (int i = 4; i < 4 + count; ++i) {
            const QString id = QStringLiteral("PGPG%1-AA11-BB22-CC33-DDDDDD%2.kxProfile")
                                   .arg(i, 4, 10, QLatin1Char('0'))
                                   .arg(i, 6, 10, QLatin1Char('0'));
            KXTest::writeFile(pages + id + QStringLiteral("/manifest.json"), page);
            ids.append(id);
            added << pages + id + QStringLiteral("/manifest.json");
        }
        order.insert(QStringLiteral("Pages"), ids);
        scene.insert(QStringLiteral("Pages"), order);
        KXTest::writeFile(main, QJsonDocument(scene).toJson());
        return added;
    }

    // Many scenes rebuilt at once are told in one box that stays within the screen: its words
    // scroll inside it, and its button is in reach.
    void manyRebuiltScenesKeepTheBoxOnTheScreen()
    {
        const QString model = QStringLiteral("Bajem90E");
        const QString serial = QStringLiteral("PG000001");
        const QString main = placePagesScene();
        QVERIFY(!main.isEmpty());
        // Twelve more pages, each a copy of the second with its key.
        const QStringList added = addPages(main, 12);
        const QString pad = model + QLatin1Char(':') + serial;
        {
            Assembled::addKeypads(pad);
            Assembled::Window window;
            QVERIFY(window.waitForKeypad(model, serial));
        }
        for (const QString &manifest : std::as_const(added))
            QVERIFY(cutShort(manifest, QByteArray("        \"1,0\"")));

        Assembled::addKeypads(pad);
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(model, serial));
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = rebuiltBox()) != nullptr);
        QCOMPARE(box->text().count(QStringLiteral("was damaged")), added.size());
        const QRect screen = box->screen()->availableGeometry();
        const QRect place = box->frameGeometry();
        QVERIFY2(screen.contains(place), qPrintable(QStringLiteral("%1 pixels high at %2 on a screen of %3")
                                                        .arg(place.height())
                                                        .arg(place.top())
                                                        .arg(screen.height())));
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        QVERIFY(ok && ok->isVisible());
        QVERIFY(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
        // None of the words is cut off: what does not fit scrolls.
        const auto *words = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(words && words->height() >= words->heightForWidth(words->width()));
        QTest::mouseClick(ok, Qt::LeftButton);
        QTRY_VERIFY(!rebuiltBox());
        QVERIFY(KXProfileManager::rebuiltScenesToTell().isEmpty());
    }

    // The box stands centred over the window (as far as the screen lets it), as a box of the
    // window does, whether its words fit or scroll inside it.
    void theBoxStandsCentredOverTheWindow_data()
    {
        QTest::addColumn<int>("morePages");
        QTest::newRow("one scene") << 0;
        QTest::newRow("many scenes") << 12;
    }
    void theBoxStandsCentredOverTheWindow()
    {
        QFETCH(int, morePages);
        const QString model = QStringLiteral("Bajem90E");
        const QString serial = QStringLiteral("PG000001");
        const QString main = placePagesScene();
        QVERIFY(!main.isEmpty());
        const QStringList cut = addPages(main, morePages)
                                << QFileInfo(main).path()
                                       + QStringLiteral(
                                           "/profiles/PGPG0002-AA11-BB22-CC33-DDDDDD000002.kxProfile/manifest.json");
        const QString pad = model + QLatin1Char(':') + serial;
        {
            Assembled::addKeypads(pad);
            Assembled::Window window;
            QVERIFY(window.waitForKeypad(model, serial));
        }
        for (const QString &manifest : cut)
            QVERIFY(cutShort(manifest, QByteArray("        \"1,0\"")));

        Assembled::addKeypads(pad);
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(model, serial));
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = rebuiltBox()) != nullptr);
        QCOMPARE(box->text().count(QStringLiteral("was damaged")), cut.size());
        // The window stands in the screen's corner: a box centred on the screen, or left where
        // the dialog first put itself, is far from its centre.
        QTRY_VERIFY2(WindowPlace::standsCentred(box, window.get()),
                     qPrintable(QStringLiteral("the box %1, %2x%3, over the window %4, %5x%6")
                                    .arg(WindowPlace::where(box))
                                    .arg(box->width())
                                    .arg(box->height())
                                    .arg(WindowPlace::where(window.get()))
                                    .arg(window->width())
                                    .arg(window->height())));
        // The window takes another size, as it may while it settles at its first show: the box
        // stands centred over it again.
        window->resize(window->width() + 400, window->height() + 160);
        QTRY_VERIFY2(WindowPlace::standsCentred(box, window.get()),
                     qPrintable(QStringLiteral("the box %1 over the window %2, %3x%4")
                                    .arg(WindowPlace::where(box))
                                    .arg(WindowPlace::where(window.get()))
                                    .arg(window->width())
                                    .arg(window->height())));
        // The user moves the box aside: it stays where they put it when the window takes another
        // size again.
        const QRect put = box->geometry().translated(-90, 60);
        box->setGeometry(put);
        QTRY_COMPARE(box->windowHandle()->geometry(), put);
        QVERIFY(KXTest::settle());
        const QSize larger = window->size() + QSize(200, 80);
        window->resize(larger);
        QVERIFY(KXTest::waitForSize(window.get(), larger));
        QCOMPARE(box->geometry(), put);
        QCOMPARE(box->windowHandle()->geometry(), put);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        QTRY_VERIFY(!rebuiltBox());
    }
};

KX_TEST(TestRebuiltScenes)
#include "tst_rebuiltscenes.moc"
