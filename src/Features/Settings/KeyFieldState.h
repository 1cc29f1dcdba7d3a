#pragma once

#include <QString>

#include <optional>

// One provider's key section of the API keys tab as a plain state: the typed text, the status
// line, the running test and whether a key is believed on file, with the rules that move them.
// The typed text is never filled from the keyring. Main thread.
struct KeyFieldState {
    QString typed;
    std::optional<QString> status;
    bool statusIsError = false;
    bool testing = false;
    bool saved = false;
    // Set while no keyring can be reached: the field then says why and takes no key.
    std::optional<QString> noKeyring;

    bool operator==(const KeyFieldState&) const = default;

    QString placeholder() const;
    bool canType() const { return !noKeyring; }
    bool canSave() const { return !noKeyring && !typed.isEmpty(); }
    bool canTest() const { return !noKeyring && !testing && (!typed.isEmpty() || saved); }

    // The tab came on screen: what the keyring holds now.
    void shown(bool exists, const std::optional<QString>& unavailable);
    // Save ended; `removed`: the trimmed text was empty, so the stored key was taken away.
    // `failure`: why the keyring refused, none when it took the change.
    void saveEnded(bool removed, const std::optional<QString>& failure);
    void testStarted();
    // A passed test stores the tested key; `failure` says why that store failed.
    void testPassed(const std::optional<QString>& failure);
    void testFailed(const QString& description);
};
