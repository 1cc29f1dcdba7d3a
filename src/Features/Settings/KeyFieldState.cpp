/*
 * Moves the key section between its states without touching the keyring or any widget: the caller
 * does the work and reports the result here. A test is bracketed by testStarted and then either
 * testPassed or testFailed, which both clear the running flag.
 */
#include "Features/Settings/KeyFieldState.h"

QString KeyFieldState::placeholder() const
{
    // A missing keyring outranks a saved key.
    if (noKeyring)
        return QStringLiteral("No keyring available");
    return saved ? QStringLiteral("•••••••• (saved — type to replace)") : QStringLiteral("API Key");
}

void KeyFieldState::shown(bool exists, const std::optional<QString>& unavailable)
{
    noKeyring = unavailable;
    if (unavailable) {
        saved = false;
        status = *unavailable;
        statusIsError = true;
        return;
    }
    // When no key exists, the previous status line is left standing.
    saved = exists;
    if (exists)
        status = QStringLiteral("Key on file.");
}

void KeyFieldState::saveEnded(bool removed, const std::optional<QString>& failure)
{
    // A refused change leaves `saved` as it was.
    if (failure) {
        status = *failure;
        statusIsError = true;
        return;
    }
    saved = !removed;
    status = removed ? QStringLiteral("Key removed.") : QStringLiteral("Saved to keyring.");
    statusIsError = false;
}

void KeyFieldState::testStarted()
{
    // Makes canTest() false, so no second test is offered while this one runs.
    testing = true;
    status.reset();
}

void KeyFieldState::testPassed(const std::optional<QString>& failure)
{
    testing = false;
    if (failure) {
        status = QStringLiteral("Key valid, but not saved: ") + *failure;
        statusIsError = true;
        return;
    }
    status = QStringLiteral("Key valid. Saved.");
    statusIsError = false;
}

void KeyFieldState::testFailed(const QString& description)
{
    testing = false;
    status = description;
    statusIsError = true;
}
