#include "kxtestenv.h"

#include "devicefunctionstesthelpers.h"

#include "common/languageutilities.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/devicepacket.h"
#include "device/keycappack.h"
#include "device/mequal71custommessagebox.h"
#include "kxlibrary/zipmanager.h"

#include <QCheckBox>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include "devicemodel/mequal71keypads.h"

#include <QTest>

#include <archive.h>
#include <archive_entry.h>
#include <thread>

using namespace DeviceViewTest;
using namespace DeviceFunctionTest;

namespace {

const QString kKeypad = QStringLiteral("Kvasal-Mequal71");
const QString kSerial = QStringLiteral("MQ1");

// A zip archive of files (name -> bytes), as the content service delivers a pack.
bool writeZip(const QString &path, const QList<QPair<QByteArray, QByteArray>> &files)
{
    struct archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const auto &file : files) {
        struct archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, file.first.constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, file.second.size());
        ok = ok && archive_write_header(a, entry) == ARCHIVE_OK;
        if (ok && !file.second.isEmpty())
            ok = archive_write_data(a, file.second.constData(), size_t(file.second.size())) == file.second.size();
        archive_entry_free(entry);
    }
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

// The files of a complete pack under its folder name.
QList<QPair<QByteArray, QByteArray>> packFiles(const QByteArray &folder)
{
    QList<QPair<QByteArray, QByteArray>> files;
    files.append({folder + "/manifest.json", R"({"lang":{"en":"Set"}})"});
    for (int i = 0; i < KeycapPack::SkinPictureCount; ++i)
        files.append({folder + "/Keycap Skin/" + QByteArray::number(i) + ".png", "png"});
    for (int i = 0; i < KeycapPack::KeyboardPictureCount; ++i)
        files.append({folder + "/Keycap Skin/keyboard/" + QByteArray::number(i) + ".png", "png"});
    return files;
}

// Installs an archive into the key-cap folder the way the account component does; false when the
// archive library refused it.
bool install(const QString &archive)
{
    QDir().mkpath(KeycapPack::keycapFolder());
    ZipManager unpacker(ZipManager::UnPackLibrary);
    QSignalSpy finished(&unpacker, &ZipManager::unPackageFinish);
    QSignalSpy failed(&unpacker, &ZipManager::unPackageError);
    unpacker.unPackage(archive, KeycapPack::keycapFolder(), "utf-8", QString(), true);
    return KXTest::waitFor([&] { return finished.count() + failed.count() == 1; }, 10000) && finished.count() == 1;
}

QString translated(const char *key, const char *defaultText)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

} // namespace

// A downloaded key-cap pack goes into a slot of a Mequal71 keypad; names and archives from
// outside are checked first.
class TestKeycapImport : public QObject
{
    Q_OBJECT

    std::shared_ptr<KXVirtualDevice> pad;
    std::unique_ptr<FunctionView> view;
    FakeSkinSlots *skinSlots = nullptr;

    void openKeypad(const QString &model = kKeypad)
    {
        pad = KXVirtualDevices::add(model, kSerial, nullptr, false);
        view = std::make_unique<FunctionView>(model, kSerial);
        view->addKeypadPicture();
        skinSlots = new FakeSkinSlots(Utilities::getAppDataLocation() + "/skin.plist", view.get());
        view->setKeycapSkinSlots(skinSlots);
        openOnPad(*view, model, kSerial);
        QVERIFY(view->getCurrentDevice()->isHidDeviceOpen());
        QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
        pad->clearLog();
    }

    QSettings skinSettings() const { return QSettings(skinSlots->settingsFile, QSettings::IniFormat); }

private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
    }
    void cleanup()
    {
        if (view)
            view->finishKeycapTransfer();
        view.reset();
        pad.reset();
        KXVirtualDevices::clear();
    }

    void goodPackGoesIntoTheChosenSlot()
    {
        openKeypad();
        const QString archive = KeycapPack::keycapFolder() + "/Set.kxCapPack.zip";
        QDir().mkpath(KeycapPack::keycapFolder());
        QVERIFY(writeZip(archive, packFiles("Set.kxCapPack")));
        QVERIFY(install(archive));
        skinSlots->folders.insert(1, QStringLiteral("Old.kxCapPack"));
        skinSlots->folders.insert(3, QStringLiteral("../up")); // a stored name that leads out
        QueuedSpy keys(view.get(), &KXDeviceDisplayWidget::sigHandleKeyEvents);

        // Confirm the replacement, pick the slot the keypad shows now, close the success note.
        ModalAnswers answers({ModalAnswers::accept(), ModalAnswers::choose(0), ModalAnswers::accept()});
        view->onAddKeyPadPack(QStringLiteral("Set.KXcap"), QStringLiteral("My set"));
        QTRY_COMPARE(answers.answered(), 3);
        QCOMPARE(answers.texts(), (QStringList{"Mequal71CustomMessageBox", "QInputDialog", "OkDialog"}));

        // The keypad shows its key-cap slots first.
        QCOMPARE(view->getDisplayMode(), 187);
        QTRY_COMPARE(packetsNamed(*pad, "MOD"), QList<QByteArray>{DevicePacket::displayMode(49)});
        // The other slots by their built-in styles' names.
        const auto style = [](int slot) { return Mequal71Keypads::builtInStyleName(slot); };
        QCOMPARE(skinSlots->choice->comboBoxItems(),
                 (QStringList{style(0), "Pack of Old.kxCapPack", style(2), style(3), style(4)}));
        QVERIFY(!skinSlots->namedFolders.join('|').contains(".."));

        QCOMPARE(skinSlots->transfers, (QList<QPair<QString, int>>{{"Set.kxCapPack", 0}}));
        QVERIFY(!skinSlots->controlsEnabledDuringTransfer);
        // The keypad alone left the slot being overwritten; the menu stayed on it, and the slot
        // was chosen again afterwards.
        QCOMPARE(skinSlots->shownOnKeypad, QList<int>{1});
        QCOMPARE(skinSlots->menuDuringTransfer, 0);
        QCOMPARE(skinSlots->activated, QList<int>{0});
        QCOMPARE(skinSlots->combo->currentIndex(), 0);
        QCOMPARE(skinSlots->combo->itemText(0), QString("My set"));
        QCOMPARE(skinSlots->folders.value(0), QString("Set.kxCapPack"));
        QCOMPARE(skinSettings().value("Mequal71/diyStyle_0").toString(), QString("Set.kxCapPack"));
        QVERIFY(skinSlots->combo->isEnabled());
        QVERIFY(skinSlots->apply->isEnabled());

        // Key events reach the application again, once each.
        QVERIFY(pad->pressKey(pad->keyCodeForLocation(1)));
        QTRY_COMPARE(keys.count(), 1);
        // A second delivery of the same event would have been posted with the first.
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(keys.count(), 1);
    }

    // A view closed while a pack is still going to the keypad waits for the transfer, which
    // uses the view's panel and device.
    void closingTheViewWaitsForTheTransfer()
    {
        openKeypad();
        const QString archive = KeycapPack::keycapFolder() + "/Set.kxCapPack.zip";
        QDir().mkpath(KeycapPack::keycapFolder());
        QVERIFY(writeZip(archive, packFiles("Set.kxCapPack")));
        QVERIFY(install(archive));
        const auto gate = std::make_shared<FakeSkinSlots::Gate>();
        skinSlots->transferGate = gate;
        const auto ended = std::make_shared<std::atomic<bool>>(false);
        skinSlots->transferEnded = ended;

        ModalAnswers answers({ModalAnswers::accept(), ModalAnswers::choose(0)});
        view->onAddKeyPadPack(QStringLiteral("Set.KXcap"), QStringLiteral("My set"));
        QTRY_COMPARE(answers.answered(), 2);
        QTRY_VERIFY(view->isKeycapTransferRunning());
        QVERIFY(!*ended);
        // The keypad takes its time: the transfer ends a moment after the view starts to go.
        std::thread keypad([gate] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            gate->release();
        });
        view.reset();
        QVERIFY(*ended);
        keypad.join();
    }

    void questionIsSkippedOnceDeclinedForTheModel()
    {
        openKeypad(QStringLiteral("ZETOLMequal71"));
        QVERIFY(install([] {
            const QString archive = KeycapPack::keycapFolder() + "/Set.kxCapPack.zip";
            QDir().mkpath(KeycapPack::keycapFolder());
            writeZip(archive, packFiles("Set.kxCapPack"));
            return archive;
        }()));

        // Tick "don't ask again", then cancel: nothing is transferred, the tick is kept.
        {
            ModalAnswers first({[](QWidget *w) {
                w->findChild<QCheckBox *>()->setChecked(true);
                ModalAnswers::reject()(w);
            }});
            view->onAddKeyPadPack(QStringLiteral("Set.kxCapPack"), QStringLiteral("Set"));
            QTRY_COMPARE(first.answered(), 1);
        }
        QVERIFY(skinSettings().value("ZETOL/checkbox").toBool());
        QVERIFY(skinSlots->transfers.isEmpty());
        QCOMPARE(view->getDisplayMode(), 187);

        // The next pack goes straight to the slot choice; cancelling it ends the import too.
        ModalAnswers second({ModalAnswers::reject()});
        view->onAddKeyPadPack(QStringLiteral("Set.kxCapPack"), QStringLiteral("Set"));
        QTRY_COMPARE(second.answered(), 1);
        QCOMPARE(second.texts(), QStringList{"QInputDialog"});
        QVERIFY(KXTest::drainPostedEvents());
        QVERIFY(skinSlots->transfers.isEmpty());
    }

    void failedTransferChangesNoSlot()
    {
        openKeypad();
        const QString archive = KeycapPack::keycapFolder() + "/Set.kxCapPack.zip";
        QDir().mkpath(KeycapPack::keycapFolder());
        QVERIFY(writeZip(archive, packFiles("Set.kxCapPack")));
        QVERIFY(install(archive));
        skinSlots->transferSucceeds = false;

        ModalAnswers answers({ModalAnswers::accept(), ModalAnswers::choose(3)});
        view->onAddKeyPadPack(QStringLiteral("Set.kxCapPack"), QStringLiteral("My set"));
        QTRY_COMPARE(skinSlots->progressResets, 1);
        QCOMPARE(skinSlots->transfers.size(), 1);
        QCOMPARE(skinSlots->combo->itemText(3), QString("Style_4"));
        QVERIFY(skinSlots->folders.isEmpty());
        QVERIFY(!skinSettings().contains("Mequal71/diyStyle_3"));
        // The keypad is still sent to the slot, and no success note shows. It did not leave the
        // slot the menu is on, which was not the one written.
        QCOMPARE(skinSlots->activated, QList<int>{3});
        QVERIFY(skinSlots->shownOnKeypad.isEmpty());
        // A note the end of the transfer brought would have been answered on the way.
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(answers.answered(), 2);
        QVERIFY(skinSlots->combo->isEnabled());
    }

    void hostilePacksAreRefusedBeforeAnythingChanges_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("name leading out") << "../../config" << QByteArray();
        QTest::newRow("absolute name") << "/etc" << QByteArray();
        QTest::newRow("archive writing outside") << "Evil.KXcap" << QByteArray("Evil.kxCapPack/../../outside.png");
        QTest::newRow("archive with an absolute entry") << "Evil.KXcap" << QByteArray("/tmp/kexora-outside.png");
        QTest::newRow("incomplete pack") << "Short.KXcap" << QByteArray("Short.kxCapPack/Keycap Skin/0.png");
    }
    void hostilePacksAreRefusedBeforeAnythingChanges()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, entry);
        openKeypad();
        const QString outside = Utilities::getAppDataLocation() + "/outside.png";
        if (!entry.isEmpty()) {
            QList<QPair<QByteArray, QByteArray>> files = packFiles("Evil.kxCapPack");
            if (name.startsWith("Short"))
                files = {{entry, "png"}};
            else
                files.append({entry, "evil"});
            const QString archive = KeycapPack::keycapFolder() + "/pack.zip";
            QDir().mkpath(KeycapPack::keycapFolder());
            QVERIFY(writeZip(archive, files));
            install(archive);
        }

        ModalAnswers answers({ModalAnswers::accept()});
        view->onAddKeyPadPack(name, QStringLiteral("Evil"));
        QTRY_COMPARE(answers.answered(), 1);
        QCOMPARE(answers.texts().first(),
                 translated("TransferFailed", "传输失败") + '|' + translated("DirNotExist", "文件夹不存在"));
        QVERIFY(!QFile::exists(outside));
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/kexora-outside.png")));
        QCOMPARE(view->getDisplayMode(), 170);
        QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
        QVERIFY(packetsNamed(*pad, "MOD").isEmpty());
        QVERIFY(skinSlots->transfers.isEmpty());
        QVERIFY(!QFile::exists(skinSlots->settingsFile));
    }

    void otherFamiliesAreTold()
    {
        openKeypad(QStringLiteral("Xustor338V3"));
        ModalAnswers answers({ModalAnswers::accept()});
        view->onAddKeyPadPack(QStringLiteral("Set.kxCapPack"), QStringLiteral("Set"));
        QTRY_COMPARE(answers.answered(), 1);
        QCOMPARE(answers.texts().first(),
                 translated("Tips", "提示") + '|'
                     + translated("TransferNotConnTips", "当前设备不是Mequal71系列或者未连接"));
        QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
        QVERIFY(commandPackets(*pad).isEmpty());
        QVERIFY(skinSlots->transfers.isEmpty());
    }

    void questionStoresTheTickOfTheKeypadThatAsks()
    {
        const QString file = Utilities::getAppDataLocation() + "/skin.plist";
        Utilities::saveCurrentDevice(kKeypad); // another keypad is the current device
        Mequal71CustomMessageBox question(file, nullptr, QStringLiteral("ZETOLMequal71"));
        question.dontShowAgainBox()->setChecked(true);
        QSettings settings(file, QSettings::IniFormat);
        QVERIFY(settings.value("ZETOL/checkbox").toBool());
        QVERIFY(!settings.contains("Mequal71/checkbox"));
        question.dontShowAgainBox()->setChecked(false);
        settings.sync();
        QVERIFY(!settings.value("ZETOL/checkbox").toBool());
        QCOMPARE(question.size(), QSize(205, 120));
    }
};

KX_TEST(TestKeycapImport)
#include "tst_keycapimport.moc"
