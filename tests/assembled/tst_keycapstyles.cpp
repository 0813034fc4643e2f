#include "assembledwindow.h"

#include "common/uiprompts.h"
#include "common/utilities_settings.h"
#include "keyboard/kxskintransferwidget.h"
#include "keyboard/yiflan8prokeycapskinwidget.h"
#include "settings/kxsetting.h"

#include <QComboBox>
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

    // The image records of a style transfer: a "LOG" header, then the picture.
    static QList<QByteArray> headers(const KXVirtualDevice &pad)
    {
        QList<QByteArray> found;
        for (const KXVirtualLogEntry &entry : pad.log()) {
            if (entry.record.data.size() == 1024 && entry.record.data.mid(5, 3) == "LOG")
                found << entry.record.data.left(16);
        }
        return found;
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
        QCOMPARE(names, (QStringList{"style1", "style2", "style3", "style4", "style5"}));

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
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("dustuvMequal71E"), QStringLiteral("STY00002"));
        QVERIFY(view);
        // The keypad is switched to its digit key caps.
        QVERIFY(Assembled::control({{"cmd", "key"}, {"serial", "STY00002"}, {"code", 204}, {"value", 255}}));
        QTRY_COMPARE_WITH_TIMEOUT(view->getDisplayMode(), 204, 30000);
        auto *strip = view->findChild<KXSKinTransferWidget *>();
        QVERIFY(strip);
        QTRY_VERIFY_WITH_TIMEOUT(strip->isVisible(), 30000);
        QComboBox *slots_ = strip->slotComboBox();
        QStringList names;
        for (int i = 0; i < slots_->count(); ++i)
            names << slots_->itemText(i);
        QCOMPARE(names, (QStringList{"Style_1", "Style_2", "Style_3", "Style_4", "Style_5"}));
        choose(slots_, 1);
        // The choice arrives behind the key pictures of the connection, which may still be
        // coming: it is looked for among all records, not as the last one.
        const auto received = [&pads](const QByteArray &data) {
            for (const KXVirtualLogEntry &entry : pads.first()->log()) {
                if (entry.record.data == data)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(received(QByteArray("M_V\x02", 4)), 30000);
        // What follows is the transfer's alone.
        pads.first()->clearLog();

        // "Reload" sends the thirty digit caps of style 2 again, each after its header.
        UiPrompts::setResponder([](const UiPrompts::Request &) { return UiPrompts::Answer::press(QMessageBox::Yes); });
        QTest::mouseClick(strip->transferButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(headers(*pads.first()).size(), 30, 120000);
        const QList<QByteArray> sent = headers(*pads.first());
        for (int i = 0; i < sent.size(); ++i) {
            QCOMPARE(quint8(sent.at(i).at(12)), quint8(0xFF));          // the digit caps
            QCOMPARE(int(sent.at(i).at(13)), 2);                        // into slot 2
            QCOMPARE(int(sent.at(i).at(14)), i >= 15 ? 1 : 0);          // second row from the 16th
            QCOMPARE(int(sent.at(i).at(15)), i % 15 + 1);               // key number
        }
        // Afterwards the keypad shows the style again.
        QTRY_VERIFY_WITH_TIMEOUT(!pads.first()->log().isEmpty()
                                     && pads.first()->log().last().record.data == QByteArray("M_V\x02", 4),
                                 60000);
    }
};

KX_TEST(TestKeycapStyles)
#include "tst_keycapstyles.moc"
