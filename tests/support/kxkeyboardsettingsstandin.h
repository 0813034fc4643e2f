#pragma once

#include "cell/executionservices.h"
#include "common/kxservices.h"

#include <QString>
#include <QStringList>

// The settings' keyboard system for tests that build views without the window: no choice is
// kept, so views and keys go by their own state, and each choice made is recorded. Provided for
// as long as it lives.
class KXKeyboardSettingsStandIn final : public KeyboardSystemChoice
{
public:
    KXKeyboardSettingsStandIn() { KXServices::provide<KeyboardSystemChoice>(this); }
    ~KXKeyboardSettingsStandIn() override { KXServices::withdraw<KeyboardSystemChoice>(this); }
    KXKeyboardSettingsStandIn(const KXKeyboardSettingsStandIn &) = delete;
    KXKeyboardSettingsStandIn &operator=(const KXKeyboardSettingsStandIn &) = delete;

    QString current() const override { return QString(); }
    void choose(const QString &choice) override { chosen.append(choice); }

    QStringList chosen;
};
