#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QStringList>
#include <QWidget>

// The texts of the labels a person would see in a panel, top to bottom as they were made.
inline QStringList shownTexts(const QWidget& panel)
{
    // Widgets added to a shown layout appear once the event loop has run.
    QCoreApplication::processEvents();
    QStringList texts;
    for (const QLabel* label : panel.findChildren<QLabel*>())
        if (label->isVisibleTo(&panel) && !label->text().isEmpty())
            texts.append(label->text());
    return texts;
}
