#include "kxtestenv.h"

#include "kxlibrary/kxkeytranslation.h"
#include "kxlibrary/simulatedmouseevent.h"
#include "system/kxpulseaudio.h"

#include <QTest>

#include <X11/Xlib.h>

// The tables between stored key codes and this desktop's keys, buttons and sound answers.

namespace {

QString keysymName(quint32 keysym)
{
    const char *name = keysym ? XKeysymToString(KeySym(keysym)) : nullptr;
    return name ? QString::fromLatin1(name) : QString();
}

quint32 keysymNamed(const char *name)
{
    return quint32(XStringToKeysym(name));
}

} // namespace

class TestKeyTranslation : public QObject
{
    Q_OBJECT

private slots:
    void storedCodeToKeysym_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("keysym");
        const struct
        {
            const char *row;
            int code;
            const char *keysym;
        } rows[] = {
            {"A", 0, "a"},
            {"Z", 6, "z"},
            {"K", 40, "k"},
            {"1", 18, "1"},
            {"0", 29, "0"},
            {"=", 24, "equal"},
            {"`", 50, "grave"},
            {"Return", 36, "Return"},
            {"Tab", 48, "Tab"},
            {"Space", 49, "space"},
            {"Delete is backspace", 51, "BackSpace"},
            {"forward delete", 117, "Delete"},
            {"Esc", 53, "Escape"},
            {"Command types Control", 55, "Control_L"},
            {"R-Command types right Control", 54, "Control_R"},
            {"Control", 59, "Control_L"},
            {"R-Control", 62, "Control_R"},
            {"Option types Alt", 58, "Alt_L"},
            {"R-Option", 61, "Alt_R"},
            {"Shift", 56, "Shift_L"},
            {"R-Shift", 60, "Shift_R"},
            {"Caps Lock", 57, "Caps_Lock"},
            {"F1", 122, "F1"},
            {"F5", 96, "F5"},
            {"F12", 111, "F12"},
            {"F20", 90, "F20"},
            {"Num 7", 89, "KP_7"},
            {"Num Enter", 76, "KP_Enter"},
            {"Num *", 67, "KP_Multiply"},
            {"Help sits where Insert is", 114, "Insert"},
            {"PageUp", 116, "Prior"},
            {"PageDown", 121, "Next"},
            {"Left", 123, "Left"},
            {"Up", 126, "Up"},
            {"mute", 173, "XF86AudioMute"},
            {"volume down", 174, "XF86AudioLowerVolume"},
            {"volume up", 175, "XF86AudioRaiseVolume"},
            {"next", 176, "XF86AudioNext"},
            {"previous", 177, "XF86AudioPrev"},
            {"stop", 178, "XF86AudioStop"},
            {"play/pause", 179, "XF86AudioPlay"},
            {"Fn has no key", 63, ""},
            {"gap in the codes", 52, ""},
            {"code 255", 255, ""},
        };
        for (const auto &row : rows)
            QTest::newRow(row.row) << row.code << QString::fromLatin1(row.keysym);
    }

    void storedCodeToKeysym()
    {
        QFETCH(int, code);
        QFETCH(QString, keysym);
        QCOMPARE(keysymName(KXKeyTranslation::keysymForMacKey(quint16(code))), keysym);
    }

    // The way back, for capturing hotkeys.
    void keysymToStoredCode_data()
    {
        QTest::addColumn<QString>("keysym");
        QTest::addColumn<int>("code");
        const struct
        {
            const char *keysym;
            int code;
        } rows[] = {
            {"a", 0},
            {"A", 0},
            {"k", 40},
            {"1", 18},
            {"Return", 36},
            {"Control_L", 59},
            {"Control_R", 62},
            {"Alt_L", 58},
            {"Alt_R", 61},
            {"ISO_Level3_Shift", 61},
            {"Meta_L", 58},
            {"Shift_R", 60},
            {"Caps_Lock", 57},
            {"KP_7", 89},
            {"KP_Enter", 76},
            {"Num_Lock", 71},
            {"Insert", 114},
            {"F13", 105},
            {"XF86AudioRaiseVolume", 72},
            {"XF86AudioMute", 74},
            {"Super_L", -1},
            {"XF86AudioPlay", -1},
            {"exclam", -1},
            {"eacute", -1},
        };
        for (const auto &row : rows)
            QTest::newRow(row.keysym) << QString::fromLatin1(row.keysym) << row.code;
    }

    void keysymToStoredCode()
    {
        QFETCH(QString, keysym);
        QFETCH(int, code);
        QCOMPARE(KXKeyTranslation::macKeyForKeysym(keysymNamed(keysym.toLatin1().constData())), code);
    }

    // Every key typed from a stored code comes back as that code, but Command, which comes back
    // as the Control it types.
    void everyKeyComesBackAsItsCode()
    {
        for (int code = 0; code < 173; ++code) {
            const quint32 keysym = KXKeyTranslation::keysymForMacKey(quint16(code));
            if (keysym == 0 || code == 72 || code == 73 || code == 74)
                continue;
            const int expected = code == 55 ? 59 : code == 54 ? 62 : code;
            QVERIFY2(KXKeyTranslation::macKeyForKeysym(keysym) == expected, qPrintable(QString::number(code)));
        }
        // The named volume keys are the keys the media codes type.
        QCOMPARE(KXKeyTranslation::keysymForMacKey(72), KXKeyTranslation::keysymForMacKey(175));
        QCOMPARE(KXKeyTranslation::macKeyForKeysym(KXKeyTranslation::keysymForMacKey(175)), 72);
    }

    void keyNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keysym");
        const struct
        {
            const char *name;
            const char *keysym;
        } rows[] = {
            {"Ctrl", "Control_L"},
            {"control", "Control_L"},
            {"Command", "Control_L"},
            {"Shift", "Shift_L"},
            {"Alt", "Alt_L"},
            {"Option", "Alt_L"},
            {"Super", "Super_L"},
            {"V", "v"},
            {"v", "v"},
            {"7", "7"},
            {"F5", "F5"},
            {"Return", "Return"},
            {"Enter", "Return"},
            {" Tab ", "Tab"},
            {"", ""},
            {"NoSuchKey", ""},
        };
        for (const auto &row : rows)
            QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromLatin1(row.keysym);
    }

    void keyNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, keysym);
        QCOMPARE(keysymName(KXKeyTranslation::keysymForKeyName(name)), keysym);
    }

    void characters_data()
    {
        QTest::addColumn<uint>("character");
        QTest::addColumn<uint>("keysym");
        QTest::newRow("a") << uint('a') << uint(keysymNamed("a"));
        QTest::newRow("A") << uint('A') << uint(keysymNamed("A"));
        QTest::newRow("space") << uint(' ') << uint(keysymNamed("space"));
        QTest::newRow("~") << uint('~') << uint(keysymNamed("asciitilde"));
        QTest::newRow("e acute: Latin-1") << 0xe9u << uint(keysymNamed("eacute"));
        QTest::newRow("euro: Unicode keysym") << 0x20acu << 0x10020acu;
        QTest::newRow("CJK") << 0x4e2du << 0x1004e2du;
        QTest::newRow("emoji") << 0x1f600u << 0x101f600u;
        QTest::newRow("line break") << uint('\n') << uint(keysymNamed("Return"));
        QTest::newRow("tab") << uint('\t') << uint(keysymNamed("Tab"));
        QTest::newRow("control character") << 0x01u << 0u;
        QTest::newRow("DEL") << 0x7fu << 0u;
    }

    void characters()
    {
        QFETCH(uint, character);
        QFETCH(uint, keysym);
        QCOMPARE(uint(KXKeyTranslation::keysymForCharacter(char32_t(character))), keysym);
    }

    // Keys of our own windows whose event carries no keysym (Qt's offscreen platform).
    void qtKeys_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<QString>("keysym");
        QTest::newRow("K") << int(Qt::Key_K) << "k";
        QTest::newRow("5") << int(Qt::Key_5) << "5";
        QTest::newRow("Control") << int(Qt::Key_Control) << "Control_L";
        QTest::newRow("Alt") << int(Qt::Key_Alt) << "Alt_L";
        QTest::newRow("F11") << int(Qt::Key_F11) << "F11";
        QTest::newRow("Escape") << int(Qt::Key_Escape) << "Escape";
        QTest::newRow("Return") << int(Qt::Key_Return) << "Return";
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << "Next";
        QTest::newRow("unknown") << int(Qt::Key_LaunchMail) << "";
    }

    void qtKeys()
    {
        QFETCH(int, qtKey);
        QFETCH(QString, keysym);
        QCOMPARE(keysymName(KXKeyTranslation::keysymForQtKey(qtKey)), keysym);
    }

    void mediaKeys_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("playerctl");
        QTest::newRow("mute: sound server") << 173 << "";
        QTest::newRow("volume down: sound server") << 174 << "";
        QTest::newRow("volume up: sound server") << 175 << "";
        QTest::newRow("next") << 176 << "next";
        QTest::newRow("previous") << 177 << "previous";
        QTest::newRow("stop") << 178 << "stop";
        QTest::newRow("play/pause") << 179 << "play-pause";
        QTest::newRow("not a media key") << 172 << "";
    }

    void mediaKeys()
    {
        QFETCH(int, code);
        QFETCH(QString, playerctl);
        const KXKeyTranslation::MediaKey key = KXKeyTranslation::mediaKeyOf(quint16(code));
        QCOMPARE(KXKeyTranslation::playerctlCommand(key), playerctl);
        QCOMPARE(KXKeyTranslation::mediaKeysym(key),
                 code == 172 ? 0u : KXKeyTranslation::keysymForMacKey(quint16(code)));
    }

    void mouseButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("xButton");
        QTest::newRow("left") << 0 << 1;
        QTest::newRow("right") << 1 << 3;
        QTest::newRow("vertical wheel: middle") << 2 << 2;
        QTest::newRow("horizontal wheel: middle") << 3 << 2;
        QTest::newRow("side 1: back") << 4 << 8;
        QTest::newRow("side 2: forward") << 5 << 9;
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("6") << 6 << 0;
    }

    void mouseButtons()
    {
        QFETCH(int, button);
        QFETCH(int, xButton);
        QCOMPARE(SimulatedMouseEvent::xButtonFor(button), xButton);
    }

    void wheelSteps_data()
    {
        QTest::addColumn<int>("wheel");
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("xButton");
        QTest::newRow("vertical, up") << 2 << 3 << 4;
        QTest::newRow("vertical, down") << 2 << -1 << 5;
        QTest::newRow("horizontal, left") << 3 << 1 << 6;
        QTest::newRow("horizontal, right") << 3 << -4 << 7;
        QTest::newRow("no amount") << 2 << 0 << 0;
        QTest::newRow("not a wheel") << 0 << 1 << 0;
    }

    void wheelSteps()
    {
        QFETCH(int, wheel);
        QFETCH(int, amount);
        QFETCH(int, xButton);
        QCOMPARE(SimulatedMouseEvent::xWheelButtonFor(wheel, amount), xButton);
    }

    void soundServerAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("volume");
        QTest::newRow("stereo") << QByteArray(
            "Volume: front-left: 19660 /  30% / -31.37 dB,   front-right: 19660 /  30% / -31.37 dB\n        balance 0.00\n")
                                << 30;
        QTest::newRow("channels differ") << QByteArray(
            "Volume: front-left: 26214 /  40% / -23.88 dB,   front-right: 39322 /  60% / -13.31 dB\n        balance 0.33\n")
                                         << 50;
        QTest::newRow("mono") << QByteArray("Volume: mono: 65536 / 100% / 0.00 dB\n") << 100;
        QTest::newRow("above 100") << QByteArray("Volume: mono: 98304 / 150% / 10.57 dB\n") << 150;
        QTest::newRow("no channel") << QByteArray("Volume: \n") << -1;
        QTest::newRow("failure text") << QByteArray("Connection failure: Connection refused\n") << -1;
        QTest::newRow("nothing") << QByteArray() << -1;
    }

    void soundServerAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, volume);
        QCOMPARE(KXPulseAudio::parseVolumePercent(answer), volume);
    }

    void muteAnswers()
    {
        QCOMPARE(KXPulseAudio::parseMute("Mute: yes\n"), 1);
        QCOMPARE(KXPulseAudio::parseMute("Mute: no\n"), 0);
        QCOMPARE(KXPulseAudio::parseMute("Connection failure: Connection refused\n"), -1);
        QCOMPARE(KXPulseAudio::parseMute(""), -1);
    }
};

KX_TEST(TestKeyTranslation)
#include "tst_keytranslation.moc"
