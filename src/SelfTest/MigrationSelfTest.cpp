/*
 * Runs the four migration groups in order and ends at the first nonzero status. One set of legacy
 * bytes is handed to three of them, while the music and branding group builds its own text.
 */
#include "SelfTest/MigrationSelfTest.h"

#include "SelfTest/MigrationCoversAndMemory.h"
#include "SelfTest/MigrationLegacyListing.h"
#include "SelfTest/MigrationMusicAndBranding.h"
#include "SelfTest/MigrationPresetAndFacts.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"

#include <QDir>

namespace SelfTest {

int runMigration()
{
    // Only the last group uses the folder, but it is made first, so a folder that can't be made
    // ends the run before any group prints.
    const QString scratch = privateFolder(QStringLiteral("QuintaraMigrateTest"));
    if (scratch.isEmpty())
        return fail(QStringLiteral("could not create the migration test folder under ") + QDir::tempPath());
    // Built once: the later groups decode the very same bytes again.
    const QByteArray legacyListing = Migration::legacyListingText();
    if (const int status = Migration::runLegacyListingAndAgents(legacyListing))
        return status;
    if (const int status = Migration::runPresetAndFacts(legacyListing))
        return status;
    if (const int status = Migration::runMusicAndBranding())
        return status;
    if (const int status = Migration::runCoversAndMemory(legacyListing, scratch))
        return status;
    print(QStringLiteral("Migration self-test passed."));
    removePrivateFolder(scratch);
    return 0;
}

}  // namespace SelfTest
