/*
 * Checks how device input is decided, with no widget or device involved: routeFor picks a route by
 * model, and decide turns one event and a list of cells into a list of operations. Most cases are
 * table rows in a compact text form. Helpers build the event and cells from a row, and render
 * turns the resulting operations back into text for comparison. The code is resolved first, since
 * "k" depends on it, then the expected text, and the cells last, since cells named in that text
 * are added to the list. Other tests cover log texts, the reach of settings and which cells are
 * read.
 */
#include "kxtestenv.h"

#include "canvas/canvasinputroutes.h"
#include "devicemodel/inputmodels.h"
#include "devicemodel/utilities_keylayout.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace CanvasInput;

// The decisions of the device input: one table of events per device family and the operations
// they give. Cells are named by their location; the cell list holds locations 1..n in order
// unless the row says otherwise.
//
// Cell column tokens: "n=N" list length, "rev" reversed order, "-L" no cell at L, "L=empty" no
// action, "L=knob" a knob cell, "L=plugin" a plugin's action, "L=<uuid>" that action,
// "L=routine<mode>" a routine multi-action.
// L may be a number, "k" (the location the event code maps to) or "gC,R" (grid position).
// Code column: a number, or "=L" for the first code the model's key map sends to location L.
// Expected: operations joined by "|": key:L (key log line), log:text, look1/look0, send, update,
// press (complete), down, up, knob (complete knob press), hold (held knob press), dial, inc, dec
// (each "@L"), prevProfile, defProfile, nextProfile, prevPage, nextPage, page:N, mode:N,
// screenOff:N, cellPrev@L, cellNext@L, display:N, os:N, strip:N, scroll:X, recordX:X,
// itemDown:X, itemUp:X.
// The cells of a list, noting whose facts the dispatch asked for.
class AskedCells : public CellSource
{
public:
    // Keeps a reference, not a copy, so the list must outlive this object; a temporary list would
    // leave it dangling.
    explicit AskedCells(const QList<CellFacts> &cells)
        : cells(cells)
    {
    }
    int count() const override { return int(cells.size()); }
    // Looking up a location is not noted. A dispatch may scan the locations of all cells and still
    // count as having asked for none.
    int location(int index) const override { return cells.at(index).location; }
    CellFacts facts(int index) const override
    {
        asked.insert(index);
        return cells.at(index);
    }
    // Mutable because facts() is const in the interface yet has to record the call. It holds list
    // indexes, not locations, and asking twice for one cell leaves one entry.
    mutable QSet<int> asked;

private:
    const QList<CellFacts> &cells;
};

// `count` keys at the locations 1 to count, each holding an action.
QList<CellFacts> keysWithActions(int count)
{
    QList<CellFacts> cells(count);
    for (int i = 0; i < count; ++i) {
        // Index and location differ by one: the cell at index 0 has location 1.
        cells[i].location = i + 1;
        cells[i].controller = QStringLiteral("Keypad");
        // Both UUIDs are set alike and hasAction beside them, so the cell counts as filled
        // whichever of the three a route looks at.
        cells[i].actionUUID = cells[i].recordUUID = QStringLiteral("a.b");
        cells[i].hasAction = true;
    }
    return cells;
}

class TestCanvasInputRoutes : public QObject
{
    Q_OBJECT

private:
    // Turns a location token into a number for this model: "16" is taken as it stands, "k" is
    // where the model maps the event code, and "g3,2" is looked up as a grid position. Text that
    // is none of these gives 0.
    static int resolveLocation(const QString &model, int code, QString token)
    {
        if (token == QLatin1String("k"))
            return Utilities::mapToSoftwareLocation(model, code);
        if (token.startsWith(QLatin1Char('g'))) {
            // For "g3,2" the letter is cut off and "3,2" splits into 3 and 2. The comma is
            // required, since the second part is read without a check.
            const QStringList parts = token.mid(1).split(QLatin1Char(','));
            return Utilities::getLocationByCoordinates(model, parts.at(0).toInt(), parts.at(1).toInt());
        }
        return token.toInt();
    }

    // A plain number such as "53" is used directly. "=17" searches for a code that the model maps
    // to location 17, so a row can name a key without knowing its hardware code.
    static int resolveCode(const QString &model, const QString &code)
    {
        if (!code.startsWith(QLatin1Char('=')))
            return code.toInt();
        const int wanted = code.mid(1).toInt();
        // Codes are tried upwards, so the lowest one wins when several map to the same location.
        for (int c = 0; c < 256; ++c) {
            if (Utilities::mapToSoftwareLocation(model, c) == wanted)
                return c;
        }
        // No code leads to that location; the decisions test turns this into a failure with its
        // own message.
        return -1;
    }

    // The expected text with every location token replaced by its number.
    static QString resolveExpected(const QString &model, int code, QString expected)
    {
        // A token counts only straight after "@" or "key:", so the k in "look1" or "knob" stays.
        // If code 3 maps to location 7, "key:k|look1@k" becomes "key:7|look1@7". Plain numbers do
        // not match and pass through unchanged.
        static const QRegularExpression token(QStringLiteral("(@|key:)(k|g\\d+,\\d+)"));
        QString out;
        qsizetype last = 0;
        auto it = token.globalMatch(expected);
        while (it.hasNext()) {
            const auto m = it.next();
            out += expected.mid(last, m.capturedStart() - last);
            // The prefix was part of the match, so it is put back before the number.
            out += m.captured(1) + QString::number(resolveLocation(model, code, m.captured(2)));
            last = m.capturedEnd();
        }
        // Adds what follows the last token. Without any token, last is still 0 and the text comes
        // back whole.
        return out + expected.mid(last);
    }

    // Builds the list in a fixed order: length, extra locations, default facts, then the remaining
    // tokens from left to right. The expected text must already be resolved, because only "@"
    // followed by digits is recognised here.
    static QList<CellFacts> buildCells(const QString &model, int code, const QString &cellTokens,
                                       const QString &expected)
    {
        int count = 40;
        const QStringList tokens = cellTokens.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The length is read in a pass of its own, since it must be known before any cell exists.
        // That makes the place of "n=" among the tokens irrelevant.
        for (const QString &t : tokens) {
            if (t.startsWith(QLatin1String("n=")))
                count = t.mid(2).toInt();
        }
        QList<int> locations;
        for (int i = 1; i <= count; ++i)
            locations << i;
        // Grid and key-map locations beyond the list are added so that every named cell exists.
        static const QRegularExpression named(QStringLiteral("@(\\d+)"));
        auto it = named.globalMatch(expected);
        while (it.hasNext()) {
            const int location = it.next().captured(1).toInt();
            // Extra cells go to the end of the list and are added once. Locations from 1 to n keep
            // their place, which matters to routes that go by list position.
            if (!locations.contains(location))
                locations << location;
        }

        QList<CellFacts> cells;
        for (int location : std::as_const(locations)) {
            CellFacts f;
            f.location = location;
            // Knob positions start out as "Keypad" cells too. Rows still expect knob operations on
            // them, so those routes find the cell by location and not by its controller.
            f.controller = QStringLiteral("Keypad");
            f.actionUUID = f.recordUUID = QStringLiteral("com.example.act");
            f.hasAction = true;
            cells << f;
        }
        for (const QString &t : tokens) {
            if (t == QLatin1String("rev")) {
                // Reversing separates list position from location: with n=20 the 17th cell then
                // has location 4, and with n=12 the third has location 10.
                std::reverse(cells.begin(), cells.end());
            } else if (t.startsWith(QLatin1Char('-'))) {
                // Only the leading minus is cut off, so "-k" and "-g3,2" are resolved just like
                // the tokens without it.
                const int location = resolveLocation(model, code, t.mid(1));
                // Removes every cell with that location. If none has it, the list stays as it is
                // and the token has no effect.
                cells.erase(std::remove_if(cells.begin(), cells.end(),
                                           [&](const CellFacts &f) { return f.location == location; }),
                            cells.end());
            } else if (t.contains(QLatin1Char('=')) && !t.startsWith(QLatin1String("n="))) {
                const int location = resolveLocation(model, code, t.section(QLatin1Char('='), 0, 0));
                // Takes everything after the first equals sign, so "k=routine0" gives "k" and
                // "routine0".
                const QString what = t.section(QLatin1Char('='), 1);
                for (CellFacts &f : cells) {
                    if (f.location != location)
                        continue;
                    if (what == QLatin1String("empty")) {
                        f.actionUUID.clear();
                        f.recordUUID.clear();
                        // An empty cell stays in the list and keeps its location; that differs
                        // from "-L", where no cell is found at all.
                        f.hasAction = false;
                    } else if (what == QLatin1String("knob")) {
                        f.controller = QStringLiteral("Knob");
                    } else if (what == QLatin1String("plugin")) {
                        // Only the flag changes; the UUID stays the default one, so such a row
                        // shows the effect of the flag alone.
                        f.pluginAction = true;
                    } else if (what.startsWith(QLatin1String("routine"))) {
                        f.actionUUID = f.recordUUID = QStringLiteral("com.brenwick.kexora.multiactions.routine");
                        // The word "routine" has seven letters, so the rest is the cycle mode:
                        // "routine1" gives 1, and the bare word gives 0.
                        f.cycleMode = what.mid(7).toInt();
                    } else {
                        // Reached when no keyword matched. The text becomes the action's UUID and
                        // hasAction stays true from the defaults.
                        f.actionUUID = f.recordUUID = what;
                    }
                }
            }
        }
        return cells;
    }

    // Translates operations into the notation of the table. Cells are held as list indexes in an
    // operation but written as locations, so this needs the very list that was given to decide.
    static QString render(const QList<Op> &ops, const QList<CellFacts> &cells)
    {
        // Reduces a key line to its number, so the rows need not spell out UUID and event value;
        // the full wording is checked in keyLogLine.
        static const QRegularExpression keyLine(QStringLiteral("^按键(-?\\d+)被触发"));
        QStringList out;
        for (const Op &op : ops) {
            // A negative index means the operation has no cell, and nothing is appended to its
            // name.
            const QString at = op.cell >= 0 ? QStringLiteral("@%1").arg(cells.at(op.cell).location) : QString();
            const QString n = QString::number(op.arg);
            // There is no default branch: an OpKind without a case here would leave no trace in
            // the text, so a new kind needs its own line.
            switch (op.kind) {
            case OpKind::Log: {
                const auto m = keyLine.match(op.text);
                out << (m.hasMatch() ? QStringLiteral("key:") + m.captured(1) : QStringLiteral("log:") + op.text);
                break;
            }
            case OpKind::PressedLook: out << QStringLiteral("look") + n + at; break;
            case OpKind::SendPixmap: out << QStringLiteral("send") + at; break;
            case OpKind::UpdatePixmap: out << QStringLiteral("update") + at; break;
            case OpKind::CompletePress: out << QStringLiteral("press") + at; break;
            case OpKind::KeyDown: out << QStringLiteral("down") + at; break;
            case OpKind::KeyUp: out << QStringLiteral("up") + at; break;
            // One kind covers two meanings: a nonzero arg is a knob being held down, zero a
            // complete knob press.
            case OpKind::KnobPress: out << (op.arg ? QStringLiteral("hold") : QStringLiteral("knob")) + at; break;
            // Only an arg of exactly 1 reads as a turn up; any other value is written as "dec".
            case OpKind::KnobTurn: out << (op.arg == 1 ? QStringLiteral("inc") : QStringLiteral("dec")) + at; break;
            case OpKind::DialUp: out << QStringLiteral("dial") + at; break;
            case OpKind::PreviousProfile: out << QStringLiteral("prevProfile"); break;
            case OpKind::DefaultProfile: out << QStringLiteral("defProfile"); break;
            case OpKind::NextProfile: out << QStringLiteral("nextProfile"); break;
            case OpKind::PreviousPage: out << QStringLiteral("prevPage"); break;
            case OpKind::NextPage: out << QStringLiteral("nextPage"); break;
            case OpKind::GotoPage: out << QStringLiteral("page:") + n; break;
            case OpKind::ChangeMode: out << QStringLiteral("mode:") + n; break;
            case OpKind::RestartScreenOff: out << QStringLiteral("screenOff:") + n; break;
            case OpKind::CellPreviousPage: out << QStringLiteral("cellPrev") + at; break;
            case OpKind::CellNextPage: out << QStringLiteral("cellNext") + at; break;
            case OpKind::ChangeDisplayMode: out << QStringLiteral("display:") + n; break;
            case OpKind::OsComboIndex: out << QStringLiteral("os:") + n; break;
            case OpKind::SetStripMode: out << QStringLiteral("strip:") + n; break;
            case OpKind::StripScroll: out << QStringLiteral("scroll:") + n; break;
            case OpKind::StripRecordX: out << QStringLiteral("recordX:") + n; break;
            case OpKind::StripItemDown: out << QStringLiteral("itemDown:") + n; break;
            case OpKind::StripItemUp: out << QStringLiteral("itemUp:") + n; break;
            }
        }
        // No operations give an empty text, which is what rows with an empty expectation compare
        // against.
        return out.join(QLatin1Char('|'));
    }

    // Passes the values on in the order in which decisions_data adds its columns; the two must
    // change together.
    static void row(const char *name, const QString &model, const QString &code, int value, const QString &flags,
                    const QString &cells, const QString &expected)
    {
        QTest::newRow(name) << model << code << value << flags << cells << expected;
    }

private slots:
    void routeTable_data()
    {
        QTest::addColumn<QString>("model");
        // The route is kept as an int, so the enum needs no registration as a test data type.
        QTest::addColumn<int>("route");
        auto r = [](const char *model, Route route) { QTest::newRow(model) << QString::fromUtf8(model) << int(route); };
        r("Xustor338V3", Route::KeyMap);
        r("Bajem90Mini", Route::KeyMap);
        r("ZETOLBajem90", Route::KeyMap); // family 10 by its origin type
        r("Feflev961", Route::Feflev961);
        r("Kexora[Xustor338S]", Route::OneShotLocation);
        r("Kvasal-Krezek7", Route::OneShotKrezek7);
        r("Kvasal-Krezek7 ", Route::Krezek7); // the trailing blank counts
        r("Yiflan8Pro", Route::Krezek7);
        r("Kvasal-Zatrek77", Route::Zatrek77);
        r("Zatrek77Pro", Route::TouchStrip); // family 8 by its origin type
        r("Drijom_52", Route::Drijom52);
        r("Vubril-233", Route::Vubril233);
        r("Vubril233", Route::OneShotKrezek7);
        r("Kvasal-Vralo88", Route::Vralo88);
        r("Jalsu64", Route::Nuvram142);
        r("Kvasal-Mequal71", Route::Mequal71);
        r("kvasal-mequal71", Route::Tonfov62); // letter case counts
        r("Kepov373", Route::Tonfov62);
        r("Kexora[Tonfov62D]", Route::Tonfov62);
    }
    void routeTable()
    {
        QFETCH(QString, model);
        QFETCH(int, route);
        QCOMPARE(int(routeFor(model)), route);
    }

    // Fixes the exact wording. Only value 1 ends in "Down", while 0 and 2 both end in "UP"; an
    // empty UUID leaves the quotes empty. englishLogLine has to recognise this form, and the
    // canvas tests count lines by these endings.
    void keyLogLine()
    {
        QCOMPARE(CanvasInput::keyLogLine(3, QStringLiteral("a.b"), 1),
                 QStringLiteral("按键3被触发，UUID是'a.b' ， keyEvent = '1' 1--Down"));
        QCOMPARE(CanvasInput::keyLogLine(16, QString(), 0),
                 QStringLiteral("按键16被触发，UUID是'' ， keyEvent = '0' 0--UP"));
        QCOMPARE(CanvasInput::keyLogLine(16, QStringLiteral("x"), 2),
                 QStringLiteral("按键16被触发，UUID是'x' ， keyEvent = '2' 2--UP"));
    }

    // Readers of the English interface get the input lines in English.
    void englishLogLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("english");
        // The input comes from keyLogLine itself, so a change to its wording that the translation
        // does not follow fails here.
        QTest::newRow("key") << CanvasInput::keyLogLine(3, QStringLiteral("a.b"), 1)
                             << "Key 3 pressed, action 'a.b', keyEvent = '1' 1--Down";
        QTest::newRow("function key") << QStringLiteral("功能键2松开") << "Function key 2 up";
        QTest::newRow("hardware code") << QStringLiteral("0x1a按键按下") << "Key 0x1a down";
        QTest::newRow("numbered knob") << QStringLiteral("J5旋钮被按下") << "Knob J5 pressed";
        QTest::newRow("knob without number") << QStringLiteral("旋钮按下") << "Knob pressed";
        QTest::newRow("knob turned") << QStringLiteral("0x90旋钮逆时针旋转") << "Knob 0x90 turned anticlockwise";
        QTest::newRow("knob held") << QStringLiteral("1旋钮 down") << "Knob 1 down";
        QTest::newRow("strip under knob") << QStringLiteral("2旋钮对应触摸屏按下") << "Touch strip pressed at knob 2";
        QTest::newRow("swipe") << QStringLiteral("触摸屏左划") << "Touch strip swiped left";
        // A line without a known pattern comes back unchanged.
        QTest::newRow("unknown line kept") << QStringLiteral("onPageChanged") << "onPageChanged";
    }
    void englishLogLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, english);
        QCOMPARE(CanvasInput::englishLogLine(line), english);
    }

    // The input reads a setting for the events whose meaning it changes only: for every other
    // event the setting either way gives the same operations.
    void settingsMatterOnlyWhereTheyAreRead_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("Bajem90 buttons") << "Bajem90Mini";
        QTest::newRow("strip without held knobs") << "Kvasal-Zatrek77";
        QTest::newRow("strip with held knobs") << "Zatrek77Pro";
    }
    void settingsMatterOnlyWhereTheyAreRead()
    {
        QFETCH(QString, model);
        const QList<CellFacts> cells = keysWithActions(40);
        // Goes through all 256 codes with three values each, 768 events per model, so no code that
        // quietly depends on a setting is missed.
        for (int code = 0; code < 256; ++code) {
            for (int value : {0, 1, 2}) {
                Event plain;
                plain.modelKey = model;
                plain.code = code;
                plain.value = value;
                // Slide and click are on for both events, so swipes and taps reach their branches;
                // the two events differ in the other settings alone.
                plain.touchSlide = plain.touchClick = true;
                Event flipped = plain;
                // When the code does read the setting it is left alone, so for such an event the
                // comparison holds trivially. The check bites where the predicate says a setting
                // does not matter.
                if (!isBajem90Button(model, code, value))
                    flipped.bajem90Toggle = true;
                if (!readsStripSettings(code)) {
                    flipped.stripMode = true;
                    flipped.slideSwitchMode = 1;
                }
                QCOMPARE(render(decide(flipped, cells), cells), render(decide(plain, cells), cells));
            }
        }
    }

    void everyKnobLineHasAnEnglishReading()
    {
        // The first range holds Chinese characters, the second full-width forms such as the comma
        // used in the key line, so a half-translated line is caught too.
        const QRegularExpression chinese(QStringLiteral("[\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
        // The tables are visited through pointers, because a braced list of the tables themselves
        // would hold a copy of each.
        for (const QList<InputModels::Knob> *knobs :
             {&InputModels::feflev961Knobs(), &InputModels::krezek7Knobs(), &InputModels::drijom52Knobs(),
              &InputModels::vralo88Knobs(), &InputModels::stripKnobs()}) {
            for (const InputModels::Knob &knob : *knobs) {
                for (const char16_t *line : {knob.pressLog, knob.decreaseLog, knob.increaseLog}) {
                    QString text = QString::fromUtf16(line);
                    // Lines with a place marker get a sample state before translation; lines
                    // without one are not changed by this.
                    text.replace(QStringLiteral("%1"), QStringLiteral("down"));
                    const QString english = CanvasInput::englishLogLine(text);
                    // A line the translation does not know comes back in Chinese and fails here,
                    // so each new entry in these knob tables needs an English reading.
                    QVERIFY2(!english.contains(chinese), qPrintable(english));
                }
            }
        }
    }

    void decisions_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QString>("expected");

        const QString x3 = QStringLiteral("Xustor338V3");
        // Gives the pressed cell the page-turning action, whatever location the code maps to.
        const QString next = QStringLiteral("k=com.brenwick.kexora.page.next");

        // Key-map route: press and release in order A, navigation on release.
        row("keymap press", x3, "3", 1, "", "", "key:k|look1@k|down@k|send@k");
        row("keymap release", x3, "3", 0, "", "", "key:k|look0@k|send@k|up@k");
        // Value 2 stands for press and release in one event: a single complete press, with no
        // pressed look before or after.
        row("keymap value 2 is a whole press", x3, "3", 2, "", "", "key:k|press@k");
        row("keymap no cell", x3, "3", 1, "", "-k", "");
        row("page.next press shows the look only", x3, "3", 1, "", next, "key:k|look1@k|send@k");
        // The action's key-down comes with the release, after the normal look is sent, and no
        // key-up follows. A routine with cycle mode 0 behaves the same, while mode 1 follows the
        // ordinary pair.
        row("page.next release turns the page", x3, "3", 0, "", next, "key:k|look0@k|send@k|down@k");
        row("routine cycle 0 runs on release", x3, "3", 1, "", "k=routine0", "key:k|look1@k|send@k");
        row("routine cycle 0 release", x3, "3", 0, "", "k=routine0", "key:k|look0@k|send@k|down@k");
        row("routine cycle 1 runs on press", x3, "3", 1, "", "k=routine1", "key:k|look1@k|down@k|send@k");
        row("routine cycle 1 release", x3, "3", 0, "", "k=routine1", "key:k|look0@k|send@k|up@k");
        // These models still take the key-map route, but each of their events counts as a complete
        // press, the release included.
        row("single-event model press", "Kexora[Xustor338]", "3", 1, "", "", "key:k|press@k");
        row("single-event model release", "Kexora[Xustor338]", "3", 0, "", "", "key:k|press@k");

        // Bajem90 side buttons, with and without the toggle switch.
        row("Bajem90 36 pressed", "Bajem90", "36", 1, "", "-k", "prevPage");
        row("Bajem90 36 pressed, then its key", "Bajem90", "36", 1, "", "", "prevPage|key:k|look1@k|down@k|send@k");
        row("Bajem90 36 released", "Bajem90", "36", 0, "", "-k", "");
        row("Bajem90 33", "Bajem90", "33", 1, "", "-k", "prevProfile");
        row("Bajem90 34", "Bajem90", "34", 1, "", "-k", "defProfile");
        row("Bajem90 35", "Bajem90", "35", 1, "", "-k", "nextProfile");
        row("Bajem90 37 first page", "Bajem90", "37", 1, "", "-k", "page:1");
        row("Bajem90 38", "Bajem90", "38", 2, "", "-k", "nextPage");
        row("Bajem90 39 no command", "Bajem90", "39", 1, "", "-k", "");
        // The toggle trades page commands for profile commands: 33 changes from previous profile
        // to previous page, 36 the other way round, and 38 from next page to next profile. Code
        // 39, silent without the toggle, becomes previous page.
        row("Bajem90 toggled 33", "Bajem90", "33", 1, "toggle", "-k", "prevPage");
        row("Bajem90 toggled 34", "Bajem90", "34", 1, "toggle", "-k", "page:1");
        row("Bajem90 toggled 36", "Bajem90", "36", 1, "toggle", "-k", "prevProfile");
        row("Bajem90 toggled 38", "Bajem90", "38", 1, "toggle", "-k", "nextProfile");
        row("Bajem90 toggled 39", "Bajem90", "39", 1, "toggle", "-k", "prevPage");
        row("family 10 by origin", "ZETOLBajem90", "34", 1, "", "-k", "defProfile");
        row("not Bajem90: no buttons", x3, "36", 1, "", "-k", "");

        // Kvegev534 extra keys.
        row("Kvegev534 key 2 with action", "Kvegev534V3", "=17", 1, "", "", "key:17|log:功能键2按下|down@17");
        row("Kvegev534 key 2 empty", "Kvegev534V3", "=17", 1, "", "17=empty", "key:17|defProfile");
        row("Kvegev534 key 1 empty", "Kvegev534V3", "=16", 1, "", "16=empty", "key:16|prevProfile");
        row("Kvegev534 key 3 empty", "Kvegev534V3", "=18", 1, "", "18=empty", "key:18|nextProfile");
        row("Kvegev534 key 2 released", "Kvegev534V3", "=17", 0, "", "17=empty", "key:17|log:功能键2松开|up@17");
        row("Kvegev534 key 2 value 2", "Kvegev534V3", "=17", 2, "", "", "key:17");
        // The key-down goes to the 17th cell of the list, whatever its location.
        row("Kvegev534 list position", "Kvegev534V3", "=17", 1, "", "n=20 rev", "key:17|log:功能键2按下|down@4");

        // One-shot location route.
        row("one-shot press", "Kexora[Xustor338S]", "5", 1, "", "", "key:5|press@5");
        row("one-shot release", "Kexora[Xustor338S]", "5", 0, "", "", "key:5|press@5");
        // This action alone adds a redraw and a send after the press; the plain action in the rows
        // above ends with the press.
        row("one-shot action trigger", "Kexora[Xustor338S]", "5", 1, "",
            "5=com.brenwick.kexora.multiactions.ActionTrigger", "key:5|press@5|update@5|send@5");
        row("one-shot no cell", "Kexora[Xustor338S]", "5", 1, "", "-5", "");
        row("Vubril-233", "Vubril-233", "4", 0, "", "", "key:4|press@4");
        // The two rows mark the border on this route: 15 is handled and 16 is dropped, although a
        // cell with location 16 is in the list.
        row("Nuvram142 15", "Jalsu64", "15", 1, "", "", "key:15|press@15");
        row("Nuvram142 16 dropped", "Jalsu64", "16", 1, "", "", "");

        // Tonfov62 route: older and newer firmware, screen keyboards.
        const QString t62 = QStringLiteral("Kexora[Tonfov62D]");
        // With older firmware, press and release each run the complete press and send the picture
        // again. The code is used as a list position: code 3 in a reversed list of 12 reaches the
        // third cell, location 10.
        row("Tonfov62 older key", t62, "3", 1, "", "", "key:3|press@3|update@3|send@3");
        row("Tonfov62 older key release", t62, "3", 0, "", "", "key:3|press@3|update@3|send@3");
        row("Tonfov62 older list position", t62, "3", 1, "", "n=12 rev", "key:3|press@10|update@10|send@10");
        row("Tonfov62 older mode", t62, "50", 1, "", "", "mode:50");
        row("Tonfov62 older 52", t62, "52", 1, "", "", "");
        // With newer firmware the press only shows the look and the action runs on the release.
        // Value 2 restores the look without running anything, and an empty key leaves just its
        // line.
        row("Tonfov62 newer press", t62, "3", 1, "fw", "", "key:3|look1@3|send@3");
        row("Tonfov62 newer value 2", t62, "3", 2, "fw", "", "key:3|look0@3|send@3");
        row("Tonfov62 newer release", t62, "3", 0, "fw", "", "key:3|look0@3|press@3|update@3|send@3");
        row("Tonfov62 newer empty key", t62, "3", 0, "fw", "3=empty", "key:3");
        row("Tonfov62 newer 13", t62, "13", 1, "fw", "", "");
        // Changing the mode also restarts the screen-off timing with 1. The paging codes below
        // pass 0 and act through the first cell.
        row("Tonfov62 newer mode", t62, "49", 1, "fw", "", "mode:49|screenOff:1");
        row("Tonfov62 newer previous page", t62, "51", 0, "fw", "", "screenOff:0|cellPrev@1");
        row("Tonfov62 newer next page", t62, "52", 1, "fw", "", "screenOff:0|cellNext@1");
        // This model yields nothing without the newer flag. With it, 51 is a mode change and 52
        // does nothing, whereas on the model above both are paging codes.
        row("Vipel107Pro older dropped", "Vipel107Pro", "3", 1, "", "", "");
        row("Vipel107Pro older mode dropped", "Vipel107Pro", "49", 1, "", "", "");
        row("Vipel107Pro newer mode 51", "Vipel107Pro", "51", 1, "fw", "", "mode:51|screenOff:1");
        row("Vipel107Pro newer 52", "Vipel107Pro", "52", 1, "fw", "", "");
        // The firmware flag is set here and makes no difference: the result is that of the older
        // keys.
        row("Vifek590 always older", "Vifek590", "3", 1, "fw", "", "key:3|press@3|update@3|send@3");
        row("FovkerLikye12 older", "FovkerLikye12", "51", 1, "", "", "mode:51");
        // Screen keyboards follow the newer pattern with no flag set, so for them it does not
        // depend on the firmware entry.
        row("screen keyboard page", "Kepov373", "51", 1, "", "", "screenOff:0|cellPrev@1");
        row("screen keyboard key", "Kepov373", "12", 1, "", "", "key:12|look1@12|send@12");
        row("screen keyboard 13", "Kepov373", "13", 1, "", "", "");
        row("unknown model", "NoSuchModel", "3", 1, "fw", "", "");

        // Feflev961 route.
        const QString f961 = QStringLiteral("Feflev961");
        // Holding and letting go are separate operations here, and value 2 leaves only the line.
        // Knob numbers do not follow locations: knobs 1, 2 and 3 sit at 18, 16 and 17.
        row("Feflev961 knob 2 down", f961, "53", 1, "", "", "log:2旋钮 down|hold@16");
        row("Feflev961 knob 2 up", f961, "53", 0, "", "", "log:2旋钮 up|dial@16");
        row("Feflev961 knob 2 value 2", f961, "53", 2, "", "", "log:2旋钮 up");
        // The line is written before the cell is looked for, so a missing knob cell still leaves
        // its trace in the log.
        row("Feflev961 knob missing", f961, "53", 1, "", "-16", "log:2旋钮 down");
        row("Feflev961 knob 1 up turn", f961, "161", 1, "", "", "log:1旋钮加|inc@18");
        row("Feflev961 knob 3 down turn", f961, "144", 1, "", "", "log:3旋钮减|dec@17");
        row("Feflev961 key", f961, "=5", 1, "", "", "key:5|look1@5|down@5|send@5");

        // One-shot Krezek7 route.
        row("Kvasal-Krezek7 48 press", "Kvasal-Krezek7", "48", 1, "", "", "log:0x30按键被触发|press@8");
        row("Kvasal-Krezek7 48 release", "Kvasal-Krezek7", "48", 0, "", "", "log:0x30按键被触发|press@8");
        row("Maqua67 48 press", "Maqua67", "48", 1, "", "", "defProfile");
        row("Maqua67 48 release", "Maqua67", "48", 0, "", "", "defProfile");
        row("Maqua67 37", "Maqua67", "37", 1, "", "", "prevProfile");
        row("one-shot knob press", "Maqua67", "53", 0, "", "", "log:0x35旋钮被按下|knob@7");
        row("one-shot knob turn", "Maqua67", "81", 1, "", "", "log:0x51旋钮顺时针旋转|inc@7");
        row("one-shot knob 3 turn", "Maqua67", "96", 1, "", "", "log:0x60旋钮逆时针旋转|dec@9");
        row("one-shot Krezek7 key", "Maqua67", "3", 0, "", "", "key:3|press@3");

        // Krezek7 route.
        const QString k7 = QStringLiteral("Kvasal-Krezek7 ");
        // Code 37 means different things within one route: here a knob press and then a profile
        // change on release, on the next model a key-down and key-up pair. Other models act on the
        // release alone.
        row("Yiflan8Pro 37 pressed", "Yiflan8Pro", "37", 1, "", "", "knob@7");
        row("Yiflan8Pro 37 released", "Yiflan8Pro", "37", 0, "", "", "prevProfile");
        row("Krezek7 button pressed", k7, "37", 1, "", "", "log:0x25按键按下|down@7");
        row("Krezek7 button released", k7, "37", 0, "", "", "log:0x25按键松开|up@7");
        row("Krezek7 button value 2", k7, "37", 2, "", "", "");
        row("Krezek7 other model pressed", "VRIHODIALV25", "49", 1, "", "", "");
        row("Krezek7 other model released", "VRIHODIALV25", "49", 0, "", "", "nextProfile");
        // Code and value must fit together: 87 with 73 or 77 with 65. Code 87 with value 1 is no
        // layout report, and without a layout box there is nothing to set.
        row("layout Windows", "Yiflan8Pro", "87", 73, "combo", "", "os:0");
        row("layout Mac", "Yiflan8Pro", "77", 65, "combo", "", "os:1");
        row("layout without box", "Yiflan8Pro", "87", 73, "", "", "");
        row("87 pressed is no layout", "Yiflan8Pro", "87", 1, "combo", "", "");
        // The knob acts on the press, after the pressed look; the release only takes the look
        // back, under the same log text.
        row("Krezek7 knob pressed", k7, "51", 1, "", "", "log:0x33旋钮被按下|look1@8|knob@8");
        row("Krezek7 knob released", k7, "51", 0, "", "", "log:0x33旋钮被按下|look0@8");
        row("Krezek7 knob value 2", k7, "51", 2, "", "", "");
        row("Krezek7 knob turn", k7, "145", 1, "", "", "log:0x91旋钮顺时针旋转|inc@8");
        // Here the picture is sent before the key-down, the reverse of the key-map route.
        row("Krezek7 key order B", k7, "3", 1, "", "", "key:3|look1@3|send@3|down@3");
        // A plugin hears its key-down before the pressed picture is drawn; its release is as any.
        row("Krezek7 plugin key pressed", k7, "3", 1, "", "3=plugin", "key:3|look1@3|down@3|send@3");
        row("Krezek7 plugin key released", k7, "3", 0, "", "3=plugin", "key:3|look0@3|send@3|up@3");
        row("Fujum583 key", "Fujum583", "3", 1, "", "", "key:3|press@3");

        // Drijom_52 and Vralo88 routes.
        row("Drijom_52 knob 4 up", "Drijom_52", "113", 1, "", "", "log:4旋钮加|inc@g1,2");
        row("Drijom_52 knob 2 press", "Drijom_52", "53", 0, "", "", "log:2旋钮被按下|knob@g3,2");
        row("Drijom_52 knob missing", "Drijom_52", "53", 1, "", "-g3,2", "log:2旋钮被按下");
        row("Drijom_52 key", "Drijom_52", "=2", 1, "", "", "key:2|look1@2|send@2|down@2");
        row("Drijom_52 plugin key", "Drijom_52", "=2", 1, "", "2=plugin", "key:2|look1@2|down@2|send@2");
        // A cell whose controller is not "Keypad" gets a complete press and no pressed look, here
        // even on the release.
        row("Drijom_52 non-key cell", "Drijom_52", "=2", 0, "", "2=knob", "key:2|press@2");
        row("Vralo88 knob J7", "Kvasal-Vralo88", "50", 1, "", "", "log:J7旋钮被按下|knob@g5,2");
        row("Vralo88 knob J8 down", "Kvasal-Vralo88", "80", 1, "", "", "log:J8旋钮减|dec@g0,0");
        // Location 22 is an exception on this route: both its events are complete presses, while
        // the other keys keep the press and release pair.
        row("Vralo88 location 22 press", "Kvasal-Vralo88", "=22", 1, "", "", "key:22|press@22");
        row("Vralo88 location 22 release", "Kvasal-Vralo88", "=22", 0, "", "", "key:22|press@22");
        row("Vralo88 other key", "Kvasal-Vralo88", "=3", 0, "", "", "key:3|look0@3|send@3|up@3");

        // Mequal71 route.
        const QString m71 = QStringLiteral("Kvasal-Mequal71");
        // Codes 30 and 31 stand for locations 16 and 17, while 12 stands for itself.
        row("Mequal71 30 pressed", m71, "30", 1, "", "", "key:16|look1@16|send@16|down@16");
        row("Mequal71 31 released", m71, "31", 0, "", "", "key:17|look0@17|send@17|up@17");
        row("Mequal71 12 without cell", m71, "12", 1, "", "-12", "");
        row("Mequal71 40", m71, "40", 1, "", "", "");
        // The press shows the look and the release runs the knob, after the picture has been
        // restored. Value 2 restores the picture but does not run it.
        row("Mequal71 knob pressed", m71, "35", 1, "", "", "log:旋钮按下|look1@18|send@18");
        row("Mequal71 knob value 2", m71, "35", 2, "", "", "log:旋钮按下|look0@18|send@18");
        row("Mequal71 knob released", m71, "35", 0, "", "", "log:旋钮按下|look0@18|send@18|knob@18");
        row("Mequal71 knob turn", m71, "50", 1, "", "", "log:旋钮减|dec@18");
        // The operation carries the code, 187, and not the value 255.
        row("Mequal71 display mode", m71, "187", 255, "", "", "display:187");

        // Strip routes.
        const QString pro = QStringLiteral("Zatrek77Pro");
        const QString z77 = QStringLiteral("Kvasal-Zatrek77");
        // The two strip models differ in how a knob is pressed: this one separates holding from
        // letting go, the other gives a complete knob press for each event.
        row("strip knob held press", pro, "55", 1, "", "", "log:1旋钮被按下|hold@g0,2");
        row("strip knob held release", pro, "55", 0, "", "", "log:1旋钮被按下|dial@g0,2");
        row("Zatrek77 knob press", z77, "55", 1, "", "", "log:1旋钮被按下|knob@g0,2");
        row("Zatrek77 knob release", z77, "55", 0, "", "", "log:1旋钮被按下|knob@g0,2");
        row("strip knob turn", pro, "112", 1, "", "", "log:4旋钮减|dec@g3,2");
        row("strip knob turn in strip mode", pro, "81", 1, "strip", "", "log:2旋钮加|inc@g1,2");
        // A tap needs the click setting on and strip mode off; the next two rows take away one of
        // these each.
        row("tap with click", pro, "65", 1, "", "", "log:2旋钮对应触摸屏按下|knob@g1,2");
        row("tap without click", pro, "65", 1, "noclick", "", "");
        row("tap in strip mode", z77, "65", 1, "strip", "", "");
        // For strip events the value is the position of the finger, and it is passed on unchanged
        // as the operation's argument.
        row("strip item down", pro, "152", 300, "strip", "", "itemDown:300");
        row("strip item up", pro, "153", 300, "strip", "", "itemUp:300");
        row("strip touch", pro, "151", 300, "strip", "", "recordX:300");
        row("strip drag", pro, "121", 300, "strip", "", "scroll:300");
        // Outside strip mode code 121 is looked up as an ordinary key, so its cell is removed to
        // get an empty result.
        row("strip drag off strip mode", pro, "121", 300, "", "-k", "");
        row("strip 120 in strip mode", pro, "120", 1, "strip", "", "");
        // The slide setting chooses what a swipe changes: profiles by default, pages with mode 1.
        // Switching slides off or being in strip mode stops it, while an event value of 0 still
        // counts.
        row("swipe left, profile", pro, "56", 1, "", "", "log:触摸屏左划|prevProfile");
        row("swipe left, page", pro, "56", 1, "slide1", "", "log:触摸屏左划|prevPage");
        row("swipe right, page", z77, "57", 1, "slide1", "", "log:触摸屏右划|nextPage");
        row("swipe right, profile", z77, "57", 0, "", "", "log:触摸屏右划|nextProfile");
        row("swipe without slide", pro, "56", 1, "noslide", "", "");
        row("swipe in strip mode", pro, "56", 1, "strip slide1", "", "");
        row("strip mode on", pro, "178", 1, "", "", "strip:1");
        row("strip mode off", z77, "177", 1, "strip", "", "strip:0");
        row("strip key", pro, "=2", 1, "strip", "", "key:2|look1@2|send@2|down@2");
        row("strip non-key cell", z77, "=2", 1, "", "2=knob", "key:2|press@2");

        // The locked screen stops every route; only what the device reports of itself is kept.
        row("locked keymap", x3, "3", 1, "locked", "", "");
        row("locked keymap release", x3, "3", 0, "locked", "", "");
        row("locked Bajem90 button", "Bajem90", "33", 1, "locked", "", "");
        row("locked Feflev961 knob", f961, "53", 1, "locked", "", "");
        row("locked Feflev961 turn", f961, "161", 1, "locked", "", "");
        row("locked one-shot", "Kexora[Xustor338S]", "5", 1, "locked", "", "");
        row("locked one-shot Krezek7", "Maqua67", "48", 1, "locked", "", "");
        row("locked Krezek7", k7, "37", 1, "locked", "", "");
        row("locked Krezek7 layout", "Yiflan8Pro", "87", 73, "locked combo", "", "os:0");
        row("locked Zatrek77", z77, "55", 1, "locked", "", "");
        row("locked strip item", pro, "152", 300, "locked strip", "", "");
        row("locked strip mode", pro, "178", 1, "locked", "", "");
        row("locked swipe", pro, "56", 1, "locked", "", "");
        row("locked Drijom_52", "Drijom_52", "113", 1, "locked", "", "");
        row("locked Vubril-233", "Vubril-233", "4", 1, "locked", "", "");
        row("locked Vralo88", "Kvasal-Vralo88", "=22", 1, "locked", "", "");
        row("locked Nuvram142", "Jalsu64", "15", 1, "locked", "", "");
        row("locked Mequal71 knob", m71, "35", 0, "locked", "", "");
        row("locked Mequal71 display mode", m71, "187", 255, "locked", "", "display:187");
        row("locked Tonfov62 older key", t62, "3", 0, "locked", "", "");
        row("locked Tonfov62 page", t62, "52", 1, "locked fw", "", "");
        // Unlocked, the same event gives "mode:49|screenOff:1". Under the lock the reported mode
        // is kept and the screen-off restart is dropped.
        row("locked Tonfov62 mode", t62, "49", 1, "locked fw", "", "mode:49");
    }
    void decisions()
    {
        QFETCH(QString, model);
        QFETCH(QString, code);
        QFETCH(int, value);
        QFETCH(QString, flags);
        QFETCH(QString, cells);
        QFETCH(QString, expected);

        Event e;
        e.modelKey = model;
        // Must come before the expected text and the cells, since both resolve "k" through this
        // code.
        e.code = resolveCode(model, code);
        QVERIFY2(e.code >= 0, "no code maps to that location");
        e.value = value;
        const QStringList f = flags.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The flags were split into words and are compared whole, so "slide1", "noslide" and
        // "strip" cannot be mistaken for one another.
        e.screenLocked = f.contains(QLatin1String("locked"));
        e.newerFirmware = f.contains(QLatin1String("fw"));
        e.bajem90Toggle = f.contains(QLatin1String("toggle"));
        e.stripMode = f.contains(QLatin1String("strip"));
        e.slideSwitchMode = f.contains(QLatin1String("slide1")) ? 1 : 0;
        // Slide and click are on unless a flag switches them off; the other flags switch something
        // on.
        e.touchSlide = !f.contains(QLatin1String("noslide"));
        e.touchClick = !f.contains(QLatin1String("noclick"));
        e.hasOsComboBox = f.contains(QLatin1String("combo"));

        const QString want = resolveExpected(model, e.code, expected);
        // A location the model does not have resolves to -1. Stopping here names the mistake in
        // the row, where the comparison below would only show a confusing difference.
        QVERIFY2(!want.contains(QLatin1String("@-1")), "a named cell has no location on this model");
        const QList<CellFacts> facts = buildCells(model, e.code, cells, want);
        const QList<Op> ops = decide(e, facts);
        QCOMPARE(render(ops, facts), want);

        // With nobody reading the log the same steps come, without their lines.
        QList<Op> withoutLines;
        for (const Op &op : ops) {
            if (op.kind != OpKind::Log)
                withoutLines.append(op);
        }
        // The same event is decided again without a log reader. Operations are compared directly
        // this time, so differences that render leaves out would show as well.
        e.logWanted = false;
        const AskedCells source(facts);
        QCOMPARE(decide(e, source), withoutLines);
    }

    void onlyThePressedKeyIsAsked_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("logWanted");
        QTest::newRow("press, log read") << 1 << true;
        QTest::newRow("release, log read") << 0 << true;
        QTest::newRow("press, nobody reads") << 1 << false;
    }

    void onlyThePressedKeyIsAsked()
    {
        QFETCH(int, value);
        QFETCH(bool, logWanted);
        // A keypad of fifteen keys: one press reads the facts of the pressed key only.
        const QList<CellFacts> cells = keysWithActions(15);
        Event e;
        e.modelKey = QStringLiteral("Xustor338V3");
        e.code = 3;
        e.value = value;
        e.logWanted = logWanted;
        const AskedCells source(cells);
        const QList<Op> ops = decide(e, source);
        QVERIFY(!ops.isEmpty());
        // The last operation is the picture on a press and the key-up on a release. Both carry the
        // cell, so its index can be read there once the list is known not to be empty.
        const int pressed = ops.constLast().cell;
        QVERIFY(pressed >= 0);
        // Exactly one index out of fifteen: finding the cell may use locations, but the facts of
        // the other keys must not be fetched.
        QCOMPARE(source.asked, QSet<int>{pressed});
        const bool lined = std::any_of(ops.begin(), ops.end(), [](const Op &op) { return op.kind == OpKind::Log; });
        QCOMPARE(lined, logWanted);
    }

    // What takesKeyEventsWhole says of a model is what its route does with a key's events: a
    // whole press for each event and no pressed look, or the look on the press.
    void wholeKeyEventsMatchTheRoutes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("whole");
        for (const char *model : {"Kexora[Xustor338S]", "Kvasal-Krezek7", "Vubril233", "Vubril-233", "Jalsu64",
                                  "Kvasal-Krezek7E", "Fujum583"})
            QTest::newRow(model) << QString::fromUtf8(model) << true;
        for (const char *model : {"Xustor338V3", "Bajem90E", "Yiflan8Pro", "Kvasal-Krezek7 ", "Kvasal-Zatrek77",
                                  "Golval80EV25", "Zatrek77Pro", "Kvasal-Mequal71", "Feflev961"})
            QTest::newRow(model) << QString::fromUtf8(model) << false;
    }
    void wholeKeyEventsMatchTheRoutes()
    {
        QFETCH(QString, model);
        QFETCH(bool, whole);
        QCOMPARE(InputModels::takesKeyEventsWhole(model), whole);
        // Every key of the model holds an action; the event is the first key's.
        const QList<CellFacts> cells = keysWithActions(40);
        Event e;
        e.modelKey = model;
        e.code = resolveCode(model, QStringLiteral("=1"));
        // A model whose key map has no code for location 1 is tried with code 1 itself.
        if (e.code < 0)
            e.code = 1;
        for (int value : {1, 0}) {
            e.value = value;
            const QList<Op> ops = decide(e, cells);
            const auto has = [&ops](OpKind kind) {
                return std::any_of(ops.begin(), ops.end(), [kind](const Op &op) { return op.kind == kind; });
            };
            // Both events are checked: a model that takes events whole completes a press on each,
            // while the others show a look on each, pressed or normal, and complete none.
            QCOMPARE(has(OpKind::CompletePress), whole);
            QCOMPARE(has(OpKind::PressedLook), !whole);
        }
    }

    void twoCellsWithOneLocation()
    {
        // Only the first cell in list order with the location receives the event.
        QList<CellFacts> cells(3);
        // The cells at index 1 and 2 share location 5; the one at index 0 differs, so simply
        // taking the first cell of the list would fail too.
        cells[0].location = 7;
        cells[1].location = 5;
        cells[2].location = 5;
        for (CellFacts &c : cells)
            c.controller = QStringLiteral("Keypad");
        Event e;
        e.modelKey = QStringLiteral("Kexora[Xustor338S]");
        e.code = 5;
        e.value = 1;
        const QList<Op> ops = decide(e, cells);
        // One key line and one press. A second press for the cell at index 2 would make it three.
        QCOMPARE(ops.size(), 2);
        QCOMPARE(ops.at(1).kind, OpKind::CompletePress);
        QCOMPARE(ops.at(1).cell, 1);
    }
};

KX_TEST(TestCanvasInputRoutes)
#include "tst_canvasinputroutes.moc"
