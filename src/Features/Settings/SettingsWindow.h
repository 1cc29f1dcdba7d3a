#pragma once

#include "Features/Settings/SettingsContext.h"

#include <QWidget>

class QStackedWidget;
class QTabBar;

// The settings window: six tabs, one per area of configuration, each of which writes its own
// settings the moment a control changes, so the window keeps nothing and saves nothing; Escape
// and Ctrl+W close it. One window serves "Settings…", the ledger's "Keys…" and every "Connect".
// Main thread.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    enum class Tab { apiKeys, you, general, ai, aiControls, presets };
    static constexpr int tabWidth = 480;

    explicit SettingsWindow(SettingsContext context, QWidget* parent = nullptr);

    QTabBar* tabBar() const { return m_bar; }
    // The content of the tab, as makeTab built it.
    QWidget* page(Tab tab) const;
    Tab current() const;
    void setCurrent(Tab tab);

    static QString label(Tab tab);
    // The content of one tab, built with its initial values from the context.
    static QWidget* makeTab(Tab tab, const SettingsContext& context);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The window's height follows the tab that shows.
    void fitTo(int index);

    QTabBar* m_bar;
    QStackedWidget* m_pages;
};
