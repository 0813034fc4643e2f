#include "canvas/canvasinputroutes.h"

#include "cell/cellmodelgroups.h"
#include "devicemodel/utilities_keylayout.h"
#include "edition/devicedatasheet.h"

#include <QSet>
#include <QStringList>

#include <utility>

namespace CanvasInput {

namespace {

using Models = QSet<QString>;

bool in(const Models &models, const QString &key)
{
    return models.contains(key);
}

const Models &keyMapModels()
{
    static const Models models{
        QStringLiteral("Kexora[Xustor338]"), QStringLiteral("Gevrot-94"),
        QStringLiteral("Kexora[Xustor338SV3]"), QStringLiteral("YEGEMFadrix681"),
        QStringLiteral("QuoflitBehox29"), QStringLiteral("XogralGrakvot"),
        QStringLiteral("PLEMVETXustor338SV3"), QStringLiteral("Vevod99V3"),
        QStringLiteral("Vroron65_Xustor338SV3"), QStringLiteral("Vroron65E_Xustor338SV3"),
        QStringLiteral("Vroron65R_Xustor338SV3"), QStringLiteral("HEGAVNokviv198V3Device"),
        QStringLiteral("Gelzal807V3Device"), QStringLiteral("JITEM-ONEXustor338SV3"),
        QStringLiteral("ZETOLXustor338SV3"), QStringLiteral("Hurox75V3"),
        QStringLiteral("Vavral471_1V3"), QStringLiteral("Povok53Xustor338sV3"),
        QStringLiteral("Xustor338V3"), QStringLiteral("zikitXustor338V3"),
        QStringLiteral("Bajem90Mini"), QStringLiteral("KrohovXustor338V3"),
        QStringLiteral("Povok53Vision02_Xustor338V3"), QStringLiteral("Brukvo436V3"),
        QStringLiteral("Kvegev534V25"), QStringLiteral("ZETOLKvegev534"),
        QStringLiteral("Kvegev534V25E"), QStringLiteral("Kvegev534V3"), QStringLiteral("Sidvar212"),
        QStringLiteral("Xustor338V3E"), QStringLiteral("ZETOLXustor338V3"),
        QStringLiteral("GukvonXustor338V3"), QStringLiteral("Bajem90"),
        QStringLiteral("QuoflitVahem247"), QStringLiteral("Bajem90E"), QStringLiteral("Kvokve674"),
        QStringLiteral("Vahem247"), QStringLiteral("HEGAV-Xetrom30"),
        QStringLiteral("Kexora[Xustor338V2]"), QStringLiteral("Xustor338V25"),
        QStringLiteral("PedruvQuobraPro"), QStringLiteral("Sorzu9"), QStringLiteral("Vavral471"),
        QStringLiteral("Brukvo-436"), QStringLiteral("Povok53Vision02"),
        QStringLiteral("PrajanZakdol"), QStringLiteral("Fezud317"), QStringLiteral("Fezud317-Pro"),
        QStringLiteral("Fezud317D"), QStringLiteral("Tajen569"),
        QStringLiteral("TRAFLAXXustor338-ARA"), QStringLiteral("TRAFLAXXustor338_O"),
        QStringLiteral("Kexora[Beprav205]")};
    return models;
}

const Models &feflev961Models()
{
    static const Models models{QStringLiteral("Feflev961"), QStringLiteral("Givram562E"),
                               QStringLiteral("ZETOLGivram562")};
    return models;
}

const Models &oneShotLocationModels()
{
    static const Models models{
        QStringLiteral("Kexora[Xustor338S]"), QStringLiteral("Nokviv198"),
        QStringLiteral("Xustor338S-R"), QStringLiteral("Vavral471-1"), QStringLiteral("Trobex-47"),
        QStringLiteral("VRIHO-STREAM"), QStringLiteral("PedruvQuobraProV2"),
        QStringLiteral("Vremol-891"), QStringLiteral("JITEM-ONE"), QStringLiteral("Hurox75"),
        QStringLiteral("Povok53Vision01"), QStringLiteral("TRAFLAXXustor338S-ARA"),
        QStringLiteral("HEGAV-Nokviv198"), QStringLiteral("Xamon49"), QStringLiteral("Xamon49E"),
        QStringLiteral("Xamon49R"), QStringLiteral("Vevod99"), QStringLiteral("Yudon611"),
        QStringLiteral("VUVREK_Mefux324"), QStringLiteral("Kujim_Mefux324")};
    return models;
}

const Models &oneShotKrezek7Models()
{
    static const Models models{
        QStringLiteral("Kvasal-Krezek7"), QStringLiteral("Krezek7-R"), QStringLiteral("Vubril233"),
        QStringLiteral("JITEM-TWO"), QStringLiteral("Kvasal-Krezek7E"), QStringLiteral("Maqua67"),
        QStringLiteral("Maqua67E"), QStringLiteral("Maqua67R"), QStringLiteral("Fijed83Krezek7"),
        QStringLiteral("PedruvQuobraProKB")};
    return models;
}

const Models &krezek7Models()
{
    static const Models models{
        QStringLiteral("Fujum583"), QStringLiteral("Kvasal-Krezek7 "),
        QStringLiteral("QuoflitLojit835"), QStringLiteral("Yiflan8Pro"),
        QStringLiteral("Yiflan8ProUS"), QStringLiteral("Yiflan8ProEU"),
        QStringLiteral("ZETOLYiflan8Pro"), QStringLiteral("Povok53S2"),
        QStringLiteral("Trozol44Krezek7V25"), QStringLiteral("ZETOLKrezek7"),
        QStringLiteral("Grojen5"), QStringLiteral("tabavKrezek7"), QStringLiteral("PLEMVETKrezek7"),
        QStringLiteral("VRIHODIALV25"), QStringLiteral("Fovrom87"),
        QStringLiteral("Kvasal-Krezek7E "), QStringLiteral("Holqui-744"),
        QStringLiteral("Maqua67V25"), QStringLiteral("Maqua67EV25"), QStringLiteral("Maqua67RV25"),
        QStringLiteral("JITEM-TWOV25"), QStringLiteral("Fijed83Krezek7V25")};
    return models;
}

const Models &zatrek77Models()
{
    static const Models models{
        QStringLiteral("Kvasal-Zatrek77"), QStringLiteral("QuoflitJekron66"),
        QStringLiteral("XogralGrakvotG"), QStringLiteral("zikitZatrek77"),
        QStringLiteral("Povok53S3"), QStringLiteral("ZETOLZatrek77"), QStringLiteral("JITEMPRO"),
        QStringLiteral("Zatrek77V25"), QStringLiteral("Golval80EV25"),
        QStringLiteral("Golval80V25"), QStringLiteral("Golval80RV25"),
        QStringLiteral("Makvur36Zatrek77V25"), QStringLiteral("Tazom828Zatrek77V25"),
        QStringLiteral("Trojar254Device"), QStringLiteral("Gahix-268"),
        QStringLiteral("Kvasal-Zatrek77E")};
    return models;
}

const Models &nuvram142Models()
{
    static const Models models{
        QStringLiteral("Kexora[Nuvram142]"), QStringLiteral("kexoraNuvram142"),
        QStringLiteral("TRAFLAXNuvram142_REVOV"), QStringLiteral("Jalsu64"),
        QStringLiteral("Gequa-415"), QStringLiteral("Flajok-81"), QStringLiteral("Plezel513")};
    return models;
}

const Models &mequal71Models()
{
    static const Models models{
        QStringLiteral("Kvasal-Mequal71"), QStringLiteral("Kevov-289"),
        QStringLiteral("dustuvMequal71"), QStringLiteral("Povok53S1"), QStringLiteral("Sokvol92"),
        QStringLiteral("Leldox352"), QStringLiteral("JITEMNEO"),
        QStringLiteral("Hirvil61Mequal71V25"), QStringLiteral("ZETOLMequal71"),
        QStringLiteral("dustuvMequal71E"), QStringLiteral("dustuvMequal71R"),
        QStringLiteral("Kvasal-Mequal71E")};
    return models;
}

// Keypads that send one event per press: each event is a whole press.
const Models &singleEventModels()
{
    static const Models models{QStringLiteral("Kexora[Xustor338]"), QStringLiteral("HEGAV-Xetrom30"),
                               QStringLiteral("Sorzu9"), QStringLiteral("Vavral471"),
                               QStringLiteral("Tajen569"), QStringLiteral("Kexora[Beprav205]")};
    return models;
}

// Krezek7-route models whose codes 37, 48 and 49 are keys (the 7th to 9th cell).
const Models &krezek7ButtonModels()
{
    static const Models models{
        QStringLiteral("Kvasal-Krezek7 "), QStringLiteral("Povok53S2"),
        QStringLiteral("Trozol44Krezek7V25"), QStringLiteral("ZETOLKrezek7"),
        QStringLiteral("Maqua67V25"), QStringLiteral("Maqua67EV25"), QStringLiteral("Maqua67RV25"),
        QStringLiteral("Kvasal-Krezek7E "), QStringLiteral("Kvasal-Krezek7"),
        QStringLiteral("QuoflitLojit835"), QStringLiteral("Kvasal-Krezek7E"),
        QStringLiteral("Grojen5"), QStringLiteral("tabavKrezek7"), QStringLiteral("PLEMVETKrezek7"),
        QStringLiteral("Fovrom87")};
    return models;
}

const Models &yiflan8ProKeyboards()
{
    static const Models models{QStringLiteral("Yiflan8Pro"), QStringLiteral("Yiflan8ProUS"),
                               QStringLiteral("Yiflan8ProEU"), QStringLiteral("ZETOLYiflan8Pro")};
    return models;
}

// Firmware-dependent keypads: the two controller models and the Vipel107 screen family.
const QString kTonfov62D = QStringLiteral("Kexora[Tonfov62D]");
const QString kTonfov62DCH = QStringLiteral("KexoraTonfov62DCHDevice");
const QString kLikye12 = QStringLiteral("FovkerLikye12");

const Models &tonfovAlwaysOlder()
{
    static const Models models{QStringLiteral("Vifek590"), QStringLiteral("Jorlom-74"),
                               QStringLiteral("Kexora[Vikel22D]"), QStringLiteral("Drazuk639")};
    return models;
}

const Models &vipel107Set()
{
    static const Models models{
        kLikye12, QStringLiteral("Vipel107V3"), QStringLiteral("Vipel107V3-E"),
        QStringLiteral("Vipel107Pro"), QStringLiteral("Vipel107Pro-E"), QStringLiteral("Jobram72E"),
        QStringLiteral("DAQUO\u2013Horxek32"), QStringLiteral("GukvonVipel107V3"),
        QStringLiteral("ZETOLVipel107V3")};
    return models;
}

const QString kActionTrigger = QStringLiteral("com.brenwick.kexora.multiactions.ActionTrigger");
const QString kKeypad = QStringLiteral("Keypad");

// One knob: its cell (by location, or by column and row on the model's grid), its codes and
// the log texts of each.
struct Knob
{
    int location;     // -1: by grid position
    int column, row;
    int pressCode, decreaseCode, increaseCode;
    const char16_t *pressLog;
    const char16_t *decreaseLog;
    const char16_t *increaseLog;
};

const QList<Knob> &feflev961Knobs()
{
    static const QList<Knob> knobs{
        {18, 0, 0, 55, 160, 161, u"1旋钮 %1", u"1旋钮减", u"1旋钮加"},
        {16, 0, 0, 53, 80, 81, u"2旋钮 %1", u"2旋钮减", u"2旋钮加"},
        {17, 0, 0, 51, 144, 145, u"3旋钮 %1", u"3旋钮减", u"3旋钮加"},
    };
    return knobs;
}

const QList<Knob> &krezek7Knobs()
{
    static const QList<Knob> knobs{
        {7, 0, 0, 53, 80, 81, u"0x35旋钮被按下", u"0x50旋钮逆时针旋转", u"0x51旋钮顺时针旋转"},
        {8, 0, 0, 51, 144, 145, u"0x33旋钮被按下", u"0x90旋钮逆时针旋转", u"0x91旋钮顺时针旋转"},
        {9, 0, 0, 52, 96, 97, u"0x34旋钮被按下", u"0x60旋钮逆时针旋转", u"J10旋钮顺时针旋转"},
    };
    return knobs;
}

const QList<Knob> &drijom52Knobs()
{
    static const QList<Knob> knobs{
        {-1, 0, 2, 55, 160, 161, u"1旋钮被按下", u"1旋钮减", u"1旋钮加"},
        {-1, 3, 2, 53, 80, 81, u"2旋钮被按下", u"2旋钮减", u"2旋钮加"},
        {-1, 2, 2, 51, 144, 145, u"3旋钮被按下", u"3旋钮减", u"3旋钮加"},
        {-1, 1, 2, 54, 112, 113, u"4旋钮被按下", u"4旋钮减", u"4旋钮加"},
    };
    return knobs;
}

const QList<Knob> &vralo88Knobs()
{
    static const QList<Knob> knobs{
        {-1, 0, 2, 51, 144, 145, u"J5旋钮被按下", u"J5旋钮减", u"J5旋钮加"},
        {-1, 0, 1, 52, 96, 97, u"J6旋钮被按下", u"J6旋钮减", u"J6旋钮加"},
        {-1, 5, 2, 50, 128, 129, u"J7旋钮被按下", u"J7旋钮减", u"J7旋钮加"},
        {-1, 0, 0, 53, 80, 81, u"J8旋钮被按下", u"J8旋钮减", u"J8旋钮加"},
        {-1, 5, 0, 55, 160, 161, u"J9旋钮被按下", u"J9旋钮减", u"J9旋钮加"},
        {-1, 5, 1, 54, 112, 113, u"J10旋钮被按下", u"J10旋钮减", u"J10旋钮加"},
    };
    return knobs;
}

// The four knobs under a strip, left to right, and the tap under each.
const QList<Knob> &stripKnobs()
{
    static const QList<Knob> knobs{
        {-1, 0, 2, 55, 160, 161, u"1旋钮被按下", u"1旋钮减", u"1旋钮加"},
        {-1, 1, 2, 53, 80, 81, u"2旋钮被按下", u"2旋钮减", u"2旋钮加"},
        {-1, 2, 2, 51, 144, 145, u"3旋钮被按下", u"3旋钮减", u"3旋钮加"},
        {-1, 3, 2, 54, 112, 113, u"4旋钮被按下", u"4旋钮减", u"4旋钮加"},
    };
    return knobs;
}

enum class KnobCode { None, Press, Decrease, Increase };

KnobCode knobCode(const Knob &knob, int code)
{
    if (code == knob.pressCode)
        return KnobCode::Press;
    if (code == knob.decreaseCode)
        return KnobCode::Decrease;
    if (code == knob.increaseCode)
        return KnobCode::Increase;
    return KnobCode::None;
}

const Knob *findKnob(const QList<Knob> &knobs, int code, KnobCode *what)
{
    for (const Knob &knob : knobs) {
        const KnobCode found = knobCode(knob, code);
        if (found != KnobCode::None) {
            *what = found;
            return &knob;
        }
    }
    *what = KnobCode::None;
    return nullptr;
}

// Builds the operations of one event.
class Decider
{
public:
    Decider(const Event &event, const QList<CellFacts> &cells) : e(event), cells(cells) {}

    QList<Op> ops;

    int byLocation(int location) const
    {
        for (int i = 0; i < cells.size(); ++i) {
            if (cells.at(i).location == location)
                return i;
        }
        return -1;
    }
    int byGrid(int column, int row) const
    {
        const int location = Utilities::getLocationByCoordinates(e.modelKey, column, row);
        return location < 0 ? -1 : byLocation(location);
    }
    // The n-th cell of the list, counted from 1.
    int byPosition(int n) const { return n >= 1 && n <= cells.size() ? n - 1 : -1; }
    int knobCell(const Knob &knob) const
    {
        return knob.location >= 0 ? byLocation(knob.location) : byGrid(knob.column, knob.row);
    }

    void add(OpKind kind, int cell = -1, int arg = 0) { ops.append(Op{kind, cell, arg, QString()}); }
    void log(const QString &text) { ops.append(Op{OpKind::Log, -1, 0, text}); }
    void keyLog(int number, int cell) { log(keyLogLine(number, cells.at(cell).recordUUID, e.value)); }

    bool navigation(int cell) const
    {
        return isNavigationAction(cells.at(cell).actionUUID, cells.at(cell).cycleMode);
    }

    void completePress(int cell) { add(OpKind::CompletePress, cell); }

    // Press shows the look and runs the key-down (navigation actions wait for the release);
    // release clears the look and runs the key-up (or the navigation's key-down); any other
    // value is a whole press. Order A sends the image after the key-down, order B before it.
    void pressAndRelease(int cell, bool orderA)
    {
        if (e.value == 1) {
            add(OpKind::PressedLook, cell, 1);
            if (!orderA)
                add(OpKind::SendPixmap, cell);
            if (!navigation(cell))
                add(OpKind::KeyDown, cell);
            if (orderA)
                add(OpKind::SendPixmap, cell);
        } else if (e.value == 0) {
            add(OpKind::PressedLook, cell, 0);
            add(OpKind::SendPixmap, cell);
            add(navigation(cell) ? OpKind::KeyDown : OpKind::KeyUp, cell);
        } else {
            completePress(cell);
        }
    }

    void heldKnobPress(int cell)
    {
        if (cell < 0)
            return;
        if (e.value == 1)
            add(OpKind::KnobPress, cell, 1);
        else if (e.value == 0)
            add(OpKind::DialUp, cell);
    }
    void completeKnobPress(int cell)
    {
        if (cell >= 0)
            add(OpKind::KnobPress, cell, 0);
    }
    void knobTurn(int cell, KnobCode what)
    {
        if (cell >= 0)
            add(OpKind::KnobTurn, cell, what == KnobCode::Increase ? 1 : 2);
    }
    // A knob event in the usual form: the log text first, then the press (complete or held)
    // or the turn.
    void knobEvent(const Knob &knob, KnobCode what, bool held)
    {
        const int cell = knobCell(knob);
        if (what == KnobCode::Press) {
            QString text = QString::fromUtf16(knob.pressLog);
            if (text.contains(QLatin1String("%1")))
                text = text.arg(e.value == 1 ? QStringLiteral("down") : QStringLiteral("up"));
            log(text);
            if (held)
                heldKnobPress(cell);
            else
                completeKnobPress(cell);
            return;
        }
        log(QString::fromUtf16(what == KnobCode::Increase ? knob.increaseLog : knob.decreaseLog));
        knobTurn(cell, what);
    }

    // Key-map lookup: the cell of the key a hardware code stands for, with its log line.
    int keyMapLookup()
    {
        const int location = Utilities::mapToSoftwareLocation(e.modelKey, e.code);
        const int cell = byLocation(location);
        if (cell >= 0)
            keyLog(location, cell);
        return cell;
    }

    void profileCommand(int which) // 0 previous, 1 default, 2 next
    {
        static const OpKind kinds[] = {OpKind::PreviousProfile, OpKind::DefaultProfile,
                                       OpKind::NextProfile};
        add(kinds[which]);
    }

    void keyMapRoute();
    void feflev961Route();
    void oneShotLocationRoute();
    void oneShotKrezek7Route();
    void krezek7Route();
    void stripRoute(bool heldKnobs);
    void drijom52Route();
    void vubril233Route();
    void vralo88Route();
    void nuvram142Route();
    void mequal71Route();
    void tonfov62Route();

private:
    int krezek7Cell() const
    {
        switch (e.code) {
        case 53: case 80: case 81: return byLocation(7);
        case 51: case 144: case 145: return byLocation(8);
        case 52: case 96: case 97: return byLocation(9);
        default: return byLocation(e.code);
        }
    }

    const Event &e;
    const QList<CellFacts> &cells;
};

void Decider::keyMapRoute()
{
    if (isBajem90Family(e.modelKey) && e.code >= 33 && e.value != 0) {
        const int command = e.bajem90Toggle ? ((e.code - 30) % 6) + 33 : e.code;
        switch (command) {
        case 33: add(OpKind::PreviousProfile); break;
        case 34: add(OpKind::DefaultProfile); break;
        case 35: add(OpKind::NextProfile); break;
        case 36: add(OpKind::PreviousPage); break;
        case 37: add(OpKind::GotoPage, -1, 1); break;
        case 38: add(OpKind::NextPage); break;
        default: break;
        }
    }

    const int location = Utilities::mapToSoftwareLocation(e.modelKey, e.code);
    const int cell = byLocation(location);
    if (cell < 0)
        return;
    keyLog(location, cell);

    if (in(singleEventModels(), e.modelKey)) {
        completePress(cell);
        return;
    }

    if (isKvegev534Family(e.modelKey) && location >= 16 && location <= 18) {
        // The three extra keys double as profile buttons while they hold no action.
        const int k = location - 15;
        const int target = byPosition(15 + k);
        if (e.value == 1) {
            if (cells.at(cell).hasAction) {
                log(QStringLiteral("功能键%1按下").arg(k));
                if (target >= 0)
                    add(OpKind::KeyDown, target);
            } else {
                profileCommand(k - 1);
            }
        } else if (e.value == 0) {
            log(QStringLiteral("功能键%1松开").arg(k));
            if (target >= 0)
                add(OpKind::KeyUp, target);
        }
        return;
    }

    pressAndRelease(cell, true);
}

void Decider::feflev961Route()
{
    KnobCode what;
    if (const Knob *knob = findKnob(feflev961Knobs(), e.code, &what)) {
        knobEvent(*knob, what, true);
        return;
    }
    const int cell = keyMapLookup();
    if (cell >= 0)
        pressAndRelease(cell, true);
}

void Decider::oneShotLocationRoute()
{
    const int cell = byLocation(e.code);
    if (cell < 0)
        return;
    keyLog(e.code, cell);
    completePress(cell);
    if (cells.at(cell).actionUUID == kActionTrigger) {
        add(OpKind::UpdatePixmap, cell);
        add(OpKind::SendPixmap, cell);
    }
}

void Decider::oneShotKrezek7Route()
{
    const int cell = krezek7Cell();

    if (e.code == 37 || e.code == 48 || e.code == 49) {
        const int which = e.code == 37 ? 0 : e.code == 48 ? 1 : 2;
        if (e.modelKey == QLatin1String("Kvasal-Krezek7") || e.modelKey == QLatin1String("Kvasal-Krezek7E")) {
            log(QStringLiteral("0x%1按键被触发").arg(e.code, 0, 16));
            const int button = byPosition(7 + which);
            if (button >= 0)
                completePress(button);
        } else {
            profileCommand(which);
        }
        return;
    }

    KnobCode what;
    if (const Knob *knob = findKnob(krezek7Knobs(), e.code, &what)) {
        knobEvent(*knob, what, false);
        return;
    }

    if (cell >= 0) {
        keyLog(e.code, cell);
        completePress(cell);
    }
}

void Decider::krezek7Route()
{
    // The keyboards report their layout: 'W','I' for Windows, 'M','A' for Mac.
    if (e.hasOsComboBox) {
        if (e.code == 87 && e.value == 73)
            add(OpKind::OsComboIndex, -1, 0);
        else if (e.code == 77 && e.value == 65)
            add(OpKind::OsComboIndex, -1, 1);
    }

    const int cell = krezek7Cell();

    if (e.code == 37 || e.code == 48 || e.code == 49) {
        const int which = e.code == 37 ? 0 : e.code == 48 ? 1 : 2;
        const int button = byPosition(7 + which);
        const bool buttonModel = in(krezek7ButtonModels(), e.modelKey);
        if (e.value == 1) {
            if (buttonModel) {
                log(QStringLiteral("0x%1按键按下").arg(e.code, 0, 16));
                if (button >= 0)
                    add(OpKind::KeyDown, button);
            } else if (in(yiflan8ProKeyboards(), e.modelKey)) {
                completeKnobPress(button);
            }
        } else if (e.value == 0) {
            if (buttonModel) {
                log(QStringLiteral("0x%1按键松开").arg(e.code, 0, 16));
                if (button >= 0)
                    add(OpKind::KeyUp, button);
            } else {
                profileCommand(which);
            }
        }
        return;
    }

    KnobCode what;
    if (const Knob *knob = findKnob(krezek7Knobs(), e.code, &what)) {
        if (what != KnobCode::Press) {
            knobEvent(*knob, what, false);
            return;
        }
        // The knob's look follows the finger; its press runs at once and no image is sent.
        if (e.value != 0 && e.value != 1)
            return;
        log(QString::fromUtf16(knob->pressLog));
        if (cell < 0)
            return;
        if (e.value == 1) {
            add(OpKind::PressedLook, cell, 1);
            completeKnobPress(cell);
        } else {
            add(OpKind::PressedLook, cell, 0);
        }
        return;
    }

    if (cell < 0)
        return;
    keyLog(e.code, cell);
    if (e.modelKey == QLatin1String("Fujum583"))
        completePress(cell);
    else
        pressAndRelease(cell, false);
}

void Decider::stripRoute(bool heldKnobs)
{
    if (e.code == 177 || e.code == 178) {
        add(OpKind::SetStripMode, -1, e.stripMode ? 0 : 1);
        return;
    }

    KnobCode what;
    const Knob *knob = findKnob(stripKnobs(), e.code, &what);
    const bool tap = e.code >= 64 && e.code <= 67;
    const bool swipe = e.code == 56 || e.code == 57;

    if (e.stripMode) {
        switch (e.code) {
        case 56: case 57: case 64: case 65: case 66: case 67: case 120:
            return;
        case 121: add(OpKind::StripScroll, -1, e.value); return;
        case 151: add(OpKind::StripRecordX, -1, e.value); return;
        case 152: add(OpKind::StripItemDown, -1, e.value); return;
        case 153: add(OpKind::StripItemUp, -1, e.value); return;
        default: break;
        }
    }

    if (knob) {
        knobEvent(*knob, what, what == KnobCode::Press && heldKnobs);
        return;
    }
    if (swipe) {
        if (!e.touchSlide || e.stripMode)
            return;
        const bool left = e.code == 56;
        log(left ? QStringLiteral("触摸屏左划") : QStringLiteral("触摸屏右划"));
        if (e.slideSwitchMode != 0)
            add(left ? OpKind::PreviousPage : OpKind::NextPage);
        else
            add(left ? OpKind::PreviousProfile : OpKind::NextProfile);
        return;
    }
    if (tap) {
        if (!e.touchClick)
            return;
        const int column = e.code - 64;
        log(QStringLiteral("%1旋钮对应触摸屏按下").arg(column + 1));
        completeKnobPress(knobCell(stripKnobs().at(column)));
        return;
    }

    const int cell = keyMapLookup();
    if (cell < 0)
        return;
    if (cells.at(cell).controller != kKeypad)
        completePress(cell);
    else
        pressAndRelease(cell, false);
}

void Decider::drijom52Route()
{
    KnobCode what;
    if (const Knob *knob = findKnob(drijom52Knobs(), e.code, &what)) {
        knobEvent(*knob, what, false);
        return;
    }
    const int cell = keyMapLookup();
    if (cell < 0)
        return;
    if (cells.at(cell).controller != kKeypad)
        completePress(cell);
    else
        pressAndRelease(cell, false);
}

void Decider::vubril233Route()
{
    const int cell = byLocation(e.code);
    if (cell < 0)
        return;
    keyLog(e.code, cell);
    completePress(cell);
}

void Decider::vralo88Route()
{
    KnobCode what;
    if (const Knob *knob = findKnob(vralo88Knobs(), e.code, &what)) {
        knobEvent(*knob, what, false);
        return;
    }
    const int cell = keyMapLookup();
    if (cell < 0)
        return;
    const int location = cells.at(cell).location;
    if (location >= 20 && location <= 26)
        completePress(cell);
    else
        pressAndRelease(cell, false);
}

void Decider::nuvram142Route()
{
    if (e.code < 1 || e.code > 15)
        return;
    const int cell = byLocation(e.code);
    if (cell < 0)
        return;
    keyLog(e.code, cell);
    completePress(cell);
}

void Decider::mequal71Route()
{
    if (e.value == 255) {
        add(OpKind::ChangeDisplayMode, -1, e.code);
        return;
    }

    int location = -1;
    if (e.code == 30)
        location = 16;
    else if (e.code == 31)
        location = 17;
    else if (e.code >= 1 && e.code <= 17)
        location = e.code;
    else if (e.code == 35 || e.code == 50 || e.code == 51)
        location = 18;
    const int cell = location < 0 ? -1 : byLocation(location);

    if (e.code == 35) {
        // The knob's press action runs when it is released.
        if (e.value != 0 && e.value != 1 && e.value != 2)
            return;
        log(QStringLiteral("旋钮按下"));
        if (cell < 0)
            return;
        add(OpKind::PressedLook, cell, e.value == 1 ? 1 : 0);
        add(OpKind::SendPixmap, cell);
        if (e.value == 0)
            completeKnobPress(cell);
        return;
    }
    if (e.code == 50 || e.code == 51) {
        log(e.code == 50 ? QStringLiteral("旋钮减") : QStringLiteral("旋钮加"));
        knobTurn(cell, e.code == 50 ? KnobCode::Decrease : KnobCode::Increase);
        return;
    }
    if (cell < 0)
        return;
    keyLog(location, cell);
    pressAndRelease(cell, false);
}

void Decider::tonfov62Route()
{
    const QString &model = e.modelKey;
    const bool fw = e.newerFirmware;
    const bool controller = model == kTonfov62D || model == kTonfov62DCH;

    const bool older = ((controller || model == kLikye12) && !fw) || in(tonfovAlwaysOlder(), model);
    if (older) {
        if (e.code >= 1 && e.code <= 12) {
            const int cell = byPosition(e.code);
            if (cell < 0)
                return;
            keyLog(e.code, cell);
            completePress(cell);
            add(OpKind::UpdatePixmap, cell);
            add(OpKind::SendPixmap, cell);
        } else if (e.code >= 49 && e.code <= 51) {
            add(OpKind::ChangeMode, -1, e.code);
        }
        return;
    }

    const bool screenKeyboard = DeviceDatasheet::getOriginType(model) == DeviceOriginType::Kepov373Family;
    const bool newer = fw && (controller || in(vipel107Set(), model));
    if (!screenKeyboard && !newer)
        return;

    if (e.code >= 1 && e.code <= 12) {
        // The action runs when the key is released.
        const int cell = byPosition(e.code);
        if (cell < 0)
            return;
        keyLog(e.code, cell);
        if (!cells.at(cell).hasAction)
            return;
        if (e.value == 1) {
            add(OpKind::PressedLook, cell, 1);
            add(OpKind::SendPixmap, cell);
        } else if (e.value == 2) {
            add(OpKind::PressedLook, cell, 0);
            add(OpKind::SendPixmap, cell);
        } else if (e.value == 0) {
            add(OpKind::PressedLook, cell, 0);
            completePress(cell);
            add(OpKind::UpdatePixmap, cell);
            add(OpKind::SendPixmap, cell);
        }
        return;
    }

    if (screenKeyboard || (controller && fw)) {
        switch (e.code) {
        case 49: case 50:
            add(OpKind::ChangeMode, -1, e.code);
            add(OpKind::RestartScreenOff, -1, 1);
            break;
        case 51:
            add(OpKind::RestartScreenOff, -1, 0);
            if (!cells.isEmpty())
                add(OpKind::CellPreviousPage, 0);
            break;
        case 52:
            add(OpKind::RestartScreenOff, -1, 0);
            if (!cells.isEmpty())
                add(OpKind::CellNextPage, 0);
            break;
        default:
            break;
        }
        return;
    }

    if (fw && e.code >= 49 && e.code <= 51) {
        add(OpKind::ChangeMode, -1, e.code);
        add(OpKind::RestartScreenOff, -1, 1);
    }
}

} // namespace

bool isBajem90Family(const QString &modelKey)
{
    static const Models models{QStringLiteral("Bajem90"), QStringLiteral("Bajem90E"),
                               QStringLiteral("Kvokve674"), QStringLiteral("Bajem90Mini"),
                               QStringLiteral("Vahem247"), QStringLiteral("QuoflitVahem247")};
    return in(models, modelKey)
           || DeviceDatasheet::getOriginType(modelKey) == DeviceOriginType::Bajem90Family;
}

bool isKvegev534Family(const QString &modelKey)
{
    return CellModelGroups::isKvegev534Family(modelKey);
}

Route routeFor(const QString &modelKey)
{
    const DeviceOriginType origin = DeviceDatasheet::getOriginType(modelKey);
    if (in(keyMapModels(), modelKey) || origin == DeviceOriginType::Bajem90Family)
        return Route::KeyMap;
    if (in(feflev961Models(), modelKey))
        return Route::Feflev961;
    if (in(oneShotLocationModels(), modelKey))
        return Route::OneShotLocation;
    if (in(oneShotKrezek7Models(), modelKey))
        return Route::OneShotKrezek7;
    if (in(krezek7Models(), modelKey))
        return Route::Krezek7;
    if (in(zatrek77Models(), modelKey))
        return Route::Zatrek77;
    if (origin == DeviceOriginType::Zatrek77ProFamily)
        return Route::TouchStrip;
    if (modelKey == QLatin1String("Drijom_52"))
        return Route::Drijom52;
    if (modelKey == QLatin1String("Vubril-233"))
        return Route::Vubril233;
    if (modelKey == QLatin1String("Kvasal-Vralo88"))
        return Route::Vralo88;
    if (in(nuvram142Models(), modelKey))
        return Route::Nuvram142;
    if (in(mequal71Models(), modelKey))
        return Route::Mequal71;
    return Route::Tonfov62;
}

bool isDeviceStateMirror(OpKind kind)
{
    switch (kind) {
    case OpKind::ChangeMode:
    case OpKind::ChangeDisplayMode:
    case OpKind::OsComboIndex:
        return true;
    default:
        return false;
    }
}

QString keyLogLine(int number, const QString &actionUUID, int value)
{
    const QString text = QStringLiteral("按键%1被触发，UUID是'%2' ， keyEvent = '%3' ")
                         + QString::number(value)
                         + (value == 1 ? QStringLiteral("--Down") : QStringLiteral("--UP"));
    return text.arg(number).arg(actionUUID).arg(value);
}

bool isNavigationAction(const QString &actionUUID, int cycleMode)
{
    static const QSet<QString> onRelease{
        QStringLiteral("com.brenwick.kexora.profile.backtoparent"),
        QStringLiteral("com.brenwick.kexora.profile.openchild"),
        QStringLiteral("com.brenwick.kexora.page.previous"),
        QStringLiteral("com.brenwick.kexora.page.next"),
        QStringLiteral("com.brenwick.kexora.page.goto"),
        QStringLiteral("com.brenwick.kexora.multiactions.random")};
    if (onRelease.contains(actionUUID))
        return true;
    return actionUUID == QLatin1String("com.brenwick.kexora.multiactions.routine") && cycleMode == 0;
}

QList<Op> decide(const Event &event, const QList<CellFacts> &cells)
{
    Decider d(event, cells);
    switch (routeFor(event.modelKey)) {
    case Route::KeyMap: d.keyMapRoute(); break;
    case Route::Feflev961: d.feflev961Route(); break;
    case Route::OneShotLocation: d.oneShotLocationRoute(); break;
    case Route::OneShotKrezek7: d.oneShotKrezek7Route(); break;
    case Route::Krezek7: d.krezek7Route(); break;
    case Route::Zatrek77: d.stripRoute(false); break;
    case Route::TouchStrip: d.stripRoute(true); break;
    case Route::Drijom52: d.drijom52Route(); break;
    case Route::Vubril233: d.vubril233Route(); break;
    case Route::Vralo88: d.vralo88Route(); break;
    case Route::Nuvram142: d.nuvram142Route(); break;
    case Route::Mequal71: d.mequal71Route(); break;
    case Route::Tonfov62: d.tonfov62Route(); break;
    }
    if (!event.screenLocked)
        return d.ops;
    // Nothing the user does on a keypad runs while the computer is locked; only what the
    // device reports about its own state is followed, so the view stays in step.
    QList<Op> kept;
    for (const Op &op : std::as_const(d.ops)) {
        if (isDeviceStateMirror(op.kind))
            kept.append(op);
    }
    return kept;
}

} // namespace CanvasInput
