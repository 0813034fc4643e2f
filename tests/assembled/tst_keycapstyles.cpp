#include "assembledwindow.h"
#include "keycappacks.h"
#include "kxtestzip.h"
#include "lowcontrast.h"

#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/devicemoderules.h"
#include "device/keycappack.h"
#include "device/mequal71custommessagebox.h"
#include "devicemodel/mequal71keypads.h"
#include "keyboard/kxskintransferwidget.h"
#include "keyboard/yiflan8prokeycapskinwidget.h"
#include "settings/kxsetting.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

namespace {

QImage picture(const QString &path)
{
    return QPixmap(path).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// The key-cap styles the program ships: the keyboard's style list on the settings dialog's
// key-cap page, and the keypad's style strip that sends a style's pictures to the keypad again.
class TestKeycapStyles : public QObject
{
    Q_OBJECT

    // A user's choice in a drop-down list, as the list reports it.
    static void choose(QComboBox *box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    static QImage shownPicture(KXDeviceDisplayWidget *view)
    {
        return view->getKeypadPicture()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // The colour a control's words or mark are painted in now, as the window shows it: within
    // them, the colour farthest from the face.
    static QRgb ink(QWidget *control)
    {
        QString words;
        const QRect area = LowContrast::textRect(control, &words);
        QWidget *window = control->window();
        const QImage shown = window->grab(QRect(control->mapTo(window, area.topLeft()), area.size())).toImage();
        return LowContrast::read(shown.convertToFormat(QImage::Format_RGB32), shown.rect()).text;
    }

    // Painted in that colour, give or take the rounding of smoothed edges.
    static bool paintedIn(QRgb painted, QRgb colour)
    {
        return qAbs(qRed(painted) - qRed(colour)) <= 4 && qAbs(qGreen(painted) - qGreen(colour)) <= 4
               && qAbs(qBlue(painted) - qBlue(colour)) <= 4;
    }

    // What the keypad was told after `before`: the slots it was to show, and where pictures came.
    static QStringList keypadTold(const KXVirtualDevice &pad, quint64 before)
    {
        QStringList told;
        for (const KXVirtualLogEntry &entry : pad.log()) {
            if (entry.sequence <= before)
                continue;
            if (entry.note.startsWith(QLatin1String("key-cap style ")))
                told << entry.note;
            else if (entry.note.startsWith(QLatin1String("key-cap picture,"))
                     && told.value(told.size() - 1) != "pictures")
                told << QStringLiteral("pictures");
        }
        return told;
    }

    static quint64 lastSequence(const KXVirtualDevice &pad)
    {
        return pad.log().isEmpty() ? 0 : pad.log().last().sequence;
    }

private slots:
    void init() { Assembled::prepare(); }
    void cleanup() { UiPrompts::setResponder({}); }

    void keyboardListsTheShippedStylesAndSelectsOne()
    {
        const auto pads = Assembled::addKeypads(QStringLiteral("Yiflan8ProUS:STY00001"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Yiflan8ProUS"), QStringLiteral("STY00001"));
        QVERIFY(view);
        // The window shows the keyboard once it is connected.
        QTRY_VERIFY_WITH_TIMEOUT(window.shownView() == view && view->getCurrentDevice()->isHidDeviceOpen(), 10000);
        auto *page = window->settingsDialog()->findChild<Yiflan8ProKeycapSkinWidget *>();
        QVERIFY(page);
        QComboBox *styles = page->comboBox();
        QStringList names;
        for (int i = 0; i < styles->count(); ++i)
            names << styles->itemText(i);
        // Named in the interface language, as every list of key-cap styles names them.
        QCOMPARE(names, (QStringList{"Style 1", "Style 2", "Style 3", "Style 4", "Style 5"}));

        page->show();
        choose(styles, 2);
        // The chosen style's twelve pictures are the keyboard replica's key caps and its
        // previews; the keyboard is told to show that slot.
        const QStringList pictures = Yiflan8ProKeycapSkinWidget::ListCurrSkinImgAbsolutePaths();
        QCOMPARE(pictures.size(), 12);
        for (const QString &path : pictures) {
            QVERIFY2(path.contains(QLatin1String("/skin/z-Style3/")), qPrintable(path));
            QCOMPARE(QImage(path).size(), QSize(64, 64));
        }
        for (QLabel *preview : page->previewLabels())
            QVERIFY(!preview->pixmap().isNull());
        // The choice waits behind the key pictures of the connection: a loaded machine takes a while.
        QTRY_COMPARE_WITH_TIMEOUT(pads.first()->screen().styleSlot, 2, 30000);
    }

    void keypadSendsAShippedStyleAgain()
    {
        const auto pads = Assembled::addKeypads(QStringLiteral("dustuvMequal71E:STY00002"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("dustuvMequal71E"),
                                                           QStringLiteral("STY00002"));
        QVERIFY(view);
        // The keypad is switched to its digit key caps.
        QVERIFY(Assembled::control({{"cmd", "key"}, {"serial", "STY00002"}, {"code", 204}, {"value", 255}}));
        QTRY_COMPARE_WITH_TIMEOUT(view->getDisplayMode(), 204, 30000);
        auto *strip = view->findChild<KXSKinTransferWidget *>();
        QVERIFY(strip);
        QTRY_VERIFY_WITH_TIMEOUT(strip->isVisible(), 30000);
        // The styles are listed by their names in the interface language.
        QComboBox *slots_ = strip->slotComboBox();
        QStringList names;
        for (int i = 0; i < slots_->count(); ++i)
            names << slots_->itemText(i);
        QCOMPARE(names, (QStringList{"Style 1", "Style 2", "Style 3", "Style 4", "Style 5"}));
        choose(slots_, 1);
        // The choice arrives behind the key pictures of the connection, which may still be coming.
        QTRY_COMPARE_WITH_TIMEOUT(pads.first()->screen().keycapStyle, 2, 30000);

        // The button sends the thirty digit caps of style 2 into its slot of the keypad, once the
        // user has agreed to the question, which names the style.
        QString asked;
        UiPrompts::setResponder([&asked](const UiPrompts::Request &request) {
            asked = request.text;
            return UiPrompts::Answer::press(QMessageBox::Yes);
        });
        QTest::mouseClick(strip->transferButton(), Qt::LeftButton);
        QVERIFY2(asked.contains(QLatin1String("Style 2")) && !asked.contains(QLatin1String("again")),
                 qPrintable(asked));
        const auto pictures = [&pads] { return pads.first()->screen().skinPictures; };
        QTRY_COMPARE_WITH_TIMEOUT(pictures().size(), 30, 120000);
        const QString style = QCoreApplication::applicationDirPath() + QStringLiteral("/skin/mequal71-style2/");
        for (int index = 0; index < 30; ++index) {
            // The second row of caps from the sixteenth on, each at its key.
            const KXVirtualSkinPlace place{2, 0xFF, index >= 15 ? 1 : 0, index % 15 + 1};
            QVERIFY2(pictures().contains(place), qPrintable(QStringLiteral("digit cap %1").arg(index)));
            const QImage shipped(style + QStringLiteral("2_%1.png").arg(index + 1));
            QVERIFY(!shipped.isNull());
            QCOMPARE(pictures().value(place).convertToFormat(QImage::Format_ARGB32),
                     shipped.convertToFormat(QImage::Format_ARGB32));
        }
        // Afterwards the keypad shows the style again.
        QTRY_COMPARE_WITH_TIMEOUT(pads.first()->screen().keycapStyle, 2, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!strip->progressDialog()->isVisible(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(strip->transferButton()->isEnabled(), 60000);

        // Now that style 2 is in the keypad, the button asks whether to upload it again; style 3,
        // never uploaded, is asked for as the first time. Nothing goes when the user says no.
        UiPrompts::setResponder([&asked](const UiPrompts::Request &request) {
            asked = request.text;
            return UiPrompts::Answer::press(QMessageBox::No);
        });
        QTest::mouseClick(strip->transferButton(), Qt::LeftButton);
        QVERIFY2(asked.contains(QLatin1String("Style 2")) && asked.contains(QLatin1String("again")), qPrintable(asked));
        choose(slots_, 2);
        asked.clear();
        QTest::mouseClick(strip->transferButton(), Qt::LeftButton);
        QVERIFY2(asked.contains(QLatin1String("Style 3")) && !asked.contains(QLatin1String("again")),
                 qPrintable(asked));
        QVERIFY(strip->transferButton()->isEnabled());
    }

    // While a style's caps are written the keypad shows another slot, but the menu and the view
    // stay on the style being written, and the box says what it does.
    void writingAStyleKeepsTheMenuAndTheViewOnIt()
    {
        const auto pads = Assembled::addKeypads(QStringLiteral("dustuvMequal71E:STY00003"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("dustuvMequal71E"),
                                                           QStringLiteral("STY00003"));
        QVERIFY(view);
        QVERIFY(Assembled::control({{"cmd", "key"}, {"serial", "STY00003"}, {"code", 204}, {"value", 255}}));
        QTRY_COMPARE_WITH_TIMEOUT(view->getDisplayMode(), 204, 30000);
        auto *strip = view->findChild<KXSKinTransferWidget *>();
        QVERIFY(strip);
        QTRY_VERIFY_WITH_TIMEOUT(strip->isVisible(), 30000);
        QComboBox *styles = strip->slotComboBox();
        QCOMPARE(styles->currentIndex(), 0);
        QCOMPARE(styles->currentText(), QStringLiteral("Style 1"));
        const QImage styleOne = picture(DeviceModeRules::keycapPicturePath(204, 0, QString(), false));
        QVERIFY(!styleOne.isNull());
        QCOMPARE(shownPicture(view), styleOne);
        const QRgb words = ink(styles);
        const QRgb mark = ink(strip->transferButton());

        QSignalSpy menuMoves(styles, &QComboBox::currentIndexChanged);
        QSignalSpy finished(strip, &KXSKinTransferWidget::transferFinished);
        const quint64 before = lastSequence(*pads.first());
        UiPrompts::setResponder([](const UiPrompts::Request &) { return UiPrompts::Answer::press(QMessageBox::Yes); });
        QTest::mouseClick(strip->transferButton(), Qt::LeftButton);
        // The box is up while the caps go: it says what it does, the menu reads the style being
        // written and holds still, and the view shows that style's caps.
        QProgressDialog *box = strip->progressDialog();
        QTRY_VERIFY_WITH_TIMEOUT(box->isVisible(), 30000);
        QCOMPARE(box->windowTitle(), QStringLiteral("Uploading key caps"));
        QCOMPARE(styles->currentText(), QStringLiteral("Style 1"));
        QVERIFY(!styles->isEnabled());
        QVERIFY(!strip->transferButton()->isEnabled());
        QCOMPARE(shownPicture(view), styleOne);
        // Both look it: their words and mark take the greyed text of the window's palette.
        const QRgb greyed = QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText).rgb();
        QVERIFY(!paintedIn(words, greyed) && !paintedIn(mark, greyed));
        QVERIFY2(paintedIn(ink(styles), greyed), qPrintable(QColor(ink(styles)).name()));
        QVERIFY2(paintedIn(ink(strip->transferButton()), greyed),
                 qPrintable(QColor(ink(strip->transferButton())).name()));

        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 120000);
        QVERIFY(finished.first().first().toBool());
        QTRY_COMPARE_WITH_TIMEOUT(pads.first()->screen().skinPictures.size(), 30, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(pads.first()->screen().keycapStyle, 1, 60000);
        QVERIFY(menuMoves.isEmpty());
        QCOMPARE(styles->currentText(), QStringLiteral("Style 1"));
        QVERIFY(styles->isEnabled());
        QCOMPARE(shownPicture(view), styleOne);
        QTRY_VERIFY_WITH_TIMEOUT(!box->isVisible(), 60000);
        QVERIFY(paintedIn(ink(styles), words));
        QVERIFY(paintedIn(ink(strip->transferButton()), mark));

        // The keypad itself left the slot for the write and came back to it afterwards.
        QCOMPARE(keypadTold(*pads.first(), before), (QStringList{"key-cap style 2", "pictures", "key-cap style 1"}));
    }

    // A key-cap pack opened with the program goes into the style the keypad shows. While its
    // pictures go, the keypad shows another slot, but the menu and the view stay on the style
    // being replaced, greyed with the button until the write ends; then they show the pack.
    void aPackWrittenIntoTheShownStyleKeepsTheMenuAndTheViewOnIt()
    {
        const QString model = QStringLiteral("dustuvMequal71E");
        const QString serial = QStringLiteral("STY00004");
        const auto pads = Assembled::addKeypads(model + QLatin1Char(':') + serial);
        // The user once told the keypad's question about replacing a style not to ask again.
        QSettings skin(Utilities::getAppDataLocation() + QStringLiteral("/skin.plist"), QSettings::IniFormat);
        skin.setValue(Mequal71Keypads::doNotAskAgainKey(model), true);
        skin.sync();
        const QString package = KXTest::homeDir() + QStringLiteral("/Bright.KXcap");
        QVERIFY(KXTest::makeZip(package, Assembled::keycapPackEntries(QStringLiteral("Bright.kxCapPack"),
                                                                      QStringLiteral("Bright"))));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, serial);
        QVERIFY(view);
        // The keypad is switched to its calculator key caps.
        QVERIFY(Assembled::control({{"cmd", "key"}, {"serial", serial}, {"code", 187}, {"value", 255}}));
        QTRY_COMPARE_WITH_TIMEOUT(view->getDisplayMode(), 187, 30000);
        auto *strip = view->findChild<KXSKinTransferWidget *>();
        QVERIFY(strip);
        QTRY_VERIFY_WITH_TIMEOUT(strip->isVisible(), 30000);
        strip->setPauses(20, 20, 50);
        QComboBox *styles = strip->slotComboBox();
        QCOMPARE(styles->currentText(), QStringLiteral("Style 1"));
        const QImage styleOne = picture(DeviceModeRules::keycapPicturePath(187, 0, QString(), false));
        QVERIFY(!styleOne.isNull());
        QCOMPARE(shownPicture(view), styleOne);

        // The user picks the first style to replace, and closes the note that the pack is in.
        QList<UiPrompts::Request> choices;
        UiPrompts::setResponder([&choices](const UiPrompts::Request &request) {
            if (request.kind != UiPrompts::Kind::Choice)
                return UiPrompts::Answer::dismiss();
            choices << request;
            return UiPrompts::Answer::chooseAt(0);
        });
        int notes = 0;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&notes] {
            if (auto *note = qobject_cast<OkDialog *>(QApplication::activeModalWidget())) {
                ++notes;
                note->accept();
            }
        });
        closer.start(50);
        QSignalSpy menuMoves(styles, &QComboBox::currentIndexChanged);
        const quint64 before = lastSequence(*pads.first());
        Assembled::handOver(window, package);

        QProgressDialog *box = strip->progressDialog();
        QTRY_VERIFY_WITH_TIMEOUT(box->isVisible(), 30000);
        QCOMPARE(choices.size(), 1);
        QCOMPARE(choices.first().entries, (QStringList{"Style 1", "Style 2", "Style 3", "Style 4", "Style 5"}));
        QCOMPARE(styles->currentText(), QStringLiteral("Style 1"));
        QVERIFY(!styles->isEnabled());
        QVERIFY(!strip->transferButton()->isEnabled());
        QCOMPARE(shownPicture(view), styleOne);
        const QRgb greyed = QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText).rgb();
        QVERIFY2(paintedIn(ink(styles), greyed), qPrintable(QColor(ink(styles)).name()));
        QVERIFY2(paintedIn(ink(strip->transferButton()), greyed),
                 qPrintable(QColor(ink(strip->transferButton())).name()));

        QTRY_COMPARE_WITH_TIMEOUT(notes, 1, 120000);
        QVERIFY(menuMoves.isEmpty());
        QCOMPARE(styles->currentIndex(), 0);
        QCOMPARE(styles->currentText(), QStringLiteral("Bright"));
        QVERIFY(styles->isEnabled());
        QVERIFY(strip->transferButton()->isEnabled());
        const QString installed = KeycapPack::skinFolder(KeycapPack::keycapFolder(),
                                                         QStringLiteral("Bright.kxCapPack"));
        QCOMPARE(shownPicture(view), picture(installed + QStringLiteral("/0.png")));
        // The keypad left the slot for the write and came back to it with the pack's pictures.
        QTRY_COMPARE_WITH_TIMEOUT(keypadTold(*pads.first(), before),
                                  (QStringList{"key-cap style 2", "pictures", "key-cap style 1"}), 30000);
    }
};

KX_TEST(TestKeycapStyles)
#include "tst_keycapstyles.moc"
