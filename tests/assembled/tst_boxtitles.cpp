// The window's own questions under a real window manager (openbox): runs under xvfb, on a private display of its own.
#include "assembledwindow.h"

#include "common/uiprompts.h"
#include "edition/kxcoreconfiguration.h"
#include "kxwindowmanager.h"
#include "profileui/draggablebutton.h"
#include "profileui/kxpages.h"
#include "x11testwindow.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The strokes of a window's title bar as the window manager drew them: per row, the pixels
// that stand out from the row's own background (the bar is shaded from top to bottom, evenly
// across).
struct TitleBar
{
    QList<QList<bool>> ink;

    static TitleBar of(unsigned long window)
    {
        const QRect frame = X11TestWindow::frameGeometry(window);
        const QRect client = X11TestWindow::geometry(window);
        const QImage bar = X11TestWindow::screen().copy(
            QRect(frame.left(), frame.top(), frame.width(), client.top() - frame.top()));
        TitleBar strokes;
        for (int y = 0; y < bar.height(); ++y) {
            QHash<int, int> counts;
            for (int x = 0; x < bar.width(); ++x)
                ++counts[qGray(bar.pixel(x, y))];
            int background = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                if (it.value() > counts.value(background))
                    background = it.key();
            }
            QList<bool> row;
            for (int x = 0; x < bar.width(); ++x)
                row << (qAbs(qGray(bar.pixel(x, y)) - background) > 80);
            strokes.ink << row;
        }
        return strokes;
    }

    // The columns between `from` and `to` that hold strokes, as one block of columns.
    TitleBar block(int from, int to) const
    {
        int first = -1;
        int last = -1;
        for (const QList<bool> &row : ink) {
            for (int x = qMax(0, from); x < qMin(int(row.size()), to); ++x) {
                if (row.at(x)) {
                    first = first < 0 ? x : qMin(first, x);
                    last = qMax(last, x);
                }
            }
        }
        TitleBar part;
        for (const QList<bool> &row : ink)
            part.ink << (first < 0 ? QList<bool>() : row.mid(first, last - first + 1));
        return part;
    }

    int width() const { return ink.isEmpty() ? 0 : int(ink.first().size()); }

    // Whether these strokes stand somewhere in `other`, row for row.
    bool standsIn(const TitleBar &other) const
    {
        if (width() == 0 || ink.size() != other.ink.size())
            return false;
        for (int offset = 0; offset + width() <= other.width(); ++offset) {
            bool same = true;
            for (int y = 0; same && y < ink.size(); ++y)
                same = other.ink.at(y).mid(offset, width()) == ink.at(y);
            if (same)
                return true;
        }
        return false;
    }
};

// Runs `act` on the first modal dialog once it runs (it runs inside the call that opens it).
void whenDialogRuns(std::function<void(QDialog *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

} // namespace

// A question the window asks in a box of its own is wide enough for the window manager to show
// its whole title.
class TestBoxTitles : public QObject
{
    Q_OBJECT

    std::unique_ptr<KXTest::WindowManager> manager;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        manager = std::make_unique<KXTest::WindowManager>();
        QVERIFY2(manager->start(), qPrintable(manager->output()));
    }
    void cleanupTestCase() { manager.reset(); }

    // "Delete page" on the page bar's menu asks; the user reads the title and closes the box
    // with its button, Escape or the title bar's close, and the page stays.
    void theDeletePageQuestionShowsItsWholeTitle_data()
    {
        QTest::addColumn<QString>("closedBy");
        QTest::newRow("its Cancel button") << "cancel";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("the title bar's close") << "close";
    }
    void theDeletePageQuestionShowsItsWholeTitle()
    {
        QFETCH(QString, closedBy);
        Assembled::prepare();
        Assembled::addKeypads(QStringLiteral("Xamon49E:TITLE001"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("TITLE001"));
        QVERIFY(view);
        Assembled::dismissUsageQuestion();
        QVERIFY(KXTest::waitForExposed(window.get()));
        auto *pages = qobject_cast<KXPages *>(view->getPageBar());
        QTRY_VERIFY(pages && pages->pageButtons().size() == 2);

        // The page's menu opens; the user chooses to delete the page.
        const QString deleteEntry = LanguageUtilities::instance()->getTranslation(QStringLiteral("PageDelete"),
                                                                                  QString());
        auto *menuWatch = new QTimer(this);
        menuWatch->setInterval(10);
        connect(menuWatch, &QTimer::timeout, this, [menuWatch, deleteEntry] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QAction *entry = menu ? UiPrompts::findEntry(menu, deleteEntry) : nullptr;
            if (!entry || !menu->isVisible())
                return;
            menuWatch->stop();
            menuWatch->deleteLater();
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
        });
        menuWatch->start();

        bool asked = false;
        QString title;
        QString why;
        bool whole = false;
        whenDialogRuns([&](QDialog *box) {
            asked = true;
            title = box->windowTitle();
            const unsigned long id = box->winId();
            // Framed by the manager, in front (an active bar is drawn in other colours) and drawn.
            const bool framed = KXTest::waitFor([&] {
                return box->windowHandle()->isExposed() && box->isActiveWindow()
                       && X11TestWindow::frameGeometry(id).top() < X11TestWindow::geometry(id).top();
            });
            // The bar as the manager has drawn it, its title in the middle half, once it no
            // longer changes: a busy manager draws the frame first and its title a moment later.
            const auto drawnBar = [&] {
                TitleBar drawn;
                KXTest::waitFor([&] {
                    const TitleBar now = TitleBar::of(id);
                    const bool settled = !drawn.ink.isEmpty() && now.ink == drawn.ink
                                         && now.block(now.width() / 4, now.width() * 3 / 4).width() > 0;
                    drawn = now;
                    return settled;
                });
                return drawn;
            };
            const TitleBar shown = drawnBar();
            // The same title on the box made far wider: all of it shows there, clear of the
            // window's icon and buttons, in the middle of the bar.
            const QSize size = X11TestWindow::geometry(id).size();
            X11TestWindow::resize(id, size + QSize(800, 0));
            KXTest::waitFor([&] { return X11TestWindow::geometry(id).width() == size.width() + 800; });
            const TitleBar wide = drawnBar();
            const TitleBar words = wide.block(wide.width() / 4, wide.width() * 3 / 4);
            whole = framed && words.width() > 0 && words.standsIn(shown);
            why = QStringLiteral("the title \"%1\" is %2 columns wide; the box is %3 wide")
                      .arg(title)
                      .arg(words.width())
                      .arg(size.width());
            box->resize(size);
            if (closedBy == QLatin1String("cancel"))
                QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("cancel")), Qt::LeftButton);
            else if (closedBy == QLatin1String("escape"))
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
            else
                X11TestWindow::askToClose(id);
        });

        DraggableButton *first = pages->pageButtons().at(0);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, first->rect().center(),
                               first->mapToGlobal(first->rect().center()));
        QApplication::sendEvent(first, &menu);
        QTRY_VERIFY(asked);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(title, KXCoreConfiguration::getSoftwareName());
        QVERIFY2(whole, qPrintable(why));
        // Closed without an answer: the page stays.
        QCOMPARE(pages->pageButtons().size(), 2);
    }
};

KX_TEST(TestBoxTitles)
#include "tst_boxtitles.moc"
