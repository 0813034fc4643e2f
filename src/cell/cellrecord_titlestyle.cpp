#include "cell/cellrecord.h"

#include "cell/cellpluginsystem.h"
#include "common/kxservices.h"
#include "common/kxsettings.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/modeltitles.h"
#include "edition/kxcoreconfiguration.h"

#include <QHash>
#include <QMutex>

namespace {

// The generation of the settings the innermost GlobalStyleReading of this thread began with.
thread_local const quint64 *readingGeneration = nullptr;

// The global title style of the settings file, as it is now, so that a change in the global
// style editor shows at the next redraw. Every key picture asks for it: what was read is kept
// until the settings change.
QVariant globalTitleStyle(const char *name, const QVariant &whenMissing)
{
    struct Kept
    {
        QMutex mutex;
        quint64 generation = ~quint64(0);
        QHash<QByteArray, QVariant> values; // invalid: not in the settings
    };
    static Kept kept;
    const quint64 generation = readingGeneration ? *readingGeneration : KXSettings::instance().heldGeneration();
    QMutexLocker lock(&kept.mutex);
    if (kept.generation != generation) {
        kept.values.clear();
        kept.generation = generation;
    }
    const QByteArray key(name);
    auto found = kept.values.constFind(key);
    if (found == kept.values.constEnd())
        found = kept.values.insert(key,
                                   Utilities::readHeldSetting(QStringLiteral("titleStyle/") + QLatin1String(name)));
    return found->isValid() ? found.value() : whenMissing;
}

} // namespace

KXCellRecord::GlobalStyleReading::GlobalStyleReading()
    : m_generation(KXSettings::instance().heldGeneration())
    , m_outer(readingGeneration)
{
    readingGeneration = &m_generation;
}

KXCellRecord::GlobalStyleReading::~GlobalStyleReading()
{
    readingGeneration = m_outer;
}

namespace {

QString alignmentText(int alignment)
{
    switch (alignment) {
    case Qt::AlignTop | Qt::AlignHCenter: return QStringLiteral("top");
    case Qt::AlignBottom | Qt::AlignHCenter: return QStringLiteral("bottom");
    default: return QStringLiteral("middle");
    }
}

QString fontStyleText(bool bold, bool italic)
{
    if (bold && italic)
        return QStringLiteral("Bold Italic");
    if (italic)
        return QStringLiteral("Italic");
    if (bold)
        return QStringLiteral("Bold");
    return QString();
}

} // namespace

bool KXCellRecord::ownStateIndex(int stateIndex, int *resolved) const
{
    const int index = stateIndex == -1 ? getState() : stateIndex;
    if (resolved)
        *resolved = index;
    return index >= 0 && index < actionData.States.size();
}

// ---- Getters -----------------------------------------------------------------------------------

QString KXCellRecord::getName(int stateIndex) const
{
    const int index = stateIndex == -1 ? getState() : stateIndex;
    const QJsonArray states = getStates();
    if (index < 0 || index >= states.size())
        return QString();
    return states.at(index).toObject().value(QLatin1String("Name")).toString();
}

QString KXCellRecord::getTitle(int stateIndex) const
{
    const int index = stateIndex == -1 ? getState() : stateIndex;
    const QJsonArray states = getStates();
    if (index < 0 || index >= states.size())
        return QString();
    return shownTitle(actionData.UUID, states.at(index).toObject().value(QLatin1String("Title")).toString());
}

QString KXCellRecord::shownTitle(const QString &kind, const QString &stored)
{
    if (stored.isEmpty())
        return stored;
    const QString folder = KXServices::get<CellPluginSystem>().titleFolder(kind);
    return Utilities::titleInInterfaceLanguage(folder, kind, stored, KXCoreConfiguration::getSoftwareUUID());
}

bool KXCellRecord::userTitleEnabled() const
{
    return actionData.UserTitleEnabled;
}

bool KXCellRecord::getShowTitleState(int stateIndex) const
{
    int index = 0;
    if (!ownStateIndex(stateIndex, &index))
        return true;
    const QJsonObject state = actionData.States.at(index).toObject();
    if (state.contains(QLatin1String("ShowTitle")))
        return state.value(QLatin1String("ShowTitle")).toBool(false);
    return globalTitleStyle("ShowTitle", true).toBool();
}

QColor KXCellRecord::getTitleColor(int stateIndex) const
{
    int index = 0;
    QColor color;
    if (ownStateIndex(stateIndex, &index)) {
        const QJsonObject state = actionData.States.at(index).toObject();
        if (state.contains(QLatin1String("TitleColor")))
            color = QColor(state.value(QLatin1String("TitleColor")).toString());
        else
            color = QColor(globalTitleStyle("TitleColor", QString()).toString());
    }
    return color.isValid() ? color : QColor(QStringLiteral("#ffffff"));
}

QColor KXCellRecord::getbackgroundColor(int stateIndex) const
{
    int index = 0;
    if (ownStateIndex(stateIndex, &index)) {
        const QColor color(actionData.States.at(index).toObject().value(QLatin1String("backgroundColor")).toString());
        if (color.isValid())
            return color;
    }
    return QColor(QStringLiteral("#aa00ff"));
}

int KXCellRecord::getbackgroundTransparency(int stateIndex) const
{
    int index = 0;
    if (!ownStateIndex(stateIndex, &index))
        return 0;
    return actionData.States.at(index).toObject().value(QLatin1String("transparency")).toInt(0);
}

QString KXCellRecord::getTitleAlignment(int stateIndex) const
{
    const QString fallback = QStringLiteral("bottom");
    int index = 0;
    if (!ownStateIndex(stateIndex, &index))
        return fallback;
    const QJsonObject state = actionData.States.at(index).toObject();
    if (state.contains(QLatin1String("TitleAlignment"))) {
        const QString text = state.value(QLatin1String("TitleAlignment")).toString();
        return text.isEmpty() ? fallback : text;
    }
    const QString global = globalTitleStyle("TitleAlignment", QString()).toString();
    return global.isEmpty() ? fallback : global;
}

QString KXCellRecord::getTitleFontFramily(int stateIndex) const
{
    int index = 0;
    if (!ownStateIndex(stateIndex, &index))
        return Utilities::getSoftwareDefaultFontFamily();
    const QJsonObject state = actionData.States.at(index).toObject();
    QString family;
    if (state.contains(QLatin1String("FontFamily")))
        family = state.value(QLatin1String("FontFamily")).toString();
    else
        family = globalTitleStyle("FontFamily", QString()).toString();
    return family.isEmpty() ? Utilities::getSoftwareDefaultFontFamily() : family;
}

bool KXCellRecord::getTitleBoldState(int stateIndex) const
{
    return titleFontStyle(stateIndex).contains(QLatin1String("Bold"));
}

bool KXCellRecord::getTitleItalicState(int stateIndex) const
{
    return titleFontStyle(stateIndex).contains(QLatin1String("Italic"));
}

QString KXCellRecord::titleFontStyle(int stateIndex) const
{
    int index = 0;
    if (!ownStateIndex(stateIndex, &index))
        return QString();
    const QJsonObject state = actionData.States.at(index).toObject();
    return state.contains(QLatin1String("FontStyle")) ? state.value(QLatin1String("FontStyle")).toString()
                                                      : globalTitleStyle("FontStyle", QString()).toString();
}

int KXCellRecord::getTitleFontSize(int stateIndex) const
{
    const QPair<int, int> defaults = ModelTitles::defaultFontSizes(getCurrentDeviceUUID());
    int index = 0;
    if (!ownStateIndex(stateIndex, &index))
        return defaults.first;
    const QJsonObject state = actionData.States.at(index).toObject();
    if (!state.contains(QLatin1String("FontSize"))) {
        bool ok = false;
        const int global = globalTitleStyle("FontSize", defaults.first).toInt(&ok);
        return ok ? global : defaults.first;
    }
    const QJsonValue value = state.value(QLatin1String("FontSize"));
    int size = 0;
    if (!value.toString().isEmpty()) {
        bool ok = false;
        size = value.toString().toInt(&ok, 10);
        if (!ok)
            size = 0;
    } else {
        size = value.toInt(0);
    }
    return size != 0 ? size : defaults.second;
}

bool KXCellRecord::getTitleUnderlineState(int stateIndex) const
{
    int index = 0;
    if (!ownStateIndex(stateIndex, &index))
        return false;
    const QJsonObject state = actionData.States.at(index).toObject();
    if (state.contains(QLatin1String("FontUnderline")))
        return state.value(QLatin1String("FontUnderline")).toBool(false);
    return globalTitleStyle("FontUnderline", false).toBool();
}

// ---- Setters -----------------------------------------------------------------------------------

void KXCellRecord::writeIntoEveryState(const QString &key, const QJsonValue &value)
{
    for (int i = 0; i < actionData.States.size(); ++i) {
        QJsonObject state = actionData.States.at(i).toObject();
        state.insert(key, value);
        actionData.States.replace(i, state);
    }
}

void KXCellRecord::afterTitleChange()
{
    emit titleParametersChanged();
    storeAction();
    emit shownPictureChanged();
}

void KXCellRecord::setTitle(const QString &title)
{
    if (!actionData.UserTitleEnabled)
        return;
    if (multiActionItemIndex == -1) {
        writeIntoEveryState(QStringLiteral("Title"), title);
        afterTitleChange();
        return;
    }
    QJsonArray states = getStates();
    for (int i = 0; i < states.size(); ++i) {
        QJsonObject state = states.at(i).toObject();
        state.insert(QStringLiteral("Title"), title);
        states.replace(i, state);
    }
    QJsonObject item = selectedItem();
    item.insert(QStringLiteral("States"), states);
    setMultiActionItemData(item, multiActionItemIndex);
}

void KXCellRecord::setShowTitleState(bool show)
{
    writeIntoEveryState(QStringLiteral("ShowTitle"), show);
    afterTitleChange();
}

void KXCellRecord::setShowTitleState(Qt::CheckState hideWhenChecked)
{
    // The check box of the title form says "hide the title".
    setShowTitleState(hideWhenChecked != Qt::Checked);
}

void KXCellRecord::setTitleColor(const QColor &color)
{
    writeIntoEveryState(QStringLiteral("TitleColor"), color.name());
    afterTitleChange();
}

void KXCellRecord::setTitleAlignment(int alignment)
{
    writeIntoEveryState(QStringLiteral("TitleAlignment"), alignmentText(alignment));
    afterTitleChange();
}

void KXCellRecord::setTitleAlignment(const QString &alignment)
{
    if (alignment != QLatin1String("top") && alignment != QLatin1String("bottom")
        && alignment != QLatin1String("middle"))
        return;
    writeIntoEveryState(QStringLiteral("TitleAlignment"), alignment);
    afterTitleChange();
}

void KXCellRecord::setTitleFontFramily(const QString &family)
{
    if (family.isEmpty())
        return;
    writeIntoEveryState(QStringLiteral("FontFamily"), family);
    afterTitleChange();
}

void KXCellRecord::setTitleBoldState(bool bold)
{
    writeIntoEveryState(QStringLiteral("FontStyle"), fontStyleText(bold, getTitleItalicState(-1)));
    afterTitleChange();
}

void KXCellRecord::setTitleItalicState(bool italic)
{
    writeIntoEveryState(QStringLiteral("FontStyle"), fontStyleText(getTitleBoldState(-1), italic));
    afterTitleChange();
}

void KXCellRecord::setTitleUnderlineState(bool underline)
{
    writeIntoEveryState(QStringLiteral("FontUnderline"), underline);
    afterTitleChange();
}

void KXCellRecord::setTitleFontSize(int size)
{
    if (size < 6 || size > 42)
        return;
    const int index = actionData.State;
    if (index >= 0 && index < actionData.States.size()) {
        QJsonObject state = actionData.States.at(index).toObject();
        state.insert(QStringLiteral("FontSize"), size);
        actionData.States.replace(index, state);
    }
    afterTitleChange();
}

void KXCellRecord::setTitleStyle(Qt::CheckState show, int alignment, const QString &family, int size, bool bold,
                                 bool italic, bool underline, const QColor &color)
{
    const QString alignmentValue = alignmentText(alignment);
    const QString styleValue = fontStyleText(bold, italic);
    for (int i = 0; i < actionData.States.size(); ++i) {
        QJsonObject state = actionData.States.at(i).toObject();
        state.insert(QStringLiteral("FontStyle"), styleValue);
        state.insert(QStringLiteral("TitleAlignment"), alignmentValue);
        state.insert(QStringLiteral("FontUnderline"), underline);
        state.insert(QStringLiteral("FontFamily"), family);
        state.insert(QStringLiteral("FontSize"), size);
        state.insert(QStringLiteral("ShowTitle"), show != Qt::Checked);
        state.insert(QStringLiteral("TitleColor"), color.name());
        actionData.States.replace(i, state);
    }
    afterTitleChange();
}

void KXCellRecord::deleteTitleStyle()
{
    static const QStringList keys = {
        QStringLiteral("FontStyle"),  QStringLiteral("TitleAlignment"), QStringLiteral("FontUnderline"),
        QStringLiteral("FontFamily"), QStringLiteral("FontSize"),       QStringLiteral("ShowTitle"),
        QStringLiteral("TitleColor"),
    };
    for (int i = 0; i < actionData.States.size(); ++i) {
        QJsonObject state = actionData.States.at(i).toObject();
        for (const QString &key : keys)
            state.remove(key);
        actionData.States.replace(i, state);
    }
    afterTitleChange();
}

void KXCellRecord::setbackgroundColor(const QColor &color)
{
    const int index = getState();
    if (index >= 0 && index < actionData.States.size()) {
        QJsonObject state = actionData.States.at(index).toObject();
        state.insert(QStringLiteral("backgroundColor"), color.name());
        actionData.States.replace(index, state);
    }
    storeAction();
}

void KXCellRecord::setbackgroundTransparency(int transparency)
{
    const int index = getState();
    if (index >= 0 && index < actionData.States.size()) {
        QJsonObject state = actionData.States.at(index).toObject();
        state.insert(QStringLiteral("transparency"), transparency);
        actionData.States.replace(index, state);
    }
    storeAction();
}
