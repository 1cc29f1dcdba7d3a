/*
 * Checks the state behind an API key field without a widget, keyring or network. Each case runs
 * its steps on a fresh state and then compares the placeholder, the two buttons' availability, the
 * status, its error flag and the saved flag. The order of steps within a case matters, because
 * shown(), the typed text and the ends of a save or test each change only part of the state and
 * leave the rest as it was.
 */
#include "Features/Settings/KeyFieldState.h"

#include <QString>

#include <functional>

#include <gtest/gtest.h>

namespace {

struct KeyFieldCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    std::function<void(KeyFieldState&)> steps;
    QString placeholder;
    // Follows the typed text as it stands, blanks included, since saving blanks is how a key is
    // removed.
    bool canSave;
    // Needs typed text or a saved key, and is false while a test runs or when there is no keyring.
    bool canTest;
    // An empty optional means that no status is shown.
    std::optional<QString> status;
    bool isError;
    // Whether a key is known to be stored. It also picks the placeholder, except when there is no
    // keyring.
    bool saved;
};

const QString kSavedPlaceholder = QStringLiteral("•••••••• (saved — type to replace)");
const QString kEmptyPlaceholder = QStringLiteral("API Key");

class KeyFieldStateTest : public ::testing::TestWithParam<KeyFieldCase> {};

TEST_P(KeyFieldStateTest, movesAsTheTabIsShownSavedAndTested)
{
    const KeyFieldCase& c = GetParam();
    KeyFieldState state;
    c.steps(state);
    EXPECT_EQ(state.placeholder(), c.placeholder);
    EXPECT_EQ(state.canSave(), c.canSave);
    EXPECT_EQ(state.canTest(), c.canTest);
    EXPECT_EQ(state.status, c.status);
    EXPECT_EQ(state.statusIsError, c.isError);
    EXPECT_EQ(state.saved, c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyFieldStateTest,
    ::testing::Values(
        KeyFieldCase{"noKeyOnFile", [](KeyFieldState& s) { s.shown(false, std::nullopt); }, kEmptyPlaceholder, false,
                     false, std::nullopt, false, false},
        KeyFieldCase{"keyOnFile", [](KeyFieldState& s) { s.shown(true, std::nullopt); }, kSavedPlaceholder, false, true,
                     QStringLiteral("Key on file."), false, true},
        KeyFieldCase{"typedWithoutKeyOnFile",
                     [](KeyFieldState& s) {
                         s.shown(false, std::nullopt);
                         s.typed = QStringLiteral("k");
                     },
                     kEmptyPlaceholder, true, true, std::nullopt, false, false},
        KeyFieldCase{"blanksCanBeSaved",
                     [](KeyFieldState& s) { s.typed = QStringLiteral("   "); },
                     kEmptyPlaceholder, true, true, std::nullopt, false, false},
        KeyFieldCase{"saved",
                     [](KeyFieldState& s) {
                         s.typed = QStringLiteral("k");
                         // The first argument tells whether the saved text was blank, that is, a
                         // removal; the second carries the reason when the write failed. The typed
                         // text is not cleared here, so both buttons stay available.
                         s.saveEnded(false, std::nullopt);
                     },
                     kSavedPlaceholder, true, true, QStringLiteral("Saved to keyring."), false, true},
        KeyFieldCase{"blankSaveRemovesTheKey",
                     [](KeyFieldState& s) {
                         // Sets the saved flag first, so that the removal has something to turn
                         // off; on a fresh state it would be false anyway.
                         s.shown(true, std::nullopt);
                         s.typed = QStringLiteral(" ");
                         s.saveEnded(true, std::nullopt);
                     },
                     kEmptyPlaceholder, true, true, QStringLiteral("Key removed."), false, false},
        KeyFieldCase{"refusedWriteSaysWhyInRedAndKeepsTheFlag",
                     [](KeyFieldState& s) {
                         s.typed = QStringLiteral("k");
                         // A failed write leaves the saved flag alone. No key was on file here, so
                         // it stays false and the placeholder doesn't claim one.
                         s.saveEnded(false, QStringLiteral("The keyring is locked."));
                     },
                     kEmptyPlaceholder, true, true, QStringLiteral("The keyring is locked."), true, false},
        KeyFieldCase{"testRunning",
                     [](KeyFieldState& s) {
                         s.shown(true, std::nullopt);
                         // Starting a test clears the "Key on file." status that shown() has just
                         // set, and blocks a second test until this one ends.
                         s.testStarted();
                     },
                     kSavedPlaceholder, false, false, std::nullopt, false, true},
        KeyFieldCase{"testPassed",
                     [](KeyFieldState& s) {
                         s.typed = QStringLiteral("k");
                         s.testStarted();
                         // Passing sets the status but not the saved flag, so the placeholder is
                         // still the one for an empty field.
                         s.testPassed(std::nullopt);
                     },
                     kEmptyPlaceholder, true, true, QStringLiteral("Key valid. Saved."), false, false},
        KeyFieldCase{"testPassedButNotStored",
                     [](KeyFieldState& s) {
                         s.typed = QStringLiteral("k");
                         s.testStarted();
                         // The reason is appended to a fixed beginning, and the status counts as
                         // an error although the key itself is valid.
                         s.testPassed(QStringLiteral("No keyring."));
                     },
                     kEmptyPlaceholder, true, true, QStringLiteral("Key valid, but not saved: No keyring."), true,
                     false},
        KeyFieldCase{"passedThenEmptiedCannotTest",
                     [](KeyFieldState& s) {
                         s.typed = QStringLiteral("k");
                         s.testStarted();
                         s.testPassed(std::nullopt);
                         // With no text and the saved flag still false there is nothing left to
                         // test. The status stays, since changing the text doesn't touch it.
                         s.typed.clear();
                     },
                     kEmptyPlaceholder, false, false, QStringLiteral("Key valid. Saved."), false, false},
        KeyFieldCase{"failedThenShownAgainKeepsTheRed",
                     [](KeyFieldState& s) {
                         s.shown(true, std::nullopt);
                         s.testStarted();
                         s.testFailed(QStringLiteral("Rejected."));
                         // shown() replaces the status text but not the error flag, hence "Key on
                         // file." together with an error.
                         s.shown(true, std::nullopt);
                     },
                     kSavedPlaceholder, false, true, QStringLiteral("Key on file."), true, true},
        KeyFieldCase{"noKeyring",
                     [](KeyFieldState& s) {
                         s.typed = QStringLiteral("k");
                         // The missing keyring outranks everything else: despite the typed text
                         // and the key reported on file, both buttons are off and the saved flag
                         // is false.
                         s.shown(true, QStringLiteral("No keyring (Secret Service) runs on the session bus."));
                     },
                     QStringLiteral("No keyring available"), false, false,
                     QStringLiteral("No keyring (Secret Service) runs on the session bus."), true, false}),
    [](const ::testing::TestParamInfo<KeyFieldCase>& info) { return std::string(info.param.name); });

}  // namespace
