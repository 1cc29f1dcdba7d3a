#include "support/AtSpiFocusWatch.h"

void AtSpiFocusWatch::received(const QDBusMessage& message)
{
    // A state change tells of the focus only when it is the focused state being gained.
    if (message.member() == QStringLiteral("StateChanged")) {
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() < 2 || arguments[0].toString() != QStringLiteral("focused") || arguments[1].toInt() != 1)
            return;
    }
    m_last = std::pair(message.service(), message.path());
}
