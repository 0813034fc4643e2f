#include "keyboardtesthelpers.h"

#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"
#include "common/uiprompts.h"
#include "common/utilities.h"
#include "devicemodel/mequal71keypads.h"
#include "keyboard/keyboardskinrules.h"
#include "keyboard/yiflan8prokeycapskinwidget.h"

#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace KeyboardTest;

namespace {

const QByteArray kStyl11("CRT\0\0STYL\0", 10);

// A built-in style folder with its twelve pictures.
void makeBuiltIn(const QString &root, int slot)
{
    for (int set = 0; set < 2; ++set)
        for (int key = 1; key <= 6; ++key)
            writePicture(QStringLiteral("%1/z-Style%2/%3_%4.jpg").arg(root).arg(slot + 1).arg(set).arg(key), "JPG",
                         QColor(set * 100, key * 30, slot * 40));
}

// A user skin: twelve keycaps named in the manifest (paths as given, files made unless `missing`).
void makeUserSkin(const QString &dir, const QString &name, const QStringList &paths, const QString &missing = QString())
{
    const QString folder = KeyboardSkin::userSkinFolder() + "/" + dir;
    QJsonArray keycaps;
    for (const QString &path : paths) {
        keycaps.append(QJsonObject{{"name", path}, {"path", path}});
        if (path != missing && !path.startsWith(".."))
            writePicture(folder + "/" + path, "PNG", Qt::red);
    }
    QJsonObject manifest{{"keycaps", keycaps}};
    if (!name.isNull())
        manifest.insert("Name", name);
    KXTest::writeFile(folder + "/manifest.json", QJsonDocument(manifest).toJson());
}

// A built-in style's entry: the name every style list gives that slot.
QString style(int slot)
{
    return Mequal71Keypads::builtInStyleName(slot);
}

QStringList twelve(const QString &prefix)
{
    QStringList names;
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("%1%2.png").arg(prefix).arg(i);
    return names;
}

QStringList comboTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i) + "@" + box->itemData(i).toString();
    return texts;
}

} // namespace

class TestKeyboardSkins : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_builtIn;

    Yiflan8ProKeycapSkinWidget *page(KXDevice *device)
    {
        return new Yiflan8ProKeycapSkinWidget([device] { return device; });
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        QDir(m_builtIn.path()).removeRecursively();
        QDir().mkpath(m_builtIn.path());
        KeyboardSkin::setBuiltInRoot(m_builtIn.path());
        Utilities::saveCurrentDevice("Yiflan8Pro");
        Yiflan8ProKeycapSkinWidget::ListCurrSkinImgAbsolutePaths().clear();
    }

    // The page's words in English, as a user of the English interface reads them.
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    }
    void cleanupTestCase() { KeyboardSkin::setBuiltInRoot(QString()); }

    // Only built-in styles of slots 0 and 2: two entries carrying their slots; choosing the
    // second selects slot 2 on the keyboard and remembers slot 2.
    void entriesCarryTheirSlots()
    {
        makeBuiltIn(m_builtIn.path(), 0);
        makeBuiltIn(m_builtIn.path(), 2);
        Utilities::saveSkinCap(7); // beyond the end: the last entry
        VirtualBoard board("Yiflan8Pro");
        std::unique_ptr<Yiflan8ProKeycapSkinWidget> widget(page(board.device.get()));
        QCOMPARE(comboTexts(widget->comboBox()), (QStringList{style(0) + "@0", style(2) + "@2"}));
        QCOMPARE(widget->comboBox()->currentIndex(), 1);
        QList<ImageStruct> sent = board.records(1);
        QCOMPARE(sent.last().data, QByteArray("CRT\0\0STYL\0\x02\0\0\0\0", 15));
        QCOMPARE(Utilities::getSkinCap(), 2);
        QTRY_COMPARE(board.pad->screen().styleSlot, 2);

        QSignalSpy chosen(widget.get(), &Yiflan8ProKeycapSkinWidget::sigComboxIdxChanged);
        emit widget->comboBox()->activated(0);
        QCOMPARE(chosen.value(0).value(0).toInt(), 0);
        sent = board.records(2);
        QCOMPARE(sent.last().data, QByteArray("CRT\0\0STYL\0\x00\0\0\0\0", 15));
        // The built-in pictures by position: set 0 keys 1..6, then set 1.
        const QStringList images = Yiflan8ProKeycapSkinWidget::ListCurrSkinImgAbsolutePaths();
        QCOMPARE(images.size(), 12);
        QVERIFY(images.at(0).endsWith("z-Style1/0_1.jpg"));
        QVERIFY(images.at(6).endsWith("z-Style1/1_1.jpg"));
        QVERIFY(!widget->previewLabels().first()->pixmap().isNull());
    }

    // A new skin goes into the first free slot and is remembered there; a skin that is short of
    // a picture, points outside its folder, or comes while no keyboard is current is refused.
    void addingSkins_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("taken");
        QTest::newRow("twelve pictures") << twelve("a") << QString() << "Yiflan8Pro" << true;
        QTest::newRow("one picture missing") << twelve("a") << "a5.png"
                                             << "Yiflan8Pro" << false;
        QTest::newRow("a path leaving the folder")
            << (twelve("a").mid(0, 11) << "../../plavud/user.info") << QString() << "Yiflan8Pro" << false;
        QTest::newRow("not a keyboard") << twelve("a") << QString() << "Kvasal-Mequal71" << false;
    }

    void addingSkins()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, missing);
        QFETCH(QString, device);
        QFETCH(bool, taken);
        makeBuiltIn(m_builtIn.path(), 0);
        makeBuiltIn(m_builtIn.path(), 2);
        KXTest::writeFile(Utilities::getAppDataLocation() + "/plavud/user.info", "secret");
        makeUserSkin("Blue.keycapskin", "Blue", paths, missing);
        Utilities::saveCurrentDevice(device);
        std::unique_ptr<Yiflan8ProKeycapSkinWidget> widget(page(nullptr));
        UiPrompts::Script prompts;

        widget->onAddKeycapSkin("Blue.keycapskin", "Blue");

        QCOMPARE(prompts.asked().size(), taken ? 0 : 1); // the alert, when refused
        QCOMPARE(comboTexts(widget->comboBox()), taken ? (QStringList{style(0) + "@0", "Blue@1", style(2) + "@2"})
                                                       : (QStringList{style(0) + "@0", style(2) + "@2"}));
        QCOMPARE(KeyboardSkin::slotFolderName(1), taken ? QString("Blue.keycapskin") : QString());
        if (taken) {
            // Manifest order, so a10 stays the tenth picture.
            const QStringList images = Yiflan8ProKeycapSkinWidget::ListCurrSkinImgAbsolutePaths();
            QCOMPARE(images.size(), 12);
            QVERIFY(images.at(9).endsWith("/a10.png"));
            QCOMPARE(Utilities::getSkinCap(), 1);
            // The next start finds it in its slot again.
            std::unique_ptr<Yiflan8ProKeycapSkinWidget> again(page(nullptr));
            QCOMPARE(comboTexts(again->comboBox()), (QStringList{style(0) + "@0", "Blue@1", style(2) + "@2"}));
        }
    }

    // With every slot taken the user is asked which skin the new one replaces: a dialog of the
    // page offers the skins' names in the box's order and goes once closed. Declining the
    // question or cancelling the choice changes nothing.
    void aFullLibraryAsksWhichToReplace_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("chosen");
        QTest::newRow("the fourth chosen") << true << 3;
        QTest::newRow("choice cancelled") << true << -1;
        QTest::newRow("question declined") << false << -1;
    }
    void aFullLibraryAsksWhichToReplace()
    {
        QFETCH(bool, confirmed);
        QFETCH(int, chosen);
        for (int slot = 0; slot < 5; ++slot)
            makeBuiltIn(m_builtIn.path(), slot);
        makeUserSkin("Green.keycapskin", QString(), twelve("g"));
        std::unique_ptr<Yiflan8ProKeycapSkinWidget> widget(page(nullptr));
        const QStringList names{style(0), style(1), style(2), style(3), style(4)};

        // What the dialog is while it waits for the answer.
        QPointer<QDialog> shown;
        QStringList setUp;
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(confirmed ? QMessageBox::Yes : QMessageBox::No))
            .then([&](const UiPrompts::Request &request) {
                shown = request.dialog;
                if (auto *dialog = qobject_cast<QInputDialog *>(request.dialog)) {
                    // A window of its own with a title and the close button, nothing to minimise or maximise.
                    const Qt::WindowFlags flags = dialog->windowFlags();
                    const bool closeOnly = (flags & Qt::WindowType_Mask) == Qt::Window
                                           && flags.testFlags(Qt::WindowTitleHint | Qt::CustomizeWindowHint
                                                              | Qt::WindowCloseButtonHint)
                                           && !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
                    setUp << (dialog->parentWidget() == widget.get() ? "child of the page" : "elsewhere")
                          << dialog->labelText() << dialog->okButtonText() << dialog->cancelButtonText()
                          << (closeOnly ? "close button only" : "other buttons")
                          << (dialog->isModal() ? "modal" : "modeless")
                          << (dialog->testAttribute(Qt::WA_DeleteOnClose) ? "goes when closed" : "stays")
                          << (dialog->isComboBoxEditable() ? "editable" : "a list");
                }
                return chosen >= 0 ? UiPrompts::Answer::chooseAt(chosen) : UiPrompts::Answer::dismiss();
            });

        widget->onAddKeycapSkin("Green.keycapskin", "Green");

        QStringList after = names;
        if (chosen >= 0)
            after[chosen] = QStringLiteral("null"); // a manifest without a name
        QCOMPARE(widget->comboBox()->count(), 5);
        for (int slot = 0; slot < 5; ++slot) {
            QCOMPARE(widget->comboBox()->itemText(slot), after.at(slot));
            QCOMPARE(KeyboardSkin::slotFolderName(slot), slot == chosen ? QString("Green.keycapskin") : QString());
        }
        QCOMPARE(prompts.asked().size(), confirmed ? 2 : 1);
        if (!confirmed)
            return;
        const UiPrompts::Request choice = prompts.asked().at(1);
        QCOMPARE(choice.kind, UiPrompts::Kind::Choice);
        QCOMPARE(choice.entries, names);
        QCOMPARE(setUp, (QStringList{"child of the page", "Choose the skin you want to replace", "OK", "Cancel",
                                     "close button only", "modal", "goes when closed", "a list"}));
        QTRY_VERIFY(!shown);
    }

    // Writing a skin into slot 2: the slot is selected, then each picture's header and JPEG
    // with its key and set; a second start while it runs is refused.
    void transferSendsTwelvePicturesInOrder()
    {
        for (int slot = 0; slot < 5; ++slot)
            makeBuiltIn(m_builtIn.path(), slot);
        Utilities::saveSkinCap(2);
        VirtualBoard board("Yiflan8Pro");
        std::unique_ptr<Yiflan8ProKeycapSkinWidget> widget(page(board.device.get()));
        widget->setImagePause(5);
        board.records(1);
        board.pad->clearLog();
        QSignalSpy ended(widget.get(), &Yiflan8ProKeycapSkinWidget::sigTransferSkinEnded);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Yes));

        widget->applyButton()->click();
        widget->transferSpecifyComboxIdxSkin(2); // refused: one runs
        QVERIFY(ended.wait(KXTest::waitLimitMs));
        QCOMPARE(ended.first().first().toBool(), true);

        const QList<ImageStruct> sent = board.records(25);
        QCOMPARE(sent.size(), 25);
        QCOMPARE(sent.at(0).data, kStyl11 + char(3));
        for (int i = 0; i < 12; ++i) {
            const QByteArray header = sent.at(1 + 2 * i).data;
            const QByteArray jpeg = sent.at(2 + 2 * i).data;
            QCOMPARE(header.size(), 18);
            QCOMPARE(header.left(8), QByteArray("CRT\0\0LOG", 8));
            const quint32 length = (quint32(quint8(header[8])) << 24) | (quint32(quint8(header[9])) << 16)
                                   | (quint32(quint8(header[10])) << 8) | quint32(quint8(header[11]));
            QCOMPARE(int(length), jpeg.size());
            QCOMPARE(int(header[15]), i % 6 + 1);
            QCOMPARE(int(header[16]), i / 6);
            QCOMPARE(int(header[17]), 3);
            // Turned a quarter: the 20 x 30 picture arrives 30 x 20.
            QCOMPARE(QImage::fromData(jpeg, "JPG").size(), QSize(30, 20));
        }
        QVERIFY(!widget->isTransferring());
        QVERIFY(widget->applyButton()->isEnabled());
    }

    // A keyboard unplugged in the middle gets nothing more, and the transfer ends with its
    // dialog closed; an unreadable picture ends it too.
    void transferStopsAtAnUnplugOrABadPicture()
    {
        makeBuiltIn(m_builtIn.path(), 0);
        VirtualBoard board("Yiflan8Pro");
        std::unique_ptr<Yiflan8ProKeycapSkinWidget> widget(page(board.device.get()));
        board.records(1);
        board.pad->clearLog();
        widget->setImagePause(100);
        QSignalSpy ended(widget.get(), &Yiflan8ProKeycapSkinWidget::sigTransferSkinEnded);

        widget->transferSpecifyComboxIdxSkin(0);
        board.records(7); // the selection and three pictures
        board.pad->unplug();
        QVERIFY(ended.wait(KXTest::waitLimitMs));
        QCOMPARE(ended.first().first().toBool(), false);
        const int received = int(board.records().size());
        QVERIFY2(received < 25, qPrintable(QString::number(received)));
        // The keyboard is gone: nothing more can reach it once what was posted has run.
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(int(board.records().size()), received);
        QVERIFY(!widget->isTransferring());

        board.pad->replug();
        VirtualBoard second("Yiflan8Pro", "KB2");
        std::unique_ptr<Yiflan8ProKeycapSkinWidget> other(page(second.device.get()));
        other->setImagePause(5);
        second.records(1);
        second.pad->clearLog();
        KXTest::writeFile(m_builtIn.path() + "/z-Style1/0_5.jpg", "not a picture");
        QSignalSpy otherEnded(other.get(), &Yiflan8ProKeycapSkinWidget::sigTransferSkinEnded);
        other->transferSpecifyComboxIdxSkin(0);
        QVERIFY(otherEnded.wait(KXTest::waitLimitMs));
        QCOMPARE(otherEnded.first().first().toBool(), false);
        QVERIFY(second.arrived());
        QCOMPARE(second.records().size(), 1 + 2 * 4);
    }

    // A picture that loads but does not encode (taller than a JPEG may be, once turned) ends
    // the transfer; nothing empty is sent for it.
    void aPictureThatDoesNotEncodeIsNotSent()
    {
        makeBuiltIn(m_builtIn.path(), 0);
        QImage tall(70000, 1, QImage::Format_RGB32);
        tall.fill(Qt::red);
        QVERIFY(tall.save(m_builtIn.path() + "/z-Style1/0_5.jpg", "PNG"));
        VirtualBoard board("Yiflan8Pro");
        std::unique_ptr<Yiflan8ProKeycapSkinWidget> widget(page(board.device.get()));
        widget->setImagePause(5);
        board.records(1);
        board.pad->clearLog();
        QSignalSpy ended(widget.get(), &Yiflan8ProKeycapSkinWidget::sigTransferSkinEnded);
        widget->transferSpecifyComboxIdxSkin(0);
        QVERIFY(ended.wait(KXTest::waitLimitMs));
        QCOMPARE(ended.first().first().toBool(), false);
        // The selection and the four pictures before it.
        const QList<ImageStruct> sent = board.records(1 + 2 * 4);
        QCOMPARE(sent.size(), 1 + 2 * 4);
        for (const ImageStruct &record : sent)
            QVERIFY(!record.data.isEmpty());
        QVERIFY(!widget->isTransferring());
    }
};

KX_TEST(TestKeyboardSkins)
#include "tst_keyboardskins.moc"
