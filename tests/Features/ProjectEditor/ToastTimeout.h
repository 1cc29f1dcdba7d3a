#pragma once

#include "Features/ProjectEditor/EditorToast.h"

#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>

#include <gtest/gtest.h>

// Runs the toast's showing time out at once, as if it had passed.
inline void runShowingTimeOut(EditorToast& toast)
{
    QTimer* timer = toast.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    QTimerEvent ran(timer->timerId());
    QCoreApplication::sendEvent(timer, &ran);
}
