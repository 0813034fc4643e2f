/*
 * Checks the contact button from two independent sides. One test saves the encoder's picture as a
 * PNG and has an outside program read it, and is skipped where that program is missing. The other
 * sends enter and leave events straight to the button, so the real mouse pointer plays no part.
 */
#include "kxtestenv.h"

#include "app/kxwechatbutton.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The contact button's QR code, read back by a decoder that is not ours (zbarimg).
class TestWeChatButton : public QObject
{
    Q_OBJECT
private slots:
    void qrCodeDecodesToTheText()
    {
        const QString zbar = QStandardPaths::findExecutable("zbarimg");
        if (zbar.isEmpty())
            QSKIP("zbarimg (zbar-tools) is not installed");
        QTemporaryDir dir;
        const QString text = QStringLiteral("https://example.invalid/contact?name=Kexora Support &lang=zh");
        const QImage code = KXWeChatQRCode::encode(text, 100);
        QVERIFY(code.width() >= 100);
        QCOMPARE(code.width(), code.height());
        QVERIFY(code.save(dir.path() + "/code.png"));
        QProcess decoder;
        decoder.start(zbar, {"--raw", "-q", dir.path() + "/code.png"});
        QVERIFY(decoder.waitForFinished(30000));
        // The decoder ends its output with a line break, which trimmed() removes.
        QCOMPARE(QString::fromUtf8(decoder.readAllStandardOutput()).trimmed(), text);
    }

    void popupShowsAboveTheButtonWhileHovered()
    {
        QWidget top;
        top.resize(400, 300);
        // Two levels lie between button and window, so the popup's parent must be the outermost
        // widget, not just the button's parent.
        auto *middle = new QWidget(&top);
        middle->setGeometry(0, 0, 400, 300);
        auto *row = new QWidget(middle);
        row->setGeometry(20, 200, 300, 50);
        auto *button = new KXWeChatButton(row, ":/images/missing-background.png", "weixin://contact/kexora", "WeChat");
        button->setGeometry(150, 10, 24, 24);
        top.show();
        KXWeChatQRCode *popup = button->popup();
        QCOMPARE(popup->parentWidget(), &top);
        QVERIFY(popup->isHidden());
        // A missing background still shows the code and the caption.
        QVERIFY(!popup->pictureLabel().pixmap().isNull());
        QCOMPARE(popup->captionLabel().text(), QString("WeChat"));

        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(button, &enter);
        QVERIFY(popup->isVisible());
        // In coordinates of top, the button's right edge is 20 + 150 + 24 = 194 and its upper edge
        // 200 + 10 = 210; middle sits at 0, 0 and adds nothing. Less 120 across and 144 + 2 down,
        // that gives (74, 64).
        QCOMPARE(popup->pos(), QPoint(20 + 150 + 24 - 120, 200 + 10 - 144 - 2));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        QVERIFY(popup->isHidden());
    }
};

KX_TEST(TestWeChatButton)
#include "tst_wechatbutton.moc"
