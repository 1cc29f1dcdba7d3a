#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QString>
#include <QToolButton>

#include <gtest/gtest.h>

// For UI tests (header only: the support library has no widgets): whether a control, as it is
// laid out now, shows its text whole with room between the text and its edges.
inline ::testing::AssertionResult showsTextWhole(const QAbstractButton& button, int room = 8)
{
    const QString text = QString(button.text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
    int needed = button.fontMetrics().horizontalAdvance(text) + 2 * room;
    // An instant menu's arrow shares the button's face with its text.
    if (const auto* tool = qobject_cast<const QToolButton*>(&button); tool && tool->menu() && tool->popupMode() == QToolButton::InstantPopup)
        needed += 6;
    if (button.isVisible() && button.width() >= needed)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text.toStdString() << "\" needs " << needed << " pixels, its button is "
                                         << button.width() << (button.isVisible() ? "" : " and hidden");
}

// A field's prompt shows whole while the field is empty: its frame and margins are what its
// size hint adds to the width of seventeen x's.
inline ::testing::AssertionResult showsPromptWhole(const QLineEdit& edit)
{
    const QFontMetrics metrics = edit.fontMetrics();
    const int chrome = edit.sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17;
    const int needed = metrics.horizontalAdvance(edit.placeholderText()) + chrome;
    if (edit.isVisible() && edit.width() >= needed)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << edit.placeholderText().toStdString() << "\" needs " << needed
                                         << " pixels, its field is " << edit.width();
}
