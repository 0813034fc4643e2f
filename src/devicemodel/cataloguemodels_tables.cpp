// The model-key lists of the action list, in the product's order; duplicates are kept on purpose.
#include "devicemodel/cataloguemodels_tables.h"

#include "devicemodel/modelrows.h"

#include <initializer_list>

namespace CatalogueModels {

namespace {

// Runs of models that several lists hold in the same order.

// Bajem90 and the models listed with it.
const QStringList &bajem90Models()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid. The lists here all work this way, which lets one list be assembled from others
    // without depending on the order in which static objects are initialised. This run goes into
    // xustor338Models and keypadTabModels; superHotkeyModels names its own selection of these keys
    // and leaves out HEGAV-Xetrom30.
    static const QStringList list = {
        QStringLiteral("Bajem90"),   QStringLiteral("QuoflitVahem247"), QStringLiteral("Bajem90E"),
        QStringLiteral("Kvokve674"), QStringLiteral("Vahem247"),        QStringLiteral("HEGAV-Xetrom30"),
    };
    return list;
}

// Kexora[Xustor338V2] and the models listed with it.
const QStringList &xustor338V2Models()
{
    // A key added here is offered wherever xustor338Models counts and also gets the keypad tab,
    // because keypadTabModels takes the same run. The three Fezud317 keys are removed by name in
    // offeredModels for one kind of offer, so renaming one here means renaming it there.
    static const QStringList list = {
        QStringLiteral("Kexora[Xustor338V2]"),
        QStringLiteral("Xustor338V25"),
        QStringLiteral("PedruvQuobraPro"),
        QStringLiteral("Brukvo-436"),
        QStringLiteral("Povok53Vision02"),
        QStringLiteral("PrajanZakdol"),
        QStringLiteral("Fezud317"),
        QStringLiteral("Fezud317-Pro"),
        QStringLiteral("Fezud317D"),
        QStringLiteral("Tajen569"),
        QStringLiteral("TRAFLAXXustor338-ARA"),
        QStringLiteral("TRAFLAXXustor338_O"),
    };
    return list;
}

// Kexora[Xustor338S] and the models listed with it.
const QStringList &xustor338SModels()
{
    // Feeds xustor338Models and informationTabModels. behox29Models holds the same keys except
    // Kexora[Xustor338S], in another order, so a model added here may belong there as well.
    static const QStringList list = {
        QStringLiteral("Kexora[Xustor338S]"),  QStringLiteral("Kexora[Xustor338SV3]"),
        QStringLiteral("YEGEMFadrix681"),      QStringLiteral("Gevrot-94"),
        QStringLiteral("QuoflitBehox29"),      QStringLiteral("XogralGrakvot"),
        QStringLiteral("PLEMVETXustor338SV3"), QStringLiteral("Vevod99V3"),
    };
    return list;
}

// The Vroron65 models and those listed after them.
const QStringList &vroron65Models()
{
    // Shared by xustor338Models, informationTabModels and youtubeRemovedModels: a key added here
    // gains the information tab and loses the YouTube offer in one step. superHotkeyModels does
    // not take the run; it names the Vroron65 keys and a few others one by one.
    static const QStringList list = {
        QStringLiteral("Vroron65_Xustor338SV3"),
        QStringLiteral("Vroron65E_Xustor338SV3"),
        QStringLiteral("Vroron65R_Xustor338SV3"),
        QStringLiteral("HEGAVNokviv198V3Device"),
        QStringLiteral("Gelzal807V3Device"),
        QStringLiteral("Nokviv198"),
        QStringLiteral("Xustor338S-R"),
        QStringLiteral("Vavral471-1"),
        QStringLiteral("Trobex-47"),
        QStringLiteral("VRIHO-STREAM"),
        QStringLiteral("PedruvQuobraProV2"),
        QStringLiteral("Vremol-891"),
    };
    return list;
}

// JITEM-ONE and the models listed with it.
const QStringList &jitemOneModels()
{
    // Keys that look alike are separate models here. Removing JITEM-ONE from an offer, as the vMix
    // case does, leaves JITEM-ONEXustor338SV3 in place, because keys are compared whole. Likewise
    // Povok53Vision01 is listed for the information tab, while Povok53Vision02 sits in
    // xustor338V2Models and is listed for the keypad tab alone.
    static const QStringList list = {
        QStringLiteral("JITEM-ONE"), QStringLiteral("JITEM-ONEXustor338SV3"), QStringLiteral("ZETOLXustor338SV3"),
        QStringLiteral("Hurox75V3"), QStringLiteral("Vavral471_1V3"),         QStringLiteral("Povok53Xustor338sV3"),
        QStringLiteral("Hurox75"),   QStringLiteral("Povok53Vision01"),
    };
    return list;
}

// HEGAV-Nokviv198, the Xamon49 models and those listed after them.
const QStringList &xamon49Models()
{
    // HEGAV-Nokviv198 is a different key from HEGAVNokviv198V3Device in vroron65Models. The run
    // goes whole into the information tab and the YouTube removals, whereas superHotkeyModels
    // picks only Vevod99 from it.
    static const QStringList list = {
        QStringLiteral("HEGAV-Nokviv198"), QStringLiteral("Xamon49"),        QStringLiteral("Xamon49E"),
        QStringLiteral("Xamon49R"),        QStringLiteral("Vevod99"),        QStringLiteral("Yudon611"),
        QStringLiteral("VUVREK_Mefux324"), QStringLiteral("Kujim_Mefux324"),
    };
    return list;
}

// Kexora[Nuvram142] and the first models listed with it.
const QStringList &nuvram142Head()
{
    // Kexora[Nuvram142] and kexoraNuvram142 differ in brackets and in the case of the first
    // letter, and both are needed because the comparison is exact. nuvram142Models and
    // keypadTabModels each add the same three further keys after this run, in different orders.
    static const QStringList list = {
        QStringLiteral("Kexora[Nuvram142]"), QStringLiteral("kexoraNuvram142"), QStringLiteral("Jalsu64"),
        QStringLiteral("Gequa-415"),         QStringLiteral("Flajok-81"),       QStringLiteral("Plezel513"),
    };
    return list;
}

// Kexora[Tonfov62D] and the first models listed with it.
const QStringList &tonfov62DHead()
{
    // Used for the offers, the keypad tab and the OBS category removals. DAQUO–Horxek32 is written
    // with an en dash, and offeredModels repeats that spelling when it removes the key from the
    // sleep offer; the two must stay identical.
    static const QStringList list = {
        QStringLiteral("Kexora[Tonfov62D]"), QStringLiteral("KexoraTonfov62DCHDevice"),
        QStringLiteral("Vipel107V3"),        QStringLiteral("Vipel107V3-E"),
        QStringLiteral("Vipel107Pro"),       QStringLiteral("Vipel107Pro-E"),
        QStringLiteral("ZETOLVipel107V3"),   QStringLiteral("GukvonVipel107V3"),
        QStringLiteral("DAQUO–Horxek32"),    QStringLiteral("Jobram72E"),
        QStringLiteral("FovkerLikye12"),
    };
    return list;
}

// QuoflitBehox29 and the models listed with it.
const QStringList &behox29Models()
{
    // This is xustor338SModels without Kexora[Xustor338S]. The run is separate because
    // superHotkeyModels leaves that key out, while youtubeRemovedModels names it on its own just
    // before this run.
    static const QStringList list = {
        QStringLiteral("QuoflitBehox29"), QStringLiteral("Kexora[Xustor338SV3]"), QStringLiteral("YEGEMFadrix681"),
        QStringLiteral("Gevrot-94"),      QStringLiteral("XogralGrakvot"),        QStringLiteral("PLEMVETXustor338SV3"),
        QStringLiteral("Vevod99V3"),
    };
    return list;
}

// Feflev961 and the Givram562 models.
const QStringList &givram562Models()
{
    // Five lists take this run: krezek7Models, youtubeRemovedModels, superHotkeyModels,
    // obsCategoryRemovedModels and knobTabModels. A key added here therefore gains the knob tab
    // and the super hotkey, but loses YouTube.
    static const QStringList list = {
        QStringLiteral("Feflev961"),
        QStringLiteral("Givram562E"),
        QStringLiteral("ZETOLGivram562"),
    };
    return list;
}

// The Yiflan8Pro keyboards.
const QStringList &yiflan8ProModels()
{
    // The keys come from the model table instead of being spelled out, so a keyboard added to that
    // group reaches the lists below without an edit here. The group is converted once, on the
    // first call. Since both tonfov62DModels and krezek7Models append it, its keys occur twice in
    // allModels.
    static const QStringList list = KXModelTables::groupModels(KXModelTables::Yiflan8Pro).toStringList();
    return list;
}

// The Krezek7 variants listed together.
const QStringList &krezek7Variants()
{
    // The blanks at the end of the first and last keys are part of them. "Kvasal-Krezek7" without
    // the blank is a separate entry of krezek7Models, and "Kvasal-Krezek7E" without it is in
    // fijed83Models, so trimming the strings would turn distinct keys into duplicates.
    static const QStringList list = {
        QStringLiteral("Kvasal-Krezek7 "),    QStringLiteral("Povok53S2"),    QStringLiteral("ZETOLKrezek7"),
        QStringLiteral("Trozol44Krezek7V25"), QStringLiteral("Grojen5"),      QStringLiteral("tabavKrezek7"),
        QStringLiteral("PLEMVETKrezek7"),     QStringLiteral("VRIHODIALV25"), QStringLiteral("Fovrom87"),
        QStringLiteral("Kvasal-Krezek7E "),
    };
    return list;
}

// The Fijed83 and JITEM-TWO models.
const QStringList &fijed83Models()
{
    // krezek7Models and knobTabModels take the whole run. superHotkeyModels names four of the five
    // keys itself and leaves out JITEM-TWO, so a key added here does not reach the super hotkey
    // offer.
    static const QStringList list = {
        QStringLiteral("Fijed83Krezek7"), QStringLiteral("Fijed83Krezek7V25"), QStringLiteral("JITEM-TWO"),
        QStringLiteral("JITEM-TWOV25"),   QStringLiteral("Kvasal-Krezek7E"),
    };
    return list;
}

// The Maqua67 models.
const QStringList &maqua67Models()
{
    // PedruvQuobraProKB belongs to this run and so to the knob tab; PedruvQuobraPro is listed for
    // the keypad tab and PedruvQuobraProV2 for the information tab. None of these keys is in
    // superHotkeyModels.
    static const QStringList list = {
        QStringLiteral("Maqua67"),           QStringLiteral("Maqua67E"),    QStringLiteral("Maqua67R"),
        QStringLiteral("Maqua67V25"),        QStringLiteral("Maqua67EV25"), QStringLiteral("Maqua67RV25"),
        QStringLiteral("PedruvQuobraProKB"),
    };
    return list;
}

// Kvasal-Zatrek77 and the first models listed with it.
const QStringList &zatrek77Head()
{
    // The Zatrek77 keys are split into three runs because superHotkeyModels places two keys of the
    // last run between this one and zatrek77ProModels. The other users join the three runs
    // directly, one after another.
    static const QStringList list = {
        QStringLiteral("Kvasal-Zatrek77"),
        QStringLiteral("QuoflitJekron66"),
        QStringLiteral("XogralGrakvotG"),
        QStringLiteral("zikitZatrek77"),
    };
    return list;
}

// Zatrek77Pro and the Golval80 models listed with it.
const QStringList &zatrek77ProModels()
{
    // Taken whole by krezek7Models, superHotkeyModels, microphoneSystemModels and knobTabModels,
    // so a key added here enters all four.
    static const QStringList list = {
        QStringLiteral("Zatrek77Pro"),  QStringLiteral("XogralGrakvotGMax"), QStringLiteral("Zatrek77ProE"),
        QStringLiteral("Fetriv730"),    QStringLiteral("ZETOLZatrek77Pro"),  QStringLiteral("Golval80Pro"),
        QStringLiteral("Golval80EPro"), QStringLiteral("Povok53S3"),         QStringLiteral("ZETOLZatrek77"),
        QStringLiteral("JITEMPRO"),     QStringLiteral("Zatrek77V25"),       QStringLiteral("Golval80EV25"),
        QStringLiteral("Golval80V25"),  QStringLiteral("Golval80RV25"),
    };
    return list;
}

// The last Zatrek77 models.
const QStringList &zatrek77Tail()
{
    // superHotkeyModels does not use this run but names its five keys separately, in other places.
    // A key added here gets the knob tab and enters the microphone list, yet stays without the
    // super hotkey until it is added there too.
    static const QStringList list = {
        QStringLiteral("Makvur36Zatrek77V25"), QStringLiteral("Tazom828Zatrek77V25"),
        QStringLiteral("Kvasal-Zatrek77E"),    QStringLiteral("Gahix-268"),
        QStringLiteral("Trojar254Device"),
    };
    return list;
}

// Concatenates the parts in the order given and keeps repeated keys. Each part is a QStringList,
// so a caller can mix shared runs with braced lists of its own, even of a single key. Callers keep
// the result in a static, so the joining happens once for each list.
QStringList joined(std::initializer_list<QStringList> parts)
{
    QStringList list;
    for (const QStringList &part : parts)
        list += part;
    return list;
}

} // namespace

const QStringList &xustor338Models()
{
    // Nokviv198 occurs twice, once on its own and once within vroron65Models. Membership tests are
    // not affected, and `without` removes both occurrences, but code that walks the list meets the
    // key two times. Vubril-233 with a hyphen is not the Vubril233 of krezek7Models.
    static const QStringList list = joined({
        {
            QStringLiteral("Kexora[Xustor338]"),
            QStringLiteral("Xustor338V3"),
            QStringLiteral("zikitXustor338V3"),
            QStringLiteral("KrohovXustor338V3"),
            QStringLiteral("Bajem90Mini"),
            QStringLiteral("Povok53Vision02_Xustor338V3"),
            QStringLiteral("Brukvo436V3"),
            QStringLiteral("Kvegev534V25"),
            QStringLiteral("ZETOLKvegev534"),
            QStringLiteral("Kvegev534V25E"),
            QStringLiteral("Kvegev534V3"),
            QStringLiteral("Sidvar212"),
            QStringLiteral("Xustor338V3E"),
            QStringLiteral("ZETOLXustor338V3"),
            QStringLiteral("GukvonXustor338V3"),
            QStringLiteral("ZETOLBajem90"),
        },
        bajem90Models(),
        {QStringLiteral("Nokviv198")},
        xustor338V2Models(),
        xustor338SModels(),
        vroron65Models(),
        jitemOneModels(),
        xamon49Models(),
        {
            QStringLiteral("TRAFLAXXustor338S-ARA"),
            QStringLiteral("Vubril-233"),
            QStringLiteral("Kexora[Beprav205]"),
            QStringLiteral("Kexora-Yapra758"),
        },
    });
    return list;
}

const QStringList &nuvram142Models()
{
    // Besides being part of allModels, this list alone makes up the browser offer, and together
    // with tonfov62DModels it forms the quick controls offer. A key added here widens all of
    // these.
    static const QStringList list = joined({
        nuvram142Head(),
        {
            QStringLiteral("Sorzu9"),
            QStringLiteral("Vavral471"),
            QStringLiteral("TRAFLAXNuvram142_REVOV"),
        },
    });
    return list;
}

const QStringList &tonfov62DModels()
{
    // Drazuk639 is taken out again by name for the quick controls offer. Kepov373, Bopuv401Device
    // and Jigat78PlayDeck are not in keypadTabModels, so being listed here does not by itself give
    // a model a tab.
    static const QStringList list = joined({
        tonfov62DHead(),
        {
            QStringLiteral("Kepov373"),
            QStringLiteral("Bopuv401Device"),
            QStringLiteral("Jigat78PlayDeck"),
            QStringLiteral("Vifek590"),
            QStringLiteral("Jorlom-74"),
            QStringLiteral("Kexora[Vikel22D]"),
            QStringLiteral("Drazuk639"),
        },
        yiflan8ProModels(),
    });
    return list;
}

const QStringList &krezek7Models()
{
    // The one-knob keys from JITEMNEO to ZETOLMequal71 are the same twelve as in
    // mequal71TabModels, written out in both places. Without those twelve, this list holds the
    // same keys as knobTabModels. A new model has to be entered here for its offers and in one of
    // the tab lists for its tabs.
    static const QStringList list = joined({
        {
            QStringLiteral("Kvasal-Krezek7"),
            QStringLiteral("QuoflitLojit835"),
            QStringLiteral("Krezek7-R"),
        },
        givram562Models(),
        {QStringLiteral("Vubril233")},
        yiflan8ProModels(),
        {QStringLiteral("Holqui-744")},
        krezek7Variants(),
        {
            QStringLiteral("JITEMNEO"),
            QStringLiteral("Kvasal-Mequal71"),
            QStringLiteral("dustuvMequal71"),
            QStringLiteral("Povok53S1"),
            QStringLiteral("Sokvol92"),
            QStringLiteral("Leldox352"),
            QStringLiteral("Hirvil61Mequal71V25"),
            QStringLiteral("Kvasal-Mequal71E"),
            QStringLiteral("dustuvMequal71R"),
            QStringLiteral("dustuvMequal71E"),
            QStringLiteral("Kevov-289"),
            QStringLiteral("ZETOLMequal71"),
        },
        fijed83Models(),
        {QStringLiteral("Fujum583")},
        maqua67Models(),
        zatrek77Head(),
        zatrek77ProModels(),
        zatrek77Tail(),
        {
            QStringLiteral("Drijom_52"),
            QStringLiteral("Kvasal-Vralo88"),
            QStringLiteral("XUDRAK"),
        },
    });
    return list;
}

const QStringList &jubun170Models()
{
    // Used whole for the plain text offer and kept out of allModels. secondaryScreenTabModels
    // repeats the same two keys, so a new model of this sort goes into both lists.
    static const QStringList list = {
        QStringLiteral("Kexora[Jubun170]"),
        QStringLiteral("KR-OQUA_HOME"),
    };
    return list;
}

const QStringList &youtubeRemovedModels()
{
    // These keys are subtracted from allModels. Kexora[Xustor338S] and behox29Models together
    // equal xustor338SModels, so the list covers the whole of informationTabModels; a key added
    // only to that tab list would still be offered YouTube.
    static const QStringList list = joined({
        {
            QStringLiteral("Vavral471"),
            QStringLiteral("Flajok-81"),
            QStringLiteral("Kexora[Xustor338S]"),
        },
        behox29Models(),
        givram562Models(),
        vroron65Models(),
        {QStringLiteral("Fujum583")},
        jitemOneModels(),
        {QStringLiteral("TRAFLAXXustor338S-ARA")},
        xamon49Models(),
    });
    return list;
}

const QStringList &superHotkeyModels()
{
    // Unlike the removal lists, this one names the models that do get the offer, so a new model
    // stays without it until it is added here or to a run used here. offeredModels appends
    // Brukvo436V3 for one edition, which is why that key is absent. Many keys are spelled out
    // although a run holds them, because only part of that run is meant or the order differs.
    static const QStringList list = joined({
        zatrek77Head(),
        {
            QStringLiteral("Kvasal-Zatrek77E"),
            QStringLiteral("Gahix-268"),
        },
        zatrek77ProModels(),
        {
            QStringLiteral("Xustor338V3"),
            QStringLiteral("Xustor338V3E"),
            QStringLiteral("KrohovXustor338V3"),
            QStringLiteral("Povok53Vision02_Xustor338V3"),
            QStringLiteral("zikitXustor338V3"),
        },
        behox29Models(),
        givram562Models(),
        {
            QStringLiteral("HEGAVNokviv198V3Device"),
            QStringLiteral("Gelzal807V3Device"),
            QStringLiteral("JITEM-ONEXustor338SV3"),
            QStringLiteral("ZETOLXustor338SV3"),
            QStringLiteral("Hurox75V3"),
            QStringLiteral("Vavral471_1V3"),
            QStringLiteral("Povok53Xustor338sV3"),
            QStringLiteral("Vroron65_Xustor338SV3"),
            QStringLiteral("Vroron65E_Xustor338SV3"),
            QStringLiteral("Vroron65R_Xustor338SV3"),
            QStringLiteral("Kvasal-Mequal71"),
            QStringLiteral("Kevov-289"),
            QStringLiteral("dustuvMequal71"),
            QStringLiteral("Povok53S1"),
            QStringLiteral("Leldox352"),
            QStringLiteral("Sokvol92"),
            QStringLiteral("JITEMNEO"),
            QStringLiteral("Hirvil61Mequal71V25"),
            QStringLiteral("Kvasal-Mequal71E"),
            QStringLiteral("dustuvMequal71R"),
            QStringLiteral("dustuvMequal71E"),
            QStringLiteral("ZETOLMequal71"),
            QStringLiteral("Trobex-47"),
            QStringLiteral("Vevod99"),
            QStringLiteral("Plezel513"),
            QStringLiteral("Fijed83Krezek7"),
            QStringLiteral("Vifek590"),
            QStringLiteral("Fijed83Krezek7V25"),
            QStringLiteral("Makvur36Zatrek77V25"),
            QStringLiteral("Sidvar212"),
            QStringLiteral("ZETOLBajem90"),
            QStringLiteral("Bajem90"),
            QStringLiteral("Bajem90E"),
            QStringLiteral("Kvokve674"),
            QStringLiteral("Vahem247"),
            QStringLiteral("QuoflitVahem247"),
            QStringLiteral("Bajem90Mini"),
            QStringLiteral("Kvegev534V25"),
            QStringLiteral("Kvegev534V25E"),
            QStringLiteral("Kvegev534V3"),
            QStringLiteral("ZETOLKvegev534"),
            QStringLiteral("Trojar254Device"),
            QStringLiteral("Kvasal-Krezek7 "),
            QStringLiteral("Povok53S2"),
            QStringLiteral("ZETOLKrezek7"),
            QStringLiteral("Trozol44Krezek7V25"),
            QStringLiteral("Kvasal-Krezek7E "),
            QStringLiteral("Krezek7-R"),
            QStringLiteral("Vubril233"),
        },
        yiflan8ProModels(),
        {
            QStringLiteral("ZETOLXustor338V3"),
            QStringLiteral("GukvonXustor338V3"),
            QStringLiteral("Kvasal-Krezek7E"),
            QStringLiteral("Tazom828Zatrek77V25"),
            QStringLiteral("JITEM-TWOV25"),
            QStringLiteral("Bopuv401Device"),
            QStringLiteral("Kepov373"),
            QStringLiteral("Jigat78PlayDeck"),
        },
    });
    return list;
}

const QStringList &obsCategoryRemovedModels()
{
    // offeredModels does not read this list: for the OBS kinds it builds a removal set of its own,
    // so changing the keys here leaves that offer as it is.
    static const QStringList list = joined({
        tonfov62DHead(),
        {
            QStringLiteral("Kepov373"),
            QStringLiteral("Vifek590"),
            QStringLiteral("Jorlom-74"),
        },
        givram562Models(),
        yiflan8ProModels(),
    });
    return list;
}

const QStringList &microphoneSystemModels()
{
    // Has no keys of its own. It is exactly the three Zatrek77 runs, so it changes only when one
    // of them does.
    static const QStringList list = joined({
        zatrek77Head(),
        zatrek77ProModels(),
        zatrek77Tail(),
    });
    return list;
}

const QStringList &keypadTabModels()
{
    // tabGroup tests this list first, so a key entered here gets the keypad tab alone even if a
    // later list holds it too. The first block resembles the start of xustor338Models but is a
    // separate copy without ZETOLBajem90; a key added to one does not appear in the other.
    static const QStringList list = joined({
        {
            QStringLiteral("Kexora[Xustor338]"),
            QStringLiteral("Xustor338V3"),
            QStringLiteral("zikitXustor338V3"),
            QStringLiteral("Bajem90Mini"),
            QStringLiteral("KrohovXustor338V3"),
            QStringLiteral("Povok53Vision02_Xustor338V3"),
            QStringLiteral("Brukvo436V3"),
            QStringLiteral("Kvegev534V25"),
            QStringLiteral("Kvegev534V25E"),
            QStringLiteral("Kvegev534V3"),
            QStringLiteral("Sidvar212"),
            QStringLiteral("ZETOLKvegev534"),
            QStringLiteral("Xustor338V3E"),
            QStringLiteral("ZETOLXustor338V3"),
            QStringLiteral("GukvonXustor338V3"),
        },
        bajem90Models(),
        xustor338V2Models(),
        {
            QStringLiteral("Vubril-233"),
            QStringLiteral("Kexora[Beprav205]"),
        },
        nuvram142Head(),
        {
            QStringLiteral("TRAFLAXNuvram142_REVOV"),
            QStringLiteral("Sorzu9"),
            QStringLiteral("Vavral471"),
        },
        tonfov62DHead(),
        {
            QStringLiteral("Vifek590"),
            QStringLiteral("Jorlom-74"),
            QStringLiteral("Kexora[Vikel22D]"),
            QStringLiteral("Drazuk639"),
            QStringLiteral("Kexora-Yapra758"),
        },
    });
    return list;
}

const QStringList &informationTabModels()
{
    // Made of the same runs that xustor338Models uses, plus one single key, so a model added to
    // one of those runs gets its offers and this tab group together.
    static const QStringList list = joined({
        xustor338SModels(),
        vroron65Models(),
        jitemOneModels(),
        {QStringLiteral("TRAFLAXXustor338S-ARA")},
        xamon49Models(),
    });
    return list;
}

const QStringList &knobTabModels()
{
    // Holds the keys of krezek7Models except the twelve one-knob ones, which have a tab group of
    // their own. The single keys are written out in both lists and must be kept in step by hand;
    // the shared runs follow by themselves.
    static const QStringList list = joined({
        {
            QStringLiteral("Kvasal-Krezek7"),
            QStringLiteral("QuoflitLojit835"),
            QStringLiteral("Krezek7-R"),
        },
        givram562Models(),
        {QStringLiteral("Vubril233")},
        yiflan8ProModels(),
        krezek7Variants(),
        {QStringLiteral("Holqui-744")},
        fijed83Models(),
        maqua67Models(),
        zatrek77Head(),
        zatrek77ProModels(),
        zatrek77Tail(),
        {
            QStringLiteral("Drijom_52"),
            QStringLiteral("Kvasal-Vralo88"),
            QStringLiteral("XUDRAK"),
            QStringLiteral("Fujum583"),
        },
    });
    return list;
}

const QStringList &secondaryScreenTabModels()
{
    // tabGroup reaches this list only after the keypad, information and knob lists have failed to
    // match.
    static const QStringList list = {
        QStringLiteral("Kexora[Jubun170]"),
        QStringLiteral("KR-OQUA_HOME"),
    };
    return list;
}

const QStringList &mequal71TabModels()
{
    // Read by tabGroup and by isMequal71Group, so the tab layout and the group test cannot
    // disagree about which keys belong. It is the last list tabGroup tests; a key entered in an
    // earlier list as well would keep its place in the group but show the other tabs.
    static const QStringList list = {
        QStringLiteral("Kvasal-Mequal71"), QStringLiteral("Kevov-289"),           QStringLiteral("dustuvMequal71"),
        QStringLiteral("Povok53S1"),       QStringLiteral("Hirvil61Mequal71V25"), QStringLiteral("Sokvol92"),
        QStringLiteral("JITEMNEO"),        QStringLiteral("Leldox352"),           QStringLiteral("ZETOLMequal71"),
        QStringLiteral("dustuvMequal71E"), QStringLiteral("dustuvMequal71R"),     QStringLiteral("Kvasal-Mequal71E"),
    };
    return list;
}

} // namespace CatalogueModels
