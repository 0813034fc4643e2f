#pragma once

#include <QList>
#include <QObject>
#include <QVariant>
#include <type_traits>

namespace KXTest {

// Records a signal in the test's thread. QSignalSpy records in the emitting thread, which races
// with the test reading it when the library's threads emit.
class QueuedSpy : public QObject
{
public:
    template <typename Sender, typename Signal>
    QueuedSpy(Sender *sender, Signal signal)
    {
        QObject::connect(
            sender, signal, this,
            [this](const auto &...arguments) {
                m_calls.append(QVariantList{QVariant::fromValue(std::decay_t<decltype(arguments)>(arguments))...});
            },
            Qt::QueuedConnection);
    }
    int count() const { return int(m_calls.size()); }
    QVariantList at(int i) const { return m_calls.at(i); }
    void clear() { m_calls.clear(); }

private:
    QList<QVariantList> m_calls;
};

} // namespace KXTest
