/*
 * Installs two callbacks in the editor kit, so that editors can start a site fetch or a licence
 * lookup without knowing the sheets. A fetch runs in the background and answers through done with
 * either a function that opens the review sheet or an error text.
 */
#include "Features/Branding/Discovery/BrandDiscoveryOpeners.h"

#include "Features/Branding/BrandEditorKit.h"
#include "Features/Branding/Discovery/AgentLookupSheet.h"
#include "Features/Branding/Discovery/BrandFetchSheet.h"
#include "Services/BrandDiscovery/BrandSiteExtractor.h"

#include "Platform/Tasks.h"

namespace BrandDiscoveryOpeners {

void fill(BrandEditorKit& kit, ProjectStore& store)
{
    // The callbacks run after fill() has returned and keep this pointer, so the store must outlive
    // the kit and its copies.
    ProjectStore* const shared = &store;
    kit.fetchBranding = [shared](const QUuid& brokerageId, const QString& site, QObject* receiver,
                                 std::function<void(BrandingFetchOutcome)> done) {
        TaskHandle work = BrandSiteExtractor::fetchInBackground(
            site, receiver, [shared, brokerageId, done = std::move(done)](BrandSiteExtractor::FetchResult result) {
                if (!result) {
                    // A cancelled fetch ends silently: done is not called, so a caller cannot
                    // count on an answer.
                    if (!result.error().isCancelled())
                        done({{}, result.error().description()});
                    return;
                }
                BrandScrapeResult found = std::move(*result);
                // The result is held by value inside the opener, so the sheet can be opened at any
                // later time.
                done({[shared, brokerageId, found](QWidget* parent) {
                          auto* sheet = new BrandFetchSheet(*shared, brokerageId, found, parent);
                          sheet->setAttribute(Qt::WA_DeleteOnClose);
                          sheet->open();
                      },
                      {}});
            });
        // An editor that goes away stops its fetch instead of leaving it to run out.
        QObject::connect(receiver, &QObject::destroyed, [work]() mutable { work.cancel(); });
    };
    kit.openAgentLookup = [shared](QWidget* parent, const QUuid& agentId) {
        auto* sheet = new AgentLookupSheet(*shared, agentId, parent);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    };
}

}  // namespace BrandDiscoveryOpeners
