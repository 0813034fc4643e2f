/*
 * Shows the settings of one profile and reports each change by signal, storing none of it. Either
 * the prompt or the content is visible: showSelectProfileTips() brings up the first, showSlots()
 * the second. The first picker and the default box are two views of the same value, slot 0, where
 * "*" marks the default profile, so a change in one is carried to the other before
 * sigAppIdentifierChanged goes out. The other two pickers report straight away with their slot
 * index. initAppIdentifier() fills the choices and can run again at any time after construction.
 */
#include "profileui/kxprofileconfigurator.h"

#include "common/languageutilities.h"
#include "common/utilities_settings.h"
#include "edition/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "profileui/appidentifierselectbutton.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The key is plain ASCII, while the text holds Chinese characters in UTF-8; reading the text as
// Latin-1 would turn each of its bytes into a separate character.
QString translated(const char *key, const char *text)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(text));
}

// The entry added to the pickers and the one selected for an empty slot both come from here, so
// their texts match in whatever language is set.
QString noneText()
{
    return translated("None", "无");
}

// Programs and desktop entries stand for applications here; the application itself is never
// offered.
bool isOffered(const QString &path)
{
    const QFileInfo info(path);
    // A desktop entry passes without the executable bit, which such files often lack. The suffix
    // is compared with case, so "x.desktop" passes this way and "x.Desktop" would need the bit.
    if (!info.exists() || (!info.isExecutable() && info.suffix() != QLatin1String("desktop")))
        return false;
    const QString own = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    return !own.contains(QDir::toNativeSeparators(path));
}

} // namespace

KXProfileConfigurator::KXProfileConfigurator(QWidget *parent)
    : QWidget(parent)
{
    m_prompt = new QLabel(translated("SelectScene", "选择场景"), this);
    m_prompt->setAlignment(Qt::AlignCenter);
    m_content = new QWidget(this);
    const QString software = KXCoreConfiguration::getSoftwareName();
    // Both markers take the software name. The two-argument arg() replaces them in one pass, so a
    // percent sign in the name is not taken for a marker.
    auto *principle = new QLabel(translated("WorkingPrincipleTips",
                                            "当 %1 应用窗口关闭且以下应用程序位于前台时，%2 将自动切换到此场景。")
                                     .arg(software, software),
                                 m_content);
    principle->setWordWrap(true);

    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setAlignment(Qt::AlignTop);
    contentLayout->addWidget(principle, 1);
    for (int slot = 0; slot < 3; ++slot) {
        // Labels count from 1 and object names from 0: the picker labelled 1 is "appPicker0" and
        // reports slot 0.
        auto *label = new QLabel(translated("App", "应用程序") + QStringLiteral(" %1").arg(slot + 1)
                                     + LanguageUtilities::instance()->labelColon(),
                                 m_content);
        auto *picker = new AppIdentifierSelectButton(m_content);
        picker->setObjectName(QStringLiteral("appPicker%1").arg(slot));
        picker->setFixedHeight(24);
        // The position in m_pickers is the slot number used by the signal and by showSlots(), so
        // the order of appending matters.
        m_pickers.append(picker);
        auto *row = new QHBoxLayout;
        row->addWidget(label, 0);
        row->addWidget(picker, 1);
        contentLayout->addLayout(row, 1);
    }
    m_warningIcon = new QLabel(m_content);
    m_warningIcon->setFixedSize(32, 32);
    m_warningIcon->setScaledContents(true);
    m_warningIcon->setPixmap(QPixmap(QStringLiteral(":/images/question.png")));
    m_warningText = new QLabel(m_content);
    m_warningText->setMinimumHeight(32);
    m_warningText->setWordWrap(true);
    auto *warningRow = new QHBoxLayout;
    warningRow->addWidget(m_warningIcon, 0);
    warningRow->addWidget(m_warningText, 1);
    contentLayout->addLayout(warningRow, 1);
    m_defaultBox = new QCheckBox(translated("SetDefaultScene", "将此场景设置为默认场景"), m_content);
    m_defaultHint = new QLabel(translated("SetDefaultSceneTips",
                                          "如果您尚未设置待定应用程序的场景，则将会显示此场景。"),
                               m_content);
    m_defaultHint->setWordWrap(true);
    contentLayout->addWidget(m_defaultBox, 1);
    contentLayout->addWidget(m_defaultHint, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_prompt);
    layout->addWidget(m_content);
    setStyleSheet(QStringLiteral(
        "QWidget { background-color: rgb(45, 45, 45); }QLabel { color: rgb(150, 150, 150); }QCheckBox { color: "
        "rgb(230, 230, 230); }"));

    // The first picker goes through a slot of its own because its value also decides the default
    // box; the other two have nothing to keep in step.
    connect(m_pickers.at(0), &AppIdentifierSelectButton::sigOptionsChanged, this,
            &KXProfileConfigurator::onSelectAppIdentifier);
    connect(m_pickers.at(1), &AppIdentifierSelectButton::sigOptionsChanged, this,
            [this](const QString &id) { emit sigAppIdentifierChanged(id, 1); });
    connect(m_pickers.at(2), &AppIdentifierSelectButton::sigOptionsChanged, this,
            [this](const QString &id) { emit sigAppIdentifierChanged(id, 2); });
    connectBox();
    showSelectProfileTips();
}

// The handle is kept so that onSelectAppIdentifier() can cut this one connection and make it
// again. Each call must follow a disconnect, or one click on the box would be handled twice.
void KXProfileConfigurator::connectBox()
{
    m_boxConnection = connect(m_defaultBox, &QCheckBox::stateChanged, this,
                              &KXProfileConfigurator::onDefaultProfileCheckBoxStateChanged);
}

void KXProfileConfigurator::initAppIdentifier(const QList<QString> &firstGroup, const QList<QString> &secondGroup)
{
    // The lists are filled again once the installed applications are known: they start afresh,
    // so "None" and "Other..." stand in them once.
    for (AppIdentifierSelectButton *picker : std::as_const(m_pickers)) {
        picker->setItem(QList<QString>());
        picker->addItem(noneText());
    }
    // Emptied together with the pickers, since its size gives the first group's size below.
    m_offered.clear();
    for (const QString &path : firstGroup) {
        if (!isOffered(path))
            continue;
        for (AppIdentifierSelectButton *picker : std::as_const(m_pickers))
            picker->addItem(path);
        m_offered.append(path);
    }
    // The extra one counts "None". With three paths in the first group and one of them left out,
    // the size is 2 + 1 = 3. This has to run before the second loop, which makes m_offered longer.
    for (AppIdentifierSelectButton *picker : std::as_const(m_pickers))
        picker->setFirstGroupSize(int(m_offered.size()) + 1);
    for (const QString &path : secondGroup) {
        if (!isOffered(path))
            continue;
        for (AppIdentifierSelectButton *picker : std::as_const(m_pickers))
            picker->addItem(path);
        m_offered.append(path);
        // appsitems is static and outlives a refill, unlike the picker entries, so the check keeps
        // a second call from adding the same path again.
        if (!AppIdentifierSelectButton::appsitems.contains(path))
            AppIdentifierSelectButton::appsitems.append(path);
    }
    for (AppIdentifierSelectButton *picker : std::as_const(m_pickers))
        picker->addItem(translated("Other...", "其他..."));
}

void KXProfileConfigurator::showSelectProfileTips()
{
    m_prompt->show();
    m_content->hide();
}

// Loads the pickers first and the default box after them, through onSelectAppIdentifier(). That
// call also emits the value of slot 0, although the user chose nothing;
// KXProfileEditor::onAppIdentifierChanged() drops a value its slot already holds.
void KXProfileConfigurator::showSlots(const QList<QString> &appIdentifiers, bool allSlots)
{
    m_prompt->hide();
    // A conflict message belongs to the profile shown before, so it goes away when another is
    // loaded.
    m_warningIcon->hide();
    m_warningText->hide();
    const int shownSlots = allSlots ? 3 : 1;
    for (int slot = 0; slot < shownSlots; ++slot) {
        // value() gives an empty string past the end, so a list shorter than three is fine: {"a"}
        // shows "a", "None", "None".
        const QString id = appIdentifiers.value(slot);
        m_pickers.at(slot)->setSelectedItem(id.isEmpty() ? noneText() : id);
    }
    onSelectAppIdentifier(appIdentifiers.value(0));
    m_content->show();
    const QString model = Utilities::getCurrentDevice();
    // Only the visibility depends on the device. The box still follows slot 0 while hidden.
    const bool hideDefault = model == QLatin1String("Kexora[Jubun170]")
                             || int(DeviceDatasheet::getOriginType(model)) == 9;
    m_defaultBox->setVisible(!hideDefault);
    m_defaultHint->setVisible(!hideDefault);
}

void KXProfileConfigurator::showProfileConfiguratorList(const QList<QString> &appIdentifiers)
{
    showSlots(appIdentifiers, true);
}

void KXProfileConfigurator::showProfileConfigurator(const QString &appIdentifier)
{
    showSlots({appIdentifier}, false);
}

void KXProfileConfigurator::onConflictDetected(const QString &message)
{
    m_warningText->setText(message);
    m_warningIcon->show();
    m_warningText->show();
}

// Runs for a choice in the first picker and for each profile being shown.
void KXProfileConfigurator::onSelectAppIdentifier(const QString &appIdentifier)
{
    // The box must be silent while it is set from code. Going from "*" to "/usr/bin/vim" unchecks
    // it, and a live connection would run the unchecked branch of
    // onDefaultProfileCheckBoxStateChanged(), setting the picker to "None" and reporting an empty
    // slot 0.
    disconnect(m_boxConnection);
    const bool marked = appIdentifier == QLatin1String("*");
    if (marked != m_defaultBox->isChecked())
        m_defaultBox->setChecked(marked);
    connectBox();
    emit sigAppIdentifierChanged(appIdentifier, 0);
}

void KXProfileConfigurator::onDefaultProfileCheckBoxStateChanged(int newState)
{
    if (newState == Qt::Checked) {
        m_pickers.at(0)->setSelectedItem(QStringLiteral("*"));
        emit sigAppIdentifierChanged(QStringLiteral("*"), 0);
    } else if (newState == Qt::Unchecked) {
        // Unchecking frees slot 0 altogether: an application that stood there before the box was
        // checked does not come back.
        m_pickers.at(0)->setSelectedItem(noneText());
        emit sigAppIdentifierChanged(QString(), 0);
    }
}
