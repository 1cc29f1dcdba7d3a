/*
 * Relays each posted name and payload as a signal of one process-wide object, built on first use.
 */
#include "Features/Shell/CommandBus.h"

CommandBus& CommandBus::shared()
{
    static CommandBus bus;
    return bus;
}

void CommandBus::post(const QString& name, const QVariant& payload)
{
    emit posted(name, payload);
}
