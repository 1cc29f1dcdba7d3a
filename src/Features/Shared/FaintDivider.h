#pragma once

#include "Features/Shared/TextTone.h"

#include <QFrame>

// The hairline over a strip at a grid's foot: one pixel of the window's text at low strength.
inline QFrame* faintDivider(const QWidget* toneOf)
{
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    QPalette faint = divider->palette();
    faint.setColor(QPalette::WindowText, TextTone::of(toneOf, 0.15));
    divider->setPalette(faint);
    return divider;
}
