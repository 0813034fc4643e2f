#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

// The constant model-key tables behind the description sizes, the capability and support lists,
// the update-tool names and the profile-selection group names. Keys are kept exactly as the
// devices name themselves: letter case, blanks at the end and the en dash count.
namespace KXModelTables {

// A read-only view of one constant list of model keys, in its fixed order.
struct KeyList
{
    const QStringView *first = nullptr;
    qsizetype count = 0;

    template <qsizetype N>
    static constexpr KeyList of(const QStringView (&keys)[N])
    {
        return KeyList{keys, N};
    }

    const QStringView *begin() const { return first; }
    const QStringView *end() const { return first + count; }
    qsizetype size() const { return count; }

    bool contains(QStringView key) const;
    QStringList toStringList() const;
    QSet<QString> toSet() const;
};

struct KeyAndText
{
    QStringView key;
    QStringView text;
};

struct KeyAndTextList
{
    const KeyAndText *first = nullptr;
    qsizetype count = 0;

    template <qsizetype N>
    static constexpr KeyAndTextList of(const KeyAndText (&rows)[N])
    {
        return KeyAndTextList{rows, N};
    }

    const KeyAndText *begin() const { return first; }
    const KeyAndText *end() const { return first + count; }
    qsizetype size() const { return count; }
};

// ---- Model groups that several tables name, each written once -----------------------------------
// Every table that names one of these groups asks for it here instead of listing its keys again.

// The Tonfov62 controllers, the Vipel107 screen keypads and FovkerLikye12. "DAQUO–Horxek32" holds
// an en dash (U+2013).
inline const QStringView kVipel107Models[] = {
    u"Kexora[Tonfov62D]", u"KexoraTonfov62DCHDevice", u"Vipel107V3", u"Vipel107V3-E",
    u"Vipel107Pro", u"Vipel107Pro-E", u"ZETOLVipel107V3", u"GukvonVipel107V3", u"DAQUO\u2013Horxek32",
    u"Jobram72E", u"FovkerLikye12",
};

// The named Bajem90 models (family 10 has ZETOLBajem90 besides them).
inline const QStringView kBajem90Models[] = {
    u"Bajem90E", u"Kvokve674", u"Vahem247", u"QuoflitVahem247", u"Bajem90",
};

inline const QStringView kNuvram142Models[] = {
    u"Kexora[Nuvram142]", u"kexoraNuvram142", u"TRAFLAXNuvram142_REVOV", u"Jalsu64", u"Gequa-415",
    u"Flajok-81", u"Plezel513",
};

// The Mequal71 keypads with three columns of five keys.
inline const QStringView kMequal71Models[] = {
    u"Kvasal-Mequal71", u"Kevov-289", u"dustuvMequal71", u"Povok53S1", u"Leldox352", u"Sokvol92",
    u"Hirvil61Mequal71V25", u"ZETOLMequal71", u"Kvasal-Mequal71E", u"dustuvMequal71R",
    u"dustuvMequal71E", u"JITEMNEO",
};

// The keyboards, in the order the keyboard-light list gives them.
inline const QStringView kYiflan8ProModels[] = {
    u"Yiflan8Pro", u"Yiflan8ProUS", u"Yiflan8ProEU", u"ZETOLYiflan8Pro",
};

// Four columns of three keys beside knobs: the Krezek7 models and the keyboards. Two keys end in a
// blank and are keys of their own.
inline const QStringView kFourByThreeKnobModels[] = {
    u"Kvasal-Krezek7", u"QuoflitLojit835", u"Krezek7-R", u"Vubril233", u"DOXUM", u"Najal422",
    u"Vriple240", u"Yiflan8Pro", u"Yiflan8ProUS", u"Yiflan8ProEU", u"ZETOLYiflan8Pro",
    u"Vutrir_870", u"Kvasal-Krezek7 ", u"Povok53S2", u"ZETOLKrezek7", u"Trozol44Krezek7V25",
    u"Grojen5", u"tabavKrezek7", u"PLEMVETKrezek7", u"Fovrom87", u"VRIHODIALV25",
    u"Kvasal-Krezek7E ", u"Holqui-744", u"Fijed83Krezek7", u"Fijed83Krezek7V25", u"JITEM-TWO",
    u"JITEM-TWOV25", u"Kvasal-Krezek7E", u"Maqua67", u"Maqua67E", u"Maqua67R", u"Maqua67V25",
    u"Maqua67EV25", u"Maqua67RV25", u"PedruvQuobraProKB", u"Fujum583",
};

// The Xustor338S keypads with six columns of three keys.
inline const QStringView kXustor338SModels[] = {
    u"Kexora[Xustor338S]", u"Kexora[Xustor338SV3]", u"YEGEMFadrix681", u"Gevrot-94",
    u"QuoflitBehox29", u"PLEMVETXustor338SV3", u"XogralGrakvot", u"Vevod99V3",
    u"Vroron65_Xustor338SV3", u"Vroron65E_Xustor338SV3", u"Vroron65R_Xustor338SV3",
    u"HEGAVNokviv198V3Device", u"Gelzal807V3Device", u"Nokviv198", u"Xustor338S-R", u"VRIHO-STREAM",
    u"PedruvQuobraProV2", u"Vremol-891", u"JITEM-ONE", u"JITEM-ONEXustor338SV3",
    u"ZETOLXustor338SV3", u"Hurox75V3", u"Povok53Xustor338sV3", u"Hurox75", u"Povok53Vision01",
    u"TRAFLAXXustor338S-ARA", u"HEGAV-Nokviv198", u"Xamon49", u"Xamon49E", u"Xamon49R", u"Vevod99",
    u"Yudon611", u"VUVREK_Mefux324", u"Kujim_Mefux324",
};

// ---- Key grids of the device descriptions ---------------------------------------------------
// One step of the ordered list: the keys it names, or (when `family` is not 0) every model of
// that family.
struct SizeRule
{
    KeyList keys;
    int family;
    int columns;
    int rows;
};
struct SizeRuleList
{
    const SizeRule *first = nullptr;
    qsizetype count = 0;
    const SizeRule *begin() const { return first; }
    const SizeRule *end() const { return first + count; }
    qsizetype size() const { return count; }
};
SizeRuleList descriptionSizeRules();

// ---- Capability lists -----------------------------------------------------------------------
KeyList keyboardLightModels();
KeyList brightnessModels();
KeyList firmwareVersionModels();
KeyList pageModels();
KeyList logoAfterUploadModels();
// Models that always show animated key images, those that do with the newer firmware flag, and
// those that do with a firmware version of the third generation.
KeyList motionGraphModels();
KeyList motionGraphByFlagModels();
KeyList motionGraphByVersionModels();

// ---- Supported devices and update-tool names ------------------------------------------------
KeyList supportedModels();
KeyList updatableModels();
KeyList updateToolSameNames();
KeyAndTextList updateToolOwnNames();

// ---- Settings group names of the profile selection -----------------------------------------
KeyList profileGroupSameNames();
KeyAndTextList profileGroupOwnNames();

} // namespace KXModelTables
