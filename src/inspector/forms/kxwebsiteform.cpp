/*
 * Edits a website action's address, browser and open mode directly in the record of the bound
 * cell. Filling binds the cell first and then loads the controls, because the change handlers look
 * up their target through the bound cell. A handler copies the record's settings, replaces one
 * key, writes the whole object back and emits settingsEdited, so the other keys survive. Typing an
 * address also asks for an icon, while a browser that has vanished from the system is replaced in
 * the record during filling.
 */
#include "inspector/forms/kxwebsiteform.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "common/languageutilities.h"
#include "common/utilities_json.h"
#include "common/utilities_system.h"
#include "inspector/forms/kxformsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

KX_REGISTER_INSPECTOR_FORM(KXWebsiteForm, {ActionKinds::kWebsite})

namespace {
const QString kBrowser = QStringLiteral("browser");
}

KXWebsiteForm::KXWebsiteForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    using namespace KXFormSupport;
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("webAddress"));
    m_address->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_address->setFixedHeight(24);

    m_browsers = new QComboBox(this);
    m_browsers->setObjectName(QStringLiteral("webBrowser"));
    m_browsers->setFixedHeight(24);
    QFile style(QStringLiteral(":/qss/QComboBox.qss"));
    // If the style resource cannot be opened, the list simply keeps the default look.
    if (style.open(QIODevice::ReadOnly))
        m_browsers->setStyleSheet(QString::fromUtf8(style.readAll()));

    m_request = new QCheckBox(text("ExecuteGETRequest", "在后台执行GET请求。"), this);
    m_request->setObjectName(QStringLiteral("webRequest"));
    m_request->setFixedHeight(24);
    m_request->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);
    layout->addLayout(captionRow(this, text("Url_", "URL："), m_address));
    layout->addLayout(
        captionRow(this, text("OpenMode", "打开方式") + LanguageUtilities::instance()->labelColon(), m_browsers));
    layout->addLayout(captionRow(this, QString(), m_request));

    // textEdited fires for typing but not for setText, so loading the address in fill neither
    // stores it again nor requests an icon.
    connect(m_address, &QLineEdit::textEdited, this, &KXWebsiteForm::webUrlChanged);
    connect(m_request, &QCheckBox::stateChanged, this, &KXWebsiteForm::webCheckStateChanged);
    connect(m_browsers, qOverload<int>(&QComboBox::currentIndexChanged), this, &KXWebsiteForm::browserChosen);
}

// Binding comes before any control changes, since setChecked can run webCheckStateChanged at once.
// That handler then compares against the new cell's record, finds the same value and writes
// nothing.
void KXWebsiteForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    // The box is the inverse of the stored flag: ticked means the request runs in the background,
    // unticked means the page opens in a browser.
    m_request->setChecked(!cell->record().getWebActionIsOpenInBrowser());
    m_address->setText(cell->record().getWebActionUrl());
    const QString stored = cell->record().getSettings().value(kBrowser).toString();

    // Index 0 is the default browser entry, whose data is an empty string. It stays chosen when
    // nothing is stored or the stored key matches no entry.
    int chosen = 0;
    {
        // Rebuilding the list is no choice of the user: the stored browser is not touched while
        // the entries come and go.
        const QSignalBlocker quiet(m_browsers);
        m_browsers->clear();
        const QString defaultPath = Utilities::getDefaultBrowserPath();
        m_browsers->addItem(QIcon(Utilities::getApplicationIcon(defaultPath)),
                            KXFormSupport::text("DefaultBrowser", "默认浏览器"), QString());
        const QMap<QString, QString> browsers = Utilities::getBrowsersFromStartMenuInternet();
        for (auto it = browsers.constBegin(); it != browsers.constEnd(); ++it) {
            // The map key is both the source of the icon and the value stored in the settings; the
            // map value is just the label. With keys A and B and B stored, B is added third, the
            // count is 3 and chosen becomes 2.
            m_browsers->addItem(QIcon(Utilities::getApplicationIcon(it.key())), it.value(), it.key());
            if (!stored.isEmpty() && it.key() == stored)
                chosen = m_browsers->count() - 1;
        }
        m_browsers->setCurrentIndex(chosen);
    }
    // A browser that is no longer installed gives way to the default one.
    if (m_browsers->itemData(chosen).toString() != stored)
        browserChosen(chosen);
}

// Stores the text on each edit, even when it is not yet a valid URL. An empty or otherwise invalid
// text is stored too but stops before the icon request.
void KXWebsiteForm::webUrlChanged(const QString &text)
{
    KXActionCanvasLabel *cell = editedCell();
    if (!cell || text == cell->record().getWebActionUrl())
        return;
    QJsonObject settings = cell->record().getSettings();
    settings.insert(QStringLiteral("path"), text);
    cell->record().setSettings(settings);
    emit settingsEdited();
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid())
        return;
    // A text typed without a scheme parses as a path and has no host, so the whole text is passed
    // on for the icon lookup instead.
    const QString host = url.host(QUrl::FullyDecoded);
    emit webIconWanted(host.isEmpty() ? text : host);
    KXFormSupport::rememberEditedSettings(cell->record(), settings);
}

void KXWebsiteForm::webCheckStateChanged(int state)
{
    KXActionCanvasLabel *cell = editedCell();
    const bool openInBrowser = state == Qt::Unchecked;
    if (!cell || openInBrowser == cell->record().getWebActionIsOpenInBrowser())
        return;
    QJsonObject settings = cell->record().getSettings();
    settings.insert(QStringLiteral("openInBrowser"), openInBrowser);
    cell->record().setSettings(settings);
    KXFormSupport::rememberEditedSettings(cell->record(), settings);
    emit settingsEdited();
}

// Index -1 means the list has no selection, and nothing is written then. Choosing the default
// entry stores an empty string, which fill later maps back to index 0.
void KXWebsiteForm::browserChosen(int index)
{
    KXActionCanvasLabel *cell = editedCell();
    if (index < 0 || !cell)
        return;
    QJsonObject settings = cell->record().getSettings();
    settings.insert(kBrowser, m_browsers->itemData(index).toString());
    cell->record().setSettings(settings);
    emit settingsEdited();
}
