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

// The model groups that several tables name are flags of the model rows (modelrows.h).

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
// The models whose keys or light strip shine at most `keys` and `lights` percent (every other
// model takes 100).
struct BrightnessLimit
{
    QStringView key;
    int keys;
    int lights;
};
const BrightnessLimit *brightnessLimit(QStringView key);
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
