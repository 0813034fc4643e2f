#include "pluginsupport.h"
#include "keycappacks.h"
#include "kxservicestandin.h"
#include "kxtestzip.h"

#include "app/kxapplication.h"
#include "common/uiprompts.h"
#include "device/keycappack.h"
#include "devicemodel/mequal71keypads.h"
#include "keyboard/kxskintransferwidget.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>

// Quitting while key-cap skin pictures go into a Mequal71 keypad: the transfer ends after the
// picture it sends and the program is gone within a second, whether the pictures come from the
// strip's reload button or from a pack just bought.

namespace {

const QString kModel = QStringLiteral("Sokvol92");
const QString kSerial = QStringLiteral("SKQ00040");
const QString kPack = QStringLiteral("Quiet.kxCapPack");

} // namespace

class TestSkinTransferQuit : public QObject
{
    Q_OBJECT

    std::unique_ptr<Assembled::Window> window;
    KXDeviceDisplayWidget *view = nullptr;

    KXSKinTransferWidget *strip() const { return dynamic_cast<KXSKinTransferWidget *>(view->getKeycapSkinSlots()); }

    void start()
    {
        QCOMPARE(Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial).size(), 1);
        window = std::make_unique<Assembled::Window>();
        view = window->waitForKeypad(kModel, kSerial);
        QVERIFY(view);
        QVERIFY(strip());
        // The key-cap pictures of the calculator mode are on show.
        view->changeDisplayMode(187);
        QTRY_VERIFY(strip()->isVisibleTo(view));
    }

    // The session ends (logout or shutdown: the transfer's progress window keeps the tray from
    // the user meanwhile) and the program quits; it then releases the window, as main does once
    // the event loop has ended. Returns how long both took.
    qint64 quit()
    {
        QElapsedTimer clock;
        clock.start();
        if (!QMetaObject::invokeMethod(window->get(), "onCommitDataRequest"))
            return -1;
        window.reset();
        view = nullptr;
        return clock.elapsed();
    }

private slots:
    void init() { Assembled::prepare(); }
    void cleanup() { window.reset(); }

    void quitDuringATransferEndsItAtOnce_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("reload button") << "reload";
        QTest::newRow("bought pack") << "bought";
    }
    void quitDuringATransferEndsItAtOnce()
    {
        QFETCH(QString, road);
        KXServiceStandIn server;
        UiPrompts::Script answers;
        if (road == "reload") {
            // The pack is in slot 2 of the keypad already.
            for (const auto &file : Assembled::keycapPackFiles(QStringLiteral("Quiet")))
                KXTest::writeFile(KeycapPack::keycapFolder() + QLatin1Char('/') + kPack + QLatin1Char('/') + file.first,
                                  file.second);
            QSettings skin(Utilities::getAppDataLocation() + QStringLiteral("/skin.plist"), QSettings::IniFormat);
            skin.setValue(Mequal71Keypads::packSlotKey(kModel, 2), kPack);
            skin.sync();
            start();
            QComboBox *slotBox = strip()->slotComboBox();
            slotBox->setCurrentIndex(2);
            emit slotBox->activated(2);
            answers.then(UiPrompts::Answer::press(QMessageBox::Yes));
            strip()->transferButton()->click();
        } else {
            QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("AccountService/BaseUrl"), server.baseUrl());
            settings.sync();
            QSettings skin(Utilities::getAppDataLocation() + QStringLiteral("/skin.plist"), QSettings::IniFormat);
            skin.setValue(Mequal71Keypads::doNotAskAgainKey(kModel), true);
            skin.sync();
            QList<QPair<QString, QByteArray>> entries;
            for (const auto &file : Assembled::keycapPackFiles(QStringLiteral("Quiet")))
                entries.append({kPack + QLatin1Char('/') + file.first, file.second});
            const QString archive = KXTest::homeDir() + QStringLiteral("/pack.zip");
            QVERIFY(KXTest::makeZip(archive, entries));
            KXServiceStandIn::File file;
            file.content = KXTest::readFile(archive);
            server.serveFile(QStringLiteral("/files/Quiet.KXCap"), file);
            server.addProduct({{QStringLiteral("id"), QStringLiteral("9")},
                               {QStringLiteral("name"), QStringLiteral("Quiet")},
                               {QStringLiteral("version"), QStringLiteral("1.0")},
                               {QStringLiteral("download"), server.url(QStringLiteral("/files/Quiet.KXCap"))}});
            start();
            // The user picks the slot the pack goes into.
            answers.then(UiPrompts::Answer::chooseAt(0));
            Assembled::handOver(*window, QStringLiteral("kexora://x?event=getKexoraNumberKeycap&token=tk&productID=9"));
            QTRY_VERIFY_WITH_TIMEOUT(view->isKeycapTransferRunning(), 30000);
        }
        // Pictures are going into the keypad. Their pace, taken from the first ones, says how
        // long the rest of the pack would take: a quit that waited for it would take that long.
        QProgressDialog *progress = strip()->progressDialog();
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 20000);
        QElapsedTimer pace;
        pace.start();
        const int first = progress->value();
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() > first + 2, 20000);
        const int sent = progress->value();
        const qint64 perPicture = pace.elapsed() / qMax(1, sent - first);
        const qint64 rest = perPicture * (progress->maximum() - sent);
        const qint64 took = quit();
        QVERIFY2(took >= 0 && took < qMax<qint64>(1000, rest / 2),
                 qPrintable(QStringLiteral("%1 ms, the rest of the pack %2 ms").arg(took).arg(rest)));
    }
};

KX_TEST(TestSkinTransferQuit)
#include "tst_skintransferquit.moc"
