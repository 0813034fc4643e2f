#include "assembledwindow.h"

#include "common/uiprompts.h"
#include "common/utilities_settings.h"
#include "keyboard/kxskintransferwidget.h"
#include "keyboard/yiflan8prokeycapskinwidget.h"
#include "settings/kxsetting.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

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
};

KX_TEST(TestKeycapStyles)
#include "tst_keycapstyles.moc"
