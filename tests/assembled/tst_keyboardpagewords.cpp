// The keyboard's settings page in a Chinese window: runs under xvfb (web engine).
#include "assembledwindow.h"

#include "kxwebpagetest.h"

#include "cefview/qtcefviewwidget.h"
#include "keyboard/yiflan8prowebwidget.h"

#include <QPushButton>

// The keyboard's settings page speaks the interface language: in Chinese its titles, the names
// of its settings, its choices and what it says of a change are Chinese. The offer of help over
// a keyboard that no longer opens may lie over the page, but clear of every one of its controls.
class TestKeyboardPageWords : public QObject
{
    Q_OBJECT

    QCefContext *context = nullptr;
    std::unique_ptr<Assembled::Window> window;
    std::shared_ptr<KXVirtualDevice> pad;
    QPointer<KXDeviceDisplayWidget> view;
    QPointer<Yiflan8proWebWidget> page;
    QPointer<QtCefViewWidget> web;

    QVariant run(const QString &code) const { return KXWebPageTest::evaluate(web, code); }
    QString text(const QString &selector) const
    {
        return run(QStringLiteral("document.querySelector('%1').textContent").arg(selector)).toString();
    }

private slots:
    // The window hands the web engine back when it closes: one window for the whole run.
    void initTestCase()
    {
        context = KXWebPageTest::startWebEngine();
        Assembled::prepare(QStringLiteral("zh_CN"));
        const QString serial = QStringLiteral("KBW00002");
        pad = Assembled::addKeypads(QStringLiteral("Yiflan8ProUS:") + serial).value(0);
        QVERIFY(pad);
        window = std::make_unique<Assembled::Window>(context);
        (*window)->resize(1200, 800);
        view = window->waitForKeypad(QStringLiteral("Yiflan8ProUS"), serial);
        QVERIFY(view);
        page = view->findChild<Yiflan8proWebWidget *>();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->isVisible(), 10000);
        web = page->findChild<QtCefViewWidget *>();
        QVERIFY(web);
        QTRY_VERIFY_WITH_TIMEOUT(run(QStringLiteral("document.querySelectorAll('#styles .choice').length")).toInt()
                                     == 5,
                                 20000);
    }

    void cleanupTestCase()
    {
        window.reset();
        pad.reset();
        delete context;
    }

    void thePageSpeaksTheInterfaceLanguage()
    {
        QTRY_COMPARE_WITH_TIMEOUT(text(QStringLiteral("h1")), QStringLiteral("键盘设置"), 20000);
        QCOMPARE(run(QStringLiteral("document.title")).toString(), QStringLiteral("键盘设置"));
        QCOMPARE(run(QStringLiteral("document.documentElement.lang")).toString(), QStringLiteral("zh-CN"));
        QCOMPARE(text(QStringLiteral("#lighting-title")), QStringLiteral("灯光"));
        QCOMPARE(text(QStringLiteral("label[for=light-level]")), QStringLiteral("亮度"));
        QCOMPARE(text(QStringLiteral("#keys-title")), QStringLiteral("键帽样式"));
        QCOMPARE(run(QStringLiteral("document.getElementById('light-mode').options[7].textContent")).toString(),
                 QStringLiteral("灯效 8"));
        QCOMPARE(text(QStringLiteral("#styles .choice[data-value=\"3\"]")), QStringLiteral("样式 3"));
        QCOMPARE(text(QStringLiteral("#status")), QStringLiteral("就绪"));
        // A change is told in the same words.
        run(QStringLiteral("var s = document.getElementById('light-level'); s.value = 4; "
                           "s.dispatchEvent(new Event('change'));"));
        QTRY_COMPARE_WITH_TIMEOUT(text(QStringLiteral("#status")), QStringLiteral("亮度：4"), 10000);
    }

    void theHelpKeepsClearOfThePageControls()
    {
        // The keyboard worked; plugged in again it cannot be opened.
        pad->setOpenFails(true);
        QVERIFY(Assembled::control({{"cmd", "unplug"}, {"serial", pad->serialNumber()}}));
        QVERIFY(Assembled::control({{"cmd", "replug"}, {"serial", pad->serialNumber()}}));
        QPushButton *help = Assembled::connectionHelp(*window);
        QVERIFY(help);
        QCOMPARE(help->parentWidget(), view.data());
        QVERIFY(page->isVisible());
        QVERIFY(KXTest::settle());

        // Every control of the page, where the page lays it out now, in the view. The page tells
        // where its controls lie after it has laid them out again, and the help moves then: on a
        // slow machine that comes after the replug has settled, so the test waits for it.
        QVariantList boxes;
        QStringList covered;
        const auto lookAtControls = [&] {
            boxes = run(QStringLiteral(
                            "Array.prototype.map.call(document.querySelectorAll('input, select, button, output'), "
                            "function (e) { var b = e.getBoundingClientRect(); "
                            "return [b.left, b.top, b.width, b.height]; })"))
                        .toList();
            const QRect shownPage(web->mapTo(view, QPoint(0, 0)), web->size());
            covered.clear();
            for (const QVariant &box : std::as_const(boxes)) {
                const QVariantList at = box.toList();
                if (at.size() != 4) {
                    covered << QStringLiteral("a control without a box");
                    continue;
                }
                const QRect control = QRect(web->mapTo(view,
                                                       QPoint(int(at.at(0).toDouble()), int(at.at(1).toDouble()))),
                                            QSize(int(at.at(2).toDouble()) + 1, int(at.at(3).toDouble()) + 1))
                                          .intersected(shownPage);
                if (control.intersects(help->geometry()))
                    covered << QStringLiteral("%1,%2 %3 x %4")
                                   .arg(control.x())
                                   .arg(control.y())
                                   .arg(control.width())
                                   .arg(control.height());
            }
            return !boxes.isEmpty() && covered.isEmpty();
        };
        KXTest::waitFor(lookAtControls);
        QVERIFY(!boxes.isEmpty());
        QVERIFY2(covered.isEmpty(), qPrintable(QStringLiteral("the help at %1,%2 %3 x %4 covers\n")
                                                   .arg(help->x())
                                                   .arg(help->y())
                                                   .arg(help->width())
                                                   .arg(help->height())
                                               + covered.join(QLatin1Char('\n'))));
        // All of it shows, tall enough for its words.
        QCOMPARE(help->visibleRegion().boundingRect(), help->rect());
        QVERIFY(help->height() >= help->fontMetrics().height() + 12);
    }
};

KX_TEST(TestKeyboardPageWords)
#include "tst_keyboardpagewords.moc"
